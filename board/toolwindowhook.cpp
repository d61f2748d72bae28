/*
 * Keeps one table from window name to its pair of functions; setWindow fills it, and create and
 * show look names up in it, reporting an unknown one by null or false.
 */
#include "board/toolwindowhook.h"

#include "board/registeredfactory.h"

#include <QHash>

namespace ToolWindowHook {
namespace {
struct Entry
{
    Factory create;
    Show show;
};
using Entries = QHash<QString, Entry>;
struct Windows;

Entries &registered()
{
    return registeredFactory<Entries, Windows>();
}
} // namespace

void setWindow(const QString &name, const Factory &create, const Show &show)
{
    // Registering a name again replaces its earlier entry.
    registered().insert(name, Entry{create, show});
}

bool isRegistered(const QString &name)
{
    return registered().contains(name);
}

QWidget *create(const QString &name, QWidget *parent)
{
    const auto entry = registered().constFind(name);
    return entry != registered().constEnd() && entry->create ? entry->create(parent) : nullptr;
}

bool show(const QString &name, QWidget *window)
{
    const auto entry = registered().constFind(name);
    if (entry == registered().constEnd() || !window)
        return false;
    // An empty show function is allowed: the request still counts as handled.
    if (entry->show)
        entry->show(window);
    return true;
}

} // namespace ToolWindowHook
