#pragma once

#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"

// The main board as the main window wires it, for the fuzz targets that hand it what others send:
// the controller, the document manager that owns the board document, and a view of its current
// page (not shown). Made once; it lives as long as the target.
struct FuzzBoard
{
    FuzzBoard()
        : controller(ViewController::instanceWithParent(nullptr)), manager(new BDocumentManager(controller)),
          view(new GraphicsView(nullptr, ToolSelection::instance())), document(manager->boardDocument())
    {
        view->resize(800, 600);
        controller->setBoardDocument(document);
        controller->setDocumentPages(manager);
        controller->updateViewScale(view);
        controller->setPage(document->currentPage());
    }

    ViewController *controller;
    BDocumentManager *manager;
    GraphicsView *view;
    BDocument *document;
};
