// The settings dialog: its pages and sizes, what "OK" writes of each control into settings.data and
// what "Cancel" leaves, the order of the change signals, and the actions that take effect at once.
#include "settingsdialogfixture.h"

#include "app/settings/settings.h"
#include "classroom/panels/networksettings.h"
#include "isolatedfolders.h"
#include "resources/library/librarywidget.h"
#include "settingsui/applicationsettingswidget.h"
#include "settingsui/librarypage.h"
#include "settingsui/remotecontrolpage.h"
#include "settingsui/settingshooks.h"
#include "settingsui/themewidget.h"
#include "settingsui/updatewidget.h"
#include "widgets/customcheckbox.h"
#include "widgets/customcombobox.h"
#include "widgets/customlineedit.h"
#include "widgets/customsliderwidget.h"

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using namespace SettingsDialogFixture;

namespace {

// The order counts: the key rows pick index 0 and expect the Czech name, and
// missingRecogniserTakesTheFirst relies on the first entry as the fallback. The third entry
// carries the spelling "Deutch" because the language list spells entry 3 that way, and the dialog
// matches the two by name.
const QStringList recognisers = {QStringLiteral("Czech recogniser"), QStringLiteral("English recogniser"),
                                 QStringLiteral("Deutch recogniser")};
// Index 1 has to stay "Beta" for the speech voice row, and storedVoiceThatIsGoneSelectsNone counts
// exactly two entries and needs "Gamma" to be absent.
const QStringList voices = {QStringLiteral("Alpha"), QStringLiteral("Beta")};

// The dialog as the main window opens it: built, loaded, shown.
std::unique_ptr<ApplicationSettingsWidget> openDialog()
{
    // The dialog has no parent, so the returned pointer is its sole owner: it is destroyed when
    // the test's scope ends, also when a failed check returns early.
    std::unique_ptr<ApplicationSettingsWidget> dialog(new ApplicationSettingsWidget);
    dialog->loadSettings();
    dialog->show();
    return dialog;
}

// What an action does to a control, by the control's kind.
void act(ApplicationSettingsWidget *dialog, const QString &control, const QString &action)
{
    // Takes everything after the first colon, so ":42" gives "42" and ":/opt/office/" gives
    // "/opt/office/". A value may hold further colons. "click" has no colon and leaves the value
    // empty, which the click branch does not use.
    const QString value = action.section(QLatin1Char(':'), 1);
    QWidget *widget = dialog->findChild<QWidget *>(control);
    // The check macros return from the function they stand in. A control name that is not found is
    // recorded as a failure here, and the null pointer is not used further down.
    QVERIFY2(widget, qPrintable(control));
    if (action == QLatin1String("click"))
        click(widget);
    else if (auto *spin = qobject_cast<QSpinBox *>(widget))
        spin->setValue(value.toInt());
    else if (auto *real = qobject_cast<QDoubleSpinBox *>(widget))
        real->setValue(value.toDouble());
    else if (auto *combo = qobject_cast<CustomComboBox *>(widget))
        combo->setCurrentIndex(value.toInt());
    else if (auto *line = qobject_cast<CustomLineEdit *>(widget))
        line->setText(value);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        plain->setPlainText(value);
    else if (auto *slider = qobject_cast<QSlider *>(widget))
        slider->setValue(value.toInt());
    else
        QFAIL(qPrintable(QStringLiteral("no action for ") + control));
}

} // namespace

// The tests share one Settings object and one settings file, and QtTest runs the slots in the
// order they are declared. A value changed by one test is still there for the next unless it is
// put back, so tests either set their own starting value, compare with what was there before, or
// restore at the end.
class TstApplicationSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void pagesInTheirOrder();
    void allowedControllersAreKeptWithOk_data();
    void allowedControllersAreKeptWithOk();
    void sizesFollowTheScale_data();
    void sizesFollowTheScale();
    void okWritesTheControlsKey_data();
    void okWritesTheControlsKey();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void cancelShowsTheStoredValuesAgain();
    void okRaisesTheSignalsInOrder();
    void intervalAloneReportsTheAutosaveState();
    void defaultBackgroundActsAtOnce();
    void languageIsAppliedAtOnce();
    void speechControlsHideWithoutVoices();
    void storedVoiceThatIsGoneSelectsNone();
    void missingRecogniserTakesTheFirst();
    void oneScreenLeavesTheDefaultScreen();
    void unknownFontSizeSelectsNoSize();
    void libreOfficeFolderIsChecked_data();
    void libreOfficeFolderIsChecked();
    void updateReportBringsTheUpdatePage();
    void libraryPageHoldsWhatItsFolderHandsIn();

private:
    // Not a slot, so QtTest does not take it for a test. It fills the table of whichever _data
    // function calls it.
    void keyRows();
};

// Runs once, ahead of the tests. The two hooks replace the installed recognisers and voices with
// fixed lists, so the results do not depend on the machine. A test that swaps a hook has to put
// this one back.
void TstApplicationSettings::initTestCase()
{
    initProgramSettings();
    SettingsHooks::setRecognitionLanguages([] { return recognisers; });
    SettingsHooks::setSpeechVoices([] { return voices; });
}

