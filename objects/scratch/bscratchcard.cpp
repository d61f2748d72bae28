/*
 * Covers a rectangle of the page with a tiled pattern and lets squares of it be cleared. While the
 * card is being drawn, paint fills the rectangle with the tile and resizeTo stretches it.
 * finishDrawing leaves that state and renders the tile into m_cover, the picture that scratch then
 * cuts transparent holes into. The property map carries the state flag, the rectangle and both
 * pictures, so setProperties can restore a half-cleared card. m_changed is raised by scratch and
 * lowered again when a map is written or read.
 */
#include "objects/scratch/bscratchcard.h"

#include "app/services/codecs.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/objectregistry.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"

#include <QBuffer>
#include <QDebug>
#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace {

const QString TilePath = QStringLiteral(":/icons/icons/scratch-card-bg-tile.png");
const QString DrawStubKey = QStringLiteral("drawStub");
const QString GeometryKey = QStringLiteral("geometry");
const QString PixmapKey = QStringLiteral("pixmap");
const QString FullPixmapKey = QStringLiteral("fullPixmap");

const ObjectRegistry::Registration cardKind(ToolSelection::T_SCRATCHCARD, [](BPage *page,
                                                                             const BProperties &map) {
    // The card starts with an empty rectangle and the map's id; its geometry and pictures come
    // from the map handed over with it.
    return page->addAndApply(new BScratchCard(QPointF(0, 0), QSizeF(0, 0), map.value(Keys::ObjectId)), map);
});

// The card tool starts a card at the press, where the board creates objects.
const ObjectRegistry::CreatorRegistration
cardTool(ToolSelection::T_SCRATCHCARD, [](const QRectF &rect, ToolSelection *) -> BObject * {
    return new BScratchCard(rect.topLeft(), rect.size(), QString());
});

// A picture from a map, refused (null) when it is not one or when it declares a side beyond the
// bound: the bytes come from files and peers.
QImage boundedImage(const QByteArray &bytes, const char *what)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // QImageReader takes the size from the picture's header, so an oversized one is refused before
    // memory for its pixels is allocated. A format that can't tell its size gives an invalid QSize
    // and is refused too. A side of 8192 passes, 8193 doesn't.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > BScratchCard::MaxSide || size.height() > BScratchCard::MaxSide) {
        qWarning() << "BScratchCard:" << what << "of size" << size << "refused";
        return QImage();
    }
    QImage image;
    if (!reader.read(&image)) {
        qWarning() << "BScratchCard:" << what << "is not a picture:" << reader.errorString();
        return QImage();
    }
    return image;
}

// NaN and infinity are refused along with negative sides. A zero side passes, as an empty
// rectangle is a valid state for a card.
bool isUsable(const QRectF &rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width()) &&
           std::isfinite(rect.height()) && rect.width() >= 0 && rect.height() >= 0;
}

} // namespace

BScratchCard::BScratchCard(const QPointF &origin, const QSizeF &size, const QString &id)
    : QObject(nullptr), BObject(id), QGraphicsItem(nullptr), m_origin(origin)
{
    prepareGeometryChange();
    m_rect = QRectF(origin, size);
    m_changed = false;
    initialize();
}

BScratchCard::BScratchCard(const BScratchCard &other)
    : QObject(other.QObject::parent()), BObject(other), QGraphicsItem(nullptr)
{
    // This has to come first: initialize() loads the default tile and raises m_drawStub, and the
    // copies below replace both. The pixmaps share their pixels until one card is painted on, so
    // scratching the clone leaves the original alone. The encoding caches start empty, and
    // m_changed starts false even when the copied cover already has holes.
    initialize();
    m_rect = other.m_rect;
    m_drawStub = other.m_drawStub;
    m_origin = other.m_origin;
    m_tile = other.m_tile;
    m_cover = other.m_cover;
    m_changed = false;
}

BScratchCard::~BScratchCard() = default;

BObject *BScratchCard::clone() const
{
    return new BScratchCard(*this);
}

void BScratchCard::initialize()
{
    setGraphicsItem(this);
    setObjectType(ToolSelection::T_SCRATCHCARD);
    m_tile = QPixmap(TilePath);
    m_drawStub = true;
}

// Painting on a pixmap gives it a new cacheKey, so a scratched cover is encoded again while an
// untouched tile is answered from its cache. The mode is part of the check because it changes the
// encoded bytes.
QString BScratchCard::encoded(const QPixmap &pixmap, int mode, Encoding &cache)
{
    if (cache.key != pixmap.cacheKey() || cache.mode != mode) {
        cache.text = QString::fromLatin1(BImage::encodeImage(pixmap.toImage(), mode).toBase64());
        cache.key = pixmap.cacheKey();
        cache.mode = mode;
    }
    return cache.text;
}

BProperties BScratchCard::properties(int mode)
{
    BProperties map = BObject::properties(mode);
    putProperty(DrawStubKey, flagValue(m_drawStub), map);
    const QRectF rect = m_rect;
    putProperty(GeometryKey, encodeStream([&rect](QDataStream &stream) { stream << rect; }), map);
    if (!m_tile.isNull())
        putProperty(PixmapKey, encoded(m_tile, mode, m_tileEncoding), map);
    if (!m_cover.isNull())
        putProperty(FullPixmapKey, encoded(m_cover, mode, m_coverEncoding), map);
    // Writing the map counts as reporting the scratches, so isScratched() is false until the next
    // hit.
    m_changed = false;
    return map;
}

