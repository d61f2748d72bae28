// Loading the controls from the settings store, "OK" in its fixed order, and "Cancel".
#include "settingsui/applicationsettingswidget.h"

#include "app/platform/officetools.h"
#include "app/settings/screendetection.h"
#include "classroom/panels/networksettings.h"
#include "document/toolselection.h"
#include "import/office/iofficedocuments.h"
#include "settingsui/remotecontrolpage.h"
#include "settingsui/restoreuiscaledialog.h"
#include "settingsui/settingshooks.h"
#include "widgets/customcheckbox.h"
#include "widgets/customcombobox.h"
#include "widgets/customlineedit.h"
#include "widgets/customsliderwidget.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSpinBox>
#include <QToolTip>

// Serves both to fill the window and to undo edits, since closeWidget calls it for "Cancel".
// Controls added to the window need a line here, or they keep abandoned values.
void ApplicationSettingsWidget::loadSettings()
{
    Settings *settings = Settings::instance();
    // Forgets width changes from an abandoned edit, so that a later "OK" does not announce them.
    m_changedWidths.clear();
    // The working copy starts again from the stored pens, so that "Cancel" throws pen edits away too.
    copyPenRecords();
    {
        // The selection made here is not a pick by the user, so changeLanguage is not told of it.
        const QSignalBlocker blocker(m_language);
        m_language->setCurrentIndex(settings->language());
    }
    m_speechRate->setCurrentIndex(settings->speechRate());
    // Emptied first, as this method runs repeatedly and would otherwise add the voices again.
    m_voices->clear();
    const QStringList voices = SettingsHooks::speechVoices();
    m_speechControl->setVisible(!voices.isEmpty());
    m_voices->addItems(voices);
    if (!settings->speechVoice().isEmpty())
        m_voices->setCurrentIndex(m_voices->findText(settings->speechVoice()));
    m_autoSave->setChecked(settings->autoSaveFile());
    m_autoSaveInterval->setValue(settings->autoSaveInterval());
    m_undoLevels->setValue(settings->undoLimit());
    const QFont font = settings->defaultFont();
    m_defaultFont->setCurrentFont(font);
    // A family the system lacks shows the family it is drawn with, and stays stored unless changed.
    m_substituteFamily.clear();
    if (m_defaultFont->currentIndex() < 0) {
        m_substituteFamily = QFontInfo(font).family();
        m_defaultFont->setCurrentFont(QFont(m_substituteFamily));
    }
    m_fontSize->setCurrentIndex(m_fontSize->findText(QString::number(font.pointSize())));
    m_textColor->setBackgroundColor(settings->textColor());
    m_fillColor->setBackgroundColor(settings->fillColor());
    m_fillTransparency->setValue(settings->fillColor().alpha());
    m_keyboard->setCurrentIndex(int(settings->keyboardMode()));
    // The slider counts in tenths: a scale of 1.2 is shown as 12, and applySettings multiplies by
    // 0.1 to get back.
    m_uiScale->setValue(qRound(settings->uiScale() * 10));
    m_zoom->setValue(settings->sceneZoomFactor());
    // The search runs before the field is filled, so a path that it stores is shown straight away.
    if (settings->libreOfficePath().isEmpty())
        IOfficeDocuments::findLibreOffice();
    m_libreOffice->setText(settings->libreOfficePath());
    // Loading goes through the getters in the option list, but applySettings finds the boxes by
    // object name, so a new option has to be added there as well.
    for (const Option &option : qAsConst(m_optionBoxes))
        option.box->setChecked((settings->*option.get)());
    setCurrentTool(m_currentPen);
    m_networkPage->loadSettings();
    m_remotePage->loadSettings();
    updateScreens();
    centreOnScreen();
    loadScreenShare();
}

void ApplicationSettingsWidget::updateScreens()
{
    const QStringList names = ScreenDetection::instance()->screenNames();
    if (names.size() == m_display->count())
        return;
    m_display->clear();
    m_display->addItems(names);
    const int stored = Settings::instance()->defaultScreen();
    // A stored screen that is no longer there falls back to the first: with two names, a stored
    // index of 2 gives 0.
    m_display->setCurrentIndex(stored < names.size() ? stored : 0);
}

