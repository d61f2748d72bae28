// The resource bank as a user works it: categories, folders of the user's bank, listing, search,
// pages of tiles, copying files in and handing chosen files to the board.
#include "app/settings/settings.h"
#include "bankfixture.h"
#include "boardfixture.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "isolatedfolders.h"
#include "resources/bank/customresourcefilewidget.h"
#include "resources/bank/resourcebankdialog.h"
#include "resources/collections/startercollections.h"
#include "widgets/customlineedit.h"
#include "windowfixture.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace BankFixture;

namespace {
// resourcePath() is joined without a separator, so it must end in a slash. The result has none,
// and callers put "/Name" after it.
const QString userBank()
{
    return Settings::instance()->resourcePath() + QStringLiteral("ResourceBank/UserBank");
}

// The bank shown at its full size, as the pull-out handle shows it.
std::unique_ptr<ResourceBankDialog> shownBank()
{
    // The caller owns the bank. Tests that build one get a fresh dialog, but the folders on disk
    // and the Settings singleton outlast it and carry over to the next test.
    auto bank = std::make_unique<ResourceBankDialog>();
    bank->resize(706, 996);
    bank->show();
    // The tests measure tile widths, read isVisible() and click buttons, so the window has to be
    // up and laid out before it is handed over.
    QTest::qWaitForWindowExposed(bank.get());
    return bank;
}

// Chooses a folder in the bank's tree as a click on it does.
void chooseFolder(ResourceBankDialog *bank, const QString &path)
{
    // A listing still running refuses the click, as it does for the user.
    QVERIFY(waitForListing(bank));
    // A failed QVERIFY leaves this helper alone: the calling test runs on with the failure already
    // recorded.
    QTreeView *tree = bank->form().dirTree;
    auto *model = qobject_cast<QFileSystemModel *>(tree->model());
    QVERIFY(model);
    // The lookup by path gives an invalid index when the folder does not exist, so callers create
    // the folder on disk first.
    const QModelIndex index = model->index(path);
    QVERIFY2(index.isValid(), qPrintable(path));
    // Setting the current index does not emit clicked(), so the signal is sent by hand. The
    // current index still matters: listingShowsTheFirstPage() clicks it a second time.
    tree->setCurrentIndex(index);
    emit tree->clicked(index);
    // Waiting again lets callers read tiles, labels and page counts straight after this call.
    QVERIFY(waitForListing(bank));
}

QStringList pageNames(int count, int from, int size)
{
    QStringList names;
    for (int i = from; i < qMin(count, from + size); ++i)
        names.append(QStringLiteral("item%1.png").arg(i, 3, 10, QLatin1Char('0')));
    return names;
}

// Picks the entry of the context menu that shows next.
void chooseMenuEntry(const QString &text)
{
    // Has to be called before the menu is opened. The call that shows the menu returns after an
    // entry was taken, so the choice must come from a timer that fires while the menu is up. The
    // timer is on the heap because it outlives this function.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, text] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // deleteLater() acts once control is back in an event loop, so the timer is stopped first:
        // otherwise it could fire again while the key press below is handled.
        poll->stop();
        poll->deleteLater();
        // The entry is matched by its exact text, then chosen with the keyboard, which works
        // wherever the menu stands on the screen.
        for (QAction *action : menu->actions()) {
            if (action->text() == text) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        // With no such entry the menu is closed, so that the call waiting on it can return.
        // userBankCannotBeRenamed() passes this way too when the entry is missing.
        menu->close();
    });
    poll->start(20);
}
} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase() first and the _data
// slot feeding the test of the same name. The tests share one user bank on disk, so those that
// count files work in a subfolder of their own (Thirty, Width1, FiveHundred, Animals and so on). A
// new test that counts tiles needs its own folder as well.
class TstResourceBankDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void bankFoldersAreThere();
    void collectionsAreMadeOnlyWithTheirRoot();
    void oneCategoryIsChecked();
    void hiddenCategoriesSwitchToMyComputer();
    void listingShowsTheFirstPage();
    void tilesShareTheRowWidth_data();
    void tilesShareTheRowWidth();
    void pagingThrough500Tiles();
    void searchFindsByName();
    void folderDialogMakesRenamesAndDeletes();
    void userBankCannotBeRenamed();
    void copyingChosenFilesIntoTheBank();
    void chosenTilesReachTheBoard();
    void scaleChangeHidesAndUnpins();

