// The Settings page of the settings dialog: its rows of controls, from language to recognition.
#include "settingsui/applicationsettingswidget.h"

#include "settingsui/settingshooks.h"
#include "widgets/customcheckbox.h"
#include "widgets/customcombobox.h"
#include "widgets/customlineedit.h"
#include "widgets/customsliderwidget.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Builds the settings page from top to bottom and keeps the controls in members that other methods
// read and fill. buildSettingsPage makes the page and its column, then hands grids or frames to
// row builders, which create the widgets, name them and place them. Labels pass through addLabel,
// which records each one with its source text, and the option boxes come from a table that pairs
// them with Settings accessors. The order matters in one place: the recognition row reads the
// language box, so the language row has to be built before it.
struct OptionRow
{
    // Becomes the box's object name, and buildOptions looks three of the boxes up again by this
    // string. Changing one of those names here alone would leave the matching member null.
    const char *name;
    // Untranslated source text. The macro in the table only marks it for the translation tools;
    // buildOptions calls tr() on it when the box is made.
    const char *text;
    // Null means that the box gets no tooltip.
    const char *toolTip;
    // Not called while the page is built: buildOptions stores it beside the box for whoever loads
    // the values.
    bool (Settings::*get)() const;
    // May be null, as it is for "checkDefaulBackground", so code that walks m_optionBoxes has to
    // test it before calling through it.
    void (Settings::*set)(bool);
};

// The fifteen options in the grid's order (five rows, filled column by column).
const OptionRow optionRows[] = {
    {"checkSingleInstance", QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Single Instance Mode"), nullptr,
     &Settings::singleAppInstance, &Settings::setSingleAppInstance},
    {"checkSmartScaling", QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Smart Notebook Scaling"), nullptr,
     &Settings::scaleContentForSmart, &Settings::setScaleContentForSmart},
    {"checkStartInDesktopMode", QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Start In Desktop Mode"),
     nullptr, &Settings::startInDesktopMode, &Settings::setStartInDesktopMode},
    {"checkWindowedMode", QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Start In Windowed Mode"), nullptr,
     &Settings::startWindowed, &Settings::setStartWindowed},
    {"checkButtonDescription",
     QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "ModernMenu buttons description"), nullptr,
     &Settings::modernButtonsDescription, &Settings::setModernButtonsDescription},
    {"checkClassicMode", QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Classic Mode"), nullptr,
     &Settings::classicMode, &Settings::setClassicMode},
    {"checkAutoUpdate", QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Automatic Update"), nullptr,
     &Settings::autoUpdate, &Settings::setAutoUpdate},
    {"checkDesktopSideDocks",
     QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Show Desktop Moder Mode side dock bars"), nullptr,
     &Settings::modernModeSideDocks, &Settings::setModernModeSideDocks},
    {"checkToolColorsLined", QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Tool Colours - Lined Menu"),
     nullptr, &Settings::linedToolColors, &Settings::setLinedToolColors},
    {"checkCollectionRemoteDisable",
     QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Visible Collection/Remote RB entry"),
     QT_TRANSLATE_NOOP("ApplicationSettingsWidget",
                       "Toggle visibility of Collection / Remote entries in ResourceBank"),
     &Settings::isVisibleCollectionRemoteRBEntry, &Settings::setIsVisibleCollectionRemoteRBEntry},
    {"checkDefaulBackground", QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Current as default background"),
     nullptr, &Settings::hasDefaultBg, nullptr},
    {"checkFillToolFillsItem", QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Fill Tool fills shapes"),
     nullptr, &Settings::fillToolFillItems, &Settings::setFillToolFillItems},
    {"checkGestures", QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Gestures support"), nullptr,
     &Settings::useGestures, &Settings::setUseGestures},
    {"checkAutoHideModernToolDialogs",
     QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Auto hide modern tool dialogs"), nullptr,
     &Settings::autoHideModernToolDialogs, &Settings::setAutoHideModernToolDialogs},
    {"checkDisableWarnings", QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Class disable save"),
     QT_TRANSLATE_NOOP("ApplicationSettingsWidget",
                       "Disiable Lumora save questions, i.e. save question when promoting Student."),
     &Settings::disableTamselWarnings, &Settings::setDisableTamselWarnings},
};
// Five rows of three in the original layout; the program's font is wider than the one that layout
// was made for, so the options lie in two columns and every text stays whole.
constexpr int OptionGridRows = 8;

