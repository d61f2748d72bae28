// Factories with which importers and the board put ready-made objects on a page. Media objects
// come from the maker their kind registers.
#include "document/bpage.h"

#include "document/bimage.h"
#include "document/boardcontroller.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "document/mediafactory.h"
#include "document/toolselection.h"

#include <QDebug>
#include <QFont>
#include <QFontMetricsF>
#include <QUrl>

// Every path factory ends here. The shape is set and the drawing finished before addObject, so the
// page only receives a completed path. The builder runs before this method returns, which is why
// the callers' lambdas may capture their arguments by reference.
BObject *BPage::addShapedPath(int type, const QString &id, const std::function<void(BPath &)> &shape)
{
    // the main board removes what the path asks it to, as for paths made from maps
    auto *path = new BPath(type, id, dynamic_cast<QObject *>(BoardController::mainController()));
    shape(*path);
    path->setMadeAtOnce();
    path->finishDrawing();
    addObject(path);
    return path;
}

BObject *BPage::addCircle(const QPointF &centre, float radius, const QString &id)
{
    // The circle is given by its bounding square: centre (50, 40) with radius 10 becomes a
    // rectangle at (40, 30), 20 wide and 20 high.
    return addShapedPath(ToolSelection::T_SHAPE_CIRCLE, id, [&](BPath &path) {
        path.setCircle(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
    });
}

BObject *BPage::addEllipse(const QPointF &centre, double radiusX, double radiusY, const QString &id)
{
    return addShapedPath(ToolSelection::T_SHAPE_ELLIPSE, id, [&](BPath &path) {
        path.setEllipse(QRectF(centre.x() - radiusX, centre.y() - radiusY, 2 * radiusX, 2 * radiusY));
    });
}

BObject *BPage::addLine(const QRectF &rect, const QString &id)
{
    return addShapedPath(ToolSelection::T_LINE_LINE, id, [&](BPath &path) { path.setLine(rect, false); });
}

BObject *BPage::addPath(const QPainterPath &shape, const QString &id)
{
    return addShapedPath(ToolSelection::T_SHAPE, id, [&](BPath &path) { path.setPath(shape, true); });
}

BObject *BPage::addPolygon(const QList<QPointF> &points, const QString &id)
{
    // The brush is emptied first, so the polygon starts as an outline without a fill. A map of
    // this type is refused by applyObjectProperties.
    return addShapedPath(ToolSelection::T_SHAPE_POLYGON, id, [&](BPath &path) {
        path.setBrush(QBrush(Qt::NoBrush));
        path.setPolygon(points);
    });
}

BObject *BPage::addPolyline(const QList<QPointF> &points, const QString &id)
{
    return addShapedPath(ToolSelection::T_LINE_LINE, id, [&](BPath &path) { path.setPolyline(points); });
}

BObject *BPage::addRectangle(const QRectF &rect, const QString &id)
{
    return addShapedPath(ToolSelection::T_SHAPE_RECTANGLE, id, [&](BPath &path) { path.setRectangle(rect); });
}

BObject *BPage::addText(const QRectF &rect, const QString &html, const QString &id)
{
    auto *text = new BText(rect.x(), rect.y(), rect.width(), rect.height(), html, id);
    addObject(text);
    return text;
}

BObject *BPage::addTextObject(const QString &content, const QString &id)
{
    // The box is measured with the application's default font, as one line of text: its advance
    // gives the width, the font's height the height.
    const QFontMetricsF metrics{QFont()};
    const int width = int(metrics.horizontalAdvance(content));
    const int height = int(metrics.height());
    auto *text = new BText(0, 0, width, height, QString(), id);
    // The content goes in as plain text, not through the constructor's html argument, so a tag
    // such as <b> in it is shown as typed.
    text->setPlainText(content);
    addObject(text);
    return text;
}

BImage *BPage::addImage(const QRectF &rect, const QString &path, const QString &id)
{
    qDebug("adding %s", qUtf8Printable(path));
    auto *image = new BImage(id);
    // The load's result decides below whether the image is added or deleted, so it has to be known
    // when loadImage returns.
    image->setThreaded(false);
    image->setPendingSize(rect.size());
    QString local = path;
    // On this system the path after "file://" starts with its own "/".
    if (local.startsWith(QLatin1String("file:///")))
        local = QUrl(local).toLocalFile();
    // The image is not on the page yet, so on failure this method still owns it and deletes it.
    if (!image->loadImage(rect.topLeft(), local, false)) {
        delete image;
        return nullptr;
    }
    addObject(image);
    return image;
}

BObject *BPage::addMultimedia(const QRectF &rect, const QString &path, const QString &id)
{
    qDebug("adding %s", qUtf8Printable(path));
    BObject *media = MediaFactory::make(id, path, false);
    auto *image = dynamic_cast<BImage *>(media);
    // Both a null result and an object that is not a BImage end here, because the placing below
    // needs BImage's methods. Deleting null does nothing.
    if (!image) {
        delete media;
        return nullptr;
    }
    image->moveTo(rect.topLeft());
    image->scaleToRect(rect.size());
    addObject(image);
    return image;
}
