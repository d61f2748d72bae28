// The External Apps page: shortcuts stored in the settings and written at once, the editor that
// adds, changes and deletes them, and a click that starts a program or, with the editor open,
// loads the shortcut into it.
#include "isolatedfolders.h"

#include "app/settings/settings.h"
#include "settingsui/sessioncustomtools.h"
#include "widgets/customlineedit.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// Sends a real left click to the middle of the widget, so it goes through the widget's own mouse
// handling. The tests show the page first.
void customToolsClick(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// A shortcut is spread over three lists, and the same index in each belongs to the same shortcut.
// They are emptied together so that none is left longer than the others.
void clearShortcuts()
{
    Settings *settings = Settings::instance();
    settings->setCustomToolsName({});
    settings->setCustomToolsPixmap({});
    settings->setCustomToolsDescription({});
}

// One flat colour lets a test recognise an icon by its pixel at (0, 0).
QPixmap square(const QColor &colour)
{
    QPixmap picture(16, 16);
    picture.fill(colour);
    return picture;
}

} // namespace

// Each test fills the shortcut lists in Settings where it needs them, builds a page from them, and
// drives it by clicks. Results are read back from Settings, from the editor fields and from the
// page's signals. The lists must be set before the page is constructed, as the tests expect its
// items to be there straight away.
class TstSessionCustomTools : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void savingKeepsTheShortcutInTheSettings();
    void savingAnExistingNameReplacesIt();
    void savingRefusesAMissingField_data();
    void savingRefusesAMissingField();
    void openEditorLoadsAClickedShortcut();
    void clickStartsTheProgramAndHidesThePanel();
    void chosenFileFillsPathNameAndIcon();
    void deletingTheLastShortcutLeavesOneEmptyRow();
    void clickOnAShortcutDeletedMeanwhileDoesNothing();
};

void TstSessionCustomTools::initTestCase()
{
    initProgramSettings();
    // The list heights of 220 and 110 compared further down are pixel values for a scale of 1.0.
    Settings::instance()->setUiScale(1.0);
}

// Settings outlives each test, so shortcuts saved by one would otherwise show up in the next.
// savingRefusesAMissingField() depends on this when it expects an empty list.
void TstSessionCustomTools::init()
{
    clearShortcuts();
}

// Follows one shortcut from the opened editor through saving to the settings, the page's list and
// the file, then closes the editor again.
void TstSessionCustomTools::savingKeepsTheShortcutInTheSettings()
{
    SessionCustomTools page;
    page.show();
    // Connected before the first click, as opening the editor already sends a request: false while
    // the editor is open, true once it is closed.
    QSignalSpy autoHide(&page, &SessionCustomTools::autoHideRequest);
    customToolsClick(page.showButton());
    QVERIFY(page.editor()->isVisible());
    QCOMPARE(page.showButton()->text(), QStringLiteral("Hide"));
    QCOMPARE(autoHide.count(), 1);
    QCOMPARE(autoHide.last().first().toBool(), false);

    page.nameEdit()->setText(QStringLiteral("geo"));
    page.pathEdit()->setText(QStringLiteral("/opt/tools/geo"));
    page.parametersEdit()->setText(QStringLiteral("-a,-b"));
    page.remarkEdit()->setText(QStringLiteral("x"));
    page.iconPreview()->setIcons(square(Qt::red), QPixmap());
    customToolsClick(page.saveButton());

    Settings *settings = Settings::instance();
    QCOMPARE(settings->customToolsName(), QStringList{"geo"});
    // The description joins path, parameters, working folder and remark with "~;" in that order.
    // The working folder was left empty, so two separators stand side by side before the "x".
    QCOMPARE(settings->customToolsDescription(), QStringList{"/opt/tools/geo~;-a,-b~;~;x"});
    QCOMPARE(settings->customToolsPixmap().size(), 1);
    QVERIFY(page.item(QStringLiteral("geo")));
    // Written at once: the settings file holds the shortcut.
    QFile file(Settings::instance()->settingsPath() + QStringLiteral("settings.data"));
    // Looks for the path in the raw bytes while the page is still open, so the check waits for no
    // later save.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("/opt/tools/geo"));

    // The same button closes the editor on a second click, and its text changes back.
    customToolsClick(page.showButton());
    QVERIFY(!page.editor()->isVisible());
    QCOMPARE(page.showButton()->text(), QStringLiteral("Show"));
    QCOMPARE(autoHide.last().first().toBool(), true);
}