// The position in this list is the language number: fillRecognitionLanguages uses
// Settings::language() as an index into the box filled from it, so 1 is "Polish" and 8 is
// "Chinese". Reordering or inserting entries would change what a stored number selects.
const char *const languageNames[] = {
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "English"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Polish"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "French"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Deutch"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Dutch"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Spanish"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Portuguese"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Arabic"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Chinese"),
};
// The position here is the index in the speech rate box. NormalSpeechRate points into this list,
// so the two have to change together.
const char *const speechRates[] = {
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Very slow"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "So slow"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Slow"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Normal"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Fast"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Very soon"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Very fast"),
};
// Index of "Normal" in speechRates: "Very slow" is 0, "So slow" 1, "Slow" 2 and "Normal" 3.
constexpr int NormalSpeechRate = 3;
// The box takes these in order, which makes "Default" index 0, "Always show" 1 and "Never show" 2.
const char *const keyboardModes[] = {
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Default"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Always show"),
    QT_TRANSLATE_NOOP("ApplicationSettingsWidget", "Never show"),
};

// Returns an empty box; the caller adds the items. The parent owns it, so callers keep a plain
// pointer and never delete it.
CustomComboBox *combo(QWidget *parent, const QString &name)
{
    auto *box = new CustomComboBox(parent);
    box->setObjectName(name);
    return box;
}

// Both bounds are inclusive. A new QSpinBox stands at 0 and setRange moves it into the range, so a
// box made with 1 to 99 starts at 1, not 0.
QSpinBox *spinBox(QWidget *parent, const QString &name, int minimum, int maximum)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    return box;
}

// A row of the page: a framed strip with a theme entry, or a plain one.
QWidget *rowFrame(QWidget *parent, const QString &name, const QString &themeObject)
{
    // The plain variant has no theme and no border. Both variants come back as QWidget, so a
    // caller that needs CustomWidget methods would have to cast, and may do so only if it passed a
    // theme name.
    if (themeObject.isEmpty()) {
        auto *plain = new QWidget(parent);
        plain->setObjectName(name);
        return plain;
    }
    auto *frame = new CustomWidget(parent);
    frame->setObjectName(name);
    frame->setThemeObject(themeObject);
    frame->setBorder(true, QColor(158, 158, 158), 1);
    return frame;
}

} // namespace

// The text has to be wrapped in QT_TR_NOOP at the call, because the translation tools cannot see a
// string that reaches tr() through a variable.
QLabel *ApplicationSettingsWidget::addLabel(QWidget *parent, const char *text)
{
    auto *label = new QLabel(tr(text), parent);
    label->setFont(QFont(QStringLiteral("Source Sans Pro"), 11));
    // The source text is kept beside the label because the label itself holds just the translated
    // text, from which another language could not be looked up.
    m_labels.append({label, text});
    return label;
}

// The swatch's background colour is the chosen value itself: the drawing property methods read it
// back with backgroundColor(). Restyling the background for looks would therefore change the
// setting that is shown and stored.
CustomWidget *ApplicationSettingsWidget::makeSwatch(QWidget *parent, const QString &name)
{
    auto *swatch = new CustomWidget(parent);
    swatch->setObjectName(name);
    swatch->setFixedWidgetSize(25, 25);
    swatch->setBorder(true, QColor(158, 158, 158), 2);
    return swatch;
}

