#include "documentfixture.h"

#include "app/services/codecs.h"
#include "board/lineeraser.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/bpathcurves.h"
#include "document/decodedpath.h"
#include "document/propertykeys.h"
#include "document/storedpoints.h"
#include "document/toolselection.h"

#include <QDataStream>
#include <QGraphicsView>
#include <QPainter>
#include <QTest>

#include <limits>

// A stroke read from a lesson keeps its path of lines as its points and makes the painter path
// only when something asks: what it saves, answers and paints is what a stroke holding the path
// saves, answers and paints.
class TstStoredPoints : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }

    void aReadPathIsSavedAsBefore_data();
    void aReadPathIsSavedAsBefore();
    void onlyALineOfPointsIsKeptAsPoints_data();
    void onlyALineOfPointsIsKeptAsPoints();
    void aStrokeNeverDrawnAnswersAsADrawnOne_data();
    void aStrokeNeverDrawnAnswersAsADrawnOne();
    void aPageTurnedToPaintsAsBefore_data();
    void aPageTurnedToPaintsAsBefore();
    void aPagePreviewedAsideKeepsNoPath_data();
    void aPagePreviewedAsideKeepsNoPath();
};

namespace {

const int Move = QPainterPath::MoveToElement;
const int Line = QPainterPath::LineToElement;
const int Curve = QPainterPath::CurveToElement;
const int CurveData = QPainterPath::CurveToDataElement;

// A stored path written element by element, as another program may have written it.
struct Element
{
    int type;
    double x;
    double y;
};

// A count other than the elements' when given.
constexpr int ElementsCount = std::numeric_limits<int>::min();

QByteArray storedBytes(const QVector<Element> &elements, int curveStart, int fillRule = 0,
                       int count = ElementsCount)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(PropertyStreamVersion);
    stream << qint32(count == ElementsCount ? elements.size() : count);
    for (const Element &e : elements)
        stream << qint32(e.type) << e.x << e.y;
    stream << qint32(curveStart) << qint32(fillRule);
    return bytes;
}

QString storedText(const QVector<Element> &elements, int curveStart, int fillRule = 0,
                   int count = ElementsCount)
{
    return QString::fromLatin1(storedBytes(elements, curveStart, fillRule, count).toBase64());
}

QVector<Element> zigzag(int points)
{
    QVector<Element> elements;
    for (int i = 0; i < points; ++i)
        elements.append({i == 0 ? Move : Line, 10.0 + i * 0.75, i % 2 ? 40.125 : 12.5});
    return elements;
}

// The path as Qt's own reader reads the text, flattened as a pen stroke keeps it.
QPainterPath readByQt(const QString &text)
{
    QPainterPath path;
    QDataStream stream(QByteArray::fromBase64(text.toLatin1()));
    stream.setVersion(PropertyStreamVersion);
    stream >> path;
    return flattenPath(path);
}

