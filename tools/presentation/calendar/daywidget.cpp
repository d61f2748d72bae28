/*
 * Paints one cell from its stored state and reports a press with its text and month offset. The
 * inline setters only store, so an owner calls update() after a batch of them, while selection,
 * hover and theme changes ask for a repaint themselves. Mouse tracking doubles as the switch
 * between a live cell and a plain heading.
 */
#include "tools/presentation/calendar/daywidget.h"

#include "app/settings/theme.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

DayWidget::DayWidget(QWidget *parent) : CustomWidget(parent)
{
    m_todayMarker = cachedPixmap(
        QStringLiteral(":/icons/icons/SessionTools/PresentationTools/Calendar/DateHighlighter.png"));
    setThemeObject(QStringLiteral("CalendarGridItem"));
    connect(Theme::instance(), &Theme::themeChanged, this, &DayWidget::updateTheme);
    setMouseTracking(true);
    installEventFilter(this);
    // The signal reports later changes only, so the present theme's colours are fetched once here.
    updateTheme();
}

void DayWidget::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

QColor DayWidget::textColor() const
{
    // Being outside the month outranks the rest. Otherwise 1 to 31 take the number colour, while
    // names and years such as 2024 take the name colour.
    if (m_outOfMonth)
        return m_outsideColor;
    bool number = false;
    const int day = m_text.toInt(&number);
    return number && day >= 1 && day <= 31 ? m_numberColor : m_nameColor;
}

// Roles the theme leaves out keep the colours as they were.
void DayWidget::updateTheme()
{
    const Theme::ColorMap roles = Theme::instance()->colorsFor(themeObject());
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        const QColor colour = parseThemeColor(it.value().trimmed(), themeObject());
        switch (it.key()) {
        case Theme::BG_COLOR_CHECKED:
            m_selectionColor = colour;
            break;
        case Theme::FONT_COLOR:
            m_nameColor = colour;
            break;
        case Theme::FONT_COLOR_CALENDAR_NUMBER:
            m_numberColor = colour;
            break;
        case Theme::FONT_COLOR_CALENDAR_NUMBER_OUT:
            m_outsideColor = colour;
            break;
        default:
            break;
        }
    }
    update();
}

// The constructor installs the cell as its own filter. The event is only watched here, and the
// base class decides whether it goes on.
bool DayWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && hasMouseTracking() &&
        (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        m_hover = event->type() == QEvent::Enter;
        update();
    }
    return CustomWidget::eventFilter(watched, event);
}

// Header cells have no mouse tracking and take no presses.
void DayWidget::mousePressEvent(QMouseEvent *event)
{
    if (!hasMouseTracking()) {
        // An ignored press is passed on by Qt to the parent widget.
        event->ignore();
        return;
    }
    // The cell only ever selects itself; clearing the one chosen before is left to the grid or
    // list that listens.
    setSelected(true);
    emit pressed(m_text, m_monthOffset);
}

void DayWidget::paintEvent(QPaintEvent *)
{
    if (!isVisible())
        return;
    const int w = width();
    const int h = height();
    // Centres a square as high as the cell: 50 by 40 gives an offset of 5 and a square of 40.
    const int e = (w - h) / 2;
    const QRect square(e, 0, h, h);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    // The order of drawing sets the layers: the marker lowest, the selection over it, the text on
    // top.
    if (m_today && !m_todayMarker.isNull())
        painter.drawPixmap(square, m_todayMarker);
    if (m_selected || m_hover) {
        painter.setBrush(m_selectionColor);
        // Qt limits a corner radius to half the side, so h on a square of side h draws a circle.
        painter.drawRoundedRect(square, h, h);
    }
    painter.setPen(textColor());
    QFont font = painter.font();
    // The text follows the cell's height: 40 pixels with a factor of 0.4 give 16.
    font.setPixelSize(qMax(1, int(h * m_textFactor)));
    font.setWeight(m_bold ? QFont::Bold : QFont::Normal);
    painter.setFont(font);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
