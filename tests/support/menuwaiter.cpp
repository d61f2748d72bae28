/*
 * Checks a menu every 10 ms and, once it is visible, stops the timer before acting, so the action
 * runs once.
 */
#include "menuwaiter.h"

#include <QMenu>
#include <QTimer>

void whenMenuOpen(QMenu *menu, const std::function<void(QMenu *)> &act)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, menu, act] {
        if (menu->isVisible()) {
            poll->stop();
            poll->deleteLater();
            act(menu);
        }
    });
    poll->start();
}
