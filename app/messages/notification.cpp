#include "app/messages/notification.h"

#include "app/messages/notificationwidget.h"
#include "app/settings/settings.h"

#include <QDebug>
#include <QPointer>
#include <QScreen>

namespace {
constexpr int gap = 5;
constexpr int timeout = 5000;
const char *const columnProperty = "columnProperty";
} // namespace

Notification *Notification::instance(QObject *parent)
{
    // Goes with its parent window; a later window gets a new one.
    static QPointer<Notification> notification;
    if (!notification)
        notification = new Notification(parent);
    return notification;
}

Notification::Notification(QObject *parent)
    : QObject(parent), m_infoIcon(QStringLiteral(":/notifyIcons/icons/notification/info.png")),
      m_warningIcon(QStringLiteral(":/notifyIcons/icons/notification/warning.png")),
      m_criticalIcon(QStringLiteral(":/notifyIcons/icons/notification/critical.png"))
{
}

void Notification::notify(int kind, const QString &title, const QString &message)
{
    if (!m_enabled)
        return;
    qDebug() << "--- add Notification";

    QScreen *screen = Settings::instance()->currentScreen();
    if (screen != m_screen) {
        // Pop-ups never stay on a screen that no longer shows the main window.
        removeAll();
        m_screen = screen;
    }

    auto *popup = new NotificationWidget(message, title, qobject_cast<QWidget *>(parent()));
    connect(popup, &QObject::destroyed, this, &Notification::removeNotify);
    switch (kind) {
    case Warning:
        popup->setIcon(m_warningIcon);
        break;
    case Critical:
        popup->setIcon(m_criticalIcon);
        break;
    default:
        popup->setIcon(m_infoIcon);
        break;
    }
    m_popups.append(popup);
    placeNotification(popup);
}

void Notification::infoNotification(const QString &title, const QString &message)
{
    notify(Info, title, message);
}

void Notification::infoMessage(const QString &message)
{
    notify(Info, QString(), message);
}

void Notification::errorNotification(QString title, QString message)
{
    notify(Critical, title, message);
}

void Notification::disable()
{
    m_enabled = false;
}

void Notification::removeAll()
{
    while (!m_popups.isEmpty()) {
        NotificationWidget *popup = m_popups.takeLast();
        popup->disconnect();
        popup->deleteLater();
    }
    m_tops.clear();
    m_nextY = -1;
    m_column = 1;
}

void Notification::removeNotify(QObject *object)
{
    int index = -1;
    for (int i = 0; i < m_popups.size(); ++i) {
        if (static_cast<QObject *>(m_popups.at(i)) == object) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        qDebug() << "Notification error: unable to find notification widget on list" << m_popups;
        return;
    }
    m_popups.remove(index);
    const int top = m_tops.take(object);
    const int column = object->property(columnProperty).toInt();

    if (index >= m_popups.size()) {
        // The newest one ended: the next takes its place, so that it covers no older one.
        // With none left the stack starts again at the top of the first column.
        if (m_popups.isEmpty()) {
            m_nextY = -1;
            m_column = 1;
        } else {
            m_nextY = top;
            m_column = column;
        }
        return;
    }
    m_nextY = index == 0 ? -1 : top;
    m_column = column;
    for (int i = index; i < m_popups.size(); ++i)
        placeNotification(m_popups.at(i));
}

void Notification::placeNotification(NotificationWidget *popup)
{
    const QRect available = Settings::instance()->currentScreenAvailableGeometry();
    const int width = popup->width();
    const int height = popup->height();
    if (m_nextY == -1)
        m_nextY = available.top() + gap;
    if (m_nextY + height + gap > available.top() + available.height()) {
        ++m_column;
        m_nextY = available.top() + gap;
    }
    popup->move(available.right() - m_column * (width + gap), m_nextY);
    if (!popup->isVisible())
        popup->showWithTimeout(timeout);
    popup->setProperty(columnProperty, m_column);
    m_tops.insert(popup, m_nextY);
    m_nextY += height + gap;
}