// The row builders that use m_pages as parent do so only for a start. Their grids have no widget
// yet, and when column->addLayout() takes such a grid in, Qt moves its widgets over to the page. A
// widget created there but left out of the grid would stay a child of m_pages.
QWidget *ApplicationSettingsWidget::buildSettingsPage()
{
    auto *page = new CustomWidget(m_pages);
    page->setObjectName(QStringLiteral("pageSettings"));
    page->setThemeObject(QStringLiteral("SettingsPage"));
    auto *column = new QVBoxLayout(page);
    column->setSpacing(10);
    auto *top = new QGridLayout;
    top->setHorizontalSpacing(10);
    addLanguageRow(top, 0);
    // Starts at row 2 because the language row fills two grid rows: the language at 0 and the
    // speech controls at 1.
    addSavingRow(top, 2);
    column->addLayout(top);
    QWidget *font = rowFrame(page, QStringLiteral("frameFont"), QStringLiteral("SettingsFrameFont"));
    // This grid is installed on its frame before addFontRow runs, since that method takes the
    // parent of its controls from the grid.
    auto *fontGrid = new QGridLayout(font);
    addFontRow(fontGrid, 0);
    column->addWidget(font);
    column->addWidget(buildFillFrame(page));
    column->addWidget(buildPensFrame(page));
    auto *bottom = new QGridLayout;
    bottom->setHorizontalSpacing(10);
    addKeyboardRow(bottom, 0);
    // Row 2 again, as the keyboard and display boxes take rows 0 and 1.
    addScaleRow(bottom, 2);
    column->addLayout(bottom);
    column->addWidget(buildOptions(page));
    auto *last = new QGridLayout;
    last->setHorizontalSpacing(10);
    addLibreOfficeRow(last, 0);
    // Has to follow addLanguageRow, because filling the recognition list looks up a name in
    // m_language.
    addRecognitionRow(last, 1);
    column->addLayout(last);
    // Takes up the spare height below the last row, so that the rows stay together at the top when
    // the dialog is taller than they need.
    column->addStretch(1);
    return page;
}

// Fills two grid rows, row and row + 1, so the caller has to leave both free. The language box
// gets its items but no selection from the settings here.
void ApplicationSettingsWidget::addLanguageRow(QGridLayout *grid, int row)
{
    QWidget *parent = m_pages;
    m_language = combo(parent, QStringLiteral("cbLanguage"));
    for (const char *name : languageNames)
        m_language->addItem(tr(name));
    grid->addWidget(addLabel(parent, QT_TR_NOOP("Language:")), row, 0);
    // The box spans three columns, but the left alignment keeps it at its own width instead of
    // stretching it across them.
    grid->addWidget(m_language, row, 1, 1, 3, Qt::AlignLeft);

    // The voice and rate controls and their labels share one widget, so hiding or disabling that
    // widget covers them together.
    m_speechControl = new QWidget(parent);
    m_speechControl->setObjectName(QStringLiteral("wSpeechControl"));
    auto *speech = new QHBoxLayout(m_speechControl);
    // Without its own margins the speech line starts at the same left edge as the other rows of
    // the grid.
    speech->setContentsMargins(0, 0, 0, 0);
    // Stays empty here, unlike the rate box, whose entries are a fixed list.
    m_voices = combo(m_speechControl, QStringLiteral("cbSpeechVoices"));
    m_speechRate = combo(m_speechControl, QStringLiteral("cbSpeechRate"));
    for (const char *rate : speechRates)
        m_speechRate->addItem(tr(rate));
    // A starting value for the box; nothing is read from the settings at this point.
    m_speechRate->setCurrentIndex(NormalSpeechRate);
    speech->addWidget(addLabel(m_speechControl, QT_TR_NOOP("Voice:")));
    speech->addWidget(m_voices);
    speech->addSpacing(10);
    speech->addWidget(addLabel(m_speechControl, QT_TR_NOOP("Speech Rate:")));
    speech->addWidget(m_speechRate);
    speech->addStretch(1);
    // Spans columns 0 to 5, so the width of the speech line does not widen the label column alone.
    grid->addWidget(m_speechControl, row + 1, 0, 1, 6);
}

