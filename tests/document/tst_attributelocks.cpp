/*
 * Checks how the locks on a BObject's attributes hold back its pen and brush setters, and how
 * often the penChanged and brushChanged hooks run. The tests work on fresh CountingObjects, whose
 * hooks store the old pen or brush on each call. Starting values are mostly written through the
 * references from pen() and brush(), which go past the setters, so the stored lists are still
 * empty when the tested call is made. The locks are bits of one mask and can be combined.
 */
#include "documentfixture.h"

#include "app/settings/settings.h"
#include "document/toolselection.h"

#include <QTest>

class TstAttributeLocks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }

    void maskKeepsSevenBits();
    void lockedSetterChangesNothing_data();
    void lockedSetterChangesNothing();
    void fillColourLockTakesOnlyTheStyle();
    void unlockedBrushCallsHookOnce();
    void penWidthLockKeepsTheWidth();
    void unlockedPenCallsHookOnce();
    void highlighterKeepsItsAlpha();
    void opacityCallsNoHook();
    void copyStyleCopiesLocksWithoutHooks();
};

void TstAttributeLocks::maskKeepsSevenBits()
{
    CountingObject object;
    object.setLockedAttributes(255);
    // 255 has eight bits set; only the lower seven are kept, which gives 127.
    QCOMPARE(object.lockedAttributes(), quint32(127));
    object.unlockAttributes(BObject::LockPenColor);
    QVERIFY(object.attributesUnlocked(BObject::LockPenColor));
    // A combination counts as unlocked only if all its bits are: the pen colour is free here, but
    // the width is still locked.
    QVERIFY(!object.attributesUnlocked(BObject::LockPenColor | BObject::LockPenWidth));
    object.setLockedAttributes(0);
    object.lockAttributes(BObject::LockFillStyle);
    QCOMPARE(object.lockedAttributes(), quint32(BObject::LockFillStyle));
}

using Setter = std::function<void(BObject &)>;
// Lets a std::function be stored in a QVariant, which a column of test data needs.
Q_DECLARE_METATYPE(Setter)

void TstAttributeLocks::lockedSetterChangesNothing_data()
{
    QTest::addColumn<int>("lock");
    QTest::addColumn<Setter>("setter");
    QTest::newRow("fill colour") << int(BObject::LockFillColor)
                                 << Setter([](BObject &o) { o.setBrushColor(Qt::red); });
    QTest::newRow("fill style") << int(BObject::LockFillStyle)
                                << Setter([](BObject &o) { o.setBrushStyle(Qt::CrossPattern); });
    // The opacity of the fill is guarded by the style lock, not by the colour lock, although it
    // ends up in the alpha of the brush colour.
    QTest::newRow("fill opacity") << int(BObject::LockFillStyle)
                                  << Setter([](BObject &o) { o.setBrushOpacity(0.2); });
    QTest::newRow("pen colour") << int(BObject::LockPenColor)
                                << Setter([](BObject &o) { o.setPenColor(Qt::red); });
    QTest::newRow("pen width") << int(BObject::LockPenWidth) << Setter([](BObject &o) { o.setPenWidth(9); });
    QTest::newRow("pen real width") << int(BObject::LockPenWidth)
                                    << Setter([](BObject &o) { o.setPenWidthF(9.5); });
    QTest::newRow("cap style") << int(BObject::LockPenCapStyle)
                               << Setter([](BObject &o) { o.setPenCapStyle(Qt::RoundCap); });
    QTest::newRow("join style") << int(BObject::LockPenJoinStyle)
                                << Setter([](BObject &o) { o.setPenJoinStyle(Qt::RoundJoin); });
    QTest::newRow("line style") << int(BObject::LockPenStyle)
                                << Setter([](BObject &o) { o.setPenStyle(Qt::DashLine); });
    // The dash pattern and the dash offset belong to the line style, so the same lock covers all
    // three.
    QTest::newRow("dash pattern") << int(BObject::LockPenStyle) << Setter([](BObject &o) {
        o.setPenDashPattern({1, 2});
    });
    QTest::newRow("dash offset") << int(BObject::LockPenStyle)
                                 << Setter([](BObject &o) { o.setPenDashOffset(3); });
}

