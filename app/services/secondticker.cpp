/*
 * Passes on a repeating timer as tick(): the first comes a full second after start(), and calling
 * start() while running begins that second anew.
 */
#include "app/services/secondticker.h"

#include <QTimer>

SecondTicker::SecondTicker(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &SecondTicker::tick);
}

void SecondTicker::start()
{
    m_timer->start();
}

void SecondTicker::stop()
{
    m_timer->stop();
}

bool SecondTicker::isActive() const
{
    return m_timer->isActive();
}

int SecondTicker::interval() const
{
    return m_timer->interval();
}
