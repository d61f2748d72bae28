#pragma once

#include "menus/classic/classicmenu.h"

#include <QWidget>

class CustomWidget;

// A window with the classic tool bar along its top edge, as the main window builds it.
struct ClassicFixture
{
    explicit ClassicFixture(int width = 1280, int height = 800);
    ~ClassicFixture();

    CustomWidget *item(const QString &name) const;
    // The pop-up entry of a group by its name ("Pencil" in "Pens").
    CustomWidget *entry(const QString &group, const QString &name) const;
    // A press and release on the item's icon, as a user's click.
    static void click(CustomWidget *item);
    QStringList visibleNames() const;

    QWidget window;
    ClassicMenu *bar = nullptr;
};

// Closes the next modal dialog of the given class (a colour or file dialog) once it shows, by
// rejecting it: the test goes on when the dialog's exec() returns.
void rejectNextDialog(const char *className);
