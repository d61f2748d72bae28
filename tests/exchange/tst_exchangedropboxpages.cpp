// The Dropbox pages of the file-exchange window without a Dropbox behind them: reaching them
// through the page buttons, the sign-in and sign-out, the account shown, the file list and its
// path bar, the save folder, and an upload queued from the send page.
#include "app/settings/settings.h"
#include "classroom/peertype.h"
#include "exchange/dropbox/queueitem.h"
#include "exchange/window/fileexchangewidget.h"
#include "exchange/window/queuerow.h"
#include "isolatedfolders.h"
#include "resources/cloud/dropbox/qdropboxaccount.h"
#include "widgets/customcheckbox.h"
#include "widgets/customwidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest>

// All tests share the one window, so each has to leave it as the next expects it, signed out and
// with path bar and file list empty. Qt Test runs the slots in the order declared, and
// pagesAsAUserSeesThem(), which leaves an account and rows on show, comes last.
class TstExchangeDropboxPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pageButtonsReachThePages_data();
    void pageButtonsReachThePages();
    void signInAndAccount();
    void pathBarGoesBackToTheClickedFolder_data();
    void pathBarGoesBackToTheClickedFolder();
    void fileListRows();
    void fileListRowsShowTheirKind_data();
    void fileListRowsShowTheirKind();
    void invalidSaveFolderFallsBack_data();
    void invalidSaveFolderFallsBack();
    void sendPageQueuesAnUpload();
    void pagesAsAUserSeesThem();

private:
    template <typename T> T *child(const QString &name) const
    {
        T *widget = m_window->findChild<T *>(name);
        // The name is printed because a null widget makes QMetaObject::invokeMethod merely return
        // false, which would not tell which widget is missing.
        if (!widget)
            qWarning() << "no widget" << name;
        return widget;
    }
    FileExchangeWidget *m_window = nullptr;
};

// The settings are prepared before the window is first asked for. The window is the program's
// shared instance and is not deleted here.
void TstExchangeDropboxPages::initTestCase()
{
    initProgramSettings();
    m_window = FileExchangeWidget::instance();
    m_window->show();
}

void TstExchangeDropboxPages::pageButtonsReachThePages_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("page");
    QTest::newRow("Drop Box") << "pB_DropBoxLogin"
                              << "page_DropBoxLogIn";
    QTest::newRow("Remote Files") << "pB_DropBoxFiles"
                                  << "page_FileManager";
    QTest::newRow("Send File to Dropbox") << "pB_SendFileToDropBox"
                                          << "page_SendFile";
    QTest::newRow("Queue") << "pB_Queue"
                           << "page_Queue";
}

void TstExchangeDropboxPages::pageButtonsReachThePages()
{
    QFETCH(QString, button);
    QFETCH(QString, page);
    CustomWidget *widget = child<CustomWidget>(button);
    QVERIFY(widget);
    // Invoking a signal by name emits it, with no mouse event. The window lives in the same
    // thread, so its page has changed when the call returns.
    QVERIFY(QMetaObject::invokeMethod(widget, "clicked"));
    QCOMPARE(m_window->pages()->currentWidget()->objectName(), page);
    // This button also picks the peer type; sendPageQueuesAnUpload() clicks it first so that its
    // file goes to Dropbox.
    if (button == QLatin1String("pB_SendFileToDropBox"))
        QCOMPARE(m_window->peerType(), int(PT_DROPBOX));
}