private:
    // Stands for the user's own disk outside the bank. It is removed together with the test
    // object.
    QTemporaryDir m_files;
};

void TstResourceBankDialog::initTestCase()
{
    // Comes before the tests because they take their folders from Settings::instance(). A failure
    // in this slot keeps the tests from running.
    initProgramSettings();
    QVERIFY(m_files.isValid());
}

void TstResourceBankDialog::bankFoldersAreThere()
{
    auto bank = shownBank();
    const QString resources = Settings::instance()->resourcePath();
    QVERIFY(QFileInfo(resources + QStringLiteral("ResourceBank/UserBank")).isDir());
    for (const char *collection : {"TeachingPrimary", "TeachingSecondary"}) {
        const QString folder = resources + QStringLiteral("Collections/") + QLatin1String(collection);
        QVERIFY(QFileInfo(folder + QStringLiteral("/collection.sql")).isFile());
        QVERIFY(QFileInfo(folder + QStringLiteral("/collection.sql.lastModified")).isFile());
    }
    // Every picture the scripts name is there.
    const QString script =
        QString::fromUtf8(readFile(resources + QStringLiteral("Collections/TeachingPrimary/collection.sql")));
    // Captures an absolute path in single quotes without the quotes: '/a/cat.png' gives
    // /a/cat.png.
    const QRegularExpression path(QStringLiteral("'(/[^']+\\.png)'"));
    // Counted in the loop's step and checked after it, since a script without a match would
    // otherwise pass with nothing tested. An image that is missing or cannot be read has size 0 x
    // 0 and fails the size check.
    int pictures = 0;
    for (auto it = path.globalMatch(script); it.hasNext(); ++pictures)
        QVERIFY(QImage(it.next().captured(1)).size() == QSize(256, 256));
    QVERIFY(pictures >= 10);
    QCOMPARE(bank->bankRoot(), resources + QStringLiteral("ResourceBank"));
}

void TstResourceBankDialog::collectionsAreMadeOnlyWithTheirRoot()
{
    QTemporaryDir resources;
    // Ends in a slash, as the resource path does.
    const QString base = resources.path() + QLatin1Char('/');
    QVERIFY(QDir().mkpath(base + QStringLiteral("Collections/TeachingPrimary")));
    // The starting point is a bare TeachingPrimary folder. The user bank must be made beside it,
    // yet TeachingPrimary gets no script and TeachingSecondary is not added.
    StarterCollections::createBankFolders(base);
    QVERIFY(QFileInfo(base + QStringLiteral("ResourceBank/UserBank")).isDir());
    QVERIFY(!QFileInfo::exists(base + QStringLiteral("Collections/TeachingSecondary")));
    QVERIFY(!QFileInfo::exists(base + QStringLiteral("Collections/TeachingPrimary/collection.sql")));
}

void TstResourceBankDialog::oneCategoryIsChecked()
{
    auto bank = shownBank();
    const ResourceBankForm &form = bank->form();
    QVERIFY(form.buttonMyComputer->isChecked());
    // Two categories are clicked in a row, so the second click has to release a button the user
    // checked, not just the one checked at the start.
    click(form.buttonFavorite);
    click(form.buttonRemoteResources);
    QVERIFY(form.buttonRemoteResources->isChecked());
    for (CustomWidget *other :
         {form.buttonMyComputer, form.buttonMyResource, form.buttonFavorite, form.buttonCollections})
        QVERIFY(!other->isChecked());
    QVERIFY(bank->isRemoteMode());
    // No source is built in: the source buttons stand greyed and nothing is listed.
    QVERIFY(form.sourceSMART->isVisible());
    // Visible and enabled are checked apart: the button must be shown but refuse clicks.
    QVERIFY(!form.sourceSMART->isEnabled());
    QVERIFY(!form.widgetTotalItems->isVisible());
    click(form.buttonMyResource);
    QVERIFY(!bank->isRemoteMode());
    QVERIFY(!form.sourceSMART->isVisible());
    QVERIFY(form.buttonAddDir->isVisible());
}

