#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QVector>

class NotificationWidget;
class QScreen;

// Short self-closing notices at the right edge of the screen that shows the main window:
// stacked top to bottom, a new column to the left when one is full; each closes after 5 s
// or when clicked, and the ones below move up into its place.
class Notification : public QObject
{
    Q_OBJECT

public:
    enum Kind { Info = 0, Warning = 1, Critical = 2 };

    // The parent is used only when the service is created (again, once its parent has gone).
    static Notification *instance(QObject *parent = nullptr);

    void notify(int kind, const QString &title, const QString &message);
    void infoNotification(const QString &title, const QString &message);
    void infoMessage(const QString &message);
    // For the rest of the run: nothing is shown any more.
    void disable();
    void removeAll();

    // The pop-ups shown, in the order they came.
    QVector<NotificationWidget *> popups() const { return m_popups; }

public slots:
    // For other threads' signals (title, message), delivered queued.
    void errorNotification(QString title, QString message);

private slots:
    void removeNotify(QObject *object);

private:
    explicit Notification(QObject *parent);
    void placeNotification(NotificationWidget *popup);

    QVector<NotificationWidget *> m_popups;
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
