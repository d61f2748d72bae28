// The OCR window's controls and how they are laid out.
#include "media/ocr/imageocrform.h"
#include "media/ocr/imageocrwidget.h"
#include "media/ocr/textbrowser.h"

#include "widgets/customcheckbox.h"
#include "widgets/customcombobox.h"
#include "widgets/customdialogheader.h"
#include "widgets/customsliderwidget.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QSizeGrip>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The width of the thresholding and results panel at the window's first size.
constexpr int PanelWidth = 300;

// Creates the window's controls and arranges them in nested layouts; beyond a few start values it
// fills none of them and connects no signals. Small factories give a control its parent, object
// name, look and size, and leave placing it in a layout to the caller. buildForm() calls them and
// stores the pointers in the ImageOcrForm that the window's other methods reach through m_form.
// Those methods use the pointers unchecked, so buildForm() has to run before any of them.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &icon, const QString &tip,
                        bool checkable, int size = 32)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(size, size));
    button->setToolTip(tip);
    button->setCheckable(checkable);
    return button;
}

// A plain kit widget used as a push button.
CustomWidget *kitButton(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    auto *button = new CustomWidget(parent);
    button->setObjectName(QLatin1String(name));
    button->setBackgroundColors(QColor(38, 41, 47), QColor(2, 180, 254));
    button->setTextColor(Qt::white);
    QFont font = button->textFont();
    font.setBold(true);
    button->setTextFont(font);
    // Sized for its bold caption before the caption is set, so the widget keeps this size
    // instead of stretching itself past the layout.
    const int width = QFontMetrics(font).horizontalAdvance(text) + 24;
    // The caption gets 24 pixels of room and the button is at least 32 wide: a caption 100 pixels
    // wide gives a button of 124 by 30, an empty caption one of 32 by 30. A caller that wants
    // another size fixes it again afterwards.
    button->setFixedSize(qMax(width, 32), 30);
    button->setText(text);
    button->setToolTip(tip);
    button->setGrayOnDisable(true);
    return button;
}

QLabel *caption(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

CustomCheckBox *checkBox(QWidget *parent, const char *name, const QString &text,
                         const QString &tip = QString())
{
    auto *box = new CustomCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setText(text);
    box->setToolTip(tip);
    box->setTextColor(Qt::black);
    box->setIconOnLeft(true);
    // One size for every box, whatever its caption; a caller with less room overrides it, as
    // buildForm() does for the group option.
    box->setFixedSize(160, 26);
    return box;
}

} // namespace

