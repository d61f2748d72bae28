/*
 * Runs the OCR window: it takes in a picture, shows it in a preview with zoom and marked areas,
 * and ties the controls to the recognition, threshold and language slots. Pictures from a file, a
 * pixmap or an image meet in takePicture, which reports problems, replaces m_image, and then
 * refreshes and fits the preview. The constructor builds the form first and calls connectForm
 * last, so the starting values do not run the slots connected there. Closing or destroying the
 * window first stops the current job.
 */
#include "media/ocr/imageocrwidget.h"

#include "app/messages/notification.h"
#include "app/settings/settings.h"
#include "media/ocr/imageocr.h"
#include "media/ocr/imageocrform.h"
#include "media/ocr/languageupdater.h"
#include "media/ocr/textbrowser.h"
#include "recognition/engine/tesseractinkengine.h"
#include "widgets/customcheckbox.h"
#include "widgets/customcombobox.h"
#include "widgets/customdialogheader.h"
#include "widgets/customsliderwidget.h"
#include "widgets/widgetscaling.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

ImageOcrWidget::ImageOcrWidget(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("ImageOcrWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(926, 684);
    // Has to come before anything that touches a control: m_form is used from the next line on.
    buildForm();
    ImageOcrForm &f = *m_form;
    f.stackedWidget->setCurrentWidget(f.page_ImageOCR);

    setCloseOnCtrlW(true);
    f.cB_Languages->setMaxVisibleItems(8);
    // The values are those switchPanels stores: 0 fits the height, 1 the width. With another value
    // both boxes stay off and fitImage uses a scale of 1.
    const int fitType = Settings::instance()->imageOcrFitType();
    f.cbFitHeight->setChecked(fitType == 0);
    f.cbFitWidth->setChecked(fitType == 1);
    f.ocrImageAbort->hide();
    f.busyIndicator->setIconPaths(QStringLiteral(":/icons/icons/imageOcr/busy_64.png"));
    f.busyIndicator->hide();
    f.pB_ThBlackApply->setEnabled(false);
    f.pB_ThBlackCancel->setEnabled(false);
    m_updater = new LanguageUpdater(this);
    f.header->setMoveTarget(true, this);
    setTitleStatus(QString());
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Kept for setParentWindow, because QWidget::setParent resets the window flags.
    m_flags = windowFlags();
    setBackgroundColor(QColor(236, 240, 241));
    setBorder(true, QColor(38, 41, 47), 2);
    prepareLanguageList();
    // The data are the numbers of Tesseract's PageIteratorLevel, the type ImageOCR casts its level
    // to, so the order and values must stay in step with it.
    f.cB_AnalyseType->addItem(tr("Block"), 0);
    f.cB_AnalyseType->addItem(tr("Paragraph"), 1);
    f.cB_AnalyseType->addItem(tr("Text Line"), 2);
    f.cB_AnalyseType->addItem(tr("Word"), 3);
    f.cB_AnalyseType->addItem(tr("Symbol"), 4);
    f.cB_AnalyseType->setCurrentIndex(0);
    prepareThresholds();

    m_systemLanguageFolder = TesseractInkEngine::defaultDataFolder();
    searchForLanguageFiles();
    updateScale();
    connectForm();
}

ImageOcrWidget::~ImageOcrWidget()
{
    // The job is stopped while the form still exists. Deleting m_form then frees only the struct
    // of pointers; the controls go later with the widget tree.
    stopCurrentJob();
    delete m_form;
}

// Called once, as a second call would connect each signal twice. The marking buttons and the
// clicks in the detected text go straight to the preview, the other controls to this window.
void ImageOcrWidget::connectForm()
{
    ImageOcrForm &f = *m_form;
    ImagePreview *preview = f.imagePreview;
    connect(f.header, &CustomDialogHeader::hideWidgetRequest, this, &QWidget::close);
    connect(f.tB_LoadImage, &QAbstractButton::clicked, this, &ImageOcrWidget::openImage);
    connect(f.tB_AreaSelect, &QAbstractButton::clicked, preview, &ImagePreview::setMarkAreaSelect);
    connect(f.tB_AreaText, &QAbstractButton::clicked, preview, &ImagePreview::setMarkAreaText);
    connect(f.tB_AreaImage, &QAbstractButton::clicked, preview, &ImagePreview::setMarkAreaImage);
    connect(f.tB_AreaDelete, &QAbstractButton::clicked, preview, &ImagePreview::setMarkAreaDelete);
    connect(f.tB_AreaClearAll, &QAbstractButton::clicked, preview, &ImagePreview::clearRects);
    connect(f.tB_Settings, &QAbstractButton::toggled, this, &ImageOcrWidget::switchPanels);
    connect(f.tB_DetectedText, &TextBrowser::textCoords, preview, &ImagePreview::selectRect);
    connect(f.ocrImageAbort, &CustomWidget::clicked, this, &ImageOcrWidget::ocrImageAbort);
    connect(f.insertToDocument, &CustomWidget::clicked, this, &ImageOcrWidget::insertToDocument);
    connect(f.analyseImage, &CustomWidget::clicked, this, &ImageOcrWidget::analyseImage);
    connect(f.hS_Zoom, &CustomSliderWidget::valueChanged, this, &ImageOcrWidget::zoomChanged);
    connect(f.ocrImage, &CustomWidget::clicked, this, &ImageOcrWidget::ocrImage);
    connect(f.cbFitWidth, &CustomWidget::toggled, this, &ImageOcrWidget::fitToggled);
    connect(f.cbFitHeight, &CustomWidget::toggled, this, &ImageOcrWidget::fitToggled);
    connect(f.cB_ThresholdType, &CustomComboBox::currentIndexChanged, this, &ImageOcrWidget::thTypeChanged);
    connect(f.pB_ThBlackCancel, &QAbstractButton::clicked, this, &ImageOcrWidget::cancelTh);
    connect(f.pB_ThBlackApply, &QAbstractButton::clicked, this, &ImageOcrWidget::applyTh);
    connect(f.hS_Threashold, &CustomSliderWidget::valueChanged, this, &ImageOcrWidget::threshold);
    connect(f.pB_GetAvailableLanguages, &CustomWidget::clicked, this, &ImageOcrWidget::getAvailableLangList);
    connect(f.pB_Download, &CustomWidget::clicked, this, &ImageOcrWidget::downloadLang);
    connect(f.pB_DownloadCancel, &CustomWidget::clicked, this, &ImageOcrWidget::cancelDownload);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &ImageOcrWidget::updateScale);
    connect(m_updater, &LanguageUpdater::remoteLanguageList, this, &ImageOcrWidget::updateLanguagesList);
    // A finished download leads to a new search, so that the language list can take in the new
    // files.
    connect(m_updater, &LanguageUpdater::onFinished, this, &ImageOcrWidget::searchForLanguageFiles);
}

