/*
 * Maps an integer range onto the position of a thumb widget and back. setValue turns a value into
 * a position, compute turns a position into a value, and both rest on travel(), the distance the
 * thumb can cover. Drags and clicks arrive as signals of the kit widgets, pass through compute and
 * leave as valueChanged; setValue itself emits nothing. The order inside a style change or a
 * resize is fixed: text parts first, then the thumb's size, then its position, as each step reads
 * the one before.
 */
#include "widgets/customsliderwidget.h"

#include <QCursor>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace {
const char *const kMagnifierTrack = ":/icons/icons/modernMenu/Tools/MagnifierTool/MagnifierSlider.png";
const char *const kSliderButton = ":/icons/icons/modernMenu/SliderButton.png";
const char *const kMagnifierButton = ":/icons/icons/modernMenu/Tools/MagnifierTool/SliderButton.png";
const char *const kEditMenuTrack = ":/icons/icons/modernMenu/EditMenu/SliderBackground.png";
const char *const kEditMenuButton = ":/icons/icons/modernMenu/EditMenu/SliderButton.png";
const char *const kNavigatorButton = ":/icons/icons/PageDialog/PageNavigatorSliderButton.png";
const char *const kTextTrack = ":/icons/icons/modernMenu/SliderBg.png";
} // namespace

// The button must exist before setValue and setSliderStyle, which both use it. The signals are
// connected at the end, so this set-up does not run the slots.
CustomSliderWidget::CustomSliderWidget(QWidget *parent, SliderStyle style) : CustomWidget(parent)
{
    m_button = new CustomWidget(this);
    // The second and third arguments trade places for the vertical style, see setSliderStyle.
    m_button->setMovable(true, true, false, true);
    setValue(50);
    setSliderStyle(style);
    connect(m_button, &CustomWidget::widgetMoved, this, &CustomSliderWidget::sliderButtonMoved);
    connect(this, &CustomWidget::clicked, this, &CustomSliderWidget::sliderWidgetClicked);
    connect(m_button, &CustomWidget::released, this, &CustomSliderWidget::sliderButtonReleased);
}

// Draws a centred line a tenth of the height thick, for the size the widget has at the time of the
// call. A height of 20 gives a 2 pixel pen at y = 9.
QPixmap CustomSliderWidget::pageNavigatorTrack() const
{
    const int w = width(), h = height();
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const int p = int(0.1 * h);
    painter.setPen(QPen(QColor(102, 106, 115), p));
    const int y = int(0.5 * h - 0.5 * p);
    painter.drawLine(0, y, w, y);
    return pixmap;
}

// Draws a bordered band a quarter of the height thick, shaded from light at the left to darker at
// the right. A height of 20 gives a band of 5 pixels starting at y = 7.
QPixmap CustomSliderWidget::transparencyTrack() const
{
    const int w = width(), h = height();
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const int a = int(0.25 * h);
    const int y0 = int((h - a) * 0.5);
    QLinearGradient gradient(0, 0, w, 0);
    gradient.setColorAt(0, QColor(236, 236, 236));
    gradient.setColorAt(1, QColor(170, 170, 170));
    painter.fillRect(QRect(0, y0, w, a), gradient);
    painter.setPen(QPen(QColor(205, 205, 205), 1));
    painter.drawRect(QRect(0, y0, w, a));
    return pixmap;
}

