/*
 * Keeps one factory slot per panel type and builds panels from it on demand. A set function
 * overwrites the slot of its type, and the matching create function reads the same slot through
 * factoryOf, so a panel has to be registered before it is asked for. While a slot is empty,
 * creation gives null and a debug line.
 */
#include "board/boardpanels.h"

#include "board/registeredfactory.h"

#include <QDebug>

namespace BoardPanels {
namespace {

template <class Face> Factory<Face> &factoryOf()
{
    return registeredFactory<Factory<Face>, Face>();
}

template <class Face> Face *create(QWidget *parent, const char *name)
{
    const Factory<Face> &factory = factoryOf<Face>();
    // Calling an empty std::function throws std::bad_function_call, so the slot is tested first
    // and callers have to cope with null.
    if (!factory) {
        qDebug() << "BoardPanels: no" << name << "registered";
        return nullptr;
    }
    return factory(parent);
}

} // namespace

void setTextEditorFactory(const Factory<TextEditor> &factory)
{
    factoryOf<TextEditor>() = factory;
}

void setPropertyPanelFactory(const Factory<PropertyPanel> &factory)
{
    factoryOf<PropertyPanel>() = factory;
}

void setHyperlinkPanelFactory(const Factory<HyperlinkPanel> &factory)
{
    factoryOf<HyperlinkPanel>() = factory;
}

void setSearchPanelFactory(const Factory<SearchPanel> &factory)
{
    factoryOf<SearchPanel>() = factory;
}

TextEditor *createTextEditor(QWidget *parent)
{
    return create<TextEditor>(parent, "text editor");
}

PropertyPanel *createPropertyPanel(QWidget *parent)
{
    return create<PropertyPanel>(parent, "property browser");
}

HyperlinkPanel *createHyperlinkPanel(QWidget *parent)
{
    return create<HyperlinkPanel>(parent, "hyperlink editor");
}

SearchPanel *createSearchPanel(QWidget *parent)
{
    return create<SearchPanel>(parent, "text search");
}

} // namespace BoardPanels