// Runs before each row of each test. sizesFollowTheScale leaves its own scale behind, and the
// fixed sizes expected elsewhere, such as 100 by 35 for a page button, hold at scale 1. Writing
// the settings out afterwards gives the tests that read the file a starting point that matches the
// values in memory.
void TstApplicationSettings::init()
{
    Settings *settings = Settings::instance();
    settings->setUiScale(1.0);
    settings->setScaleRatio(1.0);
    settings->writeSettings();
}

void TstApplicationSettings::pagesInTheirOrder()
{
    auto dialog = openDialog();
    // The titles do two jobs: they are the names the buttons are looked up by and the texts the
    // buttons must show, listed from left to right.
    const QStringList titles = {"Settings", "Update", "Library", "ScreenShare", "Network", "Theme", "Remote"};
    QWidget *previous = nullptr;
    for (const QString &title : titles) {
        CustomWidget *button = dialog->pageButton(title);
        QVERIFY2(button, qPrintable(title));
        QCOMPARE(button->text(), title);
        QCOMPARE(button->size(), QSize(100, 35));
        // The first button has no neighbour to compare with. After that each must start further
        // right than the one before, so two buttons at the same place fail too.
        if (previous)
            QVERIFY(button->x() > previous->x());
        previous = button;
    }
    QCOMPARE(dialog->currentPage()->objectName(), QStringLiteral("pageSettings"));
    QVERIFY(dialog->pageButton(QStringLiteral("Settings"))->isChecked());
    click(dialog->pageButton(QStringLiteral("Network")));
    // The network page is itself the current page, while the theme, update and library pages sit
    // inside a surrounding page, hence the ancestor checks below. The cast gives both sides of the
    // comparison the same type.
    QCOMPARE(dialog->currentPage(), static_cast<QWidget *>(dialog->networkPage()));
    click(dialog->pageButton(QStringLiteral("Theme")));
    QVERIFY(dialog->currentPage()->isAncestorOf(dialog->themePage()));
    // Goes over all seven buttons: the chosen one must be checked and the six others must have let
    // go, "Settings" and "Network" among them, which were chosen earlier.
    for (const QString &title : titles)
        QCOMPARE(dialog->pageButton(title)->isChecked(), title == QLatin1String("Theme"));
    click(dialog->pageButton(QStringLiteral("Update")));
    QVERIFY(dialog->currentPage()->isAncestorOf(dialog->updatePage()));
    click(dialog->pageButton(QStringLiteral("Library")));
    QVERIFY(dialog->currentPage()->isAncestorOf(dialog->libraryPage()));
    click(dialog->pageButton(QStringLiteral("ScreenShare")));
    QCOMPARE(dialog->currentPage()->objectName(), QStringLiteral("pageScreenSharing"));
}

void TstApplicationSettings::allowedControllersAreKeptWithOk_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK keeps the changes") << true;
    QTest::newRow("Cancel drops them") << false;
}

// The controllers the teacher let in are listed on the Remote page, which adds an address or a
// subnet and takes one off; only OK stores what it shows.
void TstApplicationSettings::allowedControllersAreKeptWithOk()
{
    QFETCH(bool, ok);
    Settings *settings = Settings::instance();
    // Two known addresses to start from. The dialog reads them when it is loaded, so they are set
    // before it is opened.
    settings->setZavoViewerAllowedHosts({QStringLiteral("192.168.1.20"), QStringLiteral("192.168.1.21")});
    auto dialog = openDialog();
    click(dialog->pageButton(QStringLiteral("Remote")));
    RemoteControlPage *page = dialog->remotePage();
    QVERIFY(dialog->currentPage()->isAncestorOf(page));
    QCOMPARE(page->entries(), QStringList({QStringLiteral("192.168.1.20"), QStringLiteral("192.168.1.21")}));
    // Text that is neither an address nor a subnet must leave a message. That it was not added
    // either shows in the comparison of the whole list further down.
    page->entryField()->setText(QStringLiteral("not an address"));
    click(page->addButton());
    QVERIFY(!page->errorLabel()->text().isEmpty());
    page->entryField()->setText(QStringLiteral(" 10.0.0.0/8 "));
    click(page->addButton());
    QVERIFY(page->errorLabel()->text().isEmpty());
    page->list()->setCurrentRow(0);
    click(page->removeButton());
    const QStringList shown{QStringLiteral("192.168.1.21"), QStringLiteral("10.0.0.0/8")};
    QCOMPARE(page->entries(), shown);
    click(ok ? dialog->okButton() : dialog->cancelButton());
    // After Cancel the setting must still hold the two starting addresses, although the page's
    // list had already changed.
    const QStringList kept =
        ok ? shown : QStringList{QStringLiteral("192.168.1.20"), QStringLiteral("192.168.1.21")};
    QCOMPARE(settings->zavoViewerAllowedHosts(), kept);
    if (ok)
        QCOMPARE(stored(QStringLiteral("zavoViewerAllowedHosts")).toStringList(), shown);
    // Empties the list again so that later tests do not start with these addresses.
    settings->setZavoViewerAllowedHosts(QStringList());
}

