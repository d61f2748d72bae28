/*
 * Drives the start menu inside a 1280 x 1024 window and checks what its buttons set off. A test
 * builds a fixture that waits until the menu has finished appearing, triggers a button by a mouse
 * click or by emitting its clicked signal, and then looks at spies on the shared Settings or
 * ToolSelection object or at the widgets. Options that shape the menu, such as the edge or the
 * scale, are set before it is built. They live in the shared Settings, so they are put back after
 * every test.
 */
#include "app/messages/messagehubform.h"
#include "app/settings/settings.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "menus/dialogs/aboutdialog.h"
#include "menus/modern/moderndialoghome.h"

#include <QtTest>

namespace {

// A shown window with the start menu on it, at rest. The wait in the constructor matters because
// geometry and visibility are compared later and would be read halfway through the animation.
struct HomeFixture
{
    HomeFixture()
    {
        window.resize(1280, 1024);
        window.show();
        home = new ModernDialogHome(&window);
        home->move(20, 400);
        home->showWidget(false, true);
        QTRY_VERIFY(home->isVisible() && !home->isAnimationRunning());
    }

    // Finds a part of the menu by its object name. Tests depend on these names, so renaming a
    // widget in the form breaks them here and not at compile time.
    CustomWidget *widget(const char *name) const { return home->formWidget(QLatin1String(name)); }

    QWidget window;
    ModernDialogHome *home;
};

} // namespace

// The start menu: every entry hides it and emits its file command; Save As opens a side panel.
class TstModernDialogHome : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void commandEmitsSignal_data();
    void commandEmitsSignal();
    void saveAsTwice();
    void saveAsBesideForRightMenu();
    void lockedCommands_data();
    void lockedCommands();
    void messagesFollowHub();
    void aboutOpensTheBox();
    void studentPanelOpensLockedOrNot_data();
    void studentPanelOpensLockedOrNot();
    void scaledMargin();
    void arrowFollowsEdge();
};

void TstModernDialogHome::initTestCase()
{
    initProgramSettings();
}

void TstModernDialogHome::cleanup()
{
    Settings::instance()->setModernMenuPos(0);
    Settings::instance()->setUiScale(1.0);
    Settings::instance()->setScaleRatio(1.0);
}

// SIGNAL() turns a signature into text, which lets a data row carry the signal to watch. The text
// is matched only at run time: for a misspelt one the spy warns and its count stays at 0.
void TstModernDialogHome::commandEmitsSignal_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<bool>("inSaveAs");

    QTest::newRow("New asks for a new document") << "buttonNew" << QByteArray(SIGNAL(newDocument())) << false;
    QTest::newRow("Open asks for the open dialog") << "buttonOpen" << QByteArray(SIGNAL(open())) << false;
    QTest::newRow("Save saves quickly") << "buttonSave" << QByteArray(SIGNAL(quickSave())) << false;
    QTest::newRow("Print prints every page") << "buttonPrint" << QByteArray(SIGNAL(print(bool))) << false;
    QTest::newRow("Settings opens the settings")
        << "buttonSettings" << QByteArray(SIGNAL(settings())) << false;
    QTest::newRow("picture format saves pictures")
        << "buttonSaveImage" << QByteArray(SIGNAL(saveAsPicture())) << true;
    QTest::newRow("document format opens the save dialog")
        << "buttonSaveSorvel" << QByteArray(SIGNAL(save())) << true;
    QTest::newRow("PDF format saves as PDF") << "buttonSavePdf" << QByteArray(SIGNAL(saveAsPdf())) << true;
    QTest::newRow("presentation format exports")
        << "buttonSavePptx" << QByteArray(SIGNAL(saveAsPptx())) << true;
}