void TstExchangeDropboxPages::signInAndAccount()
{
    QSignalSpy signIn(m_window, &FileExchangeWidget::signIntoDropBox);
    QSignalSpy signOut(m_window, &FileExchangeWidget::signOutFromDropBox);
    QCOMPARE(m_window->dropBoxAccountPages()->currentIndex(), 0);
    child<CustomCheckBox>(QStringLiteral("cB_AutoAuthDropBox"))->setChecked(true);
    QVERIFY(QMetaObject::invokeMethod(child<CustomWidget>(QStringLiteral("l_SignIn_DropBox")), "clicked"));
    QCOMPARE(signIn.count(), 1);
    // The third argument of the signal carries the state of the box ticked above.
    QCOMPARE(signIn.at(0).at(2).toBool(), true);
    m_window->showAccountInfo(QDropboxAccount(QStringLiteral(
        R"({"display_name": "Ann <b>Teacher</b>", "email": "ann@school.example",
            "quota_info": {"quota": 2147483648, "normal": 1073741824, "shared": 1048576}})")));
    QCOMPARE(m_window->dropBoxAccountPages()->currentIndex(), 1);
    QCOMPARE(child<QLabel>(QStringLiteral("l_DB_DisplayName"))->text(), QStringLiteral("Ann <b>Teacher</b>"));
    // The expected free space is the quota less normal, 2147483648 - 1073741824 = 1073741824; the
    // shared 1048576 is not taken off.
    QCOMPARE(child<QLabel>(QStringLiteral("l_DB_FreeSpace"))->text(),
             FileExchangeWidget::formatSize(1073741824));
    // Gives the sign-out something to clear. The list must be empty at once, while the path bar is
    // polled because its segments may need the event loop to go.
    m_window->addPathItem(QStringLiteral("dropbox"));
    m_window->addRemoteFileItem(QStringLiteral("1 KB"), QStringLiteral("a.txt"), false);
    QVERIFY(QMetaObject::invokeMethod(child<CustomWidget>(QStringLiteral("l_SignOut_DropBox")), "clicked"));
    QCOMPARE(signOut.count(), 1);
    QCOMPARE(m_window->dropBoxAccountPages()->currentIndex(), 0);
    QCOMPARE(m_window->remoteFileList()->topLevelItemCount(), 0);
    QTRY_VERIFY(m_window->pathItems().isEmpty());
}

void TstExchangeDropboxPages::pathBarGoesBackToTheClickedFolder_data()
{
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QStringList>("left");
    // What stays is the path up to and including the clicked segment: index 1 of dropbox, Photos,
    // 2019 leaves the first two.
    QTest::newRow("middle segment") << 1 << QStringList({"dropbox", "Photos"});
    QTest::newRow("last segment") << 2 << QStringList({"dropbox", "Photos", "2019"});
    QTest::newRow("first segment") << 0 << QStringList({"dropbox"});
}

void TstExchangeDropboxPages::pathBarGoesBackToTheClickedFolder()
{
    QFETCH(int, clicked);
    QFETCH(QStringList, left);
    for (const QString &name : {QStringLiteral("dropbox"), QStringLiteral("Photos"), QStringLiteral("2019")})
        m_window->addPathItem(name);
    QCOMPARE(m_window->pathItems(), QStringList({"dropbox", "Photos", "2019"}));
    QSignalSpy parent(m_window, &FileExchangeWidget::clickedParentDir);
    // The index matches the position in the path only while the segments are found in the order
    // they were added and no segment of an earlier row is left in the window.
    const QList<CustomWidget *> segments = m_window->findChildren<CustomWidget *>(QStringLiteral("pathItem"));
    QVERIFY(QMetaObject::invokeMethod(segments.at(clicked), "clicked"));
    QCOMPARE(parent.count(), 1);
    // The signal names the clicked folder itself, and is sent for the last segment too, where the
    // path does not change.
    QCOMPARE(parent.at(0).at(0).toString(), left.last());
    QTRY_COMPARE(m_window->pathItems(), left);
    // Signed out: the bar is empty again for the next row.
    QVERIFY(QMetaObject::invokeMethod(child<CustomWidget>(QStringLiteral("l_SignOut_DropBox")), "clicked"));
    // This looks for the widgets and not at pathItems(), since the next row picks its segment from
    // the widgets by index.
    QTRY_VERIFY(m_window->findChildren<CustomWidget *>(QStringLiteral("pathItem")).isEmpty());
}

void TstExchangeDropboxPages::fileListRows()
{
    m_window->clearRemoteFileList();
    m_window->addRemoteFileItem(QStringLiteral("0 bytes"), QStringLiteral("Photos"), true);
    m_window->addRemoteFileItem(QStringLiteral("12 KB"), QStringLiteral("lesson.pdf"), false);
    QTreeWidget *list = m_window->remoteFileList();
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("Photos"));
    // A folder shows no size, even though 0 bytes was passed in; the user role of column 1 holds
    // the folder flag.
    QCOMPARE(list->topLevelItem(0)->text(2), QString());
    QCOMPARE(list->topLevelItem(0)->data(1, Qt::UserRole).toBool(), true);
    QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("12 KB"));
    QCOMPARE(m_window->remoteFileItem(list->model()->index(1, 0)), list->topLevelItem(1));
    QCOMPARE(m_window->remoteFileItem(QModelIndex()), nullptr);
    QSignalSpy doubleClicked(m_window, &FileExchangeWidget::fileDoubleClicked);
    emit list->doubleClicked(list->model()->index(1, 1));
    QCOMPARE(doubleClicked.count(), 1);
    m_window->clearRemoteFileList();
}

void TstExchangeDropboxPages::fileListRowsShowTheirKind_data()
{
    QTest::addColumn<bool>("isDir");
    QTest::addColumn<QString>("picture");
    QTest::newRow("folder") << true << ":/fileType/icons/fileexchange/fileType/directory.png";
    QTest::newRow("file") << false << ":/fileType/icons/fileexchange/fileType/file.png";
}

// Each row shows the picture of its kind, at the list's icon size.
void TstExchangeDropboxPages::fileListRowsShowTheirKind()
{
    QFETCH(bool, isDir);
    QFETCH(QString, picture);
    const QImage resource(picture);
    QVERIFY2(!resource.isNull(), qPrintable(picture));
    m_window->clearRemoteFileList();
    m_window->addRemoteFileItem(QStringLiteral("12 KB"), QStringLiteral("entry"), isDir);
    QTreeWidget *list = m_window->remoteFileList();
    const QSize size = list->iconSize();
    // A view whose icon size was never set reports an invalid one, so this also shows that the
    // window sets it.
    QVERIFY(size.isValid());
    const QImage shown =
        list->topLevelItem(0)->icon(0).pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!shown.isNull());
    // Has to repeat the window's own scaling, smooth and with the aspect kept, because the
    // pictures are compared pixel by pixel. Both are turned into ARGB32, since images of different
    // formats do not compare equal.
    const QImage expected = QPixmap::fromImage(resource)
                                .scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown, expected);
    m_window->clearRemoteFileList();
}

