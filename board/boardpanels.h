#pragma once

#include "document/bproperties.h"

#include <QPoint>

#include <functional>

class DocumentPages;
class BObject;
class BText;
class QWidget;
class Selection;

// The editing panels of the board (text bar, property browser, hyperlink editor, text search)
// live in a higher folder. Each registers how it is made, and the board reaches it through one of
// these small faces; a panel that is not registered is simply not offered.
namespace BoardPanels {

// The rich-text bar under a text edited in place. Its widget emits focusLost() and
// geometryChanged().
class TextEditor
{
public:
    virtual ~TextEditor() = default;
    virtual QWidget *widget() = 0;
    virtual void attachTextItem(BText *text, Selection *frame) = 0;
    virtual void detachTextItem() = 0;
    virtual void moveNear(const QPoint &point) = 0;
    virtual bool isUnderCursor() const = 0;
};

// The geometry panel of one selected object; its widget has the slot show().
class PropertyPanel
{
public:
    virtual ~PropertyPanel() = default;
    virtual QWidget *widget() = 0;
    virtual void setObject(BObject *object) = 0;
};

// The hyperlink editor; its widget emits updatedHyperlinks(BObjectList).
class HyperlinkPanel
{
public:
    virtual ~HyperlinkPanel() = default;
    virtual QWidget *widget() = 0;
    virtual void setDocumentManager(DocumentPages *manager) = 0;
    virtual void editObjects(const BObjectList &objects) = 0;
    virtual void reparent(QWidget *parent) = 0;
};

// The window that searches the document's texts.
class SearchPanel
{
public:
    virtual ~SearchPanel() = default;
    virtual QWidget *widget() = 0;
    virtual void reparent(QWidget *parent) = 0;
};

template <class Face> using Factory = std::function<Face *(QWidget *parent)>;

void setTextEditorFactory(const Factory<TextEditor> &factory);
void setPropertyPanelFactory(const Factory<PropertyPanel> &factory);
void setHyperlinkPanelFactory(const Factory<HyperlinkPanel> &factory);
void setSearchPanelFactory(const Factory<SearchPanel> &factory);

// A new panel with that parent, or null when none is registered.
TextEditor *createTextEditor(QWidget *parent);
PropertyPanel *createPropertyPanel(QWidget *parent);
HyperlinkPanel *createHyperlinkPanel(QWidget *parent);
SearchPanel *createSearchPanel(QWidget *parent);

// Registers a factory from a static object of the panel's own file.
template <class Face> struct Registration
{
    Registration(void (*setter)(const Factory<Face> &), const Factory<Face> &factory) { setter(factory); }
};

} // namespace BoardPanels
