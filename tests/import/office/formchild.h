#pragma once

#include <QWidget>
#include <QtGlobal>

// A child of the import window's form by its object name; a missing one ends the test program,
// since every check after it would only crash.
template <class T> T *formChild(const QWidget *window, const char *name)
{
    T *child = window ? window->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    if (!child)
        qFatal("The import window has no %s", name);
    return child;
}

template <class T> T *formChild(const QWidget &window, const char *name)
{
    return formChild<T>(&window, name);
}