void TstAttributeLocks::lockedSetterChangesNothing()
{
    QFETCH(int, lock);
    QFETCH(Setter, setter);
    CountingObject object;
    // These values differ from what the setters in the rows ask for: width 2 against 9 and 9.5, a
    // square cap against a round one, a solid line against a dashed one. If they matched, the
    // unlocked half below could see no change.
    object.pen() = QPen(QBrush(Qt::black), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    object.brush() = QBrush(QColor(10, 20, 30), Qt::SolidPattern);
    // Copies, since pen() and brush() return references that would follow any change.
    const QPen pen = object.pen();
    const QBrush brush = object.brush();
    object.setLockedAttributes(lock);
    setter(object);
    QCOMPARE(object.pen(), pen);
    QCOMPARE(object.brush(), brush);
    QVERIFY(object.oldPens.isEmpty());
    QVERIFY(object.oldBrushes.isEmpty());

    // The same setter must now change something. This shows that the lock stopped it above, and
    // not that the setter has no effect.
    object.setLockedAttributes(0);
    setter(object);
    QVERIFY(object.pen() != pen || object.brush() != brush);
}

void TstAttributeLocks::fillColourLockTakesOnlyTheStyle()
{
    CountingObject object;
    object.brush() = QBrush(Qt::blue, Qt::SolidPattern);
    object.lockAttributes(BObject::LockFillColor);
    // Asks for a new colour and a new style at once: the locked blue stays, the pattern is taken,
    // and the hook runs once for the part that changed.
    object.setBrush(QBrush(Qt::red, Qt::DiagCrossPattern));
    QCOMPARE(object.brush().color(), QColor(Qt::blue));
    QCOMPARE(object.brush().style(), Qt::DiagCrossPattern);
    QCOMPARE(object.oldBrushes.size(), 1);
}

void TstAttributeLocks::unlockedBrushCallsHookOnce()
{
    CountingObject object;
    const QBrush before = object.brush();
    object.setBrush(QBrush(Qt::red, Qt::DiagCrossPattern));
    QCOMPARE(object.oldBrushes.size(), 1);
    // The hook is given the brush as it was before the change.
    QCOMPARE(object.oldBrushes.first(), before);
    QCOMPARE(object.brush(), QBrush(Qt::red, Qt::DiagCrossPattern));
}

void TstAttributeLocks::penWidthLockKeepsTheWidth()
{
    CountingObject object;
    object.pen() = QPen(QBrush(Qt::black), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    object.lockAttributes(BObject::LockPenWidth);
    // Differs from the starting pen in every attribute checked below, so each one shows whether it
    // was taken over. Only the width of 10 is refused, and 2 stays.
    QPen dashed(QBrush(Qt::green), 10, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
    object.setPen(dashed);
    QCOMPARE(object.pen().widthF(), 2.0);
    QCOMPARE(object.pen().color(), QColor(Qt::green));
    QCOMPARE(object.pen().capStyle(), Qt::RoundCap);
    QCOMPARE(object.pen().joinStyle(), Qt::RoundJoin);
    QCOMPARE(object.pen().style(), Qt::DashLine);
    // colour, cap, join and line style, one hook each
    QCOMPARE(object.oldPens.size(), 4);
}

void TstAttributeLocks::unlockedPenCallsHookOnce()
{
    CountingObject object;
    // Colour and width both change, yet without a lock the pen is replaced in one go with a single
    // hook call, unlike the four calls under a width lock.
    object.setPen(QPen(Qt::red, 7));
    QCOMPARE(object.oldPens.size(), 1);
    QCOMPARE(object.pen(), QPen(Qt::red, 7));
}

void TstAttributeLocks::highlighterKeepsItsAlpha()
{
    CountingObject object;
    object.setObjectType(ToolSelection::T_PEN_HIGHTLIGHTER);
    // Full alpha is asked for, but for this type the setter takes only the colour and keeps the
    // alpha of the tool's default pen.
    object.setPenColor(QColor(0, 0, 255, 255));
    const int alpha =
        Settings::instance()->defaultToolPen(ToolSelection::T_PEN_HIGHTLIGHTER).pen.color().alpha();
    // Pins the default itself, so that a changed setting fails here and is not mistaken for a
    // fault in the setter.
    QCOMPARE(alpha, 77);
    QCOMPARE(object.pen().color(), QColor(0, 0, 255, 77));

    // The same colour on an object without the highlighter type keeps its alpha of 255, so the
    // rule depends on the type.
    CountingObject plain;
    plain.setPenColor(QColor(0, 0, 255, 255));
    QCOMPARE(plain.pen().color().alpha(), 255);
}

void TstAttributeLocks::opacityCallsNoHook()
{
    CountingObject object;
    object.brush() = QBrush(QColor(200, 0, 0), Qt::SolidPattern);
    object.setBrushOpacity(0.5);
    // Half of 255 is 127.5, which is rounded up to 128.
    QCOMPARE(object.brush().color().alpha(), 128);
    QVERIFY(object.oldBrushes.isEmpty());
}

void TstAttributeLocks::copyStyleCopiesLocksWithoutHooks()
{
    CountingObject source;
    source.pen() = QPen(Qt::magenta, 4);
    source.brush() = QBrush(Qt::yellow);
    // The colour lock is copied along with the style, but it does not keep the target from taking
    // the yellow brush.
    source.setLockedAttributes(BObject::LockFillColor);
    source.graphicsItem()->setTransform(QTransform::fromScale(2, 2));
    CountingObject target;
    // A transform of its own shows that copyStyle replaces it: the result is the plain scale by 2,
    // with nothing left of the shift by 5.
    target.graphicsItem()->setTransform(QTransform::fromTranslate(5, 5));
    target.copyStyle(&source);
    QCOMPARE(target.pen(), source.pen());
    QCOMPARE(target.brush(), source.brush());
    QCOMPARE(target.lockedAttributes(), quint32(BObject::LockFillColor));
    QCOMPARE(target.graphicsItem()->transform(), QTransform::fromScale(2, 2));
    QVERIFY(target.oldPens.isEmpty() && target.oldBrushes.isEmpty());
}

QTEST_MAIN(TstAttributeLocks)
#include "tst_attributelocks.moc"