void TstResourceBankDialog::hiddenCategoriesSwitchToMyComputer()
{
    auto bank = shownBank();
    const ResourceBankForm &form = bank->form();
    // Collections is one of the two categories about to be hidden. Choosing it first forces the
    // bank to move the selection elsewhere.
    click(form.buttonCollections);
    QVERIFY(form.buttonCollections->isChecked());
    Settings *settings = Settings::instance();
    // The setter is followed by the signal sent by hand, and the bank is checked after both.
    settings->setIsVisibleCollectionRemoteRBEntry(false);
    emit settings->updateCollectionRemoteRBVisibility();
    QVERIFY(!form.buttonCollections->isVisible());
    QVERIFY(!form.buttonRemoteResources->isVisible());
    QVERIFY(form.buttonMyComputer->isChecked());
    // Shows the categories again and also puts the shared setting back for the tests that follow.
    // Collections returns as a button but not as the choice: My Computer stays checked.
    settings->setIsVisibleCollectionRemoteRBEntry(true);
    emit settings->updateCollectionRemoteRBVisibility();
    QVERIFY(form.buttonCollections->isVisible());
    QVERIFY(form.buttonMyComputer->isChecked());
}

void TstResourceBankDialog::listingShowsTheFirstPage()
{
    const QString folder = userBank() + QStringLiteral("/Thirty");
    QStringList names;
    for (int i = 0; i < 30; ++i)
        names.append(QStringLiteral("item%1.png").arg(i, 3, 10, QLatin1Char('0')));
    writePictures(folder, names);
    auto bank = shownBank();
    click(bank->form().buttonMyResource);
    chooseFolder(bank.get(), folder);
    const int size = bank->pageSize();
    // At least four tiles fit, and fewer than 30, so the folder is sure to need a second page.
    QVERIFY(size >= 4 && size < 30);
    QCOMPARE(bank->form().labelTotalItems->text(), QStringLiteral("Items found: 30"));
    // The page count is rounded up: with 12 tiles a page, (30 + 11) / 12 gives 3 pages, the last
    // holding 6.
    QCOMPARE(bank->form().labelPage->text(), QStringLiteral("1/%1").arg((30 + size - 1) / size));
    QCOMPARE(bank->tiles().size(), size);
    QVERIFY(bank->form().widgetItemsCount->isVisible());
    // Clicking the same folder again lists nothing new.
    CustomResourceFileWidget *first = bank->tiles().first();
    emit bank->form().dirTree->clicked(bank->form().dirTree->currentIndex());
    QCOMPARE(bank->tiles().first(), first);
}

void TstResourceBankDialog::tilesShareTheRowWidth_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("columns");
    QTest::newRow("one file: one tile as wide as the area") << 1 << 1;
    QTest::newRow("two files: two halves") << 2 << 2;
    // The fifth file goes to a second row and keeps the width of a quarter.
    QTest::newRow("five files: quarters") << 5 << 4;
}

