/*
 * Edits a colour in two halves: the palette supplies m_currentColor, the slider m_transparency,
 * and the two are joined only in the preview and in apply(). setColor() loads both halves and
 * shows the dialog; afterwards each control's signal updates its own half and redraws the preview.
 * Cancel and the header's close request just close the window, so selectedColor goes out only
 * through apply().
 */
#include "widgets/selectdefaultcolorswidget.h"

#include "app/settings/settings.h"
#include "ui_selectdefaultcolorswidget.h"

SelectDefaultColorsWidget::SelectDefaultColorsWidget(QWidget *parent)
    : CustomWidget(parent), ui(new Ui::SelectDefaultColorsWidget)
{
    ui->setupUi(this);
    setMovable(true, true, true, false);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setBackgroundColor(QColor(242, 242, 242));
    setBorder(true, QColor(66, 71, 82), 2);
    ui->header->setTitle(tr("Colour Settings"));
    ui->header->setMoveTarget(true, this);
    ui->tB_Apply->setIconPaths(QStringLiteral(":/icons/icons/Tools/Disciplines/GraphCalc/OK.png"));
    ui->tB_Cancel->setIconPaths(QStringLiteral(":/icons/icons/Tools/Disciplines/GraphCalc/Cancel.png"));
    ui->transparencySlider->setRange(0, 255);
    // Set before the connections below, so no slot runs; 255 matches m_transparency's initial
    // value.
    ui->transparencySlider->setValue(255);
    ui->transparencySlider->setSliderStyle(CustomSliderWidget::SS_NORMAL_WITH_TEXT);
    ui->transparencySlider->setPercentageText(true);
    updateScale();

    connect(ui->tB_Apply, &CustomWidget::clicked, this, &SelectDefaultColorsWidget::apply);
    connect(ui->tB_Cancel, &CustomWidget::clicked, this, &QWidget::close);
    connect(ui->colorSelector, &ColorPaleteWidget::colorChanged, this,
            &SelectDefaultColorsWidget::colorChanged);
    connect(ui->header, &CustomDialogHeader::hideWidgetRequest, this, &QWidget::close);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this,
            &SelectDefaultColorsWidget::updateScale);
    connect(ui->transparencySlider, &CustomSliderWidget::valueChanged, this,
            &SelectDefaultColorsWidget::transparencyChanged);
}

SelectDefaultColorsWidget::~SelectDefaultColorsWidget()
{
    delete ui;
}

void SelectDefaultColorsWidget::updatePreview()
{
    // A style sheet takes alpha as 0 to 255, so the slider's value goes in unconverted.
    ui->transparencyPreview->setStyleSheet(QStringLiteral("background-color: rgba(%1, %2, %3, %4)")
                                               .arg(m_currentColor.red())
                                               .arg(m_currentColor.green())
                                               .arg(m_currentColor.blue())
                                               .arg(m_transparency));
}

void SelectDefaultColorsWidget::setColor(const QColor &color)
{
    ui->colorSelector->setCurrentColor(color);
    m_currentColor = color;
    m_transparency = color.alpha();
    // Moving the slider from code must not come back through transparencyChanged(); the earlier
    // blocking state is put back afterwards.
    const bool blocked = ui->transparencySlider->blockSignals(true);
    ui->transparencySlider->setValue(m_transparency);
    ui->transparencySlider->blockSignals(blocked);
    updatePreview();
    show();
}

void SelectDefaultColorsWidget::colorChanged(QColor color)
{
    // The alpha of the incoming colour has no effect: with the slider at 128, a new opaque colour
    // is still applied at 128.
    m_currentColor = color;
    updatePreview();
}

void SelectDefaultColorsWidget::transparencyChanged(int value)
{
    m_transparency = value;
    updatePreview();
}

void SelectDefaultColorsWidget::apply()
{
    // Works on a copy, so m_currentColor keeps the alpha it came with.
    QColor color = m_currentColor;
    color.setAlpha(m_transparency);
    emit selectedColor(color);
    close();
}

void SelectDefaultColorsWidget::updateScale()
{
    // Truncated to whole pixels: a scale of 1.33 gives 53.
    const int h = int(40 * Settings::instance()->uiScale());
    ui->header->setMinMaxHeight(h);
    ui->tB_Apply->setFixedWidgetSize(h, h);
    ui->tB_Cancel->setFixedWidgetSize(h, h);
    ui->colorSelector->updateScale();
    adjustSize();
}