void TstApplicationSettings::sizesFollowTheScale_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("scale 1") << 1.0;
    QTest::newRow("scale 1.2") << 1.2;
    QTest::newRow("scale 1.5, no larger than the screen") << 1.5;
}

void TstApplicationSettings::sizesFollowTheScale()
{
    QFETCH(double, scale);
    Settings *settings = Settings::instance();
    // The widgets are built at scale 1: the first re-lay multiplies by the scale itself.
    settings->setUiScale(scale);
    settings->setScaleRatio(scale);
    auto dialog = openDialog();
    // The free part of the screen bounds it (a desktop panel may take a strip).
    const QSize screen = settings->currentScreenAvailableGeometry().size();
    // Width and height are limited separately. At 1.5 the dialog wants 1080 by 1155, so with 1040
    // pixels of free height it would be 1080 by 1040.
    QCOMPARE(dialog->size(), QSize(int(720 * scale), int(770 * scale)).boundedTo(screen));
    QCOMPARE(dialog->okButton()->size(), QSize(int(105 * scale), int(33 * scale)));
    QCOMPARE(dialog->cancelButton()->size(), QSize(int(105 * scale), int(33 * scale)));
    QCOMPARE(dialog->pageButton(QStringLiteral("Theme"))->size(), QSize(int(100 * scale), int(35 * scale)));
    // Cancel to the left of OK, the pair in the lower right corner.
    const QRect ok(dialog->okButton()->mapTo(dialog.get(), QPoint()), dialog->okButton()->size());
    // Both buttons are mapped to the dialog's coordinates, so the comparison does not depend on
    // which widget holds them.
    const QRect cancel(dialog->cancelButton()->mapTo(dialog.get(), QPoint()), dialog->cancelButton()->size());
    QCOMPARE(ok.top(), cancel.top());
    // QRect::right() is the last pixel inside the rectangle, not the one after it, hence the extra
    // 1. With Cancel at 100 and 105 wide, right() is 204; OK at 217 then gives 217 - 204 - 1 = 12.
    QCOMPARE(ok.left() - cancel.right() - 1, int(12 * scale));
    const QWidget *pair = dialog->okButton()->parentWidget();
    // The holder is two buttons, the gap and 2 spare pixels wide: 224 at scale 1. The sum is
    // scaled as a whole and cut once, so at 1.2 it is 268.
    QCOMPARE(pair->size(), QSize(int((2 * 105 + 12 + 2) * scale), int(33 * scale)));
    // The holder keeps 32 pixels from the right edge and 22 from the bottom. In the full 720 by
    // 770 dialog at scale 1 that puts it at 464, 715. The dialog's real size is used, so this also
    // holds when the screen has limited it.
    QCOMPARE(pair->pos(), QPoint(dialog->width() - pair->width() - int(32 * scale),
                                 dialog->height() - pair->height() - int(22 * scale)));
    QCOMPARE(dialog->findChild<CustomComboBox *>(QStringLiteral("cbLanguage"))->size(),
             QSize(int(180 * scale), int(22 * scale)));
    QCOMPARE(dialog->findChild<CustomComboBox *>(QStringLiteral("cbSpeechVoices"))->size(),
             QSize(int(230 * scale), int(22 * scale)));
    QCOMPARE(dialog->findChild<CustomComboBox *>(QStringLiteral("cbFontSize"))->size(),
             QSize(int(60 * scale), int(22 * scale)));
    QCOMPARE(dialog->findChild<CustomWidget *>(QStringLiteral("wTextColor"))->size(),
             QSize(int(25 * scale), int(25 * scale)));
    // The slider counts in tenths, so scale 1.2 stands at 12. Rounding keeps a product that falls
    // just short of a whole number from being cut down to the one below.
    QCOMPARE(dialog->findChild<CustomSliderWidget *>(QStringLiteral("sliderUiScale"))->value(),
             qRound(scale * 10));
}