// Saving under a name already in the list overwrites that shortcut at its own index. Here "geo"
// stays at 1 with a new path and icon, while "a" at 0 keeps its blue icon.
void TstSessionCustomTools::savingAnExistingNameReplacesIt()
{
    Settings *settings = Settings::instance();
    settings->setCustomToolsName({"a", "geo"});
    settings->setCustomToolsPixmap({square(Qt::blue), square(Qt::red)});
    settings->setCustomToolsDescription({"/bin/a~;~;~;", "/old/geo~;~;~;"});
    SessionCustomTools page;
    page.show();
    customToolsClick(page.showButton());
    page.nameEdit()->setText(QStringLiteral("geo"));
    page.pathEdit()->setText(QStringLiteral("/new/geo"));
    page.iconPreview()->setIcons(square(Qt::green), QPixmap());
    customToolsClick(page.saveButton());

    QCOMPARE(settings->customToolsName(), (QStringList{"a", "geo"}));
    // Parameters, working folder and remark were never filled in, so only the three separators
    // follow the path.
    QCOMPARE(settings->customToolsDescription().at(1), QStringLiteral("/new/geo~;~;~;"));
    QCOMPARE(settings->customToolsPixmap().at(1).toImage().pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(settings->customToolsPixmap().at(0).toImage().pixelColor(0, 0), QColor(Qt::blue));
    // An item carries the shortcut's name as its object name, so a count of 1 proves the old item
    // was replaced and not joined by a second.
    QCOMPARE(page.list()->findChildren<CustomWidget *>(QStringLiteral("geo")).size(), 1);
}

// Each row leaves just one of the two fields empty, so the message can come only from that field.
void TstSessionCustomTools::savingRefusesAMissingField_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << QString() << "/bin/true"
                             << "Name cannot be empty";
    QTest::newRow("no path") << "geo" << QString() << "Path cannot be empty";
}

void TstSessionCustomTools::savingRefusesAMissingField()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, message);
    SessionCustomTools page;
    page.show();
    customToolsClick(page.showButton());
    page.nameEdit()->setText(name);
    page.pathEdit()->setText(path);
    customToolsClick(page.saveButton());
    QCOMPARE(page.messageLabel()->text(), message);
    // The refusal must come before anything is stored, not just show a message.
    QVERIFY(Settings::instance()->customToolsName().isEmpty());
}

// With the editor open, a click on a shortcut fills the fields and starts nothing. All four parts
// of the description are filled here, which shows the field each one goes to.
void TstSessionCustomTools::openEditorLoadsAClickedShortcut()
{
    Settings *settings = Settings::instance();
    const QString marker = IsolatedFolders::forProgram().path(QStringLiteral("not-started"));
    settings->setCustomToolsName({"touch"});
    settings->setCustomToolsPixmap({square(Qt::red)});
    settings->setCustomToolsDescription({"/usr/bin/touch~;" + marker + "~;/tmp~;note"});
    SessionCustomTools page;
    page.show();
    QSignalSpy hide(&page, &SessionCustomTools::hideWidgetRequest);
    // Opening the editor first is what changes the meaning of the next click;
    // clickStartsTheProgramAndHidesThePanel() leaves this step out.
    customToolsClick(page.showButton());
    customToolsClick(page.item(QStringLiteral("touch")));

    QCOMPARE(page.nameEdit()->text(), QStringLiteral("touch"));
    QCOMPARE(page.pathEdit()->text(), QStringLiteral("/usr/bin/touch"));
    QCOMPARE(page.parametersEdit()->text(), marker);
    QCOMPARE(page.workPathEdit()->text(), QStringLiteral("/tmp"));
    QCOMPARE(page.remarkEdit()->text(), QStringLiteral("note"));
    QCOMPARE(page.iconPreview()->icon().toImage().pixelColor(0, 0), QColor(Qt::red));
    // Nothing started: a start always ends in the request to hide the panel.
    QCOMPARE(hide.count(), 0);
}

