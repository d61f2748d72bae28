/*
 * Pins down how tool codes map to groups and names, which signals each ToolSelection call sends,
 * and how a PageBackground is written and read back. The signal tests attach QSignalSpy objects to
 * a selection and count emissions, since several setters are expected to emit even when nothing
 * changed. Background tests compare property maps, so the written form is itself under test. All
 * but the last test work on objects of their own; that one changes the shared
 * ToolSelection::instance().
 */
#include "document/toolselection.h"

#include <QSignalSpy>
#include <QTest>

class TstToolSelection : public QObject
{
    Q_OBJECT
private slots:
    void groups_data();
    void groups();
    void namesAndCodes();
    void unknownToolChangesNothing_data();
    void unknownToolChangesNothing();
    void speechInputOpensWithoutCursor();
    void roamToolGetsTheOpenHandEveryTime();
    void takeCurrentToolIsSilent();
    void paramsWithoutNotify();
    void annoscriptFlagEmitsEveryTime();
    void lassoParams();
    void mathAndMiniTools();
    void defaultBackgroundMap();
    void backgroundRoundTrip();
    void onlyPlacementChanges();
    void settingsTextRoundTrip();
};

// The codes are plain numbers, so renumbering a constant makes a row fail instead of moving the
// expectation along with it.
void TstToolSelection::groups_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("group");
    // A group is not simply the code with its low byte cleared. That works for 266, which gives
    // 256, but 1039 would give 1024 and is expected to stay 1039, and 780 would give 768 where
    // 1792 is expected.
    QTest::newRow("flow shapes begin stands alone") << 1039 << 1039;
    QTest::newRow("flow shapes end stands alone") << 1054 << 1054;
    QTest::newRow("pie is a shape") << 1038 << 1024;
    QTest::newRow("flow line is a shape") << 1040 << 1024;
    QTest::newRow("page clear stands alone") << 515 << 515;
    QTest::newRow("line eraser is an eraser") << 513 << 512;
    QTest::newRow("gif stands alone") << 1284 << 1284;
    QTest::newRow("image stands alone") << 1285 << 1285;
    QTest::newRow("word text is multi-click") << 780 << 1792;
    QTest::newRow("point to point is multi-click") << 265 << 1792;
    QTest::newRow("angle is a solid") << 1546 << 1536;
    QTest::newRow("fancy pen is a pen") << 266 << 256;
    QTest::newRow("none stands alone") << 0 << 0;
    QTest::newRow("pie chart is annoscript") << 1056 << 1055;
    QTest::newRow("audio is media") << 1282 << 1280;
}

void TstToolSelection::groups()
{
    QFETCH(int, tool);
    QFETCH(int, group);
    QCOMPARE(ToolSelection::toolGroup(tool), group);
}

// The two lookups fail differently: an unknown code gives an empty name, an unknown or null name
// gives -1. Zero could not mark the failure, because it is a tool code in the group rows above.
void TstToolSelection::namesAndCodes()
{
    QCOMPARE(ToolSelection::toolName(257), QStringLiteral("T_PEN_PEN"));
    QCOMPARE(ToolSelection::toolFromName("T_SLIDESHOW"), 1801);
    QCOMPARE(ToolSelection::toolFromName("T_NOPE"), -1);
    QCOMPARE(ToolSelection::toolFromName(QString()), -1);
    QVERIFY(ToolSelection::toolName(3).isEmpty());
    QCOMPARE(ToolSelection::itemDataName(ToolSelection::ID_VIEWSCALE), QStringLiteral("ID_VIEWSCALE"));
    QVERIFY(ToolSelection::isDrawingTool(ToolSelection::T_LINE_ANGLE));
    QVERIFY(!ToolSelection::isDrawingTool(ToolSelection::T_TEXT));
}

void TstToolSelection::unknownToolChangesNothing_data()
{
    QTest::addColumn<int>("tool");
    QTest::newRow("three") << 3;
    // This code lies between real ones such as 780 and 1038, so testing against the lowest and
    // highest code would not be enough to reject it.
    QTest::newRow("seven hundred eighty-seven") << 787;
}