void TstExchangeDropboxPages::invalidSaveFolderFallsBack_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("missing folder") << "/no/such/folder/here" << true;
    QTest::newRow("existing folder") << QDir::tempPath() << false;
}

void TstExchangeDropboxPages::invalidSaveFolderFallsBack()
{
    QFETCH(QString, typed);
    QFETCH(bool, replaced);
    auto *edit = child<QLineEdit>(QStringLiteral("lE_DropBoxSavePath"));
    edit->setText(typed);
    // setText() does not emit editingFinished, as Enter or leaving the field would, so it is
    // emitted here.
    emit edit->editingFinished();
    // A folder that does not exist is replaced by the general save folder, in the field and in the
    // stored Dropbox setting; an existing one stays as typed.
    QCOMPARE(edit->text(), replaced ? Settings::instance()->savePath() : typed);
    if (replaced)
        QCOMPARE(Settings::instance()->dropboxSavePath(), Settings::instance()->savePath());
}

void TstExchangeDropboxPages::sendPageQueuesAnUpload()
{
    const QString file = IsolatedFolders::forProgram().path(QStringLiteral("upload.txt"));
    QVERIFY(writeFile(file, "to the cloud"));
    QList<QueueItem *> upload;
    // The lambda writes into a local list while the window lives on after the test, so the
    // connection is cut once the item is there.
    const QMetaObject::Connection watch = connect(m_window, &FileExchangeWidget::sendFileToDropBox,
                                                  [&upload](QueueItem *item) { upload.append(item); });
    QVERIFY(
        QMetaObject::invokeMethod(child<CustomWidget>(QStringLiteral("pB_SendFileToDropBox")), "clicked"));
    m_window->chooseFiles({file});
    // Comes after the page button, which set the peer type, and after the files are chosen; the
    // one file gives one item.
    QVERIFY(QMetaObject::invokeMethod(m_window, "addToQueue"));
    QCOMPARE(upload.count(), 1);
    disconnect(watch);
    QueueItem *item = upload.first();
    QVERIFY(item);
    QCOMPARE(item->localPath, file);
    QCOMPARE(item->download, false);
    QTreeWidgetItem *row = m_window->sendQueue()->topLevelItem(0);
    QCOMPARE(item->treeItem, row);
    // Row and item point at each other, the row through a plain void pointer that does not become
    // null when the item is deleted.
    QCOMPARE(row->data(QueueRow::TypeColumn, QueueRow::RecordRole).value<void *>(),
             static_cast<void *>(item));
    // Nothing serves the upload here: the row is taken back as a Dropbox transfer would.
    row->setData(QueueRow::TypeColumn, QueueRow::RecordRole, QVariant());
    // The row's pointer was cleared first, so that nothing reading the row meets a deleted item.
    // The signal below then makes the window drop the row, which leaves the queue empty.
    delete item;
    emit m_window->fileSendToPeer(row);
    QTRY_COMPARE(m_window->sendQueue()->topLevelItemCount(), 0);
}

void TstExchangeDropboxPages::pagesAsAUserSeesThem()
{
    m_window->resize(760, 520);
    QVERIFY(QMetaObject::invokeMethod(child<CustomWidget>(QStringLiteral("pB_DropBoxLogin")), "clicked"));
    // TEST_BINARY_DIR is a string literal from the build, joined to the file name at compile time.
    // save() returns false when the picture cannot be written, which fails the test.
    QVERIFY(m_window->grab().save(QStringLiteral(TEST_BINARY_DIR "/exchange-dropbox-signin.png")));
    m_window->showAccountInfo(QDropboxAccount(QStringLiteral(
        R"({"display_name": "Ann Teacher", "email": "ann@school.example",
            "quota_info": {"quota": 2147483648, "normal": 1073741824, "shared": 1048576}})")));
    QVERIFY(m_window->grab().save(QStringLiteral(TEST_BINARY_DIR "/exchange-dropbox-account.png")));
    for (const QString &name : {QStringLiteral("dropbox"), QStringLiteral("Photos")})
        m_window->addPathItem(name);
    m_window->addRemoteFileItem(QString(), QStringLiteral("2019"), true);
    m_window->addRemoteFileItem(QStringLiteral("12 KB"), QStringLiteral("lesson.pdf"), false);
    QVERIFY(QMetaObject::invokeMethod(child<CustomWidget>(QStringLiteral("pB_DropBoxFiles")), "clicked"));
    QVERIFY(m_window->grab().save(QStringLiteral(TEST_BINARY_DIR "/exchange-dropbox-files.png")));
    QCOMPARE(m_window->pages()->currentWidget()->objectName(), QStringLiteral("page_FileManager"));
}

// Creates the application the window needs. A Q_OBJECT class in a .cpp needs its moc output
// included after the class.
QTEST_MAIN(TstExchangeDropboxPages)
#include "tst_exchangedropboxpages.moc"