void CustomSliderWidget::setSliderStyle(SliderStyle style)
{
    // Stored first, because hasText, isVertical, applyButtonGeometry and travel below all read it.
    m_style = style;
    // Undoes the quarter turn that the vertical style gives the background.
    setBackgroundRotation(0);
    update();
    switch (style) {
    case SS_NORMAL:
        setBackgroundImagePaths(QString::fromLatin1(kMagnifierTrack), QString());
        m_button->setIconPaths(QString::fromLatin1(kSliderButton), QString());
        break;
    case SS_MAGNIFIER:
        setBackgroundImagePaths(QString::fromLatin1(kMagnifierTrack), QString());
        m_button->setIconPaths(QString::fromLatin1(kMagnifierButton), QString());
        break;
    case SS_EDIT_MENU:
        setBackgroundImagePaths(QString::fromLatin1(kEditMenuTrack), QString());
        m_button->setIconPaths(QString::fromLatin1(kEditMenuButton), QString());
        break;
    case SS_PAGE_NAVIGATOR:
        setBackgroundImages(pageNavigatorTrack(), QPixmap());
        m_button->setIconPaths(QString::fromLatin1(kNavigatorButton), QString());
        break;
    case SS_TRANSPARENCY:
        setBackgroundImages(transparencyTrack(), QPixmap());
        m_button->setIconPaths(QString::fromLatin1(kNavigatorButton), QString());
        break;
    case SS_NORMAL_WITH_TEXT:
        setBackgroundImagePaths(QString::fromLatin1(kTextTrack), QString());
        m_button->setIconPaths(QString::fromLatin1(kSliderButton), QString());
        m_button->setMovable(true, true, false, true);
        // Needed before applyButtonGeometry, which uses the fill bar and the label without a null
        // check in the text styles.
        ensureTextParts();
        break;
    case SS_NORMAL_WITH_TEXT_VERTICAL:
        setBackgroundImagePaths(QString::fromLatin1(kTextTrack), QString());
        setBackgroundRotation(90);
        m_button->setIconPaths(QString::fromLatin1(kSliderButton), QString());
        m_button->setMovable(true, false, true, true);
        ensureTextParts();
        break;
    }
    // The parts are hidden and not deleted, so pointers handed out by fillBar() and valueLabel()
    // stay valid.
    if (!hasText()) {
        if (m_fillBar)
            m_fillBar->hide();
        if (m_valueLabel)
            m_valueLabel->hide();
    }
    applyButtonGeometry();
    // The fill bar and the label are created after the button and would lie above it; raising the
    // button keeps the thumb on top.
    if (hasText())
        m_button->raise();
    // The value is the same, but the thumb's size and travel may differ, so its position is worked
    // out again.
    setValue(m_value);
}

void CustomSliderWidget::ensureTextParts()
{
    if (!m_fillBar) {
        m_fillBar = new CustomWidget(this);
        m_fillBar->setBackgroundColor(QColor(153, 153, 153));
        // Lets clicks on the filled part of the track reach the slider, so that
        // sliderWidgetClicked handles them.
        m_fillBar->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (!m_valueLabel) {
        m_valueLabel = new QLabel(this);
        m_valueLabel->setAlignment(Qt::AlignCenter);
    }
}

// Sizes the thumb from the widget's thickness and limits its movement to the track. In the text
// styles the track takes 80% of the length and the label the remaining 20%.
void CustomSliderWidget::applyButtonGeometry()
{
    const int w = width(), h = height();
    switch (m_style) {
    case SS_NORMAL:
    case SS_MAGNIFIER:
        m_button->setFixedWidgetSize(h, h);
        m_button->setMaxMoveX(w - m_button->width());
        break;
    case SS_EDIT_MENU:
        m_button->setFixedWidgetSize(int(0.86 * h), int(0.86 * h));
        m_button->setMaxMoveX(w - m_button->width());
        break;
    case SS_PAGE_NAVIGATOR:
    case SS_TRANSPARENCY:
        m_button->setFixedWidgetSize(int(0.5 * h), h);
        m_button->setMaxMoveX(w - m_button->width());
        break;
    case SS_NORMAL_WITH_TEXT: {
        const int b = int(0.8 * h);
        m_button->setFixedWidgetSize(b, b);
        // The extra pixel lets a drag reach the maximum when the travel has a fraction. With w =
        // 201 and b = 32 the travel is 128.8: position 128 gives 99 in a range of 0 to 100, and
        // position 129 gives 100.
        m_button->setMaxMoveX(int(0.8 * w - b + 1));
        m_fillBar->setRoundedCorners(true, int(0.38 * h), false);
        m_valueLabel->setGeometry(int(0.8 * w), 0, int(0.2 * w), h);
        m_valueLabel->setAlignment(Qt::AlignCenter);
        QFont font = m_valueLabel->font();
        font.setPixelSize(qMax(1, int(0.4 * h)));
        m_valueLabel->setFont(font);
        break;
    }
    case SS_NORMAL_WITH_TEXT_VERTICAL: {
        const int b = int(0.8 * w);
        m_button->setFixedWidgetSize(b, b);
        m_button->setMaxMoveY(int(0.8 * h - b + 1));
        m_fillBar->setRoundedCorners(true, int(0.38 * w), true);
        m_valueLabel->setGeometry(0, int(0.8 * h), w, int(0.2 * h));
        m_valueLabel->setAlignment(Qt::AlignCenter);
        QFont font = m_valueLabel->font();
        // The label is a fifth of the height, so 0.08 * h is 40% of the label's own height, the
        // same share as in the horizontal style.
        font.setPixelSize(qMax(1, int(0.08 * h)));
        m_valueLabel->setFont(font);
        break;
    }
    }
    // The button is laid out by hand; make it take its fixed size at once.
    m_button->resize(m_button->minimumSize());
}

void CustomSliderWidget::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    // The thumb's size has to be settled first, since setValue uses it to place the thumb.
    applyButtonGeometry();
    setValue(m_value);
}