// Only keys present in the map are applied; a missing one leaves its member as it was. This
// matters because properties() leaves out null pictures.
void BScratchCard::setProperties(const BProperties &map)
{
    BObject::setProperties(map);
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QString &key = it.key();
        if (key == DrawStubKey) {
            m_drawStub = it.value().toInt() != 0;
        } else if (key == GeometryKey) {
            QDataStream stream(base64StringToByteArray(it.value()));
            stream.setVersion(PropertyStreamVersion);
            QRectF rect;
            stream >> rect;
            // A truncated stream or an unusable rectangle costs only the geometry; the remaining
            // keys are still applied.
            if (stream.status() != QDataStream::Ok || !isUsable(rect)) {
                qWarning() << "BScratchCard:" << objectId() << "geometry is not a usable rectangle, kept"
                           << m_rect;
                continue;
            }
            prepareGeometryChange();
            m_rect = rect;
        } else if (key == PixmapKey) {
            m_tile = QPixmap::fromImage(boundedImage(base64StringToByteArray(it.value()), "pattern"));
        } else if (key == FullPixmapKey) {
            // The cover must have an alpha channel, since scratch clears it by writing transparent
            // pixels. The two ARGB formats are kept as they are, anything else is converted, and a
            // refused picture leaves no cover.
            const QImage image = boundedImage(base64StringToByteArray(it.value()), "cover");
            if (image.format() == QImage::Format_ARGB32 ||
                image.format() == QImage::Format_ARGB32_Premultiplied)
                m_cover = QPixmap::fromImage(image, Qt::NoFormatConversion);
            else if (!image.isNull())
                m_cover = QPixmap::fromImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
            else
                m_cover = QPixmap();
        }
    }
    m_changed = false;
    update();
}

void BScratchCard::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_drawStub)
        painter->fillRect(m_rect, QBrush(m_tile));
    else if (!m_cover.isNull())
        painter->drawPixmap(m_rect.topLeft(), m_cover);
}

// Raising the flag shows the whole pattern without touching m_cover; lowering it brings the cover
// back with its holes.
void BScratchCard::setDrawStub(bool drawStub)
{
    m_drawStub = drawStub;
    update();
}

void BScratchCard::resizeTo(const QPointF &point)
{
    QRectF rect = m_rect;
    // Each axis is compared with m_origin on its own to choose the edge that follows the point. A
    // fresh card at (100, 100) dragged to (160, 80) gets width 60 and top 80 with the bottom still
    // at 100, so it is 60 by 20 and no side is negative.
    if (point.x() > m_origin.x()) {
        rect.setWidth(point.x() - rect.left());
    } else {
        const double right = rect.right();
        rect.setLeft(point.x());
        rect.setRight(right);
    }
    if (point.y() > m_origin.y()) {
        rect.setHeight(point.y() - rect.top());
    } else {
        const double bottom = rect.bottom();
        rect.setTop(point.y());
        rect.setBottom(bottom);
    }
    // boundingRect() returns m_rect, so the scene must be told before it changes or its index
    // keeps the old area.
    prepareGeometryChange();
    m_rect = rect;
}

void BScratchCard::finishDrawing()
{
    m_drawStub = false;
    resetCover();
}

void BScratchCard::resetCover()
{
    // Fractions are dropped, so 120.7 gives 120 pixels, and 9000 is cut to 8192. A side below 1
    // becomes 0 and leaves a null cover, which paint skips and isFullyScratched() counts as
    // cleared.
    const int width = qBound(0, int(m_rect.width()), MaxSide);
    const int height = qBound(0, int(m_rect.height()), MaxSide);
    if (width != int(m_rect.width()) || height != int(m_rect.height()))
        qWarning() << "BScratchCard:" << objectId() << "cover of" << m_rect.size() << "bounded to" << width
                   << "x" << height;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painting before the image is turned into a pixmap.
        QPainter painter(&image);
        painter.fillRect(image.rect(), QBrush(m_tile));
    }
    // Without this flag Qt may store a fully opaque image without alpha, and scratch could then
    // make nothing transparent.
    m_cover = QPixmap::fromImage(image, Qt::NoFormatConversion);
    update();
}

void BScratchCard::scratch(const QPointF &scenePoint)
{
    const QPointF p = mapFromScene(scenePoint);
    // The square is centred on the point, and touching the card with part of it is enough. With
    // the card's corner at (100, 50), a point at (130, 90) gives a square from (110, 70), which is
    // (10, 20) on the cover.
    const QRectF square(p.x() - ScratchSide / 2, p.y() - ScratchSide / 2, ScratchSide, ScratchSide);
    if (!m_rect.intersects(square)) {
        qDebug() << "-- not in rect";
        return;
    }
    if (!m_cover.isNull()) {
        QPainter painter(&m_cover);
        // Source mode replaces the pixels. Under the default mode, painting with a transparent
        // colour would change nothing.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(square.translated(-m_rect.topLeft()), Qt::transparent);
    }
    update();
    m_changed = true;
}

bool BScratchCard::isFullyScratched() const
{
    const QImage image = m_cover.toImage();
    if (image.isNull())
        return true;
    // Both ARGB formats take four bytes a pixel, which the 4 * x step below relies on.
    const QImage pixels =
        image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied
            ? image
            : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar *line = pixels.constScanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            if (line[4 * x] == 255)
                return false;
        }
    }
    return true;
}