void TstToolSelection::unknownToolChangesNothing()
{
    QFETCH(int, tool);
    ToolSelection selection;
    selection.setCurrentTool(ToolSelection::T_PEN_PEN);
    // The spies are made after the pen has been chosen, so the signals of that first call are not
    // counted.
    QSignalSpy changed(&selection, &ToolSelection::currentToolChanged);
    QSignalSpy cursor(&selection, &ToolSelection::changeCursor);
    selection.setCurrentTool(tool);
    QCOMPARE(selection.currentTool(), ToolSelection::T_PEN_PEN);
    QCOMPARE(changed.size() + cursor.size(), 0);
}

// This tool is announced through currentToolChanged like others, but it opens its widget and
// leaves the cursor alone.
void TstToolSelection::speechInputOpensWithoutCursor()
{
    ToolSelection selection;
    QSignalSpy changed(&selection, &ToolSelection::currentToolChanged);
    QSignalSpy cursor(&selection, &ToolSelection::changeCursor);
    QSignalSpy speech(&selection, &ToolSelection::showSTTWidget);
    selection.setCurrentTool(ToolSelection::T_TEXT_STT);
    QCOMPARE(speech.size(), 1);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(cursor.size(), 0);
}

void TstToolSelection::roamToolGetsTheOpenHandEveryTime()
{
    ToolSelection selection;
    QSignalSpy cursor(&selection, &ToolSelection::changeCursor);
    selection.setCurrentTool(ToolSelection::T_CRUISE);
    QCOMPARE(cursor.size(), 1);
    // The first first() picks the emission, the second its first argument, which the spy stores as
    // a QVariant.
    QCOMPARE(cursor.first().first().value<QCursor>().shape(), Qt::OpenHandCursor);
    selection.setCurrentTool(ToolSelection::T_CRUISE); // selecting again repeats the steps
    QCOMPARE(cursor.size(), 2);
}

// takeCurrentTool() hands over the tool and leaves T_NONE behind without a signal, so code that
// follows the tool through currentToolChanged does not hear of the reset.
void TstToolSelection::takeCurrentToolIsSilent()
{
    ToolSelection selection;
    selection.setCurrentTool(ToolSelection::T_TEXT);
    QSignalSpy changed(&selection, &ToolSelection::currentToolChanged);
    QCOMPARE(selection.takeCurrentTool(), ToolSelection::T_TEXT);
    QCOMPARE(selection.currentTool(), ToolSelection::T_NONE);
    QCOMPARE(changed.size(), 0);
}

// With false as second argument the values are stored silently. The second call passes the same
// values again and still emits, so the signal means that params were set, not that they differ.
void TstToolSelection::paramsWithoutNotify()
{
    ToolSelection selection;
    QSignalSpy spy(&selection, &ToolSelection::currentParamsChanged);
    ToolSelection::ToolParams params;
    params.width = 7;
    params.color = Qt::red;
    selection.setCurrentParams(params, false);
    QCOMPARE(selection.currentParams().width, 7);
    QCOMPARE(spy.size(), 0);
    selection.setCurrentParams(params);
    QCOMPARE(spy.size(), 1);
}

// The flag is already true at the second call and the signal is still sent; skipping equal values
// would break this.
void TstToolSelection::annoscriptFlagEmitsEveryTime()
{
    ToolSelection selection;
    QSignalSpy spy(&selection, &ToolSelection::annoscriptTextEditChanged);
    selection.setAnnoscriptTextEditActive(true);
    selection.setAnnoscriptTextEditActive(true);
    QCOMPARE(spy.size(), 2);
}

void TstToolSelection::lassoParams()
{
    ToolSelection selection;
    const ToolSelection::ToolParams lasso = selection.selectionParams();
    QCOMPARE(lasso.width, 100);
    QCOMPARE(lasso.pixmap.size(), QSize(8, 8));
    const QImage marker = lasso.pixmap.toImage();
    // Pixels of the 8 by 8 marker run from 0 to 7, so this is its bottom left corner, which has to
    // be fully transparent. The pixel near the middle is opaque orange.
    QCOMPARE(marker.pixelColor(0, 7).alpha(), 0);
    QCOMPARE(marker.pixelColor(3, 3), QColor(255, 165, 0));
    QCOMPARE(selection.physicalForceParams().width, 4);
    // A default ToolParams has defined values: zero width, no fill colour (an invalid QColor) and
    // caching switched on.
    const ToolSelection::ToolParams plain;
    QCOMPARE(plain.width, 0);
    QVERIFY(!plain.fillColor.isValid());
    QVERIFY(plain.cacheable);
}

