/*
 * Passes calls on to one shared set of functions, which set replaces as a whole. Each function is
 * tested on its own, so a set may fill in just one.
 */
#include "board/remoteitemhook.h"

#include "board/registeredfactory.h"

namespace RemoteItemHook {
namespace {
struct Sources;

Functions &registered()
{
    return registeredFactory<Functions, Sources>();
}
} // namespace

void set(const Functions &functions)
{
    registered() = functions;
}

QObject *source(const QString &sourceId)
{
    return registered().source ? registered().source(sourceId) : nullptr;
}

QWidget *progressBox(QWidget *parent, QObject *source, const QString &title)
{
    return registered().progressBox ? registered().progressBox(parent, source, title) : nullptr;
}

} // namespace RemoteItemHook
