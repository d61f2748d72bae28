/*
 * Builds two square arrow buttons side by side and moves the parent widget, not itself, when one
 * is clicked. Both slots work out the target from the screen's size at that moment and do nothing
 * without a parent.
 */
#include "menus/desktop/positionwidget.h"

#include "app/settings/settings.h"

#include <QDebug>

PositionWidget::PositionWidget(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("positionWidget"));
    m_left = new CustomWidget(this);
    m_left->setObjectName(QStringLiteral("leftArrow"));
    m_left->setToolTip(tr("Left"));
    m_left->setIconPaths(QStringLiteral(":/icons/icons/classicMenu/previousePage.png"));
    m_right = new CustomWidget(this);
    m_right->setObjectName(QStringLiteral("rightArrow"));
    m_right->setToolTip(tr("Right"));
    m_right->setIconPaths(QStringLiteral(":/icons/icons/classicMenu/nextPage.png"));
    connect(m_left, &CustomWidget::clicked, this, &PositionWidget::buttonLeftClicked);
    connect(m_right, &CustomWidget::clicked, this, &PositionWidget::buttonRightClicked);
}

void PositionWidget::updateScale(double scale)
{
    // Both arrows and the widget use the same truncated side, so they fit without a gap: a factor
    // of 1.25 gives 27 and a widget of 54 by 27.
    const int f = int(22 * scale);
    setFixedSize(2 * f, f);
    m_left->setGeometry(0, 0, f, f);
    m_right->setGeometry(f, 0, f, f);
}

void PositionWidget::buttonLeftClicked()
{
    QWidget *menu = parentWidget();
    if (!menu)
        return;
    const QRect screen = Settings::instance()->currentScreenGeometry();
    // A menu 600 high on a screen 1080 high gets y = 540 - 300 = 240.
    const QPoint to(0, int(screen.height() * 0.5 - menu->height() * 0.5));
    qDebug() << "Moving classic desktop menu to left:" << to;
    menu->move(to);
}

void PositionWidget::buttonRightClicked()
{
    QWidget *menu = parentWidget();
    if (!menu)
        return;
    const QRect screen = Settings::instance()->currentScreenGeometry();
    const QPoint to(screen.width() - menu->width(), int(screen.height() * 0.5 - menu->height() * 0.5));
    qDebug() << "Moving classic desktop menu to right:" << to;
    menu->move(to);
}
