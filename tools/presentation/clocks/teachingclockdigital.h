#pragma once

#include "widgets/customwidget.h"

#include <QTime>

// The teaching clock's digital 12-hour clock: "HH : mm" with arrows above and below the hours and
// the minutes that step them by an hour or a minute.
class TeachingClockDigital : public CustomWidget
{
    Q_OBJECT
public:
    explicit TeachingClockDigital(QWidget *parent = nullptr);

    CustomWidget *display() const { return m_display; }
    CustomWidget *hourUpButton() const { return m_hourUpButton; }
    CustomWidget *hourDownButton() const { return m_hourDownButton; }
    CustomWidget *minuteUpButton() const { return m_minuteUpButton; }
    CustomWidget *minuteDownButton() const { return m_minuteDownButton; }

public slots:
    // Kept in 12-hour form (1 to 12, no seconds) and shown; emits nothing.
    void setTime(const QTime &time);
    QTime getTime() const { return m_time; }

signals:
    void timeChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void onButtonClicked();

private:
    CustomWidget *arrowButton(const char *name, const QString &icon);
    void layoutDigits();

    QTime m_time = QTime(3, 0);
    CustomWidget *m_display = nullptr;
    CustomWidget *m_hourUpButton = nullptr;
    CustomWidget *m_hourDownButton = nullptr;
    CustomWidget *m_minuteUpButton = nullptr;
    CustomWidget *m_minuteDownButton = nullptr;
};
