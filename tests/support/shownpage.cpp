/*
 * Shows a page in a view and renders its viewport.
 */
#include "shownpage.h"

#include "board/graphicsview.h"
#include "document/bpage.h"

#include <QImage>
#include <QPainter>

QImage shownPagePicture(GraphicsView &view, BPage *page)
{
    page->showInView(&view);
    view.setPage(page);
    QImage frame(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels until it is filled.
    frame.fill(Qt::white);
    QPainter painter(&frame);
    view.viewport()->render(&painter);
    return frame;
}