// The program started is touch with the marker path as its parameter, so the file appearing proves
// both that it ran and that the parameter reached it.
void TstSessionCustomTools::clickStartsTheProgramAndHidesThePanel()
{
    Settings *settings = Settings::instance();
    const QString marker = IsolatedFolders::forProgram().path(QStringLiteral("started"));
    settings->setCustomToolsName({"touch"});
    // A shortcut without an icon still needs an entry here, to keep the three lists the same
    // length.
    settings->setCustomToolsPixmap({QPixmap()});
    settings->setCustomToolsDescription({"/usr/bin/touch~;" + marker + "~;~;"});
    SessionCustomTools page;
    page.show();
    QSignalSpy hide(&page, &SessionCustomTools::hideWidgetRequest);
    customToolsClick(page.item(QStringLiteral("touch")));
    // The request to hide is expected as soon as the click returns, without waiting for the
    // program.
    QCOMPARE(hide.count(), 1);
    // The program runs as a process of its own, so the file may appear later. This checks
    // repeatedly for up to 10 seconds and goes on as soon as it exists.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
}

void TstSessionCustomTools::chosenFileFillsPathNameAndIcon()
{
    SessionCustomTools page;
    page.show();
    customToolsClick(page.showButton());
    // Puts a function in place of the file dialog, which would otherwise wait for a user. Its
    // result is handled as the chosen path, and an empty string stands for a cancelled dialog.
    page.setFilePrompt([] { return QStringLiteral("/usr/bin/touch"); });
    customToolsClick(page.chooseFileButton());
    QCOMPARE(page.pathEdit()->text(), QStringLiteral("/usr/bin/touch"));
    // The name is the last part of the path: "/usr/bin/touch" gives "touch".
    QCOMPARE(page.nameEdit()->text(), QStringLiteral("touch"));

    // A cancelled dialog changes nothing.
    page.setFilePrompt([] { return QString(); });
    customToolsClick(page.chooseFileButton());
    QCOMPARE(page.pathEdit()->text(), QStringLiteral("/usr/bin/touch"));
}

void TstSessionCustomTools::deletingTheLastShortcutLeavesOneEmptyRow()
{
    Settings *settings = Settings::instance();
    settings->setCustomToolsName({"a", "b", "c", "d"});
    settings->setCustomToolsPixmap({QPixmap(), QPixmap(), QPixmap(), QPixmap()});
    settings->setCustomToolsDescription({"/a~;~;~;", "/b~;~;~;", "/c~;~;~;", "/d~;~;~;"});
    SessionCustomTools page;
    page.show();
    // Four shortcuts take two rows of 110 each. With none left the height falls to 110 and not to
    // 0, so one row always remains.
    QCOMPARE(page.list()->height(), 220);
    customToolsClick(page.showButton());
    for (const QString &name : {"a", "b", "c", "d"}) {
        // Deleting goes by the text in the name field, so it is set before each click and no
        // shortcut has to be selected.
        page.nameEdit()->setText(name);
        customToolsClick(page.deleteButton());
    }
    QVERIFY(settings->customToolsName().isEmpty());
    QVERIFY(settings->customToolsDescription().isEmpty());
    QCOMPARE(page.list()->height(), 110);
    QVERIFY(!page.item(QStringLiteral("d")));
    // The editor keeps what it holds.
    QCOMPARE(page.nameEdit()->text(), QStringLiteral("d"));
}

// The page is built while "gone" still exists, and the lists are then emptied behind its back. Its
// item is still there to be clicked, but has no stored shortcut to start.
void TstSessionCustomTools::clickOnAShortcutDeletedMeanwhileDoesNothing()
{
    Settings *settings = Settings::instance();
    settings->setCustomToolsName({"gone"});
    settings->setCustomToolsPixmap({QPixmap()});
    settings->setCustomToolsDescription({"/usr/bin/true~;~;~;"});
    SessionCustomTools page;
    page.show();
    QSignalSpy hide(&page, &SessionCustomTools::hideWidgetRequest);
    clearShortcuts();
    customToolsClick(page.item(QStringLiteral("gone")));
    // A start ends in a request to hide the panel, so a count of 0 shows that none took place.
    QCOMPARE(hide.count(), 0);
}

QTEST_MAIN(TstSessionCustomTools)
#include "tst_sessioncustomtools.moc"