// control, action ("click", or ":value" for a field), the getter the key is named after, and
// the value settings.data holds afterwards ("!" for the opposite of what it held).
void TstApplicationSettings::keyRows()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // A check box is expected to flip whatever the file held, so the row does not depend on the
    // default or on what earlier tests left.
    QTest::newRow("auto save file") << "checkAutoSave"
                                    << "click"
                                    << "autoSaveFile"
                                    << "!";
    QTest::newRow("autosave interval") << "sbAutoSaveInterval"
                                       << ":42"
                                       << "autoSaveInterval"
                                       << "42";
    QTest::newRow("undo levels") << "sbUndoLevels"
                                 << ":17"
                                 << "undoLimit"
                                 << "17";
    QTest::newRow("speech rate") << "cbSpeechRate"
                                 << ":4"
                                 << "speechRate"
                                 << "4";
    // The list is set by index but the key holds the name: index 1 of the test's voices is "Beta".
    // The speech rate and keyboard rows differ in this, as their keys hold the index itself.
    QTest::newRow("speech voice") << "cbSpeechVoices"
                                  << ":1"
                                  << "speechVoice"
                                  << "Beta";
    QTest::newRow("keyboard mode") << "cbKeyboard"
                                   << ":2"
                                   << "keyboardMode"
                                   << "2";
    QTest::newRow("scene zoom factor") << "sbSceneZoomFactor"
                                       << ":2.5"
                                       << "sceneZoomFactor"
                                       << "2.5";
    QTest::newRow("libreoffice folder") << "leLibreOfficePath"
                                        << ":/opt/office/"
                                        << "libreOfficePath"
                                        << "/opt/office/";
    // Stored by name like the voice. Index 0 is the first recogniser handed in by initTestCase.
    QTest::newRow("recognition language") << "cbHrLanguages"
                                          << ":0"
                                          << "hrLanguage"
                                          << "Czech recogniser";
    // Pairs of check box and getter. The box's name also names the row, so it has to be unique.
    // Only the flip of the key is checked, not whether a ticked box means true, which lets a box
    // like checkCollectionRemoteDisable stand beside a key named for visibility.
    const char *options[][2] = {{"checkSingleInstance", "singleAppInstance"},
                                {"checkSmartScaling", "scaleContentForSmart"},
                                {"checkStartInDesktopMode", "startInDesktopMode"},
                                {"checkWindowedMode", "startWindowed"},
                                {"checkButtonDescription", "modernButtonsDescription"},
                                {"checkClassicMode", "classicMode"},
                                {"checkAutoUpdate", "autoUpdate"},
                                {"checkDesktopSideDocks", "modernModeSideDocks"},
                                {"checkToolColorsLined", "linedToolColors"},
                                {"checkCollectionRemoteDisable", "isVisibleCollectionRemoteRBEntry"},
                                {"checkFillToolFillsItem", "fillToolFillItems"},
                                {"checkGestures", "useGestures"},
                                {"checkAutoHideModernToolDialogs", "autoHideModernToolDialogs"},
                                {"checkDisableWarnings", "disableTamselWarnings"}};
    for (const auto &option : options)
        QTest::newRow(option[0]) << option[0] << "click" << option[1] << "!";
    QTest::newRow("frames per second") << "editScreenShareFPS"
                                       << ":12"
                                       << "screenShareFPS"
                                       << "12";
    QTest::newRow("buffer size") << "editScreenShareBufSize"
                                 << ":512"
                                 << "screenShareBufSize"
                                 << "512";
    // The slider runs against the stored number: set to 20, it must store 51 - 20 = 31.
    QTest::newRow("quality slider shows 51 minus the quality") << "editScreenShareQuality"
                                                               << ":20"
                                                               << "screenShareQuality"
                                                               << "31";
    QTest::newRow("client cache") << "editScreenShareVlcCache"
                                  << ":1500"
                                  << "screenShareVlcCache"
                                  << "1500";
    QTest::newRow("ffmpeg options") << "ffmpegOptions"
                                    << ":-preset fast"
                                    << "ffmpegOptions"
                                    << "-preset fast";
    // The resolutions on offer depend on the screen, so the expected text is asked from the
    // dialog's own list for the same screen rather than written out. The row needs that list to
    // have at least two entries.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QTest::newRow("resolution") << "editScreenShareResolution"
                                << ":1"
                                << "screenShareResolution"
                                << ApplicationSettingsWidget::resolutionEntries(screen).at(1);
    // The key holds the list's index, unlike the resolution above, which is stored as its text.
    QTest::newRow("capture type") << "editScreenCaptureType"
                                  << ":1"
                                  << "screenShareCaptureType"
                                  << "1";
}

void TstApplicationSettings::okWritesTheControlsKey_data()
{
    keyRows();
}

// Takes one control from the file's old value through the dialog and back to the file: act()
// changes the control, OK stores it and closes the dialog, and stored() reads the result by the
// path that keyPath() finds for the getter.
void TstApplicationSettings::okWritesTheControlsKey()
{
    QFETCH(QString, control);
    QFETCH(QString, action);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const QString path = keyPath(key);
    // A getter name missing from the key table gives an empty path. Stopping here names the faulty
    // row instead of comparing an unrelated value.
    QVERIFY2(!path.isEmpty(), qPrintable(key));
    // Read before the dialog opens, as the "!" rows need the value from before the change.
    const QVariant before = stored(path);
    auto dialog = openDialog();
    act(dialog.get(), control, action);
    click(dialog->okButton());
    QVERIFY(!dialog->isVisible());
    const QString written = stored(path).toString();
    // The opposite is turned into text the way QVariant does it, "true" or "false", to match the
    // text read from the file. With "false" before, "true" is expected. A key that is absent
    // counts as false.
    if (expected == QLatin1String("!"))
        QCOMPARE(written, QVariant(!before.toBool()).toString());
    else
        QCOMPARE(written, expected);
}

void TstApplicationSettings::cancelWritesNothing_data()
{
    keyRows();
}