ImagePreview *ImageOcrWidget::preview() const
{
    return m_form->imagePreview;
}

// Gives the header text the user sees, status included; the constructor sets the window title
// proper to a fixed word.
QString ImageOcrWidget::title() const
{
    return m_form->header->titleLabel()->text();
}

void ImageOcrWidget::setImage(const QImage &image)
{
    takePicture(OcrPicture::fromImage(image));
}

void ImageOcrWidget::setImage(const QPixmap &pixmap)
{
    setImage(pixmap.toImage());
}

void ImageOcrWidget::setImage(const QString &path)
{
    // the picture before goes first: the new one may be large
    m_image = QImage();
    // The preview was given a pixmap of its own made from m_image, so emptying m_image alone would
    // not drop the old picture.
    m_form->imagePreview->setPixmap(QPixmap());
    takePicture(OcrPicture::fromFile(path));
}

// A refusal hides a note, and in either case the current picture is replaced by whatever the read
// holds. A worker whose thread is running is left alone, because ImageOCR::setImage changes its
// members without a lock; that worker keeps its own reference to the old picture.
void ImageOcrWidget::takePicture(OcrPicture::Read read)
{
    if (!read.refusal.isEmpty()) {
        qWarning().noquote() << "ImageOcrWidget:" << read.refusal;
        Notification::instance()->notify(Notification::Warning, tr("Image OCR"), read.refusal);
    } else if (!read.note.isEmpty()) {
        qDebug().noquote() << "ImageOcrWidget:" << read.note;
        Notification::instance()->notify(Notification::Info, tr("Image OCR"), read.note);
    }
    // A worker between jobs lets go of the picture before as well.
    if (m_worker && !(m_thread && m_thread->isRunning()))
        m_worker->setImage(nullptr);
    m_image = std::move(read.image);
    showImage();
    fitImage();
}

