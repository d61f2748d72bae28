#pragma once

#include "app/settings/settings.h"
#include "widgets/customwidget.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSize>
#include <QStringList>

class CustomCheckBox;
class CustomComboBox;
class CustomDialogHeader;
class CustomLineEdit;
class CustomSliderWidget;
class LibraryPage;
class NetworkSettings;
class RemoteControlPage;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QSlider;
class QSpacerItem;
class QSpinBox;
class QStackedWidget;
class RestoreUiScaleDialog;
class SelectDefaultColorsWidget;
class ThemeWidget;
class UpdateWidget;

// The settings window: a title bar, a row of page buttons (Settings, Update, Library, ScreenShare,
// Network, Theme), one page at a time, and "OK" and "Cancel". The controls hold a working copy
// that "OK" writes into the settings store; "Cancel" puts the stored values back.
// Its parts: applicationsettingswidget_form.cpp (the Settings page), _pens.cpp (the default
// drawing properties), _screenshare.cpp, _apply.cpp (loading and "OK").
class ApplicationSettingsWidget : public CustomWidget
{
    Q_OBJECT

public:
    explicit ApplicationSettingsWidget(QWidget *parent = nullptr);
    ~ApplicationSettingsWidget() override;

    // Fills every page from the settings store and centres the window on the main window's screen.
    void loadSettings();

    NetworkSettings *networkPage() const { return m_networkPage; }
    UpdateWidget *updatePage() const { return m_updatePage; }
    ThemeWidget *themePage() const { return m_themePage; }
    LibraryPage *libraryPage() const { return m_libraryPage; }
    RemoteControlPage *remotePage() const { return m_remotePage; }
    QWidget *currentPage() const;
    CustomWidget *pageButton(const QString &title) const;
    CustomWidget *okButton() const { return m_ok; }
    CustomWidget *cancelButton() const { return m_cancel; }
    CustomDialogHeader *header() const { return m_header; }
    RestoreUiScaleDialog *restoreDialog() const;
    SelectDefaultColorsWidget *colorPicker() const;
    // The pen a pen button stands for in the working copy.
    ToolPenSetting workingPen(int tool) const;
    int currentPenTool() const;

    // The resolutions offered for a screen of that size, largest first.
    static QStringList resolutionEntries(const QSize &screen);
    // The quality slider shows 51 minus the stored quality.
    static int qualitySliderValue(int quality) { return 51 - quality; }

signals:
    void classicModeChanged(bool classic);

public slots:
    void updateScale();

private slots:
    void applySettings();
    void closeWidget();
    void changePage();
    void showUpdateWidget();
    void onHeaderMoveRequest(QPoint delta);
    void changeLanguage(int index);
    void setCurrentTool(CustomWidget *tool = nullptr);
    void sliderThicknessUpdated(int value);
    void sliderFillTransparencyUpdated(int value);
    void showColorPicker();
    void colorChanged(QColor color);
    void showLoSelectPath();
    void updateScreens();
    void resetScreenShare();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void enableOptionDragging();
    // "OK" and "Cancel" before scaling.
    static constexpr int ButtonWidth = 105;
    static constexpr int ButtonHeight = 33;
    static constexpr int ButtonSpacing = 12;

    struct Option
    {
        CustomCheckBox *box;
        bool (Settings::*get)() const;
        void (Settings::*set)(bool);
    };

    // construction
    void buildFrame();
    CustomWidget *addPage(const QString &title, QWidget *page);
    void showPage(QWidget *page);
    void buildButtons();
    QWidget *buildSettingsPage();
    void addLanguageRow(QGridLayout *grid, int row);
    void addSavingRow(QGridLayout *grid, int row);
    void addFontRow(QGridLayout *grid, int row);
    QWidget *buildFillFrame(QWidget *parent);
    QWidget *buildPensFrame(QWidget *parent);
    void addKeyboardRow(QGridLayout *grid, int row);
    void addScaleRow(QGridLayout *grid, int row);
    QWidget *buildOptions(QWidget *parent);
    void addLibreOfficeRow(QGridLayout *grid, int row);
    void addRecognitionRow(QGridLayout *grid, int row);
    void fillRecognitionLanguages();
    QWidget *buildScreenSharePage();
    QLabel *addLabel(QWidget *parent, const char *text);
    CustomWidget *makeSwatch(QWidget *parent, const QString &name);
    void connectControls();
    void copyPenRecords();