// Makes the same changes as the OK test but leaves by Cancel. The key is compared for a readable
// failure, and then the file byte for byte, which also catches a write to some other key.
void TstApplicationSettings::cancelWritesNothing()
{
    QFETCH(QString, control);
    QFETCH(QString, action);
    QFETCH(QString, key);
    const QString path = keyPath(key);
    // Taken before the dialog is built, so that anything written by merely opening it would show
    // up as a difference as well.
    const QByteArray file = readFile(Settings::instance()->settingsFilePath());
    const QVariant before = stored(path);
    auto dialog = openDialog();
    act(dialog.get(), control, action);
    click(dialog->cancelButton());
    QVERIFY(!dialog->isVisible());
    QCOMPARE(stored(path), before);
    QCOMPARE(readFile(Settings::instance()->settingsFilePath()), file);
}

// The dialog object outlives Cancel and is loaded again, so controls changed before must return to
// the stored values and not keep what was typed.
void TstApplicationSettings::cancelShowsTheStoredValuesAgain()
{
    Settings *settings = Settings::instance();
    auto dialog = openDialog();
    auto *interval = dialog->findChild<QSpinBox *>(QStringLiteral("sbAutoSaveInterval"));
    auto *classic = dialog->findChild<CustomCheckBox *>(QStringLiteral("checkClassicMode"));
    auto *fps = dialog->findChild<QSpinBox *>(QStringLiteral("editScreenShareFPS"));
    const bool classicBefore = settings->classicMode();
    // Seven more than the stored value, so the field really differs from what the reload must
    // bring back.
    interval->setValue(settings->autoSaveInterval() + 7);
    click(classic);
    fps->setValue(3);
    // The reset button fills the screen sharing controls with defaults: the 3 just entered becomes
    // 25. This changes the control alone, so after Cancel and a reload the stored rate shows
    // again.
    click(dialog->findChild<CustomWidget *>(QStringLiteral("resetScreenShare")));
    QCOMPARE(fps->value(), 25);
    click(dialog->cancelButton());
    dialog->loadSettings();
    QCOMPARE(interval->value(), settings->autoSaveInterval());
    QCOMPARE(classic->isChecked(), classicBefore);
    QCOMPARE(fps->value(), settings->screenShareFPS());
}

void TstApplicationSettings::okRaisesTheSignalsInOrder()
{
    Settings *settings = Settings::instance();
    auto dialog = openDialog();
    QStringList heard;
    // The listeners go with the test's own object, before the list they write to.
    QObject listener;
    // Makes a listener that notes its own name. The list is captured by reference because all
    // listeners write to the same one; the name is copied because the string passed in is gone by
    // the time a signal comes.
    const auto hear = [&heard](const QString &name) { return [&heard, name] { heard << name; }; };
    connect(dialog.get(), &ApplicationSettingsWidget::classicModeChanged, &listener,
            hear("classicModeChanged"));
    connect(settings, &Settings::autoSaveChanged, &listener, hear("autoSaveChanged"));
    connect(settings, &Settings::modernMenuButtonsDescriptionChanged, &listener,
            hear("modernMenuButtonsDescriptionChanged"));
    connect(settings, &Settings::defaulColorsChanged, &listener, hear("defaulColorsChanged"));
    // The signal has two forms under one name, so the overload has to be chosen explicitly. The
    // form with a number is noted together with it, which lets the expected list tell one tool
    // from another.
    connect(settings, QOverload<>::of(&Settings::defaultPenSizeChanged), &listener,
            hear("defaultPenSizeChanged()"));
    connect(settings, &Settings::menuColorToolTypeChanged, &listener, hear("menuColorToolTypeChanged"));
    connect(settings, QOverload<int>::of(&Settings::defaultPenSizeChanged), &listener,
            [&heard](int tool) { heard << QStringLiteral("defaultPenSizeChanged(%1)").arg(tool); });
    connect(settings, &Settings::updateCollectionRemoteRBVisibility, &listener,
            hear("updateCollectionRemoteRBVisibility"));
    connect(settings, &Settings::sceneZoomFactoryChanged, &listener, hear("sceneZoomFactoryChanged"));

    // Each click flips a box, so all four differ from the stored state whatever that was.
    for (const char *name :
         {"checkClassicMode", "checkAutoSave", "checkButtonDescription", "checkToolColorsLined"})
        click(dialog->findChild<CustomCheckBox *>(QString::fromLatin1(name)));
    auto *thickness = dialog->findChild<CustomSliderWidget *>(QStringLiteral("sliderDefaultLineThickness"));
    // The highlighter first, then the pen: the signals still come in tool order.
    click(dialog->findChild<CustomWidget *>(QStringLiteral("buttonHighlighter")));
    // One slider serves several tools and sets the one whose button was clicked last, so the click
    // has to come before the move. The three changes must be kept side by side until OK.
    userMoves(thickness, 20);
    click(dialog->findChild<CustomWidget *>(QStringLiteral("buttonLaserPen")));
    userMoves(thickness, 20);
    click(dialog->findChild<CustomWidget *>(QStringLiteral("buttonPen")));
    userMoves(thickness, 9);
    auto *zoom = dialog->findChild<QDoubleSpinBox *>(QStringLiteral("sbSceneZoomFactor"));
    // Relative to the stored factor, so that OK finds a change and raises the signal whatever
    // earlier tests stored.
    zoom->setValue(settings->sceneZoomFactor() + 0.5);
    auto *fill = dialog->findChild<CustomSliderWidget *>(QStringLiteral("sliderFillTransparency"));
    userMoves(fill, 100);
    click(dialog->okButton());
    // The order is part of what the listeners may rely on. updateCollectionRemoteRBVisibility is
    // expected although its check box was not touched.
    const QStringList order = {"classicModeChanged",
                               "autoSaveChanged",
                               "modernMenuButtonsDescriptionChanged",
                               "defaulColorsChanged",
                               "defaultPenSizeChanged()",
                               "menuColorToolTypeChanged",
                               "defaultPenSizeChanged(257)",
                               "defaultPenSizeChanged(259)",
                               "updateCollectionRemoteRBVisibility",
                               "sceneZoomFactoryChanged"};
    // The whole lists are compared, so a signal that is missing, repeated or out of place fails
    // alike.
    QCOMPARE(heard, order);
    QCOMPARE(stored(keyPath(QStringLiteral("sceneZoomFactor"))).toDouble(), zoom->value());
}