// Works from the outside in: the header, the middle row with the tool column and the two stacked
// pages, then the bottom bar. Each block creates its controls and adds them in the order in which
// they appear on screen, so moving an addWidget() call moves the control.
void ImageOcrWidget::buildForm()
{
    // The form only points to the controls. They are owned by their Qt parents and go away with
    // the window, so nothing may delete them through the form.
    m_form = new ImageOcrForm;
    ImageOcrForm &f = *m_form;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(4);

    f.header = new CustomDialogHeader(this);
    f.header->setObjectName(QStringLiteral("header"));
    outer->addWidget(f.header);

    auto *middle = new QHBoxLayout;
    // The middle row is the only one with a stretch, so it takes all the spare height while the
    // header and the bottom bar keep theirs.
    outer->addLayout(middle, 1);

    // The tool column.
    auto *tools = new QVBoxLayout;
    const QString icons = QStringLiteral(":/icons/icons/imageOcr/");
    f.tB_LoadImage = toolButton(this, "tB_LoadImage", icons + "open.png", tr("Open image"), false);
    f.tB_AreaSelect = toolButton(this, "tB_AreaSelect", icons + "select.png", tr("Modify mark area"), true);
    f.tB_AreaText = toolButton(this, "tB_AreaText", QString(), tr("Mark text area"), true);
    QIcon textIcon(icons + "Text.png");
    // On is the checked state of the button. The active picture is registered for both the normal
    // and the hovered mode, so the icon doesn't fall back to the unchecked one when the pointer
    // enters or leaves a checked button.
    textIcon.addFile(icons + "TextActive.png", QSize(), QIcon::Active, QIcon::On);
    textIcon.addFile(icons + "TextActive.png", QSize(), QIcon::Normal, QIcon::On);
    f.tB_AreaText->setIcon(textIcon);
    f.tB_AreaImage = toolButton(this, "tB_AreaImage", icons + "image.png", tr("Mark image area"), true);
    f.tB_AreaDelete = toolButton(this, "tB_AreaDelete", icons + "Remove.png", tr("Delete mark area"), true);
    f.tB_AreaClearAll = toolButton(this, "tB_AreaClearAll", icons + "Clear.png", tr("Clear all"), false);
    f.tB_Settings = toolButton(this, "tB_Settings", icons + "SettingsIcon.png", tr("Settings"), true);
    // Checked before it joins the exclusive group, so one mode is chosen from the start. After
    // that a click can only move the check to another of the four buttons, never remove it.
    f.tB_AreaSelect->setChecked(true);
    f.areaModes = new QButtonGroup(this);
    f.areaModes->setExclusive(true);
    for (QToolButton *button : {f.tB_AreaSelect, f.tB_AreaText, f.tB_AreaImage, f.tB_AreaDelete})
        f.areaModes->addButton(button);
    // Loading and clearing are single actions, not modes: they share the column with the mode
    // buttons but stay out of the exclusive group, as does the settings button, so using them
    // leaves the chosen mode alone.
    for (QToolButton *button :
         {f.tB_LoadImage, f.tB_AreaSelect, f.tB_AreaText, f.tB_AreaImage, f.tB_AreaDelete, f.tB_AreaClearAll})
        tools->addWidget(button);
    // The stretch pushes the settings button to the bottom of the column.
    tools->addStretch(1);
    tools->addWidget(f.tB_Settings);
    middle->addLayout(tools);

    f.stackedWidget = new QStackedWidget(this);
    f.stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    middle->addWidget(f.stackedWidget, 1);

    // The OCR page: the picture on the left, thresholding and results on the right.
    f.page_ImageOCR = new QWidget;
    f.page_ImageOCR->setObjectName(QStringLiteral("page_ImageOCR"));
    auto *pageLayout = new QHBoxLayout(f.page_ImageOCR);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *split = new QSplitter(Qt::Horizontal, f.page_ImageOCR);
    pageLayout->addWidget(split);

    f.imageScrollArea = new QScrollArea(split);
    f.imageScrollArea->setObjectName(QStringLiteral("imageScrollArea"));
    f.imageScrollArea->setFrameShape(QFrame::NoFrame);
    // Lets the content widget grow with the view, so that a picture smaller than the view is
    // centred by the layout's alignment instead of sticking to the top left corner. A larger one
    // still gets scroll bars.
    f.imageScrollArea->setWidgetResizable(true);
    f.imageScrollArea->setBackgroundRole(QPalette::Dark);
    auto *content = new QWidget;
    f.previewLayout = new QVBoxLayout(content);
    f.previewLayout->setContentsMargins(4, 4, 4, 4);
    f.imagePreview = new ImagePreview(content);
    f.imagePreview->setObjectName(QStringLiteral("imagePreview"));
    f.previewLayout->addWidget(f.imagePreview, 0, Qt::AlignCenter);
    f.imageScrollArea->setWidget(content);
    split->addWidget(f.imageScrollArea);

    auto *right = new QSplitter(Qt::Vertical, split);
    // Keeps the user from dragging the handle until the thresholding or the results panel
    // disappears.
    right->setChildrenCollapsible(false);

    f.imageDPSTools = new QWidget(right);
    f.imageDPSTools->setObjectName(QStringLiteral("imageDPSTools"));
    auto *th = new QVBoxLayout(f.imageDPSTools);
    f.label_ThType = caption(f.imageDPSTools, "label_ThType", tr("Thresholding type"));
    th->addWidget(f.label_ThType);
    // Filled by prepareThresholds(). The rows carry the type's number as data, and threshold() and
    // thTypeChanged() go by that number, not by the row's text.
    f.cB_ThresholdType = new CustomComboBox(f.imageDPSTools);
    f.cB_ThresholdType->setObjectName(QStringLiteral("cB_ThresholdType"));
    f.cB_ThresholdType->setFixedHeight(28);
    th->addWidget(f.cB_ThresholdType);
    auto *thRow = new QHBoxLayout;
    f.pB_ThBlackCancel = toolButton(f.imageDPSTools, "pB_ThBlackCancel", icons + "Remove.png",
                                    tr("Revert changes"), false, 24);
    // A tool button shows only its icon by default, so this text is not drawn next to the picture
    // unless the button style is changed.
    f.pB_ThBlackCancel->setText(tr("Cancel"));
    f.pB_ThBlackApply =
        toolButton(f.imageDPSTools, "pB_ThBlackApply", icons + "Apply.png", tr("Accept changes"), false, 24);
    f.pB_ThBlackApply->setText(tr("Apply"));
    f.hS_Threashold = new CustomSliderWidget(f.imageDPSTools, CustomSliderWidget::SS_NORMAL_WITH_TEXT);
    f.hS_Threashold->setObjectName(QStringLiteral("hS_Threashold"));
    f.hS_Threashold->setFixedHeight(28);
    thRow->addWidget(f.pB_ThBlackCancel);
    thRow->addWidget(f.pB_ThBlackApply);
    thRow->addWidget(f.hS_Threashold, 1);
    th->addLayout(thRow);
    // The window size has its own container so that thTypeChanged() can show or hide label and
    // spin box together; it applies to the adaptive type alone.
    f.thAdaptiveOptions = new QWidget(f.imageDPSTools);
    f.thAdaptiveOptions->setObjectName(QStringLiteral("thAdaptiveOptions"));
    auto *adaptive = new QHBoxLayout(f.thAdaptiveOptions);
    adaptive->setContentsMargins(0, 0, 0, 0);
    f.label_WindowSize = caption(f.thAdaptiveOptions, "label_WindowSize", tr("window size"));
    f.sB_WindowSize = new QSpinBox(f.thAdaptiveOptions);
    f.sB_WindowSize->setObjectName(QStringLiteral("sB_WindowSize"));
    // The range is set before the value, because a spin box clamps its value to the range in force
    // and starts out with 0 to 99.
    f.sB_WindowSize->setRange(8, 900);
    f.sB_WindowSize->setValue(16);
    adaptive->addWidget(f.label_WindowSize);
    adaptive->addWidget(f.sB_WindowSize, 1);
    th->addWidget(f.thAdaptiveOptions);
    th->addStretch(1);

    auto *results = new QWidget(right);
    auto *res = new QVBoxLayout(results);
    f.label_DetResult = caption(results, "label_DetResult", tr("Detection result (hover to highlight)"));
    res->addWidget(f.label_DetResult);
    f.tB_DetectedText = new TextBrowser(results);
    f.tB_DetectedText->setObjectName(QStringLiteral("tB_DetectedText"));
    f.tB_DetectedText->setReadOnly(false);
    res->addWidget(f.tB_DetectedText, 1);
    auto *busyRow = new QHBoxLayout;
    f.busyIndicator = new CustomWidget(results);
    f.busyIndicator->setObjectName(QStringLiteral("busyIndicator"));
    f.busyIndicator->setFixedSize(24, 24);
    // The visibility of this button is also the window's busy state: setEnabledRunButtons() shows
    // it with the busy indicator during a job, and isBusy() reads it back. Hiding or showing it
    // elsewhere would change what isBusy() reports.
    f.ocrImageAbort = kitButton(results, "ocrImageAbort", tr("Abort"), tr("Abort text recognition"));
    busyRow->addWidget(f.busyIndicator);
    busyRow->addWidget(f.ocrImageAbort);
    busyRow->addStretch(1);
    res->addLayout(busyRow);
    auto *insertRow = new QHBoxLayout;
    // Read at the moment of insertion: checked, all results go into one group; unchecked, each
    // becomes an object of its own.
    f.cB_InsertGRoup = checkBox(results, "cB_InsertGRoup", tr("Group"),
                                tr("Insert detected text as group preserving layout"));
    // Narrower than the factory's 160 pixels, since it shares its row with the insert button.
    f.cB_InsertGRoup->setFixedSize(90, 26);
    f.insertToDocument = kitButton(results, "insertToDocument", tr("Insert to document"),
                                   tr("Insert detected text into document"));
    f.insertToDocument->setMouseTracking(true);
    insertRow->addWidget(f.cB_InsertGRoup);
    insertRow->addStretch(1);
    insertRow->addWidget(f.insertToDocument);
    res->addLayout(insertRow);
    f.label_Language = caption(results, "label_Language", tr("Language"));
    res->addWidget(f.label_Language);
    // Filled by searchForLanguageFiles(). Each row also carries the folder and the code of its
    // language, which applyLanguage() hands to the worker.
    f.cB_Languages = new CustomComboBox(results);
    f.cB_Languages->setObjectName(QStringLiteral("cB_Languages"));
    f.cB_Languages->setFixedHeight(28);
    res->addWidget(f.cB_Languages);
    // Fixes the order from top to bottom, thresholding first and results below it.
    right->addWidget(f.imageDPSTools);
    right->addWidget(results);
    split->addWidget(right);
    // The picture gets the larger share; the panels keep at least what their controls need.
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 1);
    // First sizes of 600 and 300, the same 2 to 1 share as the stretch factors, so the proportion
    // stays when the window is resized.
    split->setSizes({2 * PanelWidth, PanelWidth});
    // The first page added to a stack is its current one, so the window opens on the OCR page.
    f.stackedWidget->addWidget(f.page_ImageOCR);

    // The settings page: installed and downloadable languages, then the fit options.
    f.page_Settings = new QWidget;
    f.page_Settings->setObjectName(QStringLiteral("page_Settings"));
    auto *settings = new QVBoxLayout(f.page_Settings);
    f.label_LangStatus = caption(f.page_Settings, "label_LangStatus", tr("Languages status"));
    settings->addWidget(f.label_LangStatus);
    // Its columns, sorting and progress delegate are set up in prepareLanguageList(); the rows
    // come from updateLanguagesList().
    f.tW_Langauges = new QTreeWidget(f.page_Settings);
    f.tW_Langauges->setObjectName(QStringLiteral("tW_Langauges"));
    settings->addWidget(f.tW_Langauges, 1);
    auto *langButtons = new QHBoxLayout;
    f.pB_GetAvailableLanguages =
        kitButton(f.page_Settings, "pB_GetAvailableLanguages", tr("Update available languages"),
                  tr("Show the languages that can be downloaded"));
    // This button and the cancel button next to it work on the selected row of the tree; without a
    // selection downloadLang() and cancelDownload() do nothing.
    f.pB_Download =
        kitButton(f.page_Settings, "pB_Download", tr("Download"), tr("Download the selected language"));
    f.pB_DownloadCancel = kitButton(f.page_Settings, "pB_DownloadCancel", tr("Cancel"),
                                    tr("Cancel the download of the selected language"));
    langButtons->addWidget(f.pB_GetAvailableLanguages);
    langButtons->addWidget(f.pB_Download);
    langButtons->addWidget(f.pB_DownloadCancel);
    langButtons->addStretch(1);
    settings->addLayout(langButtons);
    f.groupBox_FitType = new QGroupBox(tr("Loaded image fit options"), f.page_Settings);
    f.groupBox_FitType->setObjectName(QStringLiteral("groupBox_FitType"));
    auto *fit = new QVBoxLayout(f.groupBox_FitType);
    f.cbFitWidth = checkBox(f.groupBox_FitType, "cbFitWidth", tr("Fit Width"));
    f.cbFitHeight = checkBox(f.groupBox_FitType, "cbFitHeight", tr("Fit height"));
    fit->addWidget(f.cbFitWidth);
    fit->addWidget(f.cbFitHeight);
    settings->addWidget(f.groupBox_FitType);
    settings->addStretch(1);
    f.stackedWidget->addWidget(f.page_Settings);

    // The bottom bar.
    auto *bottom = new QHBoxLayout;
    f.label_TypeAnalyse = caption(this, "label_TypeAnalyse", tr("Analyse type"));
    // analyseImage() passes the current row's data to the worker as an integer level, so each row
    // added here needs that number as its data.
    f.cB_AnalyseType = new CustomComboBox(this);
    f.cB_AnalyseType->setObjectName(QStringLiteral("cB_AnalyseType"));
    f.cB_AnalyseType->setFixedSize(130, 28);
    f.analyseImage = kitButton(this, "analyseImage", QString(), tr("Auto recognize text rectangles."));
    f.analyseImage->setIcon(QPixmap(icons + "Clear.png"));
    // Without a caption the factory would make the button 32 wide; the icon button is fixed at 34
    // by 30 instead.
    f.analyseImage->setFixedSize(34, 30);
    f.hS_Zoom = new CustomSliderWidget(this, CustomSliderWidget::SS_MAGNIFIER);
    f.hS_Zoom->setObjectName(QStringLiteral("hS_Zoom"));
    // The lower end is 1, which keeps a zoom of zero out of reach of the slider; the start value
    // is 100.
    f.hS_Zoom->setRange(1, 500);
    f.hS_Zoom->setStep(10);
    f.hS_Zoom->setValue(100);
    f.hS_Zoom->setFixedHeight(28);
    f.hS_Zoom->setMinimumWidth(160);
    f.ocrImage = kitButton(this, "ocrImage", tr("OCR image"), tr("Start text recognition"));
    bottom->addWidget(f.label_TypeAnalyse);
    bottom->addWidget(f.cB_AnalyseType);
    bottom->addWidget(f.analyseImage);
    bottom->addWidget(f.hS_Zoom, 1);
    bottom->addWidget(f.ocrImage);
    // Resizes the whole top-level window when dragged, and is aligned to the corner where users
    // look for it.
    bottom->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);
    outer->addLayout(bottom);
}
