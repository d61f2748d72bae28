/*
 * Turns each notice into a pop-up, an addition to its group, or an entry in a waiting queue. The
 * notify calls fill a Notice and hand it to add(), which tries joinGroup() first, then show(),
 * then the queue. When a pop-up is destroyed, removeNotify() closes the gap it left and lets
 * waiting notices in. m_nextY and m_column hold the place of the next pop-up; they must match the
 * end of m_popups, as placeNotification() continues from them.
 */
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
    Notice notice;
    notice.kind = kind;
    notice.title = title;
    notice.message = message;
    add(notice);
}

void Notification::notifyGrouped(int kind, const QString &group, const QString &message,
                                 const Summary &summary, int weight)
{
    Notice notice;
    notice.kind = kind;
    notice.message = message;
    notice.group = group;
    notice.summary = summary;
    notice.count = qMax(1, weight);
    add(notice);
}

void Notification::add(const Notice &notice)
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
    // Joining comes before the limits are checked, so a group keeps counting even while all places
    // on screen and in the queue are taken.
    if (joinGroup(notice))
        return;
    if (m_popups.size() < MaximumShown) {
        show(notice);
        return;
    }
    if (m_waiting.size() >= MaximumWaiting) {
        qDebug() << "Notification: too many notices wait; dropped:" << m_waiting.first().message;
        m_waiting.removeFirst();
    }
    m_waiting.append(notice);
}

bool Notification::joinGroup(const Notice &notice)
{
    if (notice.group.isEmpty())
        return false;
    for (NotificationWidget *popup : qAsConst(m_popups)) {
        auto it = m_groups.find(popup);
        if (it == m_groups.end() || it->group != notice.group)
            continue;
        // A notice of weight 2 and then one of weight 1 give summary(3). The newest summary
        // replaces the old one, so any text captured in it is that of the latest notice.
        it->count += notice.count;
        it->summary = notice.summary;
        it->merged = true;
        popup->setMessage(it->summary(it->count));
        // Read from the last notice of the group on.
        popup->restartTimeout();
        return true;
    }
    for (Notice &waiting : m_waiting) {
        if (waiting.group != notice.group)
            continue;
        // The waiting notice keeps its turn and takes no second place in the queue; its text is
        // made only in show().
        waiting.count += notice.count;
        waiting.summary = notice.summary;
        waiting.merged = true;
        return true;
    }
    return false;
}

void Notification::show(const Notice &notice)
{
    const QString message = notice.merged && notice.summary ? notice.summary(notice.count) : notice.message;
    auto *popup = new NotificationWidget(message, notice.title, qobject_cast<QWidget *>(parent()));
    // The pop-up deletes itself on closing, and this signal is what then frees its place.
    connect(popup, &QObject::destroyed, this, &Notification::removeNotify);
    switch (notice.kind) {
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
    if (!notice.group.isEmpty())
        m_groups.insert(popup, notice);
    m_popups.append(popup);
    placeNotification(popup);
}

void Notification::showWaiting()
{
    while (m_enabled && m_popups.size() < MaximumShown && !m_waiting.isEmpty())
        show(m_waiting.takeFirst());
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
    Notice notice;
    notice.kind = Critical;
    notice.title = title;
    notice.message = message;
    notice.group = QStringLiteral("error:") + title;
    // The count includes the message quoted: three errors of one title read as the latest message
    // with "and 2 more like it".
    notice.summary = [message](int count) {
        return message + QLatin1Char('\n') + tr("and %n more like it", nullptr, count - 1);
    };
    add(notice);
}

// Pop-ups already shown run to their end; waiting notices stay held because showWaiting() checks
// the flag too.
void Notification::disable()
{
    m_enabled = false;
}

void Notification::removeAll()
{
    while (!m_popups.isEmpty()) {
        NotificationWidget *popup = m_popups.takeLast();
        // Disconnected first, otherwise the later deletion would call removeNotify() for a pop-up
        // no longer on the list.
        popup->disconnect();
        popup->deleteLater();
    }
    m_waiting.clear();
    m_groups.clear();
    m_tops.clear();
    m_nextY = -1;
    m_column = 1;
}

void Notification::removeNotify(QObject *object)
{
    int index = -1;
    for (int i = 0; i < m_popups.size(); ++i) {
        // Only addresses are compared: by now the NotificationWidget part is destroyed and must
        // not be used.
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
    m_groups.remove(object);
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
        showWaiting();
        return;
    }
    // With pop-ups at 5, 110 and 215, the end of the middle one sets m_nextY to 110; the third
    // moves there and leaves 215 for the next. Waiting notices come in only after this, so that
    // they land below the older ones.
    m_nextY = index == 0 ? -1 : top;
    m_column = column;
    for (int i = index; i < m_popups.size(); ++i)
        placeNotification(m_popups.at(i));
    showWaiting();
}

void Notification::placeNotification(NotificationWidget *popup)
{
    const QRect available = Settings::instance()->currentScreenAvailableGeometry();
    const int width = popup->width();
    const int height = popup->height();
    if (m_nextY == -1)
        m_nextY = available.top() + gap;
    // In an area from 0 to 400, pop-ups 100 high go to 5, 110 and 215; a fourth at 320 would need
    // 425, so it starts column 2 at 5.
    if (m_nextY + height + gap > available.top() + available.height()) {
        ++m_column;
        m_nextY = available.top() + gap;
    }
    popup->move(available.right() - m_column * (width + gap), m_nextY);
    // A pop-up that is only being moved is visible already and keeps its running timer.
    if (!popup->isVisible())
        popup->showWithTimeout(timeout);
    popup->setProperty(columnProperty, m_column);
    m_tops.insert(popup, m_nextY);
    m_nextY += height + gap;
}