// The reload comes before closing because showUpdateWidget can open the window again without
// calling loadSettings, and would then show the abandoned edits.
void ApplicationSettingsWidget::closeWidget()
{
    loadSettings();
    close();
}

// Each change that others must hear of is found by comparing the control with the store before the
// setter runs; the signal follows after it, so that listeners read the new value.
void ApplicationSettingsWidget::applySettings()
{
    Settings *settings = Settings::instance();
    // The name has to match a check box under m_options exactly, since the result is used without
    // a null check.
    const auto checked = [this](const char *name) {
        return m_options->findChild<CustomCheckBox *>(QString::fromLatin1(name))->isChecked();
    };
    // 1-2
    settings->setAutoUpdate(checked("checkAutoUpdate"));
    settings->setStartWindowed(checked("checkWindowedMode"));
    const bool classic = m_classicMode->isChecked();
    const bool classicChanged = classic != settings->classicMode();
    settings->setClassicMode(classic);
    if (classicChanged)
        emit classicModeChanged(classic);
    // 3-6
    settings->setUndoLimit(quint8(m_undoLevels->value()));
    const bool intervalChanged = m_autoSaveInterval->value() != settings->autoSaveInterval();
    settings->setAutoSaveInterval(m_autoSaveInterval->value());
    const bool autoSave = m_autoSave->isChecked();
    const bool autoSaveChanged = autoSave != settings->autoSaveFile();
    settings->setAutoSaveFile(autoSave);
    // A new interval alone also sends the signal, which carries just the on or off state; the
    // interval is already stored by then.
    if (autoSaveChanged || intervalChanged)
        emit settings->autoSaveChanged(autoSave);
    // 7-8
    const bool descriptions = checked("checkButtonDescription");
    const bool descriptionsChanged = descriptions != settings->modernButtonsDescription();
    settings->setModernButtonsDescription(descriptions);
    if (descriptionsChanged)
        emit settings->modernMenuButtonsDescriptionChanged();
    settings->setFillToolFillItems(checked("checkFillToolFillsItem"));
    settings->setUseGestures(checked("checkGestures"));
    settings->setAutoHideModernToolDialogs(checked("checkAutoHideModernToolDialogs"));
    settings->setDisableTamselWarnings(checked("checkDisableWarnings"));
    // 9-12
    const bool languageChanged =
        m_language->currentIndex() >= 0 && m_language->currentIndex() != settings->language();
    // changeLanguage has normally stored a pick already, so this mostly finds no difference.
    if (languageChanged)
        settings->setLanguage(m_language->currentIndex());
    storePens();
    // With no voice selected an empty name is stored, and loadSettings then leaves the selection
    // alone.
    settings->setSpeechVoice(m_voices->currentIndex() < 0 ? QString() : m_voices->currentText());
    settings->setSpeechRate(m_speechRate->currentIndex());
    if (m_libreOffice->text() != settings->libreOfficePath())
        settings->setLibreOfficePath(m_libreOffice->text());
    // 13-15
    if (QGuiApplication::screens().size() > 1)
        settings->setDefaultScreen(m_display->currentIndex());
    QFont font = m_defaultFont->currentFont();
    // If the box still shows the substitute family, the stored font is kept, including the family
    // the system lacks. Only the point size below can then change.
    if (font.family().isEmpty() || font.family() == m_substituteFamily)
        font = settings->defaultFont();
    if (m_fontSize->currentIndex() >= 0)
        font.setPointSize(m_fontSize->currentText().toInt());
    settings->setDefaultFont(font);
    settings->setTextColor(m_textColor->backgroundColor());
    // Keeps the index within 0 to 2; no selection, -1, becomes 0.
    settings->setKeyboardMode(Settings::KeyboardMode(qBound(0, m_keyboard->currentIndex(), 2)));
    emit settings->defaultPenSizeChanged();
    // 16-19
    if (languageChanged)
        settings->applyLanguage();
    settings->setScaleContentForSmart(checked("checkSmartScaling"));
    m_networkPage->applySettings();
    m_remotePage->applySettings();
    settings->setSingleAppInstance(checked("checkSingleInstance"));
    settings->setStartInDesktopMode(checked("checkStartInDesktopMode"));
    settings->setModernModeSideDocks(checked("checkDesktopSideDocks"));
    // 20-21
    const bool lined = checked("checkToolColorsLined");
    const bool linedChanged = lined != settings->linedToolColors();
    settings->setLinedToolColors(lined);
    if (linedChanged)
        emit settings->menuColorToolTypeChanged();
    for (int tool : {int(ToolSelection::T_PEN_PEN), int(ToolSelection::T_PEN_HIGHTLIGHTER)}) {
        if (m_changedWidths.contains(tool))
            emit settings->defaultPenSizeChanged(tool);
    }
    // Announced once; otherwise the next "OK" would send the same widths again.
    m_changedWidths.clear();
    // 22-25
    applyScreenShare();
    settings->setHrLanguage(m_hrLanguages->currentIndex() < 0 ? QString() : m_hrLanguages->currentText());
    settings->setIsVisibleCollectionRemoteRBEntry(checked("checkCollectionRemoteDisable"));
    emit settings->updateCollectionRemoteRBVisibility();
    // Whatever is set above reaches the file with this write. The scale and the zoom come later
    // and write again for themselves.
    settings->writeSettings();

    // 26: the UI scale on trial, then the board's zoom.
    const double previous = settings->uiScale();
    const double scale = m_uiScale->value() * 0.1;
    // Compared with a tolerance because 12 * 0.1 is not exactly 1.2 in floating point. An
    // unchanged scale closes the window at once; a changed one leaves it open until the trial is
    // accepted.
    if (qFuzzyCompare(scale, previous)) {
        close();
    } else {
        settings->setUiScale(scale);
        // The factor from the old scale to the new one: from 1.0 to 1.5 it is 1.5, from 2.0 to 1.0
        // it is 0.5. The old scale was read before the setter replaced it.
        settings->setScaleRatio(scale / previous);
        settings->writeSettings();
        updateScale();
        emit settings->scaleUpdateRequest();
        // The dialog is kept for later trials, and connecting inside this branch gives each dialog
        // its connections just once.
        if (!m_restoreDialog) {
            m_restoreDialog = new RestoreUiScaleDialog;
            connect(m_restoreDialog, &RestoreUiScaleDialog::changesAccepted, this, &QWidget::close);
            connect(m_restoreDialog, &RestoreUiScaleDialog::changesRejected, this,
                    &ApplicationSettingsWidget::updateScale);
        }
        m_restoreDialog->showDialog(previous, scale);
    }
    const double zoom = m_zoom->value();
    // close() does not leave the method, so the zoom is handled whether or not the scale changed.
    if (!qFuzzyCompare(zoom, settings->sceneZoomFactor())) {
        settings->setSceneZoomFactor(zoom);
        // Stored at once: the file was written before the zoom came.
        settings->writeSettings();
        emit settings->sceneZoomFactoryChanged(zoom);
    }
}

