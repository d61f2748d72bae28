/*
 * Fills the patch of one colour around a pressed pixel and keeps the filled pixels as an image
 * item. fillAt() grabs the view and finds the pixel; floodFill() works off a queue of seeds, and
 * fillSpan() fills one row's run for each seed and queues runs in the rows above and below. Spans
 * are written to two images: the grabbed one, where the new colour marks pixels as done, and a
 * transparent one that becomes the result.
 */
#include "document/bfillimage.h"

#include "document/bpage.h"
#include "document/objectregistry.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"

#include <QDebug>
#include <QGraphicsView>

namespace {

// A fill stored as a fill keeps its type; the fill tool's own fills are stored as images.
const ObjectRegistry::Registration fillKind(ToolSelection::T_FILL, [](BPage *page, const BProperties &map) {
    auto *fill = new BFillImage(map.value(Keys::ObjectId), nullptr);
    page->addObject(fill);
    fill->setProperties(map);
    return static_cast<BObject *>(fill);
});

} // namespace

BFillImage::BFillImage(const QString &id, ToolSelection *tools) : BImage(id), _tools(tools)
{
    initialize();
}

// The bounds and the output image are not copied, so filledBounds() of a copy is empty until
// floodFill() runs on it.
BFillImage::BFillImage(const BFillImage &other)
    : BImage(other), _sourceImage(other._sourceImage), _targetColor(other._targetColor),
      _replacementColor(other._replacementColor), _seeds(other._seeds), _tools(other._tools)
{
    initialize();
}

BFillImage::~BFillImage() = default;

BObject *BFillImage::clone() const
{
    return new BFillImage(*this);
}

void BFillImage::fillAt(const QPointF &scenePoint, QGraphicsView *view, bool wholeView)
{
    // Marked first, so that every early return and a fill without pixels leave the mark; the two
    // successful paths clear it.
    setData(ToolSelection::ID_TODELETE, true);
    if (!view)
        return;
    ToolSelection *tools = _tools ? _tools : ToolSelection::instance();
    const QColor fill = tools->currentParams().fillColor;
    if (!fill.isValid())
        qDebug() << "Warning: invalid fill color";

    if (wholeView) {
        QPixmap covered(view->size());
        covered.fill(QColor::fromRgba(fill.rgba()));
        replaceContent(covered, QRectF(QPointF(0, 0), QSizeF(covered.size())));
        placeInView(view, _filledBounds.topLeft());
        setData(ToolSelection::ID_TODELETE, false);
        return;
    }

    const QPixmap grabbed = view->grab(view->rect());
    _sourceImage = grabbed.toImage();
    if (_sourceImage.isNull()) {
        qDebug() << "Error: image is null";
        return;
    }
    // Pixels are compared as 32-bit values.
    if (_sourceImage.depth() != 32)
        _sourceImage = _sourceImage.convertToFormat(QImage::Format_ARGB32);
    const double ratio = view->devicePixelRatioF();
    // The grab is in device pixels: at a ratio of 2 the view point (100, 50) is pixel (200, 100).
    const QPointF inView = view->mapFromScene(scenePoint.toPoint()) * ratio;
    const QPoint seed(qRound(inView.x()), qRound(inView.y()));
    if (_sourceImage.rect().contains(seed)) {
        const QRgb target = _sourceImage.pixel(seed);
        _outputImage = QImage(_sourceImage.size(), QImage::Format_ARGB32);
        _outputImage.fill(Qt::transparent);
        QPixmap filled = floodFill(seed, target, fill.rgba());
        if (_filledBounds.isValid()) {
            if (!qFuzzyCompare(ratio, 1.0)) {
                _filledBounds =
                    QRect(qRound(_filledBounds.left() / ratio), qRound(_filledBounds.top() / ratio),
                          qRound(_filledBounds.width() / ratio), qRound(_filledBounds.height() / ratio));
                filled.setDevicePixelRatio(1 / ratio);
            }
            replaceContent(filled, QRectF(_filledBounds));
            placeInView(view, _filledBounds.topLeft());
            setData(ToolSelection::ID_TODELETE, false);
        }
    }
    _sourceImage = QImage();
    _outputImage = QImage();
}