void TstResourceBankDialog::tilesShareTheRowWidth()
{
    QFETCH(int, files);
    QFETCH(int, columns);
    // One folder for each data row, so the number of tiles is exactly the number of files.
    const QString folder = userBank() + QStringLiteral("/Width%1").arg(files);
    QStringList names;
    for (int i = 0; i < files; ++i)
        names.append(QStringLiteral("w%1.png").arg(i));
    writePictures(folder, names);
    auto bank = shownBank();
    click(bank->form().buttonMyResource);
    chooseFolder(bank.get(), folder);
    // The gaps are taken off before the division, which drops the remainder. With an area of 702,
    // a spacing of 5 and 4 columns, a tile is (702 - 15) / 4 = 171 wide.
    const int w = bank->form().widgetItems->width();
    const int s = bank->form().layoutItems->spacing();
    for (CustomResourceFileWidget *tile : bank->tiles())
        QCOMPARE(tile->width(), (w - (columns - 1) * s) / columns);
}

void TstResourceBankDialog::pagingThrough500Tiles()
{
    const QString folder = userBank() + QStringLiteral("/FiveHundred");
    QStringList names;
    for (int i = 0; i < 500; ++i)
        names.append(QStringLiteral("item%1.png").arg(i, 3, 10, QLatin1Char('0')));
    // The picture is encoded once and the same bytes are written under 500 names.
    const QByteArray bytes = picture(Qt::darkCyan);
    for (const QString &name : qAsConst(names))
        QVERIFY(writeFile(folder + QLatin1Char('/') + name, bytes));
    auto bank = shownBank();
    click(bank->form().buttonMyResource);
    chooseFolder(bank.get(), folder);
    const int size = bank->pageSize();
    const int pages = (500 + size - 1) / size;
    QCOMPARE(bank->form().labelPage->text(), QStringLiteral("1/%1").arg(pages));
    // The bank's own order is taken as the reference, so the test holds for whatever order the
    // listing uses. What it checks is that the pages cut that list without gaps.
    const QStringList found = bank->foundNames();
    QCOMPARE(found.size(), 500);
    QSet<QString> seen;
    for (int page = 1; page <= pages; ++page) {
        QCOMPARE(bank->form().labelPage->text(), QStringLiteral("%1/%2").arg(page).arg(pages));
        const QStringList shown = tileNames(bank.get());
        // mid() stops at the end of the list, so a short last page compares correctly: with 24
        // tiles a page, page 21 starts at 480 and holds 20.
        QCOMPARE(shown, found.mid((page - 1) * size, size));
        seen.unite(QSet<QString>(shown.begin(), shown.end()));
        // Clicked on the last page too, one time more than there are pages to turn to.
        click(bank->form().buttonNextPage);
    }
    // Next stops at the last page.
    QCOMPARE(bank->form().labelPage->text(), QStringLiteral("%1/%1").arg(pages));
    // 500 different names over the pages mean that no file was left out.
    QCOMPARE(seen.size(), 500);
    for (int page = pages; page > 1; --page)
        click(bank->form().buttonBackPage);
    // One click beyond the first page, which must change nothing.
    click(bank->form().buttonBackPage);
    QCOMPARE(bank->form().labelPage->text(), QStringLiteral("1/%1").arg(pages));
    QCOMPARE(tileNames(bank.get()), found.mid(0, size));
}

void TstResourceBankDialog::searchFindsByName()
{
    const QString folder = userBank() + QStringLiteral("/Animals");
    // Three names contain "cat": one with a capital, one in the middle, one that is not a picture
    // by its extension. dog.png must drop out.
    writePictures(folder, {"Cat.png", "wildcat.jpg", "dog.png", "catalogue.txt"});
    // This name matches as well but lies one folder deeper. Neither the total of 4 nor the search
    // result may include it.
    writePictures(folder + QStringLiteral("/inner"), {"cat-inside.png"});
    auto bank = shownBank();
    click(bank->form().buttonMyResource);
    chooseFolder(bank.get(), folder);
    QCOMPARE(bank->totalCount(), 4);
    CustomLineEdit *search = bank->form().lineSearch;
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("cat"));
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(waitForListing(bank.get()));
    QStringList names = tileNames(bank.get());
    // The order of the results is not under test, so both sides are compared sorted without regard
    // to case.
    names.sort(Qt::CaseInsensitive);
    QCOMPARE(names, (QStringList{"Cat.png", "catalogue.txt", "wildcat.jpg"}));
    QCOMPARE(bank->form().labelTotalItems->text(), QStringLiteral("Items found: 3"));
}