void TstToolSelection::mathAndMiniTools()
{
    ToolSelection selection;
    // showRuler is overloaded, so qOverload has to name the version that takes a QPoint. Selecting
    // MMT_NONE or the unknown mini tool 99 must add nothing to either count.
    QSignalSpy ruler(&selection, qOverload<QPoint>(&ToolSelection::showRuler));
    QSignalSpy shade(&selection, &ToolSelection::showShade);
    selection.selectMathTool(ToolSelection::MMT_RULER);
    selection.selectMathTool(ToolSelection::MMT_NONE);
    selection.selectMiniTool(ToolSelection::MT_SHADE);
    selection.selectMiniTool(99);
    QCOMPARE(ruler.size(), 1);
    QCOMPARE(shade.size(), 1);
}

void TstToolSelection::defaultBackgroundMap()
{
    const BProperties map = PageBackground().toProperties();
    QCOMPARE(map.size(), 5);
    QCOMPARE(map.value("backgroundPixmap"), QString());
    QCOMPARE(map.value("backgroundPixmapPath"), QString());
    QCOMPARE(map.value("backgroundStretched"), QStringLiteral("2"));
    QByteArray bytes = QByteArray::fromBase64(map.value("backgroundGradient").toLatin1());
    QDataStream stream(bytes);
    // QDataStream encodes some types differently from version to version, so the reader has to set
    // the version that the data is read back with here.
    stream.setVersion(QDataStream::Qt_5_6);
    qint32 type = 0, count = 0;
    double first = -1, second = -1;
    QColor black, white;
    // The stored order is type, number of stops, then position and colour for each stop. atEnd()
    // below makes sure that nothing follows the second stop.
    stream >> type >> count >> first >> black >> second >> white;
    // Type 3 is QGradient::NoGradient. A QGradient without stops of its own still reports two,
    // black at 0 and white at 1, which is why the count is 2.
    QCOMPARE(type, 3);
    QCOMPARE(count, 2);
    QCOMPARE(first, 0.0);
    QCOMPARE(black, QColor(Qt::black));
    QCOMPARE(second, 1.0);
    QCOMPARE(white, QColor(Qt::white));
    QVERIFY(stream.atEnd());
}

void TstToolSelection::backgroundRoundTrip()
{
    PageBackground background;
    background.color = QColor(1, 2, 3, 4);
    QRadialGradient gradient(QPointF(10, 20), 30, QPointF(12, 22), 5);
    gradient.setColorAt(0.25, Qt::green);
    gradient.setColorAt(0.75, Qt::magenta);
    background.gradient = gradient;
    QPixmap pixmap(5, 5);
    pixmap.fill(Qt::cyan);
    background.pixmap = pixmap;
    background.placement = qint16(BgType::UNTRANSFORMED);
    const BProperties map = background.toProperties();

    PageBackground read;
    read.fromProperties(map);
    // Writing the read background again has to give the same map. A value dropped in both
    // directions would slip past that, so gradient type and pixmap size are also checked directly.
    QCOMPARE(read.toProperties(), map);
    QCOMPARE(read.gradient.type(), QGradient::RadialGradient);
    QCOMPARE(read.pixmap.size(), QSize(5, 5));
}

// Keys absent from the map leave their fields alone, so red survives both calls. Text that is no
// number sets the placement to 0 and does not keep the earlier 4.
void TstToolSelection::onlyPlacementChanges()
{
    PageBackground background;
    background.color = Qt::red;
    background.fromProperties({{"backgroundStretched", "4"}});
    QCOMPARE(background.placement, qint16(4));
    QCOMPARE(background.color, QColor(Qt::red));
    background.fromProperties({{"backgroundStretched", "oops"}});
    QCOMPARE(background.placement, qint16(0));
}

void TstToolSelection::settingsTextRoundTrip()
{
    PageBackground background;
    background.color = Qt::darkBlue;
    background.placement = qint16(BgType::STRETCHED_FORCED);
    PageBackground read;
    read.fromBase64(background.toBase64());
    QCOMPARE(read.toProperties(), background.toProperties());
    // The instance is shared and keeps this dark blue background afterwards, so a test that runs
    // later in this program cannot count on the default one.
    QSignalSpy spy(ToolSelection::instance(), &ToolSelection::sceneBgChanged);
    ToolSelection::instance()->setPageBackground(background);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(ToolSelection::instance()->pageBackground().color, QColor(Qt::darkBlue));
}

QTEST_MAIN(TstToolSelection)
#include "tst_toolselection.moc"
