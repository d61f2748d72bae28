#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QVector>

#include <functional>

class NotificationWidget;
class QScreen;

// Short self-closing notices at the right edge of the screen that shows the main window:
// stacked top to bottom, a new column to the left when one is full; each closes after 5 s and
// the ones below move up into its place. They never take the pen, touch or mouse from the board
// beneath. A few show at once and the rest wait their turn; notices of one group that come
// while one of them is on screen or waiting are told as one ("12 students joined").
class Notification : public QObject
{
    Q_OBJECT

public:
    enum Kind { Info = 0, Warning = 1, Critical = 2 };
    // Pop-ups on screen at once.
    static constexpr int MaximumShown = 4;
    // Notices waiting for a place; when more come, the oldest waiting one is dropped.
    static constexpr int MaximumWaiting = 20;
    // The text of a group that holds that many notices.
    using Summary = std::function<QString(int count)>;

    // The parent is used only when the service is created (again, once its parent has gone).
    static Notification *instance(QObject *parent = nullptr);

    void notify(int kind, const QString &title, const QString &message);
    // A notice of a group: alone it reads as the message, with others as the summary of all of
    // them; the weight is the number of things it tells of (two students who left).
    void notifyGrouped(int kind, const QString &group, const QString &message, const Summary &summary,
                       int weight = 1);
    void infoNotification(const QString &title, const QString &message);
    void infoMessage(const QString &message);
    // For the rest of the run: nothing is shown any more.
    void disable();
    void removeAll();

    // The pop-ups shown, in the order they came.
    QVector<NotificationWidget *> popups() const { return m_popups; }
    int waitingCount() const { return m_waiting.size(); }

public slots:
    // For other threads' signals (title, message), delivered queued. Errors of one title that
    // come together are told as one.
    void errorNotification(QString title, QString message);

private slots:
    void removeNotify(QObject *object);

private:
    struct Notice
    {
        int kind = Info;
        QString title;
        QString message;
        QString group;
        Summary summary;
        int count = 1;
        // Other notices joined it: it reads as the summary.
        bool merged = false;
    };

    explicit Notification(QObject *parent);
    void add(const Notice &notice);
    // Adds the notice to its group's pop-up or waiting notice; false when the group has none.
    bool joinGroup(const Notice &notice);
    void show(const Notice &notice);
    void showWaiting();
    void placeNotification(NotificationWidget *popup);

    QVector<NotificationWidget *> m_popups;
    QVector<Notice> m_waiting;
    // The group of each pop-up shown for one, with the number of notices it tells.
    QHash<QObject *, Notice> m_groups;
    QScreen *m_screen = nullptr;
    int m_nextY = -1;
    int m_column = 1;
    bool m_enabled = true;
    QPixmap m_infoIcon;
    QPixmap m_warningIcon;
    QPixmap m_criticalIcon;
    // Top edge of each pop-up as placed; read when it ends, when only its QObject part is left.
    QHash<QObject *, int> m_tops;
};
