// Editing entry points of the board controller: in-place text editing, the hyperlink editor, the
// text search window and the property browser.
#include "board/viewcontroller.h"

#include "board/boardpanels.h"
#include "board/selection.h"
#include "document/bobject.h"
#include "document/btext.h"

#include <QDebug>
#include <QTextDocument>
#include <QWidget>

namespace {

// A panel first opens over the middle of the main window; later where the teacher dragged it.
// Called once it is shown, when its layout has given it its size.
void centreOverParent(QWidget *panel)
{
    if (QWidget *window = panel->parentWidget())
        panel->move(window->geometry().center() - panel->rect().center());
}

} // namespace

void ViewController::textEdit()
{
    selection()->setEditTextMode(true);
}

void ViewController::editObject()
{
    const BObjectList objects = selection()->selectedObjects();
    if (objects.size() != 1)
        return;
    switch (objects.first()->objectType()) {
    case ToolSelection::T_TEXT:
        textEdit();
        break;
    case ToolSelection::T_CHART:
        chartEdit(objects.first());
        break;
    default:
        break;
    }
}

void ViewController::itemEditHyperLink()
{
    const bool created = !_hyperlinkEditorWidget;
    if (created) {
        _hyperlinkEditor = BoardPanels::createHyperlinkPanel(qobject_cast<QWidget *>(parent()));
        _hyperlinkEditorWidget = _hyperlinkEditor ? _hyperlinkEditor->widget() : nullptr;
        if (!_hyperlinkEditorWidget)
            return;
        connect(_hyperlinkEditorWidget, SIGNAL(updatedHyperlinks(BObjectList)), this,
                SLOT(requestObjectPropertiesChanged(BObjectList)));
    }
    _hyperlinkEditor->setDocumentManager(documentManager());
    _hyperlinkEditor->editObjects(selection()->selectedObjects());
    if (created)
        centreOverParent(_hyperlinkEditorWidget);
}

void ViewController::showTextSearch()
{
    const bool created = !_textSearchWidget;
    if (created) {
        _textSearch = BoardPanels::createSearchPanel(qobject_cast<QWidget *>(parent()));
        _textSearchWidget = _textSearch ? _textSearch->widget() : nullptr;
        if (!_textSearchWidget)
            return;
    }
    _textSearchWidget->showNormal();
    if (created)
        centreOverParent(_textSearchWidget);
    _textSearchWidget->raise();
    // The typing goes to the search field at once.
    _textSearchWidget->activateWindow();
}

void ViewController::showPropertyBrowser()
{
    Selection *frame = selection();
    const BObjectList objects = frame->selectedObjects();
    BoardPanels::PropertyPanel *panel = frame->propertyBrowser();
    if (!panel || objects.size() != 1) {
        qDebug() << "ViewController: the property browser needs one selected object";
        return;
    }
    panel->setObject(objects.first());
    panel->widget()->show();
    panel->widget()->raise();
}

void ViewController::reparentEditingPanels()
{
    auto *window = qobject_cast<QWidget *>(parent());
    if (_hyperlinkEditorWidget)
        _hyperlinkEditor->reparent(window);
    if (_textEditWidget) {
        const bool shown = _textEditWidget->isVisible();
        _textEditWidget->setParent(window);
        _textEditWidget->setVisible(shown);
    }
    if (_textSearchWidget)
        _textSearch->reparent(window);
}