QPixmap BFillImage::floodFill(const QPoint &seed, QRgb target, QRgb replacement)
{
    if (_sourceImage.isNull()) {
        qDebug() << "Warning: source image is null";
        return QPixmap();
    }
    if (_outputImage.isNull()) {
        qDebug() << "Warning: output image is null";
        return QPixmap();
    }
    if (_sourceImage.size() != _outputImage.size()) {
        qDebug() << "Warning: fill images has different size";
        return QPixmap();
    }
    _targetColor = target;
    _replacementColor = replacement;
    _seeds.clear();
    // The right edge starts one left of the seed, so the bounds are invalid until a pixel is
    // filled. With the seed at x = 10, filling it moves right from 9 to 10.
    _filledBounds.setCoords(seed.x(), seed.y(), seed.x() - 1, seed.y());
    _seeds.append(seed);
    while (!_seeds.isEmpty())
        fillSpan();
    // After the crop, pixel (0, 0) of the result is the top left of the bounds, where fillAt()
    // places it.
    if (_filledBounds.isValid())
        _outputImage = _outputImage.copy(_filledBounds);
    return QPixmap::fromImage(_outputImage);
}

bool BFillImage::isFillable(int x, int y) const
{
    const QRgb pixel = reinterpret_cast<const QRgb *>(_sourceImage.constScanLine(y))[x];
    // Without the second test, filling with the target's own colour would never end: filled pixels
    // would stay fillable and neighbouring rows would queue each other again.
    return pixel == _targetColor && pixel != _replacementColor;
}

void BFillImage::fillSpan()
{
    const QPoint seed = _seeds.takeFirst();
    const int y = seed.y();
    const int width = _sourceImage.width();
    const int height = _sourceImage.height();
    if (y < _filledBounds.top())
        _filledBounds.setTop(y);
    else if (y > _filledBounds.bottom())
        _filledBounds.setBottom(y);

    auto *source = reinterpret_cast<QRgb *>(_sourceImage.scanLine(y));
    auto *output = reinterpret_cast<QRgb *>(_outputImage.scanLine(y));
    const int rows[2] = {y + 1, y - 1};
    // Per neighbour row: the run of fillable pixels next to the span, by the pixel last met.
    int runs[2] = {-1, -1};
    auto visit = [&](int x) {
        source[x] = _replacementColor;
        output[x] = _replacementColor;
        for (int i = 0; i < 2; ++i) {
            if (rows[i] < 0 || rows[i] >= height)
                continue;
            if (isFillable(x, rows[i])) {
                runs[i] = x;
            } else if (runs[i] >= 0) {
                // A run has ended: if pixels 4 and 5 of the row below are fillable and 6 is not, a
                // sweep to the right queues x = 5, and that seed's own sweeps find the rest.
                _seeds.append(QPoint(runs[i], rows[i]));
                runs[i] = -1;
            }
        }
    };
    auto queueRuns = [&]() {
        for (int i = 0; i < 2; ++i) {
            if (runs[i] >= 0)
                _seeds.append(QPoint(runs[i], rows[i]));
            runs[i] = -1;
        }
    };

    for (int x = seed.x(); x < width && isFillable(x, y); ++x) {
        visit(x);
        if (x > _filledBounds.right())
            _filledBounds.setRight(x);
    }
    // Runs are closed before the sweep turns left, or one at the right end would merge with a
    // separate one near the seed. A run crossing the seed is queued twice; the later seed finds it
    // filled and does nothing.
    queueRuns();
    for (int x = seed.x() - 1; x >= 0 && isFillable(x, y); --x) {
        visit(x);
        if (x < _filledBounds.left())
            _filledBounds.setLeft(x);
    }
    queueRuns();
}

void BFillImage::placeInView(QGraphicsView *view, const QPoint &viewPosition)
{
    const QPointF at = view->mapToScene(viewPosition);
    // Cancels the view's zoom: at a zoom of 2 the item is scaled by 0.5, so 200 picture pixels
    // cover 200 view pixels. The scale is applied before the move, which keeps the offset
    // unscaled.
    const QTransform inverse = view->transform().inverted();
    setTransform(QTransform().scale(inverse.m11(), inverse.m22()) * QTransform().translate(at.x(), at.y()));
}
