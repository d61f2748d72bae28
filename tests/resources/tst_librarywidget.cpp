// The library page of the settings window: what each status of the update shows, and the details.
#include "app/settings/settings.h"
#include "files/zip/bzipwriter.h"
#include "isolatedfolders.h"
#include "localhttpserver.h"
#include "resources/library/librarywidget.h"
#include "widgets/customprogressbar.h"

#include <QBuffer>
#include <QLabel>
#include <QStackedWidget>
#include <QTextEdit>
#include <QtTest>

// Drives the library page through its real widgets and checks what the user would see. The page
// reads the installed version, date and details from the shared Settings object, and follows the
// shared LibraryUpdate object for status and progress, so each test sets the state it depends on
// before it builds the page. Some tests hand the page a status or a progress signal directly.
// Others press its button and let a whole update run, once against a closed port and once against
// a server on loopback.
class TstLibraryWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void statusShows_data();
    void statusShows();
    void installedNeedsItsDate();
    void networkFailureEndsAsServerProblem();
    void detailsToggle();
    void progressFollowsTheUpdate();
    void pageAfterAnInstall();
};

void TstLibraryWidget::initTestCase()
{
    initProgramSettings();
    // Qt looks up signal argument types by name when it has to store them, as for a queued
    // connection, so the enum is registered under its qualified name before any update runs.
    qRegisterMetaType<LibraryUpdate::Status>("LibraryUpdate::Status");
}

void TstLibraryWidget::statusShows_data()
{
    // The status travels as an int, so the enum needs no metatype declaration to serve as test
    // data; statusShows() casts it back.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("bar");
    QTest::newRow("nothing installed") << int(LibraryUpdate::Idle) << ""
                                       << "Libraries not installed"
                                       << ":/icons/icons/Settings/Warning.png" << false;
    QTest::newRow("no connection") << int(LibraryUpdate::NoConnection) << ""
                                   << "No internet connection"
                                   << ":/icons/icons/Settings/Failed.png" << false;
    // An empty picture here does not mean that no icon is shown: statusShows() reads it as "the
    // picture stays as it was before the status".
    QTest::newRow("searching") << int(LibraryUpdate::Searching) << ""
                               << "Searching for update"
                               << "" << false;
    QTest::newRow("downloading") << int(LibraryUpdate::Downloading) << ""
                                 << "Downloading update"
                                 << "" << true;
    // The two error rows differ only in the text passed along. The text selects the message and is
    // not shown itself: "Not Found" gives "Server problem", while an empty text gives "URL
    // problem".
    QTest::newRow("an error with a text") << int(LibraryUpdate::Error) << "Not Found"
                                          << "Server problem"
                                          << ":/icons/icons/update/noConnection.png" << false;
    QTest::newRow("an error without a text") << int(LibraryUpdate::Error) << ""
                                             << "URL problem"
                                             << ":/icons/icons/update/noConnection.png" << false;
    QTest::newRow("unpacking") << int(LibraryUpdate::Unpacking) << ""
                               << "Unpacking files"
                               << "" << true;
    QTest::newRow("installing") << int(LibraryUpdate::Installing) << ""
                                << "Installing..."
                                << "" << true;
    QTest::newRow("copying failed") << int(LibraryUpdate::CopyFailed) << ""
                                    << "Application cannot copy files"
                                    << ":/icons/icons/update/updateAvailable.png" << false;
}

void TstLibraryWidget::statusShows()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(QString, description);
    QFETCH(QString, picture);
    QFETCH(bool, bar);
    // Idle describes what is installed, so the first row gets "Libraries not installed" only while
    // the stored date is empty. It is cleared before the page is built, because another test may
    // have left one.
    Settings::instance()->setOxalLibraryDate(QString());
    LibraryWidget page;
    page.show();
    // Has to be read before setStatusInfo(), as it is the expected value for the rows without a
    // picture of their own.
    const QString before = page.statusPicture();
    page.setStatusInfo(LibraryUpdate::Status(status), text);
    QCOMPARE(page.description()->text(), description);
    QCOMPARE(page.statusPicture(), picture.isEmpty() ? before : picture);
    // QFileInfo also resolves ":/" paths, so this fails when a picture is named correctly but is
    // not built into the resources.
    QVERIFY(QFileInfo::exists(page.statusPicture()));
    // isVisible() is true only when the parents are visible too, which is why the page was shown
    // first.
    QVERIFY(page.statusIcon()->isVisible());
    QCOMPARE(page.progressBar()->isVisible(), bar);
}

