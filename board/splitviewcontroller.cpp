#include "board/splitviewcontroller.h"

#include "board/selection.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/toolselection.h"

#include <QDebug>
#include <QEvent>

SplitViewController::SplitViewController(QObject *parent) : ViewControllerBase(parent)
{
    // A half's tools are its own: nothing else reaches this tool selection.
    _tools = new ToolSelection(this);
    _tools->setCurrentTool(ToolSelection::T_SELECTION);
    connect(_tools, &ToolSelection::clearPage, this, &ViewControllerBase::clearPage);
    connect(_tools, &ToolSelection::changeCursor, this, &ViewControllerBase::setViewCursor);
}

SplitViewController::~SplitViewController()
{
    // The frame is a child of this controller but lives in a page's scene: take it out first.
    setPage(nullptr);
}

Selection *SplitViewController::selection()
{
    if (_selection)
        return _selection;
    Selection *frame = createSelectionFrame();
    // A tap on the link badge opens the link on this half, as on the main board.
    connect(frame, &Selection::hyperLinkClicked, this, &ViewControllerBase::followHyperlink);
    return frame;
}

bool SplitViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (!_page || watched != _page) {
        qDebug() << "SplitViewController error event not from scene!";
        return QObject::eventFilter(watched, event);
    }
    bool handled = false;
    if (routeSceneMouse(event, &handled))
        return handled;
    return QObject::eventFilter(watched, event);
}

void SplitViewController::updatePagesList()
{
    refreshPagesList(currentDocument());
}