// A pen stroke's map with this stored path.
BProperties penMap(const QString &pathText, double width = 6, const QString &id = QStringLiteral("stroke"))
{
    BPage page;
    BPath *stroke = BPath::forMap(ToolSelection::T_PEN_PEN, id, nullptr);
    QPen pen(Qt::darkBlue, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    stroke->setPen(pen);
    stroke->setPath(QPainterPath(QPointF(1, 1)), true);
    page.addObject(stroke);
    BProperties map = stroke->properties();
    map.insert(Keys::Path, pathText);
    return map;
}

// The stroke the map builds on the page, read ahead as a lesson's reader reads it.
BPath *readStroke(BPage &page, const BProperties &map)
{
    const DecodedPath decoded = DecodedPath::decode(map);
    DecodedPathScope scope(&decoded);
    return dynamic_cast<BPath *>(page.applyObjectProperties(map));
}

QString savedPathText(BPath *stroke)
{
    stroke->clearKnownProperties();
    return stroke->properties().value(Keys::Path);
}

QImage paintedAt(BPage &page, double scale)
{
    QImage image(420, 320, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    page.render(&painter, QRectF(0, 0, 420 / scale, 320 / scale), QRectF(0, 0, 420 / scale, 320 / scale));
    return image;
}

} // namespace

void TstStoredPoints::aReadPathIsSavedAsBefore_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("keptAsPoints");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("savedAsPoints");
    const QString empty = QStringLiteral("AAAAAA=="); // a count of no elements
    const QString lines = storedText(zigzag(24), 0);
    QTest::newRow("a stroke of lines") << lines << true << lines << true;
    QTest::newRow("two points") << storedText(zigzag(2), 0) << true << storedText(zigzag(2), 0) << true;
    QTest::newRow("winding fill") << storedText(zigzag(5), 0, Qt::WindingFill) << true
                                  << storedText(zigzag(5), 0, Qt::WindingFill) << true;
    QTest::newRow("a fill rule past the rules")
        << storedText(zigzag(5), 0, 7) << true << storedText(zigzag(5), 0, 7) << true;
    // as wide as a stroke's picture may be
    QTest::newRow("a long stroke") << storedText(zigzag(30000), 0) << true << storedText(zigzag(30000), 0)
                                   << true;
    const QString twoStrokes =
        storedText({{Move, 10, 10}, {Line, 40, 25}, {Move, 70, 15}, {Line, 90, 60}}, 2);
    QTest::newRow("two strokes") << twoStrokes << false << twoStrokes << false;
    // flattened as a pen stroke keeps a curve: its first and last point stay, lines between
    const QString curve =
        storedText({{Move, 10, 10}, {Curve, 40, 90}, {CurveData, 80, 90}, {CurveData, 120, 10}}, 0);
    QTest::newRow("a curve") << curve << false << painterPathToString(readByQt(curve)) << true;
    QTest::newRow("a point twice") << storedText({{Move, 10, 10}, {Line, 40, 25}, {Line, 40, 25}}, 0) << false
                                   << storedText({{Move, 10, 10}, {Line, 40, 25}}, 0) << true;
    // a path of one point is empty: nothing is drawn, and it is saved as the empty path
    QTest::newRow("one point") << storedText({{Move, 10, 10}}, 0) << false << empty << false;
    QTest::newRow("empty") << empty << false << empty << false;
    QTest::newRow("a count beyond the data")
        << storedText(zigzag(3), 0, 0, 1000000) << false << empty << false;
    QTest::newRow("truncated") << QString::fromLatin1(storedBytes(zigzag(6), 0).left(50).toBase64()) << false
                               << empty << false;
    // a path with a point at infinity is read as no path
    QTest::newRow("not a finite point")
        << storedText({{Move, 10, 10}, {Line, qInf(), 25}, {Line, 40, 25}}, 0) << false << empty << false;
}

void TstStoredPoints::aReadPathIsSavedAsBefore()
{
    QFETCH(QString, text);
    QFETCH(bool, keptAsPoints);
    QFETCH(QString, saved);
    QFETCH(bool, savedAsPoints);
    BPage page;
    BPath *stroke = readStroke(page, penMap(text));
    QVERIFY(stroke);
    QCOMPARE(stroke->keptPath().isStored(), keptAsPoints);
    stroke->boundingRect();
    QVERIFY(!stroke->keptPath().isMade());
    QCOMPARE(savedPathText(stroke), saved);
    QVERIFY(!stroke->keptPath().isMade());
    // the painter path made on demand is the one read, and saves as the points did
    QCOMPARE(stroke->path(), readByQt(saved));
    QCOMPARE(stroke->path().fillRule(), readByQt(saved).fillRule());
    QCOMPARE(stroke->keptPath().isMade(), keptAsPoints);
    QCOMPARE(savedPathText(stroke), saved);
    // a page no longer shown lets the made path go
    page.dropPictures();
    QVERIFY(!stroke->keptPath().isMade());
    QCOMPARE(savedPathText(stroke), saved);
    // the saved map builds the same stroke again
    BPage again;
    stroke->clearKnownProperties();
    BPath *copy = readStroke(again, stroke->properties());
    QVERIFY(copy);
    QCOMPARE(copy->keptPath().isStored(), savedAsPoints);
    QCOMPARE(savedPathText(copy), saved);
    QCOMPARE(copy->path(), stroke->path());
}