// The distance between the thumb's first and last position. It can be zero or negative while the
// widget is no longer than its thumb, which compute checks for.
double CustomSliderWidget::travel() const
{
    if (m_style == SS_NORMAL_WITH_TEXT)
        return 0.8 * width() - m_button->width();
    if (m_style == SS_NORMAL_WITH_TEXT_VERTICAL)
        return 0.8 * height() - m_button->height();
    return width() - m_button->width();
}

// The inverse of the position formula in setValue. With a range of 0 to 100 and a travel of 180,
// position 45 gives 25. The result is not limited to the range, so both callers bound it.
int CustomSliderWidget::compute(int pos) const
{
    const double length = travel();
    if (length <= 0)
        return m_minimum;
    return int(std::trunc(double(m_maximum - m_minimum) * (double(pos) / length) + double(m_minimum)));
}

// Stores the value as given, places the thumb and refreshes the text. No signal is sent, so
// callers that need one emit valueChanged themselves. With a range of 0 to 100, a width of 200 and
// a thumb of 20, value 25 gives 0.25 * 180 = 45.
void CustomSliderWidget::setValue(int value)
{
    m_value = value;
    // An empty range puts the button at the start.
    double t =
        m_maximum != m_minimum ? double(value - m_minimum) / double(m_maximum - m_minimum) * travel() : 0.0;
    const int extent = isVertical() ? height() : width();
    const int buttonExtent = isVertical() ? m_button->height() : m_button->width();
    // Holds the thumb inside the widget for values above the maximum: in the same example 120
    // gives 216, which becomes 180.
    if (buttonExtent + t > extent)
        t = extent - buttonExtent;
    const int w = width(), h = height();
    const int bw = m_button->width(), bh = m_button->height();
    // In these styles the thumb is thinner than the widget and is centred across it; in the
    // default case it fills the height and sits at 0.
    switch (m_style) {
    case SS_EDIT_MENU:
    case SS_NORMAL_WITH_TEXT:
        m_button->move(int(t), int((h - bh) * 0.5));
        break;
    case SS_NORMAL_WITH_TEXT_VERTICAL:
        m_button->move(int((w - bw) * 0.5), int(t));
        break;
    default:
        m_button->move(int(t), 0);
        break;
    }
    updateTextParts();
}

