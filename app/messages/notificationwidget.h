#pragma once

#include <QWidget>

namespace Ui {
class NotificationWidget;
}

// One self-closing pop-up of the notification service: icon, bold title and message on a
// dark rounded box; it closes (and deletes itself) when its timer fires or when clicked.
class NotificationWidget : public QWidget
{
    Q_OBJECT

public:
    NotificationWidget(const QString &message, const QString &title, QWidget *parent = nullptr);
    ~NotificationWidget() override;

    void setIcon(const QPixmap &pixmap);
    void showWithTimeout(int milliseconds);

protected:
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::NotificationWidget *ui;
    int m_timerId = -1;
};
