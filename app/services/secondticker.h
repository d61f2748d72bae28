#pragma once

#include <QObject>

class QTimer;

// A tick once a second while running: the count-downs of the UI-scale trial and the timer tool.
// A test drives a ticker of its own instead of waiting for the clock.
class SecondTicker : public QObject
{
    Q_OBJECT

public:
    explicit SecondTicker(QObject *parent = nullptr);

    virtual void start();
    virtual void stop();
    virtual bool isActive() const;
    int interval() const;

signals:
    void tick();

private:
    QTimer *m_timer;
};
