#pragma once

#include <QWidget>

namespace Ui {
class NotificationWidget;
}

// One self-closing pop-up of the notification service: icon, bold title and message on a
// dark rounded box; it closes (and deletes itself) when its timer fires. It takes no input:
// a pen stroke or a touch over it goes to the board beneath.
class NotificationWidget : public QWidget
{
    Q_OBJECT

public:
    NotificationWidget(const QString &message, const QString &title, QWidget *parent = nullptr);
    ~NotificationWidget() override;

    void setIcon(const QPixmap &pixmap);
    void setMessage(const QString &message);
    QString message() const;
    void showWithTimeout(int milliseconds);
    // Starts the close timer again with its interval.
    void restartTimeout();

protected:
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::NotificationWidget *ui;
    int m_timerId = -1;
    int m_timeoutMs = 0;
};