void TstResourceBankDialog::folderDialogMakesRenamesAndDeletes()
{
    auto bank = shownBank();
    const ResourceBankForm &form = bank->form();
    click(form.buttonMyResource);
    QVERIFY(waitForListing(bank.get()));
    // The chosen folder is the one the new folder is made in.
    chooseFolder(bank.get(), userBank());
    // New folder.
    click(form.buttonAddDir);
    QVERIFY(form.widgetDialog->isVisible());
    QVERIFY(bank->isKeptOpen());
    QCOMPARE(form.labelDialogText->text(), QStringLiteral("New Folder"));
    click(form.buttonDialogOk);
    QCOMPARE(form.labelDialogError->text(), QStringLiteral("Folder name cannot be empty"));
    QVERIFY(form.widgetDialog->isVisible());
    // Would land beside UserBank if the name were joined to the path as typed. The dialog must
    // refuse it with some message; the wording is left open.
    form.lineDialog->setText(QStringLiteral("../Outside"));
    click(form.buttonDialogOk);
    QVERIFY(!form.labelDialogError->text().isEmpty());
    QVERIFY(!QFileInfo::exists(userBank() + QStringLiteral("/../Outside")));
    // The refused names left the dialog open, so the next name goes into the same line.
    form.lineDialog->setText(QStringLiteral("Lessons"));
    click(form.buttonDialogOk);
    QVERIFY(!form.widgetDialog->isVisible());
    QVERIFY(!bank->isKeptOpen());
    const QString lessons = userBank() + QStringLiteral("/Lessons");
    QVERIFY(QFileInfo(lessons).isDir());
    // Made directly on disk, to be the name that the rename runs into later. The nested picture
    // below shows that renaming and deleting take the contents along.
    QVERIFY(QDir().mkpath(userBank() + QStringLiteral("/Taken")));
    writePictures(lessons + QStringLiteral("/deep"), {"a.png"});

    // Rename, through the folder's context menu.
    auto *model = qobject_cast<QFileSystemModel *>(form.dirTree->model());
    // QFileSystemModel reads folders in the background, so a folder just made has no index at
    // first.
    QTRY_VERIFY_WITH_TIMEOUT(model->index(lessons).isValid(), 10000);
    // A row has a rectangle on the screen only when its parent is expanded, and the menu needs
    // that point.
    form.dirTree->expand(model->index(userBank()));
    QTRY_VERIFY_WITH_TIMEOUT(form.dirTree->visualRect(model->index(lessons)).isValid(), 10000);
    // Rows move as the model learns of new folders: the point is taken right before each menu.
    const auto at = [&] { return form.dirTree->visualRect(model->index(lessons)).center(); };
    chooseMenuEntry(QStringLiteral("Rename Folder"));
    // Called by name, so showContextMenu must stay a slot or otherwise invokable. The call runs
    // directly, in this thread, and the dialog opened by the menu entry is there when it returns.
    QMetaObject::invokeMethod(bank.get(), "showContextMenu", Q_ARG(QPoint, at()));
    QVERIFY(form.widgetDialog->isVisible());
    QCOMPARE(form.lineDialog->text(), QStringLiteral("Lessons"));
    // Confirming the unchanged name closes the dialog without the "already exists" error, although
    // a folder of that name is there: it is the folder itself.
    click(form.buttonDialogOk);
    QVERIFY(!form.widgetDialog->isVisible());
    QVERIFY(QFileInfo(lessons).isDir());
    chooseMenuEntry(QStringLiteral("Rename Folder"));
    QMetaObject::invokeMethod(bank.get(), "showContextMenu", Q_ARG(QPoint, at()));
    QCOMPARE(form.lineDialog->text(), QStringLiteral("Lessons"));
    form.lineDialog->setText(QStringLiteral("Taken"));
    click(form.buttonDialogOk);
    QCOMPARE(form.labelDialogError->text(), QStringLiteral("Folder already exists"));
    form.lineDialog->setText(QStringLiteral("Term 1"));
    click(form.buttonDialogOk);
    const QString renamed = userBank() + QStringLiteral("/Term 1");
    QVERIFY(QFileInfo(renamed + QStringLiteral("/deep/a.png")).isFile());
    QVERIFY(!QFileInfo::exists(lessons));

    // Delete: asked with its name, then gone with everything in it.
    QTRY_VERIFY_WITH_TIMEOUT(form.dirTree->visualRect(model->index(renamed)).isValid(), 10000);
    chooseMenuEntry(QStringLiteral("Delete Folder"));
    QMetaObject::invokeMethod(bank.get(), "showContextMenu",
                              Q_ARG(QPoint, form.dirTree->visualRect(model->index(renamed)).center()));
    QCOMPARE(form.labelDialogText->text(), QStringLiteral("Do you want remove the folder 'Term 1'?"));
    QVERIFY(!form.lineDialog->isVisible());
    click(form.buttonDialogOk);
    QVERIFY(!QFileInfo::exists(renamed));
    QVERIFY(QFileInfo(userBank()).isDir());
}

