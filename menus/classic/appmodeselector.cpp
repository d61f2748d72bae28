/*
 * Shows a mode button at the middle of the parent's left or right edge and swaps it for a menu
 * column when clicked. Button and menu are siblings that take turns: showMenu hides the one and
 * shows the other, while hideMenu and itemClicked swap them back. Sizes follow m_scale, and place
 * puts both widgets at the same edge.
 */
#include "menus/classic/appmodeselector.h"

#include "app/settings/settings.h"
#include "widgets/customwidget.h"

#include <QDebug>
#include <QVBoxLayout>

namespace {
// The fraction is cut off: 42 at a scale of 1.25 is 52.5 and becomes 52.
int scaled(double value, double scale)
{
    return int(value * scale);
}
} // namespace

AppModeSelector::AppModeSelector(QObject *parent) : QObject(parent), m_parent(qobject_cast<QWidget *>(parent))
{
    Q_ASSERT(m_parent);
    m_button = new CustomWidget(m_parent);
    m_button->setObjectName(QStringLiteral("modeButton"));
    m_button->setAnimationType(CustomWidget::OPACITY);

    m_menu = new CustomWidget(m_parent);
    m_menu->setObjectName(QStringLiteral("modeMenu"));
    m_menu->setAutoHide(true);
    m_menu->setAnimationType(CustomWidget::LEFT_TO_RIGHT_OPACITY2);
    m_menu->hide();
    m_menuLayout = new QVBoxLayout(m_menu);
    m_menuLayout->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    m_content = new CustomWidget(m_menu);
    m_content->setObjectName(QStringLiteral("modeContent"));
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    const struct
    {
        const char *name;
        const char *icon;
    } modes[] = {{"Note", ":/icons/icons/modeNote.png"},
                 {"Math", ":/icons/icons/modeMath.png"},
                 {"Physic", ":/icons/icons/modePhysic.png"},
                 {"Table", ":/icons/icons/modeTable.png"}};
    for (const auto &mode : modes) {
        auto *item = new CustomWidget(m_content);
        // The object name is the item's key: modeItem finds the item by it and itemClicked tells
        // the modes apart by it.
        item->setObjectName(QString::fromLatin1(mode.name));
        item->setIconPaths(QString::fromLatin1(mode.icon));
        m_contentLayout->addWidget(item);
        m_items.append(item);
        connect(item, &CustomWidget::clicked, this, &AppModeSelector::itemClicked);
    }
    m_menuLayout->addWidget(m_content);

    // Scaling comes after the widgets are built because it sizes the button, the menu, the content
    // and the items.
    setScale(Settings::instance()->uiScale());
    connect(m_button, &CustomWidget::clicked, this, &AppModeSelector::showMenu);
    connect(m_menu, &CustomWidget::focusOut, this, &AppModeSelector::hideMenu);
}

CustomWidget *AppModeSelector::modeItem(const QString &name) const
{
    for (CustomWidget *item : m_items) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}

void AppModeSelector::showModeButton(bool visible)
{
    m_button->setVisible(visible);
}

void AppModeSelector::place(bool right)
{
    const int height = m_parent->height();
    const int width = m_parent->width();
    const int buttonWidth = scaled(42, m_scale);
    const int buttonHeight = scaled(184, m_scale);
    const int menuWidth = scaled(100, m_scale);
    const int menuHeight = scaled(400, m_scale);
    m_button->setFixedSize(buttonWidth, buttonHeight);
    m_menu->setFixedSize(menuWidth, menuHeight);
    // In a parent of 1000 by 800 at scale 1, the right-hand button lands at x 1000 - 42 = 958 and
    // y 400 - 92 = 308, and the menu at x 900 and y 200.
    m_button->move(right ? width - buttonWidth : 0, int(height * 0.5 - buttonHeight * 0.5));
    m_menu->move(right ? width - menuWidth : 0, int(height * 0.5 - menuHeight * 0.5));
}

void AppModeSelector::setScale(double scale)
{
    m_scale = scale;
    place(false);
    m_content->setFixedSize(scaled(80, scale), scaled(320, scale));
    for (CustomWidget *item : qAsConst(m_items))
        item->setFixedSize(scaled(80, scale), scaled(80, scale));
}

void AppModeSelector::moveMenuToLeft()
{
    // The button is hidden while it changes edges, and the menu's animation is switched to the
    // direction that suits the new edge.
    m_button->hide();
    place(false);
    m_menu->setAnimationType(CustomWidget::LEFT_TO_RIGHT_OPACITY2);
    m_button->showWidget(false, true);
}

void AppModeSelector::moveMenuToRight()
{
    m_button->hide();
    place(true);
    m_menu->setAnimationType(CustomWidget::RIGHT_TO_LEFT_OPACITY2);
    m_button->showWidget(false, true);
}

void AppModeSelector::updateWidgetPosition()
{
    // The current side is read from the button itself: x is 0 at the left edge and not 0 at the
    // right. A call after the parent is resized thus keeps the side and centres both widgets
    // again.
    place(m_button->x() != 0);
}

void AppModeSelector::showMenu()
{
    if (m_locked) {
        qDebug() << "Can't show mode menu when the UI is locked";
        return;
    }
    m_button->hideWidget();
    m_menu->showWidget(false, true);
}

void AppModeSelector::hideMenu()
{
    m_menu->hideWidget();
    m_button->showWidget(false, true);
}

void AppModeSelector::itemClicked()
{
    if (m_locked) {
        qDebug() << "Can't change mode when the UI is locked";
        return;
    }
    // When this is called other than through a signal there is no sender, so the name is empty and
    // the menu just closes.
    const QString name = sender() ? sender()->objectName() : QString();
    m_menu->clearFocus();
    m_menu->hideWidget();
    m_button->showWidget(false, true);
    if (name == QLatin1String("Table"))
        emit modeRequest(1);
}