void TstStoredPoints::onlyALineOfPointsIsKeptAsPoints_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    const QByteArray lines = storedBytes(zigzag(4), 0);
    QTest::newRow("a line of points") << lines << 4;
    QTest::newRow("no bytes") << QByteArray() << 0;
    QTest::newRow("a count alone") << lines.left(4) << 0;
    QTest::newRow("truncated") << lines.left(lines.size() - 1) << 0;
    QTest::newRow("bytes after") << lines + QByteArray("\x01", 1) << 0;
    QTest::newRow("a count short of the elements") << storedBytes(zigzag(4), 0, 0, 3) << 0;
    QTest::newRow("a negative count") << storedBytes(zigzag(4), 0, 0, -4) << 0;
    QTest::newRow("one point") << storedBytes(zigzag(1), 0) << 0;
    QTest::newRow("starts with a line") << storedBytes({{Line, 1, 1}, {Line, 2, 2}}, 0) << 0;
    QTest::newRow("a second move") << storedBytes({{Move, 1, 1}, {Line, 2, 2}, {Move, 3, 3}, {Line, 4, 4}}, 2)
                                   << 0;
    QTest::newRow("curve start elsewhere") << storedBytes(zigzag(4), 2) << 0;
    QTest::newRow("a curve") << storedBytes(
                                    {{Move, 1, 1}, {Curve, 2, 2}, {CurveData, 3, 3}, {CurveData, 4, 4}}, 0)
                             << 0;
}

void TstStoredPoints::onlyALineOfPointsIsKeptAsPoints()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    const StoredPoints points = StoredPoints::fromStoredBytes(bytes);
    QCOMPARE(points.isNull(), count == 0);
    QCOMPARE(points.count(), count);
    if (count == 0)
        return;
    const QVector<Element> elements = zigzag(count);
    for (int i = 0; i < count; ++i)
        QCOMPARE(points.at(i), QPointF(elements.at(i).x, elements.at(i).y));
    QCOMPARE(points.bounds(), QRectF(QPointF(10, 12.5), QPointF(10 + (count - 1) * 0.75, 40.125)));
    QCOMPARE(points.storedText(), QString::fromLatin1(bytes.toBase64()));
    QCOMPARE(painterPathToString(points.toPath()), QString::fromLatin1(bytes.toBase64()));
}

void TstStoredPoints::aStrokeNeverDrawnAnswersAsADrawnOne_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<QPointF>("probe");
    QTest::addColumn<bool>("hit");
    // the stroke runs from (20, 20) right to (220, 20), then down to (220, 220)
    QTest::newRow("on its corner") << 6.0 << QPointF(220, 20) << true;
    QTest::newRow("on its first line") << 6.0 << QPointF(100, 20) << true;
    // within reach: half the pen's width and five pixels more on each side
    QTest::newRow("within reach") << 6.0 << QPointF(100, 27.5) << true;
    QTest::newRow("past reach") << 6.0 << QPointF(100, 28.5) << false;
    QTest::newRow("within reach of a wide pen") << 20.0 << QPointF(100, 34.5) << true;
    QTest::newRow("inside the bend") << 6.0 << QPointF(120, 120) << false;
    QTest::newRow("a wide pen inside the bend") << 60.0 << QPointF(200, 40) << true;
}