// The controls lie in one horizontal line that spans the grid, so their widths do not depend on
// the columns of the language row above.
void ApplicationSettingsWidget::addSavingRow(QGridLayout *grid, int row)
{
    QWidget *parent = m_pages;
    auto *line = new QHBoxLayout;
    m_autoSave = new CustomCheckBox(parent);
    m_autoSave->setObjectName(QStringLiteral("checkAutoSave"));
    m_autoSave->setFixedWidgetSize(30, 22);
    // The interval is in minutes and cannot be 0; switching saving off is left to the check box
    // beside it.
    m_autoSaveInterval = spinBox(parent, QStringLiteral("sbAutoSaveInterval"), 1, 99);
    // Here 0 is allowed, in contrast to the interval.
    m_undoLevels = spinBox(parent, QStringLiteral("sbUndoLevels"), 0, 99);
    m_undoLevels->setMaximumWidth(100);
    line->addWidget(m_autoSave);
    line->addWidget(addLabel(parent, QT_TR_NOOP("Auto save file")));
    line->addSpacing(16);
    line->addWidget(addLabel(parent, QT_TR_NOOP("Interval:")));
    line->addWidget(m_autoSaveInterval);
    line->addWidget(addLabel(parent, QT_TR_NOOP("Minutes")));
    line->addSpacing(16);
    line->addWidget(addLabel(parent, QT_TR_NOOP("Undo Levels")));
    line->addWidget(m_undoLevels);
    line->addStretch(1);
    grid->addLayout(line, row, 0, 1, 6);
}

// The grid has to be installed on a widget already. For a free-standing grid parentWidget() is
// null, and the controls would be created without a parent.
void ApplicationSettingsWidget::addFontRow(QGridLayout *grid, int row)
{
    QWidget *parent = grid->parentWidget();
    m_defaultFont = combo(parent, QStringLiteral("cbDefaultFont"));
    m_defaultFont->loadFontFamilies();
    m_fontSize = combo(parent, QStringLiteral("cbFontSize"));
    // The entries run evenly from 8 to 80: index i holds 8 + 4 * i, so index 0 is 8, index 1 is 12
    // and index 18 is 80. They are bare numbers and are not translated.
    m_fontSize->addItem(QStringLiteral("8"));
    for (int size = 12; size <= 80; size += 4)
        m_fontSize->addItem(QString::number(size));
    m_textColor = makeSwatch(parent, QStringLiteral("wTextColor"));
    grid->addWidget(addLabel(parent, QT_TR_NOOP("Default Font:")), row, 0);
    grid->addWidget(m_defaultFont, row, 1);
    grid->addWidget(addLabel(parent, QT_TR_NOOP("Size:")), row, 2);
    grid->addWidget(m_fontSize, row, 3);
    grid->addWidget(addLabel(parent, QT_TR_NOOP("Font Colour:")), row, 4);
    grid->addWidget(m_textColor, row, 5);
    // Column 6 holds nothing and takes the spare width, which keeps the controls packed to the
    // left.
    grid->setColumnStretch(6, 1);
}

// The swatch and the slider show parts of one value: the swatch holds the whole colour, and the
// slider its alpha. The drawing property methods keep the two in step.
QWidget *ApplicationSettingsWidget::buildFillFrame(QWidget *parent)
{
    QWidget *frame = rowFrame(parent, QStringLiteral("frameFill"), QStringLiteral("SettingsFrameFill"));
    auto *row = new QHBoxLayout(frame);
    m_fillColor = makeSwatch(frame, QStringLiteral("wFillDefaultColor"));
    auto *pipette = new CustomWidget(frame);
    pipette->setObjectName(QStringLiteral("widgetPipette1"));
    pipette->setFixedWidgetSize(25, 25);
    pipette->setIconPaths(QStringLiteral(":/icons/icons/Settings/Pipette.png"));
    // The pipette has no member of its own; this list, which the line colour's pipette joins too,
    // is how it is reached later.
    m_pipettes.append(pipette);
    m_fillTransparency = new CustomSliderWidget(frame, CustomSliderWidget::SS_NORMAL_WITH_TEXT);
    m_fillTransparency->setObjectName(QStringLiteral("sliderFillTransparency"));
    // The range is that of QColor's alpha channel, so the value goes into setAlpha() unconverted.
    // Only the text beside the slider is a percentage.
    m_fillTransparency->setRange(0, 255);
    m_fillTransparency->setPercentageText(true);
    row->addWidget(m_fillColor);
    row->addWidget(pipette);
    row->addWidget(addLabel(frame, QT_TR_NOOP("Default Fill Colour")));
    row->addStretch(1);
    row->addWidget(addLabel(frame, QT_TR_NOOP("Default Fill Transparency")));
    row->addWidget(m_fillTransparency, 1);
    return frame;
}

