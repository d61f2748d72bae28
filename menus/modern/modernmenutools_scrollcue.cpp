// ModernMenuTools: the arrows at the ends of the strip that show buttons lie out of sight there,
// and bring them into view when pressed. They have room of their own: no button lies under them.
#include "menus/modern/modernmenutools.h"

#include "app/settings/settings.h"
#include "menus/modern/modernmenubutton.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QToolButton>

#include <algorithm>

namespace {

QToolButton *makeCue(QWidget *parent, const char *name)
{
    auto *cue = new QToolButton(parent);
    cue->setObjectName(QLatin1String(name));
    cue->setAutoRaise(false);
    cue->setFocusPolicy(Qt::NoFocus);
    cue->setCursor(Qt::PointingHandCursor);
    // A light arrow on the strip's dark colour, a little lighter than the strip, so it reads as a
    // part of the menu that can be pressed.
    cue->setStyleSheet(QStringLiteral("QToolButton { background-color: rgba(70, 74, 82, 235); border: none; "
                                      "color: rgb(240, 240, 240); }"
                                      "QToolButton:pressed { background-color: rgb(2, 180, 254); }"));
    cue->hide();
    return cue;
}

} // namespace

void ModernMenuTools::buildScrollCues()
{
    m_cueBack = makeCue(this, "_scrollCueBack");
    m_cueOn = makeCue(this, "_scrollCueOn");
    m_cueBack->setToolTip(tr("More tools"));
    m_cueOn->setToolTip(tr("More tools"));
    connect(m_cueBack, &QToolButton::clicked, this, [this]() { scrollStrip(-1); });
    connect(m_cueOn, &QToolButton::clicked, this, [this]() { scrollStrip(1); });
    for (QScrollBar *bar : {m_scrollArea->horizontalScrollBar(), m_scrollArea->verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, &ModernMenuTools::updateScrollCues);
        connect(bar, &QScrollBar::rangeChanged, this, &ModernMenuTools::updateScrollCues);
    }
}

QScrollBar *ModernMenuTools::stripScrollBar() const
{
    return isHorizontalMenuPos(m_position) ? m_scrollArea->horizontalScrollBar()
                                           : m_scrollArea->verticalScrollBar();
}

// A press moves the strip by what it shows less one button, so the button at the far end stays
// in sight as the first of the next ones; the strip always rests on whole buttons.
void ModernMenuTools::scrollStrip(int direction)
{
    QScrollBar *bar = stripScrollBar();
    const bool vertical = !isHorizontalMenuPos(m_position);
    const int view = vertical ? m_scrollArea->viewport()->height() : m_scrollArea->viewport()->width();
    const int pitch = buttonLength() + m_grid->spacing();
    if (pitch <= 0)
        return;
    const int shown = std::max(1, (view + m_grid->spacing()) / pitch);
    const int step = std::max(1, shown - 1) * pitch;
    const int at = (bar->value() + pitch / 2) / pitch * pitch;
    bar->setValue(std::min(bar->maximum(), std::max(bar->minimum(), at + direction * step)));
}

void ModernMenuTools::updateScrollCues()
{
    if (!m_cueBack || !m_cueOn)
        return;
    QScrollBar *bar = stripScrollBar();
    const bool vertical = !isHorizontalMenuPos(m_position);
    const QRect area = m_scrollArea->geometry();
    if (vertical) {
        m_cueBack->setArrowType(Qt::UpArrow);
        m_cueOn->setArrowType(Qt::DownArrow);
        m_cueBack->setGeometry(area.x(), area.y() - m_cueBackDepth, area.width(), m_cueBackDepth);
        m_cueOn->setGeometry(area.x(), area.bottom() + 1, area.width(), m_cueOnDepth);
    } else {
        m_cueBack->setArrowType(Qt::LeftArrow);
        m_cueOn->setArrowType(Qt::RightArrow);
        m_cueBack->setGeometry(area.x() - m_cueBackDepth, area.y(), m_cueBackDepth, area.height());
        m_cueOn->setGeometry(area.right() + 1, area.y(), m_cueOnDepth, area.height());
    }
    // A flick comes to rest on whole buttons, as a press of an arrow does.
    const qreal pitch = buttonLength() + m_grid->spacing();
    QScroller *scroller = QScroller::scroller(m_scrollArea->viewport());
    if (vertical)
        scroller->setSnapPositionsY(0, pitch);
    else
        scroller->setSnapPositionsX(0, pitch);
    const bool overflow = m_cueBackDepth > 0;
    m_cueBack->setVisible(overflow && bar->value() > bar->minimum());
    m_cueOn->setVisible(overflow && bar->value() < bar->maximum());
}