void TstStoredPoints::aStrokeNeverDrawnAnswersAsADrawnOne()
{
    QFETCH(double, width);
    QFETCH(QPointF, probe);
    QFETCH(bool, hit);
    const QString text = storedText({{Move, 20, 20}, {Line, 220, 20}, {Line, 220, 220}}, 0);
    BPage page;
    page.setSceneRect(0, 0, 400, 300);
    BPath *neverDrawn = readStroke(page, penMap(text, width, QStringLiteral("never")));
    BPath *drawn = readStroke(page, penMap(text, width, QStringLiteral("drawn")));
    QVERIFY(neverDrawn && drawn);
    paintedAt(page, 1);
    QVERIFY(drawn->keptPath().isMade());
    // asked after the page was painted, the first stroke still holds its points alone
    neverDrawn->dropPictures();
    QVERIFY(!neverDrawn->keptPath().isMade());

    QCOMPARE(neverDrawn->boundingRect(), drawn->boundingRect());
    QVERIFY(!neverDrawn->keptPath().isMade());
    QVERIFY(neverDrawn->boundingRect().contains(QRectF(20, 20, 200, 200)));
    QCOMPARE(static_cast<BObject *>(neverDrawn)->contains(probe), hit);
    QCOMPARE(static_cast<BObject *>(drawn)->contains(probe), hit);
    QPainterPath square;
    square.addRect(QRectF(probe - QPointF(1, 1), QSizeF(2, 2)));
    QCOMPARE(neverDrawn->intersects(square), drawn->intersects(square));
    QCOMPARE(neverDrawn->shape(), drawn->shape());

    // the eraser cuts both alike: a square on the first line leaves two pieces
    neverDrawn->dropPictures();
    LineEraser eraser(10);
    eraser.setTopLeft(QPointF(95, 15));
    bool erasedNever = false;
    bool erasedDrawn = false;
    const QVector<QPainterPath> piecesNever = eraser.erasePath(neverDrawn->strokePath(), erasedNever);
    const QVector<QPainterPath> piecesDrawn = eraser.erasePath(drawn->strokePath(), erasedDrawn);
    QVERIFY(erasedNever);
    QCOMPARE(erasedNever, erasedDrawn);
    QCOMPARE(piecesNever.size(), 2);
    QCOMPARE(piecesNever, piecesDrawn);
}

void TstStoredPoints::aPageTurnedToPaintsAsBefore_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("at its size") << 1.0;
    QTest::newRow("smaller, as a preview") << 0.5;
    QTest::newRow("magnified") << 2.0;
}

void TstStoredPoints::aPageTurnedToPaintsAsBefore()
{
    QFETCH(double, scale);
    QVector<Element> wave;
    for (int i = 0; i <= 60; ++i)
        wave.append({i == 0 ? Move : Line, 20.0 + i * 6, 150 + 80 * qSin(i / 6.0)});
    const QString text = storedText(wave, 0);
    BPage read;
    read.setSceneRect(0, 0, 420, 320);
    BPath *stored = readStroke(read, penMap(text));
    QVERIFY(stored && stored->keptPath().isStored());
    // the same stroke holding the painter path, as strokes were kept before
    BPage held;
    held.setSceneRect(0, 0, 420, 320);
    auto *path = dynamic_cast<BPath *>(held.applyObjectProperties(penMap(text, 6, QStringLiteral("held"))));
    QVERIFY(path && !path->keptPath().isStored());

    const QImage expected = paintedAt(held, scale);
    QVERIFY(expected.pixel(int(20 * scale), int(150 * scale)) != qRgb(255, 255, 255));
    QCOMPARE(paintedAt(read, scale), expected);
    // painted, the stroke still holds its points: the page can let the painter path go
    QVERIFY(stored->keptPath().isStored());
    // turned away from and back to
    read.dropPictures();
    QVERIFY(!stored->keptPath().isMade());
    QCOMPARE(paintedAt(read, scale), expected);
}

void TstStoredPoints::aPagePreviewedAsideKeepsNoPath_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("previewed aside") << false;
    QTest::newRow("shown on the board") << true;
}

void TstStoredPoints::aPagePreviewedAsideKeepsNoPath()
{
    QFETCH(bool, shown);
    const QString text = storedText({{Move, 20, 20}, {Line, 380, 20}, {Line, 380, 280}, {Line, 20, 280}}, 0);
    BPage page;
    page.setSceneRect(0, 0, 400, 300);
    BPath *stroke = readStroke(page, penMap(text, 12));
    QVERIFY(stroke && stroke->keptPath().isStored());
    QGraphicsView view;
    view.resize(400, 300);
    if (shown)
        page.showInView(&view);
    else
        view.setScene(&page);
    page.updatePreview(&view);
    const QImage preview = page.preview().toImage();
    // the stroke's ink is in the preview: some pixel is far from white
    bool inked = false;
    for (int y = 0; y < preview.height() && !inked; ++y) {
        for (int x = 0; x < preview.width() && !inked; ++x)
            inked = qRed(preview.pixel(x, y)) < 128;
    }
    QVERIFY(inked);
    QCOMPARE(stroke->keptPath().isMade(), shown);
    QCOMPARE(savedPathText(stroke), text);
}

QTEST_MAIN(TstStoredPoints)
#include "tst_storedpoints.moc"