void TstModernDialogHome::commandEmitsSignal()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, signal);
    QFETCH(bool, inSaveAs);
    HomeFixture fixture;
    // Created before the click, since a spy records only what is emitted after it is connected.
    QSignalSpy spy(Settings::instance(), signal.constData());
    CustomWidget *widget = nullptr;
    if (inSaveAs) {
        emit fixture.widget("buttonSaveAs")->clicked();
        // The panel slides in, so its buttons are clicked only when it has come to rest.
        QTRY_VERIFY(fixture.home->saveAsPanel()->isVisible() &&
                    !fixture.home->saveAsPanel()->isAnimationRunning());
        widget = fixture.home->saveAsPanel()->findChild<CustomWidget *>(button);
    } else {
        widget = fixture.widget(qPrintable(button));
    }
    // Both lookups go by name and can come back empty; this stops the row before a null widget is
    // clicked.
    QVERIFY(widget);
    // A real click and not an emitted signal, so the button's own mouse handling is covered as
    // well.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(spy.count(), 1);
    // Only print carries an argument. The other rows record an empty list, on which first() must
    // not be called.
    if (signal.contains("print"))
        QCOMPARE(spy.first().first().toBool(), false);
    QTRY_VERIFY(!fixture.home->isVisible());
    // The panel may not exist in rows that did not open it, so it is checked for null first.
    if (fixture.home->saveAsPanel())
        QVERIFY(!fixture.home->saveAsPanel()->isVisible());
    QVERIFY(fixture.home->isAutoHide());
}

// The second click on Save As closes the panel but leaves the menu open, whereas choosing a format
// closes both. While the panel is open the menu's auto hide is off, and closing the panel turns it
// on again.
void TstModernDialogHome::saveAsTwice()
{
    HomeFixture fixture;
    emit fixture.widget("buttonSaveAs")->clicked();
    CustomWidget *panel = fixture.home->saveAsPanel();
    QTRY_VERIFY(panel->isVisible() && !panel->isAnimationRunning());
    QVERIFY(fixture.widget("buttonSaveAs")->isChecked());
    QVERIFY(!fixture.home->isAutoHide());
    // right() is the last pixel inside the menu, so the panel starts on the next one: they touch
    // without overlapping.
    QCOMPARE(panel->x(), fixture.home->geometry().right() + 1);
    QCOMPARE(panel->width(), int(0.4 * fixture.home->width()));
    for (CustomWidget *button : fixture.home->saveAsButtons())
        QVERIFY(!button->icon().isNull());
    emit fixture.widget("buttonSaveAs")->clicked();
    QTRY_VERIFY(!panel->isVisible());
    QVERIFY(fixture.home->isAutoHide());
    QVERIFY(fixture.home->isVisible());
}

// With the menu position at 3 the panel has to open on the left. The menu is moved to x = 600
// first to leave room there.
void TstModernDialogHome::saveAsBesideForRightMenu()
{
    Settings::instance()->setModernMenuPos(3);
    HomeFixture fixture;
    fixture.home->move(600, 100);
    emit fixture.widget("buttonSaveAs")->clicked();
    CustomWidget *panel = fixture.home->saveAsPanel();
    QVERIFY(panel->geometry().right() < fixture.home->x());
}

void TstModernDialogHome::lockedCommands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<bool>("acts");

    QTest::newRow("New does nothing") << "buttonNew" << QByteArray(SIGNAL(newDocument())) << false;
    // A student whose board follows the teacher's keeps a copy of the lesson.
    QTest::newRow("Save still saves") << "buttonSave" << QByteArray(SIGNAL(quickSave())) << true;
    QTest::newRow("Open does nothing") << "buttonOpen" << QByteArray(SIGNAL(open())) << false;
    QTest::newRow("Print does nothing") << "buttonPrint" << QByteArray(SIGNAL(print(bool))) << false;
    QTest::newRow("Settings still works") << "buttonSettings" << QByteArray(SIGNAL(settings())) << true;
}

