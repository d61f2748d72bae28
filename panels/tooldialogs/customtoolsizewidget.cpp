/*
 * Pairs a slider with a captioned picture button and passes on the signals of both: a moved slider
 * reports its value, a clicked button asks for the preset dialog. The kind given at construction
 * fixes the range, caption and picture. The two arrange methods choose the orientation and the
 * grid cells, while the proportions and the matching picture are set in resizeEvent, so a resize
 * should follow a change of orientation. The value font is fitted separately, after the slider has
 * handled its own resize.
 */
#include "panels/tooldialogs/customtoolsizewidget.h"

#include "app/settings/settings.h"
#include "widgets/customsliderwidget.h"
#include "widgets/textwidget.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>

CustomToolSizeWidget::CustomToolSizeWidget(QWidget *parent, int kind) : CustomWidget(parent), m_kind(kind)
{
    setBackgroundColor(Qt::white);
    m_slider = new CustomSliderWidget(this, CustomSliderWidget::SS_NORMAL_WITH_TEXT);
    m_iconButton = new CustomWidget(this);
    // The caption lies inside the button without a layout, so its geometry has to be set again
    // whenever the button changes size.
    m_label = new TextWidget(m_iconButton);
    m_label->setGeometry(m_iconButton->rect());
    m_grid = new QGridLayout(this);
    m_grid->setSpacing(0);
    m_grid->addWidget(m_slider, 0, 0);
    m_grid->addWidget(m_iconButton, 1, 0);

    Settings *settings = Settings::instance();
    // Pen width starts at its thinnest, transparency at 255, the top of the alpha range.
    if (kind == 0) {
        m_slider->setRange(settings->minPenWidth(), settings->maxPenWidth());
        m_slider->setValue(m_slider->minimum());
    } else {
        m_slider->setRange(0, 255);
        m_slider->setValue(255);
        m_slider->setPercentageText(true);
    }
    m_iconButton->setBackgroundImagePaths(picture(true), QString());
    m_label->setText(kind == 0 ? tr("Line Thickness") : tr("Transparency"));
    // Connected after the starting values are set, so those do not go out as sizeValueChanged.
    connect(m_slider, &CustomSliderWidget::valueChanged, this, &CustomToolSizeWidget::sizeValueChanged);
    connect(m_iconButton, &CustomWidget::clicked, this, &CustomToolSizeWidget::showSizeDialogRequest);
    m_slider->installEventFilter(this);
}

// The slider's own resize sets its value font after this filter has run: fit it afterwards.
bool CustomToolSizeWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_slider && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(
            this, [this] { fitValueText(); }, Qt::QueuedConnection);
    return CustomWidget::eventFilter(watched, event);
}

// On the pop-up's narrow slider the value label is a fifth of it: the widest value ("100%",
// "50") is fitted into it rather than cut at both ends.
void CustomToolSizeWidget::fitValueText()
{
    QLabel *label = m_slider->valueLabel();
    if (!label)
        return;
    const QString widest = m_kind == 0 ? QString::number(m_slider->maximum()) : QStringLiteral("100%");
    QFont font = label->font();
    // A font sized in points reports -1 here, so the loop does not run and the font stays as it
    // is.
    int size = font.pixelSize();
    // Shrinks a pixel at a time and stops at 6, even if the text is still too wide by then.
    while (size > 6 && QFontMetrics(font).horizontalAdvance(widest) > label->width()) {
        font.setPixelSize(--size);
    }
    label->setFont(font);
}

QString CustomToolSizeWidget::picture(bool horizontal) const
{
    if (m_kind == 0)
        return horizontal ? QStringLiteral(":/icons/icons/modernMenu/Tools/LineThickness.png")
                          : QStringLiteral(":/icons/icons/modernMenu/Tools/LineThicknessV.png");
    return horizontal ? QStringLiteral(":/icons/icons/modernMenu/Tools/Transparency.png")
                      : QStringLiteral(":/icons/icons/modernMenu/Tools/TransparencyV.png");
}

void CustomToolSizeWidget::setSliderValue(int value)
{
    m_slider->setValue(value);
}

// The slider keeps the first cell; the button goes below it in a row and to its right in a column.
void CustomToolSizeWidget::placeWidgets(bool horizontal)
{
    m_grid->removeWidget(m_slider);
    m_grid->removeWidget(m_iconButton);
    m_grid->addWidget(m_slider, 0, 0);
    if (horizontal)
        m_grid->addWidget(m_iconButton, 1, 0);
    else
        m_grid->addWidget(m_iconButton, 0, 1);
    m_label->setGeometry(m_iconButton->rect());
}

// Sets only the style, the caption's angle and the cells. The pop-up gives the widget a new fixed
// size straight afterwards, and the resulting resizeEvent does the rest.
void CustomToolSizeWidget::arrangeHorizontally()
{
    m_horizontal = true;
    m_slider->setSliderStyle(CustomSliderWidget::SS_NORMAL_WITH_TEXT);
    m_label->setRotationAngle(0);
    placeWidgets(true);
}

void CustomToolSizeWidget::arrangeVertically()
{
    m_horizontal = false;
    m_slider->setSliderStyle(CustomSliderWidget::SS_NORMAL_WITH_TEXT_VERTICAL);
    m_label->setRotationAngle(90);
    placeWidgets(false);
}

void CustomToolSizeWidget::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    const int w = event->size().width();
    const int h = event->size().height();
    if (m_horizontal) {
        // Example for 150 by 50: b is 18, the button 122 by 18, the side margins 14, the top
        // margin 2 and the caption 11 pixels.
        const int b = int(0.375 * h);
        m_iconButton->setFixedSize(int(6.8 * b), b);
        // Lifts the fixed height that the vertical branch leaves on the slider.
        m_slider->setMinimumHeight(0);
        m_slider->setMaximumHeight(9999);
        m_slider->setFixedWidth(m_iconButton->width());
        const int side = int((w - m_iconButton->width()) * 0.5);
        const int top = int(0.05 * h);
        m_grid->setContentsMargins(side, top, side, top);
        m_label->setTextPixelSize(int(0.65 * b));
    } else {
        // Example for 73 by 150: b is 142, the button 20 by 142, m is 4, the slider 32 wide, the
        // top margin 3 and the caption 9 pixels.
        const int b = int(h - 0.1 * w);
        m_iconButton->setFixedSize(int(b / 6.8), b);
        const int m = int((h - b) * 0.5);
        m_slider->setFixedWidth(int((w - 2 * m) * 0.5));
        m_slider->setFixedHeight(b);
        const int top = int(0.05 * w);
        m_grid->setContentsMargins(m, top, m, top);
        m_label->setTextPixelSize(int(0.45 * m_iconButton->width()));
    }
    m_iconButton->setBackgroundImagePaths(picture(m_horizontal), QString());
    m_label->setGeometry(m_iconButton->rect());
}
