/*
 * Routes posted messages to a single handler kept in a function-local static, ready even during
 * other files' static initialisation.
 */
#include "app/usermessage.h"

#include <QDebug>

namespace UserMessage {

static Handler &handler()
{
    static Handler h;
    return h;
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

void post(const QString &text, bool modal)
{
    if (handler()) {
        handler()(text, modal);
        return;
    }
    qWarning().noquote() << "UserMessage:" << text;
}

} // namespace UserMessage
