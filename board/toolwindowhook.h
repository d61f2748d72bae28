#pragma once

#include <QString>

#include <functional>

class QWidget;

// The classroom tools are windows of higher folders than the board; each registers here, under a
// name, how it is made and what a request to show it does, so the controller opens them without
// including them. The controller makes a window once and shows the same one on every request.
namespace ToolWindowHook {

using Factory = std::function<QWidget *(QWidget *parent)>;
using Show = std::function<void(QWidget *window)>;

void setWindow(const QString &name, const Factory &create, const Show &show);
bool isRegistered(const QString &name);
// A new window of that name with that parent, or null when none is registered.
QWidget *create(const QString &name, QWidget *parent);
// The per-request work for a window made by create; false when none is registered.
bool show(const QString &name, QWidget *window);

struct Registration
{
    Registration(const QString &name, const Factory &create, const Show &show)
    {
        setWindow(name, create, show);
    }
};

} // namespace ToolWindowHook