void TstResourceBankDialog::userBankCannotBeRenamed()
{
    auto bank = shownBank();
    const ResourceBankForm &form = bank->form();
    click(form.buttonMyResource);
    auto *model = qobject_cast<QFileSystemModel *>(form.dirTree->model());
    QTRY_VERIFY_WITH_TIMEOUT(form.dirTree->visualRect(model->index(userBank())).isValid(), 10000);
    // Despite the test's name, it is deleting that is tried here. The test passes if the menu
    // lacks the entry or if choosing it opens no dialog.
    chooseMenuEntry(QStringLiteral("Delete Folder"));
    QMetaObject::invokeMethod(bank.get(), "showContextMenu",
                              Q_ARG(QPoint, form.dirTree->visualRect(model->index(userBank())).center()));
    QVERIFY(!form.widgetDialog->isVisible());
    QVERIFY(QFileInfo(userBank()).isDir());
}

void TstResourceBankDialog::copyingChosenFilesIntoTheBank()
{
    // Lies outside the bank. My Computer is the category a new bank starts with, so the folder can
    // be chosen without a click on a category.
    const QString source = m_files.filePath(QStringLiteral("camera"));
    writePictures(source, {"p1.png", "p2.png", "p3.png", "p4.png"});
    const QString target = userBank() + QStringLiteral("/Pictures");
    QVERIFY(QDir().mkpath(target));
    auto bank = shownBank();
    const ResourceBankForm &form = bank->form();
    chooseFolder(bank.get(), source);
    QVERIFY(form.buttonSelectItems->isVisible());
    // Every tile shows its picture once the thumbnails are in (kept beside the test to be looked at).
    for (CustomResourceFileWidget *tile : bank->tiles())
        QTRY_VERIFY_WITH_TIMEOUT(!tile->isIconLoading() && !tile->iconWidget()->icon().isNull(), 10000);
    bank->grab().save(QStringLiteral(TEST_BINARY_DIR "/bank-my-computer.png"));
    click(form.buttonSelectItems);
    QVERIFY(form.buttonAddItemsToResource->isVisible());
    const QList<CustomResourceFileWidget *> tiles = bank->tiles();
    QCOMPARE(tiles.size(), 4);
    QStringList chosen;
    // The tile at 2 is left out, so copying the whole folder would fail the comparison further
    // down.
    for (int i : {0, 1, 3}) {
        click(tiles.at(i));
        chosen.append(tiles.at(i)->name());
    }
    chosen.sort();
    // The three flags add up as integers. In select mode checked tiles stay checked together,
    // unlike in chosenTilesReachTheBoard().
    QCOMPARE(tiles.at(0)->isChecked() + tiles.at(1)->isChecked() + tiles.at(3)->isChecked(), 3);
    // While tiles are being selected, their icons do not start a drag.
    QVERIFY(!tiles.at(0)->iconWidget()->isDragAndDrop());

    // A folder outside the bank copies nothing and keeps select mode.
    answerFileDialog([this](QFileDialog *dialog) {
        // This folder directly holds just the folder "camera", so a single file found in it
        // afterwards would be a copy.
        dialog->setDirectory(m_files.path());
        // Queued, so the dialog is accepted after this handler has returned and not in the middle
        // of it.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    click(form.buttonAddItemsToResource);
    QVERIFY(form.buttonSelectItems->isChecked());
    QCOMPARE(QDir(m_files.path()).entryList(QDir::Files).size(), 0);

    // The answer is set up anew before the second click, this time with a folder inside the bank.
    answerFileDialog([target](QFileDialog *dialog) {
        dialog->setDirectory(target);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    click(form.buttonAddItemsToResource);
    // The target was created empty by this test, so its listing is exactly what was copied. A copy
    // that succeeds also ends select mode, as the last checks show.
    QStringList copied = QDir(target).entryList(QDir::Files);
    copied.sort();
    QCOMPARE(copied, chosen);
    QVERIFY(!form.buttonSelectItems->isChecked());
    QVERIFY(!form.buttonAddItemsToResource->isVisible());
}

void TstResourceBankDialog::chosenTilesReachTheBoard()
{
    // Declared before the bank and therefore destroyed after it, so the board is there for the
    // bank's whole life.
    Board board;
    const QString folder = userBank() + QStringLiteral("/ForTheBoard");
    writePictures(folder, {"red.png", "green.png", "blue.png"});
    auto bank = shownBank();
    click(bank->form().buttonMyResource);
    chooseFolder(bank.get(), folder);
    const QList<CustomResourceFileWidget *> tiles = bank->tiles();
    QCOMPARE(tiles.size(), 3);
    // Outside select mode one tile at a time is checked.
    click(tiles.at(0));
    click(tiles.at(1));
    QVERIFY(!tiles.at(0)->isChecked());
    QVERIFY(tiles.at(1)->isChecked());
    // A second click on a checked tile releases it, which leaves nothing chosen for the next step.
    click(tiles.at(1));
    QVERIFY(!tiles.at(1)->isChecked());
    // Nothing checked: nothing is posted.
    click(bank->form().buttonAddToDocument);
    // Gives work that was posted a chance to run; without it the count of 0 would prove little.
    QCoreApplication::processEvents();
    QCOMPARE(board.page()->objects().size(), 0);

    click(tiles.at(2));
    // Taken right before adding, so the check is for exactly one more command, whatever the board
    // recorded earlier.
    const int steps = board.commandCount();
    click(bank->form().buttonAddToDocument);
    QTRY_COMPARE_WITH_TIMEOUT(board.page()->objects().size(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(board.commandCount(), steps + 1, 10000);
    QVERIFY(tiles.at(2)->isChecked());
    // One undo step takes the picture off again.
    board.document->undo();
    QTRY_COMPARE_WITH_TIMEOUT(board.page()->objects().size(), 0, 10000);
}

void TstResourceBankDialog::scaleChangeHidesAndUnpins()
{
    auto bank = shownBank();
    // Pinning first gives the scale change something to undo: the bank must lose the pin and also
    // disappear.
    click(bank->form().buttonPin);
    QVERIFY(bank->isKeptOpen());
    emit Settings::instance()->scaleUpdateRequest();
    QVERIFY(!bank->isKeptOpen());
    QVERIFY(!bank->form().buttonPin->isChecked());
    QVERIFY(!bank->isVisible());
}

// Supplies main() with the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TstResourceBankDialog)
#include "tst_resourcebankdialog.moc"
