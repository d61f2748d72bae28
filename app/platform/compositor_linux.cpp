/*
 * Counts Wayland as composited and platforms other than xcb as not. On xcb it opens a connection
 * of its own, looks up the compositor selection of the default screen and checks whether a window
 * owns it.
 */
#include "app/platform/compositor.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstdlib>

#include <xcb/xcb.h>

// A compositing manager on X11 owns the selection _NET_WM_CM_S<screen> (EWMH).
bool Platform::hasCompositor()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QGuiApplication::platformName() == QLatin1String("wayland");
    int screen = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screen);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return false;
    }
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    // The 1 asks for an existing atom only: if no program has created "_NET_WM_CM_S0", for screen
    // 0, the answer is none.
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, name.size(), name.constData()), nullptr);
    bool owned = false;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        owned = owner && owner->owner != XCB_WINDOW_NONE;
        free(owner);
    }
    free(atom);
    xcb_disconnect(connection);
    return owned;
}