// Fills two grid rows, the keyboard in row and the display in row + 1. The display box is left
// empty, while the keyboard box gets its fixed modes.
void ApplicationSettingsWidget::addKeyboardRow(QGridLayout *grid, int row)
{
    QWidget *parent = m_pages;
    m_keyboard = combo(parent, QStringLiteral("cbKeyboard"));
    for (const char *mode : keyboardModes)
        m_keyboard->addItem(tr(mode));
    m_display = combo(parent, QStringLiteral("cbDisplay"));
    grid->addWidget(addLabel(parent, QT_TR_NOOP("On Screen Keyboard:")), row, 0);
    grid->addWidget(m_keyboard, row, 1, Qt::AlignLeft);
    grid->addWidget(addLabel(parent, QT_TR_NOOP("Default Display:")), row + 1, 0);
    grid->addWidget(m_display, row + 1, 1, Qt::AlignLeft);
    // The second column takes the spare width, so the labels keep theirs and the left-aligned
    // boxes stay next to them.
    grid->setColumnStretch(1, 1);
}

// Puts two separate factors on one line: the interface scale on a slider with whole steps, and the
// scene zoom in a spin box that holds the factor directly.
void ApplicationSettingsWidget::addScaleRow(QGridLayout *grid, int row)
{
    QWidget *parent = m_pages;
    m_uiScaleWidget = new CustomWidget(parent);
    m_uiScaleWidget->setObjectName(QStringLiteral("widgetUiScale"));
    m_uiScaleWidget->setThemeObject(QStringLiteral("SettingsScaleWidget"));
    m_uiScaleWidget->setBorder(true, QColor(158, 158, 158), 1);
    auto *scale = new QHBoxLayout(m_uiScaleWidget);
    m_uiScale = new CustomSliderWidget(m_uiScaleWidget, CustomSliderWidget::SS_NORMAL_WITH_TEXT);
    m_uiScale->setObjectName(QStringLiteral("sliderUiScale"));
    // The slider counts in tenths: with the display factor of 0.1, 5 reads as 0.5, 10 as 1.0 and
    // 30 as 3.0. Code that uses the value has to convert it in the same way.
    m_uiScale->setRange(5, 30);
    m_uiScale->setDisplayFactor(true, 0.1);
    m_uiScale->setMinimumSize(200, 28);
    scale->addWidget(addLabel(m_uiScaleWidget, QT_TR_NOOP("UI Scale")));
    scale->addWidget(m_uiScale, 1);
    m_zoom = new QDoubleSpinBox(parent);
    m_zoom->setObjectName(QStringLiteral("sbSceneZoomFactor"));
    m_zoom->setRange(0.5, 10.0);
    m_zoom->setSingleStep(0.1);
    m_zoom->setDecimals(1);
    // Needed because setRange has already lifted the initial 0 to the minimum of 0.5.
    m_zoom->setValue(1.0);
    auto *line = new QHBoxLayout;
    // The scale frame has the stretch and so gets the spare width; the zoom label and box keep
    // their own.
    line->addWidget(m_uiScaleWidget, 1);
    line->addSpacing(16);
    line->addWidget(addLabel(parent, QT_TR_NOOP("Scene zoom factor:")));
    line->addWidget(m_zoom);
    grid->addLayout(line, row, 0, 1, 6);
}

// Turns each table row into a check box and an Option entry, in table order. A new option
// therefore needs just a new row, as long as nothing has to reach its box through a member.
QWidget *ApplicationSettingsWidget::buildOptions(QWidget *parent)
{
    m_options = new QWidget(parent);
    m_options->setObjectName(QStringLiteral("widgetOptions"));
    m_optionGrid = new QGridLayout(m_options);
    m_optionGrid->setContentsMargins(0, 0, 0, 0);
    // Running position in the table, which gives the cell: the remainder is the row and the
    // quotient the column. With 8 rows, option 7 ends column 0, option 8 opens column 1 at the
    // top, and option 14, the last, lands in row 6 of column 1. A seventeenth option would open a
    // third column.
    int k = 0;
    for (const OptionRow &row : optionRows) {
        auto *box = new CustomCheckBox(m_options);
        box->setObjectName(QString::fromLatin1(row.name));
        box->setFixedHeight(22);
        box->setMinimumWidth(30);
        // Elided before its text comes, so that the box never takes its text's width.
        box->setTextElided(true);
        box->setText(tr(row.text));
        if (row.toolTip)
            box->setToolTip(tr(row.toolTip));
        m_optionGrid->addWidget(box, k % OptionGridRows, k / OptionGridRows);
        // Keeps the box with its two accessors, so that loading and storing can loop over the list
        // instead of naming the options one by one.
        m_optionBoxes.append(Option{box, row.get, row.set});
        ++k;
    }
    // These lookups work only after the loop, once the boxes exist as children of m_options. They
    // go by object name, and findChild returns null when the name is not found.
    m_autoUpdate = m_options->findChild<CustomCheckBox *>(QStringLiteral("checkAutoUpdate"));
    m_classicMode = m_options->findChild<CustomCheckBox *>(QStringLiteral("checkClassicMode"));
    m_defaultBackground = m_options->findChild<CustomCheckBox *>(QStringLiteral("checkDefaulBackground"));
    return m_options;
}