    // the default drawing properties
    // Before its text is set, so that the kit never widens the button to it.
    void fitPenButtonText(CustomWidget *button, const QString &text);
    void showDrawingPropertiesLabel(const QString &name);
    void storePens();

    // loading and storing
    void loadScreenShare();
    void applyScreenShare();
    void retranslateForm();
    void placeButtons();
    void centreOnScreen();
    void fitOptionTexts(int boxWidth);

    CustomDialogHeader *m_header = nullptr;
    QWidget *m_pageBar = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_content = nullptr;
    QStackedWidget *m_pages = nullptr;
    QList<CustomWidget *> m_pageButtons;
    QStringList m_pageTitles;
    QWidget *m_buttons = nullptr;
    // The band under the options that "OK" and "Cancel" stand in: no option lies under them.
    QWidget *m_footer = nullptr;
    CustomWidget *m_ok = nullptr;
    CustomWidget *m_cancel = nullptr;

    QWidget *m_settingsPage = nullptr;
    UpdateWidget *m_updatePage = nullptr;
    LibraryPage *m_libraryPage = nullptr;
    CustomWidget *m_screenSharePage = nullptr;
    ThemeWidget *m_themePage = nullptr;
    NetworkSettings *m_networkPage = nullptr;
    RemoteControlPage *m_remotePage = nullptr;

    // the Settings page
    QList<QPair<QLabel *, const char *>> m_labels;
    CustomComboBox *m_language = nullptr;
    QWidget *m_speechControl = nullptr;
    CustomComboBox *m_voices = nullptr;
    CustomComboBox *m_speechRate = nullptr;
    CustomCheckBox *m_autoSave = nullptr;
    QSpinBox *m_autoSaveInterval = nullptr;
    QSpinBox *m_undoLevels = nullptr;
    CustomComboBox *m_defaultFont = nullptr;
    CustomComboBox *m_fontSize = nullptr;
    CustomWidget *m_textColor = nullptr;
    CustomWidget *m_fillColor = nullptr;
    CustomSliderWidget *m_fillTransparency = nullptr;
    QLabel *m_drawingProperties = nullptr;
    QList<CustomWidget *> m_penButtons;
    QWidget *m_framePenSet = nullptr;
    CustomWidget *m_lineColor = nullptr;
    QLabel *m_lineColorLabel = nullptr;
    CustomWidget *m_lineColorPipette = nullptr;
    QSpacerItem *m_lineSpacer = nullptr;
    CustomSliderWidget *m_thickness = nullptr;
    QList<CustomWidget *> m_pipettes;
    CustomComboBox *m_keyboard = nullptr;
    CustomComboBox *m_display = nullptr;
    CustomWidget *m_uiScaleWidget = nullptr;
    CustomSliderWidget *m_uiScale = nullptr;
    QDoubleSpinBox *m_zoom = nullptr;
    QWidget *m_options = nullptr;
    QGridLayout *m_optionGrid = nullptr;
    QList<Option> m_optionBoxes;
    CustomCheckBox *m_autoUpdate = nullptr;
    CustomCheckBox *m_classicMode = nullptr;
    CustomCheckBox *m_defaultBackground = nullptr;
    CustomLineEdit *m_libreOffice = nullptr;
    CustomWidget *m_libreOfficeSearch = nullptr;
    CustomComboBox *m_hrLanguages = nullptr;

    // the ScreenShare page
    CustomComboBox *m_captureType = nullptr;
    QSpinBox *m_fps = nullptr;
    QSpinBox *m_bufferSize = nullptr;
    QSlider *m_quality = nullptr;
    CustomComboBox *m_resolution = nullptr;
    QSpinBox *m_vlcCache = nullptr;
    QPlainTextEdit *m_ffmpegOptions = nullptr;
    CustomWidget *m_resetScreenShare = nullptr;
    QLabel *m_screenShareNote = nullptr;

    // the default drawing properties
    QMap<CustomWidget *, ToolPenSetting> m_penRecords;
    QHash<CustomWidget *, int> m_penTools;
    QList<int> m_changedWidths;
    CustomWidget *m_currentPen = nullptr;
    CustomWidget *m_previousPen = nullptr;
    bool m_pickingFill = false;
    bool m_pickingText = false;
    QPointer<SelectDefaultColorsWidget> m_picker;

    QString m_lastFolder;
    // The family shown for a stored font the system does not have.
    QString m_substituteFamily;
    QPointer<RestoreUiScaleDialog> m_restoreDialog;
};