void ImageOcrWidget::setParentWindow(QWidget *parent)
{
    // Read before setParent, which hides the widget; a window that was open is shown again under
    // its new parent.
    const bool shown = isVisible();
    setParent(parent);
    setWindowFlags(m_flags);
    if (shown)
        show();
}

void ImageOcrWidget::showImage()
{
    m_form->imagePreview->setPixmap(QPixmap::fromImage(m_image));
    // Results belong to the picture they were read from, so they go with it.
    clearResults();
}

void ImageOcrWidget::fitImage()
{
    ImageOcrForm &f = *m_form;
    // The slider holds whole percents. Unblocked, setValue would run zoomChanged with the cut
    // value: a usable height of 480 for a picture 1280 high gives 0.375, which the slider stores
    // as 37, while the preview gets the exact 0.375 below.
    const QSignalBlocker blocker(f.hS_Zoom);
    double scale = 1.0;
    const QWidget *viewport = f.imageScrollArea->viewport();
    const QMargins margins = f.previewLayout->contentsMargins();
    // A null picture keeps the scale of 1 and avoids a division by zero. Should both boxes be
    // ticked, the width wins, as it is worked out last.
    if (!m_image.isNull()) {
        if (f.cbFitHeight->isChecked())
            scale =
                std::abs(double(viewport->height() - margins.top() - margins.bottom()) / m_image.height());
        if (f.cbFitWidth->isChecked())
            scale = std::abs(double(viewport->width() - margins.left() - margins.right()) / m_image.width());
    }
    f.hS_Zoom->setValue(static_cast<int>(scale * 100));
    f.imagePreview->setZoom(scale);
}

void ImageOcrWidget::zoomChanged(int zoomLevel)
{
    m_form->imagePreview->setZoom(zoomLevel / 100.0);
}

void ImageOcrWidget::fitToggled(bool)
{
    ImageOcrForm &f = *m_form;
    // Relies on sender(), so it works only as a slot of the two boxes. The blocker keeps the other
    // box from signalling back, which would clear the one just clicked.
    CustomCheckBox *other = sender() == f.cbFitWidth ? f.cbFitHeight : f.cbFitWidth;
    const QSignalBlocker blocker(other);
    other->setChecked(false);
}

void ImageOcrWidget::openImage()
{
    const QString folder =
        m_lastImageFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_lastImageFolder;
    const QString file = QFileDialog::getOpenFileName(this, tr("Open Image"), folder,
                                                      tr("Images (*.png *.jpg *.jpeg *.bmp *.tga *.gif)"));
    // A cancelled dialog gives an empty name; the picture and the remembered folder stay as they
    // were.
    if (file.isEmpty())
        return;
    m_lastImageFolder = QFileInfo(file).absolutePath();
    setImage(file);
}

void ImageOcrWidget::switchPanels(bool goToSettings)
{
    ImageOcrForm &f = *m_form;
    if (goToSettings) {
        f.stackedWidget->setCurrentWidget(f.page_Settings);
    } else {
        f.stackedWidget->setCurrentWidget(f.page_ImageOCR);
        // The fit choice is saved only on the way back from the settings page. Neither box ticked
        // is stored as -1, which the constructor reads as no fitting.
        Settings::instance()->setImageOcrFitType(f.cbFitWidth->isChecked()    ? 1
                                                 : f.cbFitHeight->isChecked() ? 0
                                                                              : -1);
    }
    // The picture and recognition controls are off while the settings page is open. tB_Settings is
    // not in the list, since it is the way back.
    for (QWidget *widget : std::initializer_list<QWidget *>{
             f.tB_LoadImage, f.tB_AreaSelect, f.tB_AreaText, f.tB_AreaImage, f.tB_AreaDelete,
             f.tB_AreaClearAll, f.tB_DetectedText, f.ocrImage, f.insertToDocument})
        widget->setEnabled(!goToSettings);
}

void ImageOcrWidget::keyPressEvent(QKeyEvent *event)
{
    // The comparison is exact: Ctrl together with Shift does not turn on wheel zoom.
    if (event->modifiers() == Qt::ControlModifier)
        m_form->imagePreview->wheelZoom = true;
    CustomWidget::keyPressEvent(event);
}

