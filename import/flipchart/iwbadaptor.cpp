/*
 * Turns the element tree held by the base class into pages and objects of the board document, all
 * within the constructor. For each page, convertPage() adds the border rectangle and then the
 * items, with the grid before or after them, and chooses an add function by the item's kind. Those
 * functions set geometry, pen and transform as the kind needs; text, images and shapes then pass
 * through linkObject(), which attaches action and media link. It reads the current page index from
 * a member, so that must be set before an item is added.
 */
#include "import/flipchart/iwbadaptor.h"

#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/bpathshapes.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "import/flipchart/background.h"
#include "import/flipchart/grid.h"
#include "import/flipchart/imageitem.h"
#include "import/flipchart/shapeitem.h"
#include "import/flipchart/textitem.h"

#include <QDebug>

namespace PrometheanImport {

namespace {

const QString defaultGroup = QStringLiteral("Default");

QTransform placed(const Item &item, bool rotate, bool rotateBeforeScale)
{
    // Each QTransform call acts on a point before the calls made earlier, so the last one acts
    // first. For the point (10, 0), scales 2 and 1 and a turn of 90 degrees, rotateBeforeScale
    // gives (0, 20), as the point is stretched first; otherwise the result is (0, 10). The
    // translation comes last in both cases.
    QTransform transform;
    transform.translate(item.x, item.y);
    if (rotate && rotateBeforeScale)
        transform.rotate(item.rotation);
    transform.scale(item.scaleX, item.scaleY);
    if (rotate && !rotateBeforeScale)
        transform.rotate(item.rotation);
    return transform;
}

} // namespace

IWBAdaptor::IWBAdaptor(const QString &rawFolder, const QString &outputFolder, FlipchartGraph &graph,
                       BDocument *document, const GoOn &goOn)
    : Adaptor(rawFolder, outputFolder, graph, goOn), m_document(document)
{
    m_document->clear();
    // goesOn() is asked before each page, so a stop leaves the pages converted so far in the
    // document.
    for (auto it = m_pageItems.constBegin(); it != m_pageItems.constEnd() && goesOn(); ++it)
        convertPage(it.key(), it.value());
    // A flipchart without page items still yields one empty page.
    if (m_pageItems.isEmpty()) {
        m_document->clear();
        m_document->addPage(QString(), defaultGroup);
    }
}

void IWBAdaptor::convertPage(quint32 index, const QList<ItemPtr> &items)
{
    const QSharedPointer<Page> header = m_pages.value(index);
    if (!header) {
        qDebug().noquote() << QStringLiteral("PrometheanImport: cannot find page: ") << index
                           << QStringLiteral(" skipping.... ");
        return;
    }
    m_pageIndex = index;
    BPage *page = m_document->addPage(pageId(index), defaultGroup);
    const QRectF pageRect(0, 0, header->width(), header->height());
    BObject *border = page->addRectangle(pageRect, borderId(index));
    border->setPen(QPen(QColor(255, 255, 255, 0)));
    m_backgroundImageId = header->background ? header->background->imageId : 0;
    // The page's fill goes on the border only when the background names no image.
    if (m_backgroundImageId == 0 && header->background)
        border->setBrush(header->backgroundBrush());
    border->setHyperlink(QStringLiteral("pos://") + borderId(index) + QStringLiteral(",0,1"));

    const bool gridOnTop = header->grid && header->grid->onTop;
    if (header->grid && !gridOnTop)
        drawGrid(*header, page);
    for (const ItemPtr &item : items) {
        const QString id = pageId(index) + QLatin1Char('-') + QString::number(item->vertexId());
        // The casts are unchecked: the kind must match the class the item was built as. Kinds not
        // listed add no object.
        switch (item->kind()) {
        case TextKind:
            addText(static_cast<const TextItem &>(*item), page, id);
            break;
        case ImageKind:
            addImage(static_cast<const ImageItem &>(*item), page, id, *header);
            break;
        case ShapeKind:
            addShape(static_cast<const ShapeItem &>(*item), page, id);
            break;
        case LineKind:
            addLine(static_cast<const LineItem &>(*item), page, id);
            break;
        default:
            break;
        }
    }
    if (gridOnTop)
        drawGrid(*header, page);
}

void IWBAdaptor::linkObject(const Item &item, BObject *object)
{
    applyAction(int(m_pageIndex), m_pages.size(), item, object);
    applyMediaLink(item, object);
}

void IWBAdaptor::addText(const TextItem &item, BPage *page, const QString &id)
{
    const QString html = item.fitHtml();
    if (html.isEmpty())
        return;
    auto *text = static_cast<BText *>(page->addTextObject(html, id));
    text->setHtml(html);
    text->setTextWidth(item.width);
    text->setTransform(placed(item, true, true));
    linkObject(item, text);
}

void IWBAdaptor::addImage(const ImageItem &item, BPage *page, const QString &id, const Page &header)
{
    const QString path = rawFilePath(item.fileName);
    if (path.isEmpty())
        return;
    const QRectF rect = item.coversPage() ? QRectF(0, 0, header.width(), header.height())
                                          : QRectF(item.x, item.y, item.width, item.height);
    BObject *image = page->addImage(rect, path, id);
    if (!image) {
        qDebug() << "Error, unable to add image to document.";
        return;
    }
    // The rotation is added to the transform the object already has, so that one is kept rather
    // than replaced.
    QTransform transform = image->graphicsItem()->transform();
    transform.rotate(item.rotation);
    image->graphicsItem()->setTransform(transform);
    linkObject(item, image);
}

void IWBAdaptor::addShape(const ShapeItem &item, BPage *page, const QString &id)
{
    if (item.points.isEmpty())
        return;
    const bool closed = item.isClosed(ShapeItem::ClosedThreshold);
    BObject *shape = nullptr;
    // Only a closed shape is filled; an open one becomes a polyline and may get end decorations.
    if (closed) {
        QPainterPath outline;
        outline.addPolygon(QPolygonF(item.points.toVector()));
        shape = page->addPath(outline, id);
        shape->setBrush(item.fillBrush());
    } else {
        shape = page->addPolyline(item.points, id);
    }
    shape->setPen(item.pen());
    // Here the rotation acts on a point before the scale, unlike for text and lines, and
    // keepUnrotated leaves it out.
    shape->graphicsItem()->setTransform(placed(item, !item.keepUnrotated, false));
    if (!closed && item.points.size() > 1)
        decorateEnds(item, shape);
    static_cast<BPath *>(shape)->finishDrawing();
    linkObject(item, shape);
}

void IWBAdaptor::decorateEnds(const ShapeItem &item, BObject *object)
{
    object->setPenStyle(penStyleOf(item.lineStyle));
    object->setPenCapStyle(capStyleOf(item.capStyle));
    object->setPenJoinStyle(joinStyleOf(item.joinStyle));
    auto *path = static_cast<BPath *>(object);
    const QPainterPath outline = path->path();
    // elementAt(0) and elementAt(1) below need two elements.
    if (outline.elementCount() < 2)
        return;
    const QPointF p0 = outline.elementAt(0);
    const QPointF p1 = outline.elementAt(1);
    // A line width of 4 gives a circle 8 across and an arrow size of 19.
    const double radius = item.lineWidth;
    const double arrowSize = item.lineWidth + 15;
    auto decoration = [&](qint32 code, const QPointF &centre, const QLineF &arrow) {
        if (code == 1)
            return PathShapes::circle(
                QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
        if (code == 2)
            return arrowHeadPath(arrow, arrowSize);
        return QPainterPath();
    };
    QPainterPath decorated = outline;
    const QPainterPath start = decoration(item.startCode, item.points.first(), QLineF(p1, p0));
    const QPainterPath end = decoration(item.endCode, p1, QLineF(p0, p1));
    // Without decorations the path is left as it is, not set anew.
    if (start.isEmpty() && end.isEmpty())
        return;
    decorated.addPath(start);
    decorated.addPath(end);
    path->setPath(decorated, true);
}

void IWBAdaptor::addLine(const LineItem &item, BPage *page, const QString &id)
{
    if (item.points.isEmpty())
        return;
    BObject *line = page->addPolyline(item.points, id);
    line->setPen(item.pen());
    // As for text, a point is scaled first, then turned, then moved to the item's position.
    line->graphicsItem()->setTransform(placed(item, true, true));
    line->setPenStyle(penStyleOf(item.lineStyle));
    line->setPenCapStyle(capStyleOf(item.capStyle));
    line->setPenJoinStyle(joinStyleOf(item.joinStyle));
}

} // namespace PrometheanImport