// A stored version alone does not count as an installed library. With version 2.1 and no date the
// page says that nothing is installed; once the date is there too, it shows both.
void TstLibraryWidget::installedNeedsItsDate()
{
    Settings *settings = Settings::instance();
    settings->setOxalLibraryVersion(QStringLiteral("2.1"));
    settings->setOxalLibraryDate(QString());
    LibraryWidget page;
    page.show();
    QCOMPARE(page.description()->text(), QStringLiteral("Libraries not installed"));
    settings->setOxalLibraryDate(QStringLiteral("2024-05-01"));
    // Changing the settings does not by itself stand for a refresh here; the page is given Idle
    // again, and its text is then built from the new values: "v" before 2.1, and the date on a
    // line of its own.
    page.setStatusInfo(LibraryUpdate::Idle);
    QCOMPARE(page.description()->text(), QStringLiteral("Installed version:\nv2.1\n2024-05-01"));
    QVERIFY(!page.statusIcon()->isVisible());
    // Settings is one object for the whole program, so the values are emptied again for the tests
    // that follow.
    settings->setOxalLibraryDate(QString());
    settings->setOxalLibraryVersion(QString());
}

// Pressing "Get default library" with no server: first no connection, then the server problem.
void TstLibraryWidget::networkFailureEndsAsServerProblem()
{
    // Nothing listens on this port, so the connection is refused at once and the test needs no
    // outside network. The address is stored before the click that starts the update.
    Settings::instance()->setLibraryIndexUrl(
        QStringLiteral("http://127.0.0.1:%1/index.xml").arg(closedLoopbackPort()));
    LibraryWidget page;
    page.show();
    QStringList shown;
    // Records the label's text, not the status, at each change. Direct slots run in the order they
    // were connected, so the page must have connected its own slot before this one for the label
    // to be up to date. Using the page as context ends the connection with the page; the update
    // object lives on, and the lambda refers to locals.
    connect(LibraryUpdate::instance(), &LibraryUpdate::statusChanged, &page,
            [&] { shown.append(page.description()->text()); });
    QTest::mouseClick(page.buttonGetLibrary(), Qt::LeftButton);
    // The click only starts the update. The wait runs the event loop until the update is no longer
    // busy, so that every status has been recorded before the list is compared.
    QTRY_VERIFY_WITH_TIMEOUT(!LibraryUpdate::instance()->isBusy(), 30000);
    // The whole list is compared, so a status that is repeated, left out or out of order fails as
    // well as a wrong last one.
    QCOMPARE(shown, (QStringList{"Searching for update", "No internet connection", "Server problem"}));
    QCOMPARE(page.statusPicture(), QStringLiteral(":/icons/icons/update/noConnection.png"));
}

void TstLibraryWidget::detailsToggle()
{
    Settings::instance()->setOxalLibraryDetails(QString());
    LibraryWidget page;
    page.show();
    QTest::mouseClick(page.buttonDetails(), Qt::LeftButton);
    QCOMPARE(page.stackedWidget()->currentIndex(), 1);
    // Empty details still open the second page of the stack, with an empty text.
    QCOMPARE(page.textDetails()->toPlainText(), QString());
    QTest::mouseClick(page.buttonHideDetails(), Qt::LeftButton);
    QCOMPARE(page.stackedWidget()->currentIndex(), 0);
    // The server's notes are shown as written, never as markup.
    Settings::instance()->setOxalLibraryDetails(QStringLiteral("<b>New</b> pictures"));
    // The same page object is used after the setting changed, so this also requires the details to
    // be read on each press and not once at construction. Taken as markup, the text would come
    // back as "New pictures" without its tags.
    QTest::mouseClick(page.buttonDetails(), Qt::LeftButton);
    QCOMPARE(page.textDetails()->toPlainText(), QStringLiteral("<b>New</b> pictures"));
}