void TstApplicationSettings::intervalAloneReportsTheAutosaveState()
{
    Settings *settings = Settings::instance();
    auto dialog = openDialog();
    // The spies are set up after the dialog is loaded, so signals raised by loading are not
    // counted.
    QSignalSpy autosave(settings, &Settings::autoSaveChanged);
    QSignalSpy description(settings, &Settings::modernMenuButtonsDescriptionChanged);
    QSignalSpy classic(dialog.get(), &ApplicationSettingsWidget::classicModeChanged);
    // Gives a value from 3 to 92 that differs from the stored one: 42 becomes 45 and 95 becomes 8.
    // Adding 3 alone would let the interval grow with no limit.
    dialog->findChild<QSpinBox *>(QStringLiteral("sbAutoSaveInterval"))
        ->setValue(settings->autoSaveInterval() % 90 + 3);
    click(dialog->okButton());
    // A new interval is reported through the same signal as the check box, once, and it carries
    // the unchanged on or off state. The signals of settings that were not touched must stay
    // silent.
    QCOMPARE(autosave.count(), 1);
    QCOMPARE(autosave.first().first().toBool(), settings->autoSaveFile());
    QCOMPARE(description.count(), 0);
    QCOMPARE(classic.count(), 0);
}

// This box works by signal: a click asks for the background at once, and the stored setting
// changes only when a listener acts on it. No listener here does, so the setting must keep its
// value through both Cancel and OK.
void TstApplicationSettings::defaultBackgroundActsAtOnce()
{
    Settings *settings = Settings::instance();
    const bool before = settings->hasDefaultBg();
    auto dialog = openDialog();
    QSignalSpy background(settings, &Settings::updateDefaultBackground);
    auto *box = dialog->findChild<CustomCheckBox *>(QStringLiteral("checkDefaulBackground"));
    click(box);
    QCOMPARE(background.count(), 1);
    QCOMPARE(background.first().first().toBool(), !before);
    click(dialog->cancelButton());
    // Still one: Cancel does not send a second signal to take the first back.
    QCOMPARE(background.count(), 1);
    // The box was left flipped, so the reload has to bring it back to the stored state.
    dialog->loadSettings();
    QCOMPARE(box->isChecked(), settings->hasDefaultBg());
    // "OK" does not store it: the board does, when it takes the background.
    click(box);
    click(dialog->okButton());
    QCOMPARE(settings->hasDefaultBg(), before);
}

void TstApplicationSettings::languageIsAppliedAtOnce()
{
    Settings *settings = Settings::instance();
    // A known start, written to the file as well, so that the 5 found there later comes from the
    // list and not from an earlier run.
    settings->setLanguage(0);
    settings->writeSettings();
    auto dialog = openDialog();
    auto *language = dialog->findChild<CustomComboBox *>(QStringLiteral("cbLanguage"));
    // The position in the list is the language's number in the settings, so the count and the
    // place of entry 3 are fixed here. Inserting an entry would shift the stored numbers.
    QCOMPARE(language->count(), 9);
    QCOMPARE(language->itemText(3), QStringLiteral("Deutch"));
    QSignalSpy changed(dialog.get(), &QObject::objectNameChanged); // nothing else the dialog raises
    language->setCurrentIndex(5);
    // Both the setting and the file must have changed already, with neither button pressed.
    QCOMPARE(settings->language(), 5);
    QCOMPARE(stored(keyPath(QStringLiteral("language"))).toInt(), 5);
    click(dialog->cancelButton());
    // Cancel does not undo the language, unlike the ordinary controls, and the reload shows the
    // new one.
    QCOMPARE(stored(keyPath(QStringLiteral("language"))).toInt(), 5);
    dialog->loadSettings();
    QCOMPARE(language->currentIndex(), 5);
    // Goes back through the list itself, which checks the immediate change once more and leaves
    // later tests with language 0.
    language->setCurrentIndex(0);
    QCOMPARE(settings->language(), 0);
    QVERIFY(changed.isEmpty());
}