// Takes three columns: label, path and search button. The recognition row in the same grid spans
// the last two of them.
void ApplicationSettingsWidget::addLibreOfficeRow(QGridLayout *grid, int row)
{
    QWidget *parent = m_pages;
    m_libreOffice = new CustomLineEdit(parent);
    m_libreOffice->setObjectName(QStringLiteral("leLibreOfficePath"));
    m_libreOfficeSearch = new CustomWidget(parent);
    m_libreOfficeSearch->setObjectName(QStringLiteral("wLibreOfficeSearch"));
    m_libreOfficeSearch->setFixedWidgetSize(30, 25);
    m_libreOfficeSearch->setIconPaths(QStringLiteral(":/icons/icons/Settings/Search.png"),
                                      QStringLiteral(":/icons/icons/Settings/SearchActive.png"));
    m_libreOfficeSearch->setToolTip(tr("Select LibreOffice Directory"));
    // The glyph is light: it sits on the dark button colour.
    m_libreOfficeSearch->setBackgroundColor(QColor(38, 41, 47));
    grid->addWidget(addLabel(parent, QT_TR_NOOP("LibreOffice Path:")), row, 0);
    grid->addWidget(m_libreOffice, row, 1);
    grid->addWidget(m_libreOfficeSearch, row, 2);
}

// The fill comes last because it needs the new box as well as the language box from the top of the
// page.
void ApplicationSettingsWidget::addRecognitionRow(QGridLayout *grid, int row)
{
    QWidget *parent = m_pages;
    m_hrLanguages = combo(parent, QStringLiteral("cbHrLanguages"));
    grid->addWidget(addLabel(parent, QT_TR_NOOP("Recognition languages")), row, 0);
    grid->addWidget(m_hrLanguages, row, 1, 1, 2, Qt::AlignLeft);
    fillRecognitionLanguages();
}

// Once, when the dialog is built: a stored recogniser that is not installed gives way to the list's
// first; the entry that names the program's language, if any, is shown.
void ApplicationSettingsWidget::fillRecognitionLanguages()
{
    // This order also becomes the order of the box, so an index into this list is valid as an
    // index into m_hrLanguages below.
    const QStringList languages = SettingsHooks::recognitionLanguages();
    m_hrLanguages->addItems(languages);
    Settings *settings = Settings::instance();
    // This writes to the settings while the page is being built, not when the dialog is accepted.
    // With an empty list contains() is false as well, so a stored name is replaced then too.
    if (settings->hrLanguage().isEmpty() || !languages.contains(settings->hrLanguage()))
        settings->setHrLanguage(m_hrLanguages->currentText());
    // The stored language number serves as an index, and the result is the name as the language
    // box shows it.
    const QString language = m_language->itemText(settings->language());
    // The test for an empty name is needed because contains() is true for an empty string: without
    // it a language number that has no entry would select the first recogniser.
    for (int i = 0; i < languages.size() && !language.isEmpty(); ++i) {
        // A partial match that ignores case is enough, so "English" finds an entry such as
        // "english (US)". The first match wins, and without one the selection stays where it was.
        if (languages.at(i).contains(language, Qt::CaseInsensitive)) {
            m_hrLanguages->setCurrentIndex(i);
            break;
        }
    }
}