void TstLibraryWidget::progressFollowsTheUpdate()
{
    LibraryWidget page;
    // The signal is emitted on the shared object in place of a running download, so the page must
    // be connected to it from construction on. 3 of 8 has to reach the bar as value 3 and maximum
    // 8, not as a percentage.
    emit LibraryUpdate::instance()->progressChanged(3, 8);
    QCOMPARE(page.progressBar()->maximum(), 8);
    QCOMPARE(page.progressBar()->value(), 3);
    // With a total of 0 the maximum becomes 0 as well; a QProgressBar whose minimum and maximum
    // are both 0 shows a busy indicator instead of a share.
    emit LibraryUpdate::instance()->progressChanged(-1, 0);
    QCOMPARE(page.progressBar()->maximum(), 0);
}

// "Get default library" against a server: the page ends showing the version installed.
void TstLibraryWidget::pageAfterAnInstall()
{
    LocalHttpServer server;
    QVERIFY(server.start());
    QByteArray archive;
    {
        // The inner block ends the writer and the buffer before the archive's bytes are served.
        // The writer goes first, being declared last, so the buffer it was given outlives it.
        QBuffer buffer(&archive);
        buffer.open(QIODevice::ReadWrite);
        BZipWriter writer(&buffer);
        writer.addDataEntry(QStringLiteral("Clipart/Animals/cat.png"), "cat");
        writer.close();
    }
    // The index names the archive by its full address, which contains the server's port, so it can
    // be written only after start() has succeeded.
    server.setBody(
        QStringLiteral("/index.xml"),
        QStringLiteral("<CATALOGS><CATALOG><ARCHIVE NAME=\"%1\" VERSION=\"3.2\" DATE_RELEASED=\"2024-06-30\" "
                       "TOP_FOLDER=\"Clipart\" COMMENTS=\"Farm animals and maps.\"/></CATALOG></CATALOGS>")
            .arg(server.url(QStringLiteral("/clipart.zip")))
            .toUtf8());
    server.setBody(QStringLiteral("/clipart.zip"), archive);
    Settings *settings = Settings::instance();
    settings->setLibraryIndexUrl(server.url(QStringLiteral("/index.xml")));
    // An empty version and date make the page start as "not installed", so the text awaited below
    // can come only from this update.
    settings->setOxalLibraryVersion(QString());
    settings->setOxalLibraryDate(QString());
    LibraryWidget page;
    page.resize(595, 539);
    page.show();
    page.grab().save(QStringLiteral(TEST_BINARY_DIR "/librarywidget-before.png"));
    QTest::mouseClick(page.buttonGetLibrary(), Qt::LeftButton);
    // The text is awaited rather than the end of the update, as it is the last visible result:
    // VERSION 3.2 and DATE_RELEASED 2024-06-30 from the index have gone through the settings to
    // the label.
    QTRY_COMPARE_WITH_TIMEOUT(page.description()->text(),
                              QStringLiteral("Installed version:\nv3.2\n2024-06-30"), 30000);
    QVERIFY(!LibraryUpdate::instance()->isBusy());
    page.grab().save(QStringLiteral(TEST_BINARY_DIR "/librarywidget-installed.png"));
    QTest::mouseClick(page.buttonDetails(), Qt::LeftButton);
    // The details are the COMMENTS attribute of the index, so the install has to store them along
    // with version and date.
    QCOMPARE(page.textDetails()->toPlainText(), QStringLiteral("Farm animals and maps."));
    page.grab().save(QStringLiteral(TEST_BINARY_DIR "/librarywidget-details.png"));
}

// The class with Q_OBJECT is declared in a .cpp file, so the output of moc has to be included
// after it, or its meta-object would be missing at link time.
QTEST_MAIN(TstLibraryWidget)
#include "tst_librarywidget.moc"
