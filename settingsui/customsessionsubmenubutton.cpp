/*
 * Lays out a checkable header whose title and arrow ignore the mouse, so a click on either reaches
 * the header itself. The header's toggled signal then passes the new state to the arrow, while
 * setOpen sets both from code. Both children are placed by hand in resizeEvent, from the header's
 * current size.
 */
#include "settingsui/customsessionsubmenubutton.h"

#include "app/settings/settings.h"

#include <QLabel>

CustomSessionSubmenuButton::CustomSessionSubmenuButton(QWidget *parent) : CustomWidget(parent)
{
    m_title = new QLabel(tr("Solid Colour"), this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_arrow = new CustomWidget(this);
    m_arrow->setIconPaths(QStringLiteral(":/icons/icons/SessionTools/DropDownArrow.png"));
    m_arrow->setCircleShape(true);
    m_arrow->setThemeObject(QStringLiteral("SessionToolsItemsHeaderButton"));
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCheckable(true);
    setFixedHeight(int(60 * Settings::instance()->uiScale()));
    setThemeObject(QStringLiteral("SessionToolsItemsHeader"));
    connect(this, &CustomWidget::toggled, this, &CustomSessionSubmenuButton::onCheckedChanged);
}

void CustomSessionSubmenuButton::onCheckedChanged(bool checked)
{
    m_arrow->setChecked(checked);
}

// Sets the arrow directly as well, so that it agrees with the header even when setChecked changes
// nothing.
void CustomSessionSubmenuButton::setOpen(bool open)
{
    m_arrow->setChecked(open);
    setChecked(open);
}

void CustomSessionSubmenuButton::setTitle(const QString &text)
{
    m_title->setText(text);
    m_title->adjustSize();
}

// At a height of 60 the title gets a 24-pixel font and the arrow a 30-pixel square, with 30 pixels
// left free to its right.
void CustomSessionSubmenuButton::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    QFont font = m_title->font();
    font.setPixelSize(qMax(1, int(h * 0.4)));
    m_title->setFont(font);
    m_title->adjustSize();
    m_title->move(int(w * 0.07), (h - m_title->height()) / 2);
    const int a = int(h * 0.5);
    m_arrow->setFixedSize(a, a);
    m_arrow->move(w - 2 * a, int(h * 0.245));
    m_arrow->setChecked(m_arrow->isChecked());
}