// The fill bar ends at the middle of the thumb, so its end is covered by it. A thumb at x = 45
// that is 32 wide spans 45 to 76, and the bar gets a width of 60.
void CustomSliderWidget::updateTextParts()
{
    if (!hasText())
        return;
    const QRect b = m_button->geometry();
    if (m_style == SS_NORMAL_WITH_TEXT)
        m_fillBar->setGeometry(0, 0, (b.left() + b.right()) / 2, height());
    else
        m_fillBar->setGeometry(0, 0, width(), (b.top() + b.bottom()) / 2);
    m_valueLabel->setText(valueText());
}

QString CustomSliderWidget::valueText() const
{
    // Percentage text takes precedence over the display factor when both are on.
    if (m_textPercentage)
        return QString::number(int(double(m_value) / double(m_maximum - m_minimum) * 100)) + QLatin1Char('%');
    if (m_factorMode) {
        QString text = QString::number(m_value * m_factor, 'g', 6);
        // The 'g' format drops trailing zeros, so 20 * 0.1 comes out as "2" and is shown as "2.0",
        // in line with 15 * 0.1 as "1.5".
        if (!text.contains(QLatin1Char('.')))
            text += QStringLiteral(".0");
        return text;
    }
    return QString::number(m_value);
}

// Both bounds are stored before the thumb is placed, so it is not computed against a mix of old
// and new.
void CustomSliderWidget::setRange(int min, int max)
{
    m_minimum = min;
    m_maximum = max;
    setValue(m_value);
}

// A negative m_step stands for a tenth of the range, cut to an integer: 0 to 100 gives 10, 0 to 55
// gives 5.
int CustomSliderWidget::getStep() const
{
    return m_step >= 0 ? m_step : int((m_maximum - m_minimum) * 0.1);
}

void CustomSliderWidget::stepUp()
{
    setValue(qMin(m_maximum, m_value + getStep()));
    emit valueChanged(m_value);
}

void CustomSliderWidget::stepDown()
{
    // At the minimum the bounded result equals the old value, and the method returns without a
    // signal.
    const int v = qMax(m_minimum, m_value - getStep());
    if (v == m_value)
        return;
    setValue(v);
    emit valueChanged(m_value);
}

void CustomSliderWidget::setPercentageText(bool on)
{
    m_textPercentage = on;
    // Called for its refresh of the label; the value does not change.
    setValue(m_value);
}

void CustomSliderWidget::setDisplayFactor(bool on, double factor)
{
    m_factorMode = on;
    m_factor = factor;
    setValue(m_value);
}

// Equal minimum and maximum sizes mean the button has a fixed size; otherwise the invalid size
// (-1, -1) is returned.
QSize CustomSliderWidget::buttonSize() const
{
    return m_button->minimumSize() == m_button->maximumSize() ? m_button->minimumSize() : QSize(-1, -1);
}

// Writes m_value directly, because setValue would move the button while it is being dragged. Moves
// that stay within one value send no signal.
void CustomSliderWidget::sliderButtonMoved()
{
    const int pos = isVertical() ? m_button->y() : m_button->x();
    const int v = compute(pos);
    if (v == m_value)
        return;
    // The spare pixel of the text styles can overshoot: position 129 with a travel of 128.8 gives
    // 1001 in a range of 0 to 1000.
    m_value = qBound(m_minimum, v, m_maximum);
    updateTextParts();
    emit valueChanged(m_value);
}

// Subtracts half the thumb so that its middle lands under the cursor. With a width of 200 and a
// thumb of 20, a click at x = 100 gives position 90 and value 50. Clicks near the ends can fall
// outside the range and are bounded.
void CustomSliderWidget::sliderWidgetClicked()
{
    const QPoint p = mapFromGlobal(QCursor::pos());
    const int pos =
        isVertical() ? int(p.y() - m_button->height() / 2.0) : int(p.x() - m_button->width() / 2.0);
    const int v = compute(pos);
    if (v == m_value)
        return;
    setValue(qBound(m_minimum, v, m_maximum));
    emit valueChanged(m_value);
    // A click has no drag that ends, so the release is reported here for listeners that wait for
    // the final value.
    emit sliderReleased();
}

void CustomSliderWidget::sliderButtonReleased()
{
    emit sliderReleased();
}