void TstApplicationSettings::speechControlsHideWithoutVoices()
{
    Settings *settings = Settings::instance();
    settings->setSpeechRate(4);
    // The voices are asked for while the dialog loads, so the hook has to be swapped before it is
    // opened.
    SettingsHooks::setSpeechVoices([] { return QStringList(); });
    auto dialog = openDialog();
    QWidget *speech = dialog->findChild<QWidget *>(QStringLiteral("wSpeechControl"));
    // isHidden() tells whether the widget itself was hidden, whatever its parents do. isVisible()
    // would not serve for the last check, where the dialog has already been closed by OK.
    QVERIFY(speech->isHidden());
    click(dialog->okButton());
    // With no voices OK stores an empty voice name, but the rate of 4 must survive although its
    // control was hidden.
    QCOMPARE(stored(keyPath(QStringLiteral("speechVoice"))).toString(), QString());
    QCOMPARE(stored(keyPath(QStringLiteral("speechRate"))).toInt(), 4);
    // Puts the usual voices back for the tests that follow. Loading again then shows that the
    // controls return without building a new dialog.
    SettingsHooks::setSpeechVoices([] { return voices; });
    dialog->loadSettings();
    QVERIFY(!speech->isHidden());
}

void TstApplicationSettings::storedVoiceThatIsGoneSelectsNone()
{
    // A name that is in neither of the two test voices, as after a voice was removed from the
    // machine.
    Settings::instance()->setSpeechVoice(QStringLiteral("Gamma"));
    auto dialog = openDialog();
    auto *list = dialog->findChild<CustomComboBox *>(QStringLiteral("cbSpeechVoices"));
    QCOMPARE(list->count(), 2);
    // The list neither adds the missing name nor falls back to its first entry. With nothing
    // selected, OK then stores an empty name in place of "Gamma".
    QCOMPARE(list->currentIndex(), -1);
    click(dialog->okButton());
    QCOMPARE(Settings::instance()->speechVoice(), QString());
}

void TstApplicationSettings::missingRecogniserTakesTheFirst()
{
    Settings *settings = Settings::instance();
    // Language 3 is "Deutch" in the language list, which is what the third recogniser's name is
    // matched with.
    settings->setLanguage(3);
    settings->setHrLanguage(QStringLiteral("Klingon recogniser"));
    auto dialog = openDialog();
    // Not installed: the list's first takes its place; the entry naming the language shows.
    QCOMPARE(settings->hrLanguage(), recognisers.first());
    QCOMPARE(dialog->findChild<CustomComboBox *>(QStringLiteral("cbHrLanguages"))->currentText(),
             QStringLiteral("Deutch recogniser"));
    settings->setLanguage(0);
}

void TstApplicationSettings::oneScreenLeavesTheDefaultScreen()
{
    // With more screens the list would have more entries and the checks below would not apply.
    if (QGuiApplication::screens().size() != 1)
        QSKIP("the test's display has more than one screen");
    Settings *settings = Settings::instance();
    // A screen number that a machine with one screen cannot offer, as after a second and third
    // were unplugged.
    settings->setDefaultScreen(3);
    auto dialog = openDialog();
    auto *display = dialog->findChild<CustomComboBox *>(QStringLiteral("cbDisplay"));
    QCOMPARE(display->count(), 1);
    QCOMPARE(display->currentIndex(), 0);
    click(dialog->okButton());
    // The list shows its one entry at index 0, but OK must not store that 0 over the 3, so the
    // choice is there again when the screens return.
    QCOMPARE(settings->defaultScreen(), 3);
    settings->setDefaultScreen(0);
}

void TstApplicationSettings::unknownFontSizeSelectsNoSize()
{
    Settings *settings = Settings::instance();
    QFont font = settings->defaultFont();
    // The list jumps past 13, so no entry fits and none may be selected. The rest of the font is
    // kept from the settings.
    font.setPointSize(13);
    settings->setDefaultFont(font);
    auto dialog = openDialog();
    auto *sizes = dialog->findChild<CustomComboBox *>(QStringLiteral("cbFontSize"));
    QCOMPARE(sizes->count(), 19);
    QCOMPARE(sizes->itemText(0), QStringLiteral("8"));
    QCOMPARE(sizes->itemText(18), QStringLiteral("80"));
    QCOMPARE(sizes->currentIndex(), -1);
    // Looked up by text, so the test does not depend on the position of 24. OK must then change
    // the size and leave the family alone.
    sizes->setCurrentIndex(sizes->findText(QStringLiteral("24")));
    click(dialog->okButton());
    QCOMPARE(settings->defaultFont().pointSize(), 24);
    QCOMPARE(settings->defaultFont().family(), font.family());
}

void TstApplicationSettings::libreOfficeFolderIsChecked_data()
{
    QTest::addColumn<bool>("withProgram");
    QTest::newRow("a folder with the office program is taken") << true;
    QTest::newRow("a folder without it empties the field") << false;
}