void ImageOcrWidget::keyReleaseEvent(QKeyEvent *event)
{
    // The release of any key ends wheel zoom, not only that of Ctrl.
    m_form->imagePreview->wheelZoom = false;
    CustomWidget::keyReleaseEvent(event);
}

void ImageOcrWidget::setTitleStatus(const QString &status)
{
    // Built anew each time, so an empty status removes the one before.
    QString title = tr("Image OCR - convert image to text");
    if (!status.isEmpty())
        title += QStringLiteral(" - ") + status;
    m_form->header->setTitle(title);
}

namespace {

// A QFont has its size in pixels or in points, and the other one reads as -1, so the test finds
// the unit in use and keeps it. Pixel sizes are whole numbers of at least 1: 13 at a factor of
// 1.25 gives 16. Point sizes may stay fractional.
void scaleFont(QWidget *widget, double factor)
{
    QFont font = widget->font();
    if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * factor)));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pointSize() > 0)
        font.setPointSize(qMax(1, qRound(font.pointSize() * factor)));
    else {
        qDebug() << "ImageOcrWidget: unable to set font size.";
        return;
    }
    widget->setFont(font);
}

// Fixes the height only and leaves the width to the layout.
void scaleHeight(QWidget *widget, double factor)
{
    widget->setFixedHeight(qRound(widget->height() * factor));
}

void scaleSize(QWidget *widget, double factor)
{
    widget->setFixedSize(qRound(widget->width() * factor), qRound(widget->height() * factor));
}

} // namespace

void ImageOcrWidget::updateScale()
{
    ImageOcrForm &f = *m_form;
    const double scale = Settings::instance()->uiScale();
    if (scale <= 0)
        return;
    // The controls already carry the last scale, so only the change is applied. Going from 1.0 to
    // 1.5 and then to 2.0 gives factors of 1.5 and 1.33, and a height of 30 becomes 45 and then
    // 60.
    const double factor = m_lastScale > 0 ? scale / m_lastScale : scale;
    // An unchanged scale leaves the controls alone; rounding them again and again could make their
    // sizes drift.
    if (qFuzzyCompare(factor, 1.0)) {
        m_lastScale = scale;
        return;
    }
    for (QWidget *widget : std::initializer_list<QWidget *>{f.cB_Languages, f.cB_ThresholdType,
                                                            f.cB_AnalyseType, f.hS_Threashold, f.hS_Zoom})
        scaleHeight(widget, factor);
    f.hS_Zoom->setMinimumWidth(qRound(f.hS_Zoom->buttonSize().width() * factor));
    for (QWidget *widget : std::initializer_list<QWidget *>{f.cB_InsertGRoup, f.cbFitWidth, f.cbFitHeight})
        scaleSize(widget, factor);
    for (QToolButton *button :
         {f.tB_LoadImage, f.tB_AreaSelect, f.tB_AreaText, f.tB_AreaImage, f.tB_AreaDelete, f.tB_AreaClearAll,
          f.tB_Settings, f.pB_ThBlackCancel, f.pB_ThBlackApply})
        button->setIconSize(button->iconSize() * factor);
    for (QWidget *widget : std::initializer_list<QWidget *>{
             f.label_TypeAnalyse, f.label_Language, f.label_WindowSize, f.label_ThType, f.label_LangStatus,
             f.label_DetResult, f.groupBox_FitType, f.tW_Langauges})
        scaleFont(widget, factor);
    for (QWidget *widget :
         std::initializer_list<QWidget *>{f.analyseImage, f.busyIndicator, f.ocrImageAbort, f.ocrImage,
                                          f.insertToDocument, f.tB_DetectedText, f.sB_WindowSize,
                                          f.pB_GetAvailableLanguages, f.pB_Download, f.pB_DownloadCancel})
        scaleWidgetTree(widget, factor);
    // Stored after the controls have taken the factor, since the next call measures from it.
    // Leaving it out would apply the whole scale again.
    m_lastScale = scale;
}

void ImageOcrWidget::closeEvent(QCloseEvent *event)
{
    // The job is stopped before the results and both lists are emptied, so nothing of this run is
    // left when the window is opened again.
    stopCurrentJob();
    clearResults();
    m_pending.clear();
    m_collected.clear();
    // Opened again, the window is idle.
    setEnabledRunButtons(true);
    // Sent at every close, even if no job was running.
    emit idle();
    CustomWidget::closeEvent(event);
}