// Starts in the folder from the field, else in the last one remembered, else beside the program.
// If the field held "/opt/a/" and a wrong pick cleared it, the next search starts in "/opt/a/"
// again.
void ApplicationSettingsWidget::showLoSelectPath()
{
    QString start = m_libreOffice->text();
    if (!start.isEmpty())
        m_lastFolder = start;
    else if (!m_lastFolder.isEmpty())
        start = m_lastFolder;
    else
        start = QCoreApplication::applicationDirPath();
    QString folder =
        QFileDialog::getExistingDirectory(this, tr("Select LibreOffice Directory"), start,
                                          QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // A cancelled dialog returns an empty path, and the field stays as it was.
    if (folder.isEmpty())
        return;
    // The program's name is appended directly, so without the slash it would run into the folder's
    // name.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (QFileInfo::exists(folder + Platform::libreOfficeProgramName())) {
        // Only the field changes here; the path is stored with "OK".
        m_libreOffice->setText(folder);
        return;
    }
    QToolTip::showText(m_libreOffice->mapToGlobal(QPoint(0, 0)),
                       tr("LibreOffice not present in specified path. Please select another path."),
                       m_libreOffice);
    // Leaves no unusable path for "OK" to store. If the stored path is empty, the next
    // loadSettings searches again.
    m_libreOffice->clear();
}