// Runs the folder search from the click to the field, once with a file named soffice in the chosen
// folder and once with an empty folder.
void TstApplicationSettings::libreOfficeFolderIsChecked()
{
    QFETCH(bool, withProgram);
    const QString folder = IsolatedFolders::forProgram().path(withProgram ? "office/program" : "empty");
    QDir().mkpath(folder);
    if (withProgram)
        writeFile(folder + QStringLiteral("/soffice"), "#!/bin/sh\n");
    auto dialog = openDialog();
    auto *line = dialog->findChild<CustomLineEdit *>(QStringLiteral("leLibreOfficePath"));
    // A text that neither outcome leaves in place, so both the taken folder and the emptied field
    // show as a change.
    line->setText(QStringLiteral("/nonexistent"));
    // The folder dialog is answered as a user would: the folder typed, then accepted.
    QTimer::singleShot(0, this, [folder] {
        // Runs while the click below is still waiting for the folder dialog, which is why the
        // answer is queued before that click. The check keeps events going until the modal dialog
        // is up.
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->setDirectory(folder);
        dialog->selectFile(folder);
        // accept() is protected in QFileDialog, so it is called by its name through the
        // meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    click(dialog->findChild<CustomWidget *>(QStringLiteral("wLibreOfficeSearch")));
    // The folder is stored with a slash at its end, which selecting it in the dialog does not
    // give.
    QCOMPARE(line->text(), withProgram ? folder + QLatin1Char('/') : QString());
}

void TstApplicationSettings::updateReportBringsTheUpdatePage()
{
    auto dialog = openDialog();
    // Leaves another page in front and then hides the dialog, so that both the showing and the
    // change of page must come from the report.
    click(dialog->pageButton(QStringLiteral("Library")));
    dialog->hide();
    // Called by name, with the arguments typed as the method declares them. The text holds the
    // version in its first line and the notes after it.
    QMetaObject::invokeMethod(dialog->updatePage(), "setStatusInfo",
                              Q_ARG(AppUpdate::Status, AppUpdate::UpdateAvailable),
                              Q_ARG(QString, QStringLiteral("9.0\nnew")));
    // Waits for the dialog, as it may come up a little after the report rather than within the
    // call.
    QTRY_VERIFY(dialog->isVisible());
    QVERIFY(dialog->currentPage()->isAncestorOf(dialog->updatePage()));
    for (const QString &title : {"Settings", "Update", "Library", "ScreenShare", "Network", "Theme"})
        QCOMPARE(dialog->pageButton(title)->isChecked(), title == QLatin1String("Update"));
}

void TstApplicationSettings::libraryPageHoldsWhatItsFolderHandsIn()
{
    // The program's own page: the clip-art library's status page registers itself.
    {
        // The inner scope destroys this dialog before the hook is changed, so the next one is
        // built afresh with the new page.
        auto dialog = openDialog();
        auto *page = dialog->libraryPage()->findChild<LibraryWidget *>();
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("libraryWidget"));
    }
    // With nothing handed in, the page tells the installed version from the library's keys.
    SettingsHooks::setLibraryPage(nullptr);
    Settings *settings = Settings::instance();
    // A version without a date counts as not installed, which the first status text below shows.
    settings->setOxalLibraryVersion(QStringLiteral("3.1"));
    settings->setOxalLibraryDate(QString());
    {
        auto dialog = openDialog();
        auto *status = dialog->libraryPage()->findChild<QLabel *>(QStringLiteral("description"));
        QVERIFY(status);
        QCOMPARE(status->text(), QStringLiteral("Libraries not installed"));
        // Set while the dialog is already open. The click on the page's button must read the keys
        // again, giving "v" and the version on one line and the date on the next.
        settings->setOxalLibraryDate(QStringLiteral("2024-05-01"));
        click(dialog->pageButton(QStringLiteral("Library")));
        QCOMPARE(status->text(), QStringLiteral("Installed version:\nv3.1\n2024-05-01"));
    }
    // Becomes null by itself when the label is deleted together with its parent, so it cannot be
    // left pointing at a deleted widget.
    QPointer<QWidget> made;
    SettingsHooks::setLibraryPage([&made](QWidget *parent) {
        made = new QLabel(QStringLiteral("the library's own page"), parent);
        return made.data();
    });
    auto dialog = openDialog();
    QVERIFY(made);
    // The label was made without a name, so the name comes from the page that took it in. The page
    // is also its parent and gives it the full area, without margins.
    QCOMPARE(made->objectName(), QStringLiteral("libraryWidget"));
    QCOMPARE(made->parentWidget(), static_cast<QWidget *>(dialog->libraryPage()));
    QCOMPARE(dialog->libraryPage()->layout()->contentsMargins(), QMargins());
    // The hook holds a reference to the local pointer above, so it is removed before that pointer
    // goes out of scope.
    SettingsHooks::setLibraryPage(nullptr);
}

// Supplies main() with the QApplication that widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstApplicationSettings)
#include "tst_applicationsettings.moc"
