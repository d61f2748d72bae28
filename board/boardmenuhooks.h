#pragma once

#include "document/bproperties.h"

#include <QColor>
#include <QString>

#include <functional>

class QMenu;
class QWidget;

// The classic object context menu and the set-as-background chooser are widgets of the menus, a
// higher folder than the board; they register how they are reached here, so the controller drives
// them without including them. Their signals are connected by name.
class ObjectContextMenu
{
public:
    virtual ~ObjectContextMenu() = default;
    virtual QMenu *menu() = 0;
    virtual void prepareForSelection(const BObjectList &objects) = 0;
    virtual void setPenWidth(int width) = 0;
    virtual void setPenColor(const QColor &color) = 0;
    virtual void setFillColor(const QColor &color) = 0;
};

// Signal setAsBackground(QString imageId) once the teacher picked a placement.
class BackgroundChooser
{
public:
    virtual ~BackgroundChooser() = default;
    virtual QWidget *widget() = 0;
    virtual void setImageId(const QString &id) = 0;
    virtual QString imageId() const = 0;
    // A BgType value: 0 fit, 2 padding, 4 centre.
    virtual int selectedMode() const = 0;
    virtual void showModalOver(QWidget *parent) = 0;
};

namespace BoardMenuHooks {

using ContextMenuFactory = std::function<ObjectContextMenu *()>;
using ChooserFactory = std::function<BackgroundChooser *(QWidget *parent)>;

void setContextMenuFactory(const ContextMenuFactory &factory);
// The one context menu, or null when none is registered.
ObjectContextMenu *contextMenu();
void setChooserFactory(const ChooserFactory &factory);
// A new chooser with that parent, or null when none is registered.
BackgroundChooser *createChooser(QWidget *parent);

struct Registration
{
    explicit Registration(const ContextMenuFactory &factory) { setContextMenuFactory(factory); }
    explicit Registration(const ChooserFactory &factory) { setChooserFactory(factory); }
};

} // namespace BoardMenuHooks
