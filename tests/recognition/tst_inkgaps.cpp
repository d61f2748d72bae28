// Word breaks in the ink of one written line: the engine's spaces are kept only where the ink
// leaves room for one.
#include "hersheytext.h"

#include "recognition/engine/inkgaps.h"
#include "recognition/handwriting/handrecognitiontext.h"

#include <QTest>

namespace {

QList<InkStroke> inkOf(const QList<QPainterPath> &paths)
{
    QList<InkStroke> ink;
    for (const QPainterPath &path : paths) {
        InkStroke stroke;
        for (const QPointF &p : HandRecognitionText::pointsOf(path))
            stroke << p.toPoint();
        ink << stroke;
    }
    return ink;
}

InkStroke bar(int left, int right, int top, int bottom)
{
    return {QPoint(left, top), QPoint(right, bottom)};
}

} // namespace

class TstInkGaps : public QObject
{
    Q_OBJECT
private slots:
    void wordGaps_data();
    void wordGaps();
    void overlappingStrokesMakeOneColumn();
};

void TstInkGaps::wordGaps_data()
{
    QTest::addColumn<QList<InkStroke>>("ink");
    QTest::addColumn<bool>("gap");
    QTest::newRow("no ink") << QList<InkStroke>() << false;
    QTest::newRow("one stroke") << QList<InkStroke>{bar(0, 10, 0, 40)} << false;
    QTest::newRow("a formula whose 1 stands wide of the plus")
        << inkOf(HersheyText::write(QStringLiteral("x+1"), QPointF(0, 50))) << false;
    QTest::newRow("a word of letters")
        << inkOf(HersheyText::write(QStringLiteral("hello"), QPointF(0, 50))) << false;
    QTest::newRow("two words") << inkOf(HersheyText::write(QStringLiteral("hello Chart"), QPointF(0, 50)))
                               << true;
    // Letters 40 high: a gap of 31 is under 0.8 of that, one of 32 is not.
    QTest::newRow("a gap just under the share")
        << QList<InkStroke>{bar(0, 20, 0, 40), bar(51, 70, 0, 40)} << false;
    QTest::newRow("a gap of the share") << QList<InkStroke>{bar(0, 20, 0, 40), bar(52, 70, 0, 40)} << true;
    QTest::newRow("empty strokes are no ink")
        << QList<InkStroke>{bar(0, 20, 0, 40), InkStroke(), bar(30, 50, 0, 40)} << false;
    QTest::newRow("ink at the ends of the plane")
        << QList<InkStroke>{bar(std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 5, 0, 40),
                            bar(std::numeric_limits<int>::max() - 5, std::numeric_limits<int>::max(), 0, 40)}
        << true;
}

void TstInkGaps::wordGaps()
{
    QFETCH(QList<InkStroke>, ink);
    QFETCH(bool, gap);
    QCOMPARE(InkGaps::hasWordGap(ink), gap);
}

void TstInkGaps::overlappingStrokesMakeOneColumn()
{
    // An equals sign and the dot over an i: strokes over one another are one column.
    const QList<InkGaps::Column> columns = InkGaps::columnsOf(
        {bar(0, 30, 10, 10), bar(2, 28, 20, 20), bar(60, 60, 0, 40), bar(58, 62, -10, -8)});
    QCOMPARE(columns.size(), 2);
    QCOMPARE(columns.at(0).left, 0);
    QCOMPARE(columns.at(0).right, 30);
    QCOMPARE(columns.at(1).top, -10);
    QCOMPARE(columns.at(1).bottom, 40);
}

QTEST_MAIN(TstInkGaps)
#include "tst_inkgaps.moc"
