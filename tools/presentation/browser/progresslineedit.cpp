/*
 * Keeps the load progress as a fraction and paints a horizontal gradient over the line edit until
 * the fraction reaches 1.
 */
#include "tools/presentation/browser/progresslineedit.h"

#include <QLinearGradient>
#include <QPainter>

ProgressLineEdit::ProgressLineEdit(QWidget *parent) : QLineEdit(parent) {}

ProgressLineEdit::~ProgressLineEdit() = default;

void ProgressLineEdit::setColors(const QColor &before, const QColor &front, const QColor &end)
{
    m_before = before;
    m_front = front;
    m_end = end;
    update();
}

void ProgressLineEdit::setProgress(int percent)
{
    // 45 becomes 0.45, and 100 gives exactly 1.0, which the equality test in paintEvent relies on.
    m_progress = percent / 100.0;
    update();
}

void ProgressLineEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (m_progress == 1.0)
        return;
    const int w = width();
    const int h = height();
    QLinearGradient gradient(QPointF(0, h / 2), QPointF(w, h / 2));
    // A stop outside the line's length is left out: below a tenth the band starts at the front colour.
    const double stops[] = {m_progress - 0.1, m_progress, 1.0};
    // At 0.45 the first colour holds up to 0.35, blends into the front colour at 0.45 and then
    // into the end colour at the right edge.
    const QColor colors[] = {m_before, m_front, m_end};
    for (int i = 0; i < 3; ++i) {
        if (stops[i] >= 0.0 && stops[i] <= 1.0)
            gradient.setColorAt(stops[i], colors[i]);
    }
    QPainter painter(this);
    painter.setBrush(gradient);
    painter.drawRect(rect());
}