// The spy's count runs on through both halves: a command that works while locked reaches 1 and
// then 2, a blocked one 0 and then 1.
void TstModernDialogHome::lockedCommands()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, signal);
    QFETCH(bool, acts);
    HomeFixture fixture;
    fixture.home->lockButtons();
    QSignalSpy spy(Settings::instance(), signal.constData());
    emit fixture.widget(qPrintable(button))->clicked();
    QCOMPARE(spy.count(), acts ? 1 : 0);
    fixture.home->unlockButtons();
    // A second unlock without a lock in between must do no harm.
    fixture.home->unlockButtons();
    // Emitting the signal works even if the first command has already hidden the menu, where a
    // mouse click would need a visible button.
    emit fixture.widget(qPrintable(button))->clicked();
    QCOMPARE(spy.count(), acts ? 2 : 1);
}

void TstModernDialogHome::studentPanelOpensLockedOrNot_data()
{
    QTest::addColumn<bool>("locked");
    QTest::newRow("free") << false;
    // A student following the teacher has the menu locked and must still reach the panel to leave.
    QTest::newRow("locked") << true;
}

void TstModernDialogHome::studentPanelOpensLockedOrNot()
{
    QFETCH(bool, locked);
    HomeFixture fixture;
    if (locked)
        fixture.home->lockButtons();
    // This request goes through ToolSelection, unlike the file commands, which are watched on
    // Settings.
    QSignalSpy spy(ToolSelection::instance(), &ToolSelection::showStudentPanel);
    CustomWidget *button = fixture.widget("buttonStudentPanel");
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Student Panel"));
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(spy.count(), 1);
    QTRY_VERIFY(!fixture.home->isVisible());
}

// The button is checked by the hub's visibility and not by the click. Hiding the hub directly,
// without the menu, must therefore release it at once.
void TstModernDialogHome::messagesFollowHub()
{
    HomeFixture fixture;
    QVERIFY(!fixture.widget("buttonMessage")->isChecked());
    emit fixture.widget("buttonMessage")->clicked();
    MessageHubForm *hub = MessageHubForm::instance();
    QTRY_VERIFY(hub->isVisible());
    QVERIFY(fixture.widget("buttonMessage")->isChecked());
    hub->hide();
    QVERIFY(!fixture.widget("buttonMessage")->isChecked());
}

void TstModernDialogHome::aboutOpensTheBox()
{
    HomeFixture fixture;
    emit fixture.widget("buttonAbout")->clicked();
    AboutDialog *about = AboutDialog::existing();
    QVERIFY(about);
    QTRY_VERIFY(about->isVisible());
    // The box belongs to the window and not to the menu that opened it.
    QCOMPARE(about->parentWidget(), &fixture.window);
    about->closeWindow();
}

// The menu is neither shown nor given a parent: the scaled sizes must be in place after
// construction. The height is cut to whole pixels, 45 x 1.5 = 67.5 giving 67.
void TstModernDialogHome::scaledMargin()
{
    Settings::instance()->setUiScale(1.5);
    Settings::instance()->setScaleRatio(1.5);
    ModernDialogHome home;
    QCOMPARE(home.formWidget(QStringLiteral("buttonNew"))->textMargins().left(), 18);
    QCOMPARE(home.formWidget(QStringLiteral("buttonNew"))->height(), int(45 * 1.5));
}

// isVisibleTo() asks whether the arrow would show whenever the menu does, so the result does not
// depend on the state of the window. Exactly one of the two arrows is on, the bottom one to begin
// with.
void TstModernDialogHome::arrowFollowsEdge()
{
    HomeFixture fixture;
    QVERIFY(fixture.widget("widgetArrowBottom")->isVisibleTo(fixture.home));
    QVERIFY(!fixture.widget("widgetArrowTop")->isVisibleTo(fixture.home));
    fixture.home->setArrowAtBottom(false);
    QVERIFY(fixture.widget("widgetArrowTop")->isVisibleTo(fixture.home));
    QVERIFY(!fixture.widget("widgetArrowBottom")->isVisibleTo(fixture.home));
    QVERIFY(!fixture.widget("arrowBottom")->icon().isNull());
}

QTEST_MAIN(TstModernDialogHome)
#include "tst_moderndialoghome.moc"
