/*
 * Gathers pointers to the controls of the OCR window in one plain struct, so that building the
 * window and running it can be written apart. It has no behaviour of its own, and deleting it
 * frees none of the controls.
 */
#pragma once

// Declarations are enough for pointers; a source file that uses a control includes that control's
// header itself.
class CustomCheckBox;
class CustomComboBox;
class CustomDialogHeader;
class CustomSliderWidget;
class CustomWidget;
class ImagePreview;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;
class QWidget;
class TextBrowser;

// The controls of the OCR window, made by ImageOcrWidget::buildForm and owned by the window's
// widget tree.
struct ImageOcrForm
{
    CustomDialogHeader *header = nullptr;
    QToolButton *tB_LoadImage = nullptr;
    QToolButton *tB_AreaSelect = nullptr;
    QToolButton *tB_AreaText = nullptr;
    QToolButton *tB_AreaImage = nullptr;
    QToolButton *tB_AreaDelete = nullptr;
    QToolButton *tB_AreaClearAll = nullptr;
    QToolButton *tB_Settings = nullptr;
    QButtonGroup *areaModes = nullptr;
    // Shows one of the two pages below; tB_Settings switches between them.
    QStackedWidget *stackedWidget = nullptr;
    QWidget *page_ImageOCR = nullptr;
    QWidget *page_Settings = nullptr;
    QScrollArea *imageScrollArea = nullptr;
    // Its margins are taken off the viewport size when the picture is fitted.
    QVBoxLayout *previewLayout = nullptr;
    ImagePreview *imagePreview = nullptr;
    QWidget *imageDPSTools = nullptr;
    QLabel *label_ThType = nullptr;
    CustomComboBox *cB_ThresholdType = nullptr;
    QToolButton *pB_ThBlackCancel = nullptr;
    QToolButton *pB_ThBlackApply = nullptr;
    CustomSliderWidget *hS_Threashold = nullptr;
    QWidget *thAdaptiveOptions = nullptr;
    QLabel *label_WindowSize = nullptr;
    QSpinBox *sB_WindowSize = nullptr;
    QLabel *label_DetResult = nullptr;
    TextBrowser *tB_DetectedText = nullptr;
    CustomWidget *busyIndicator = nullptr;
    CustomWidget *ocrImageAbort = nullptr;
    CustomCheckBox *cB_InsertGRoup = nullptr;
    CustomWidget *insertToDocument = nullptr;
    QLabel *label_Language = nullptr;
    CustomComboBox *cB_Languages = nullptr;
    QLabel *label_TypeAnalyse = nullptr;
    // Each item carries its analysis level as data, from 0 to 4.
    CustomComboBox *cB_AnalyseType = nullptr;
    CustomWidget *analyseImage = nullptr;
    // Works in whole percent: 100 shows the picture at its own size.
    CustomSliderWidget *hS_Zoom = nullptr;
    CustomWidget *ocrImage = nullptr;
    QLabel *label_LangStatus = nullptr;
    QTreeWidget *tW_Langauges = nullptr;
    CustomWidget *pB_GetAvailableLanguages = nullptr;
    CustomWidget *pB_Download = nullptr;
    CustomWidget *pB_DownloadCancel = nullptr;
    QGroupBox *groupBox_FitType = nullptr;
    // At most one of the two fit boxes stays ticked after a click; both may be off.
    CustomCheckBox *cbFitWidth = nullptr;
    CustomCheckBox *cbFitHeight = nullptr;
};
