// The one-touch palette: its ring geometry, opening and closing, the items picking their tools,
// following the current tool, locking, and resizing by the rim.
#include "app/settings/settings.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "panels/tooldialogs/onetouchtool.h"

#include <QParallelAnimationGroup>
#include <QtTest>

namespace {

// Exercises the one-touch palette through its single shared instance, together with the shared
// tool selection and settings. Tests raise the items' signals directly, or send mouse events to
// the rim, and then read the palette's geometry, its checked item and the selection. State carries
// over from test to test, so the slot order matters: the checks that expect the item size of 60
// come before the drag that changes it. Positions are final once the fly-out, the fly-in and the
// palette's own animation have stopped, which is what this helper waits for.
void waitForIdle(OneTouchTool *palette)
{
    QTRY_VERIFY(palette->showAnimation()->state() != QAbstractAnimation::Running &&
                palette->hideAnimation()->state() != QAbstractAnimation::Running &&
                !palette->isAnimationRunning());
}

// Builds a left-button event from a global point. The local position is worked out at the time of
// the call, so an event has to be made just before it is sent, since the rim moves and grows with
// the palette. For a release, buttons is Qt::NoButton, as Qt reports the buttons still held down.
QMouseEvent mouse(QEvent::Type type, QWidget *target, const QPoint &global, Qt::MouseButtons buttons)
{
    return QMouseEvent(type, target->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
}

} // namespace

class TstOneTouchTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void ringGeometry();
    void opensAndCloses();
    void itemsPickTheirTools_data();
    void itemsPickTheirTools();
    void followsTheCurrentTool();
    void lockedIgnoresItemsButCloses();
    void rimDragResizesWithinLimits();
    void rimClickKeepsSize();
};

void TstOneTouchTool::initTestCase()
{
    initProgramSettings();
    // The palette reads its stored item size once, when it is made: none stored.
    Settings::instance()->setOneTouchToolItemSize(-1);
    // Created here, straight after the stored size is cleared, so that the later tests find the
    // default item size.
    OneTouchTool::instance();
}

// Brings the shared palette back to unlocked and hidden, also when the test before stopped at a
// failed check while it was locked or open.
void TstOneTouchTool::init()
{
    OneTouchTool *palette = OneTouchTool::instance();
    palette->setLocked(false);
    if (palette->isVisible()) {
        palette->hideWidget();
        QTRY_VERIFY(!palette->isVisible());
    }
}

// Pins the layout for items of 60 in a square of 386, whose centre is 193. The new-page button, 48
// wide at 169, is centred there: 169 + 24 = 193.
void TstOneTouchTool::ringGeometry()
{
    OneTouchTool *palette = OneTouchTool::instance();
    QCOMPARE(palette->itemSize(), 60);
    QCOMPARE(palette->size(), QSize(386, 386));
    QCOMPARE(palette->newPageButton()->geometry(), QRect(169, 169, 48, 48));
    QCOMPARE(palette->selectButton()->geometry(), QRect(169, 111, 48, 48));
    QCOMPARE(palette->backButton()->geometry(), QRect(111, 169, 48, 48));
    QCOMPARE(palette->nextButton()->geometry(), QRect(226, 169, 48, 48));
    QCOMPARE(palette->closeButton()->geometry(), QRect(174, 231, 37, 37));
    QCOMPARE(palette->itemPositions().size(), 12);
    // Item 0 lies right of the centre: 308 + 30 is 338, 145 away from 193, and 163 + 30 is 193.
    // Item 3 has the same numbers swapped, so it lies straight below, a quarter turn clockwise
    // after three of the twelve places.
    QCOMPARE(palette->itemPositions().at(0), QPoint(308, 163));
    QCOMPARE(palette->itemPositions().at(3), QPoint(163, 308));
    for (QWidget *item : palette->items())
        QVERIFY(!static_cast<CustomWidget *>(item)->icon().isNull());
}

void TstOneTouchTool::opensAndCloses()
{
    OneTouchTool *palette = OneTouchTool::instance();
    palette->showWidget(false);
    // Visibility is awaited first, because waitForIdle() would return at once if the animations
    // had not started yet.
    QTRY_VERIFY(palette->isVisible());
    waitForIdle(palette);
    QVERIFY(palette->closeButton()->isVisible());
    QCOMPARE(palette->items().first()->geometry(), QRect(palette->itemPositions().first(), QSize(60, 60)));
    emit palette->closeButton()->clicked();
    // The close button has to vanish at once, so this is checked without polling; the palette
    // itself may take its time to hide.
    QVERIFY(!palette->closeButton()->isVisible());
    QTRY_VERIFY(!palette->isVisible());
}

void TstOneTouchTool::itemsPickTheirTools_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("tool");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("width");
    const int pen = int(Settings::instance()->toolPen(ToolSelection::T_PEN_PEN).pen.widthF());
    const int marker = int(Settings::instance()->toolPen(ToolSelection::T_PEN_HIGHTLIGHTER).pen.widthF());
    // The first column is the position in items(), so changing the order of the palette's items
    // means changing these rows. The shape takes its width from the hard pen's setting, cut to
    // int.
    QTest::newRow("the triangle, black, the hard pen's width")
        << 0 << int(ToolSelection::T_SHAPE_TRIANGLE) << QColor(Qt::black) << pen;
    QTest::newRow("the red pen") << 6 << int(ToolSelection::T_PEN_PEN) << QColor(255, 10, 10) << pen;
    QTest::newRow("the yellow highlighter, half transparent")
        << 8 << int(ToolSelection::T_PEN_HIGHTLIGHTER) << QColor(255, 204, 0, 150) << marker;
    QTest::newRow("the eraser keeps its own width")
        << 10 << int(ToolSelection::T_ERASER_LINE) << QColor(Qt::black) << 40;
    QTest::newRow("handwriting to text") << 11 << int(ToolSelection::T_TEXT_WORD) << QColor(Qt::black) << pen;
}

void TstOneTouchTool::itemsPickTheirTools()
{
    QFETCH(int, index);
    QFETCH(int, tool);
    QFETCH(QColor, color);
    QFETCH(int, width);
    OneTouchTool *palette = OneTouchTool::instance();
    ToolSelection *tools = ToolSelection::instance();
    // Starts each row from a tool that none of the rows expects, so a pick left over from the row
    // before cannot pass for this one.
    tools->setCurrentTool(ToolSelection::T_SELECTION);
    auto *item = static_cast<CustomWidget *>(palette->items().at(index));
    emit item->clicked();
    QCOMPARE(int(tools->currentTool()), tool);
    QCOMPARE(tools->currentParams().color, color);
    QCOMPARE(tools->currentParams().width, width);
    QVERIFY(item->isChecked());
    QCOMPARE(palette->checkedItem(), item);
}

// The other direction: the selection changes and the palette follows. An item is checked when tool
// and colour fit it, so the red pen lights up and the green one does not, and a colour that no
// item has leaves nothing checked.
void TstOneTouchTool::followsTheCurrentTool()
{
    OneTouchTool *palette = OneTouchTool::instance();
    ToolSelection *tools = ToolSelection::instance();
    auto *red = static_cast<CustomWidget *>(palette->items().at(6));
    auto *green = static_cast<CustomWidget *>(palette->items().at(5));
    ToolSelection::ToolParams p;
    p.width = 9;
    p.color = QColor(255, 10, 10);
    tools->setCurrentTool(ToolSelection::T_PEN_PEN);
    tools->setCurrentParams(p, true);
    QVERIFY(red->isChecked());
    QVERIFY(!green->isChecked());
    // The width spreads to the green pen although red was in use. It stays in the shared palette
    // afterwards; itemsPickTheirTools(), which expects the widths from the settings, has run by
    // then.
    QCOMPARE(palette->paramsOf(green).width, 9);
    p.color = QColor(1, 2, 3);
    tools->setCurrentParams(p, true);
    QVERIFY(!red->isChecked());
    QVERIFY(!palette->checkedItem());
    // A later touch on the green pen draws with the width last used.
    emit green->clicked();
    QCOMPARE(tools->currentParams().width, 9);
    QCOMPARE(tools->currentParams().color, QColor(153, 204, 0));
}

void TstOneTouchTool::lockedIgnoresItemsButCloses()
{
    OneTouchTool *palette = OneTouchTool::instance();
    ToolSelection *tools = ToolSelection::instance();
    tools->setCurrentTool(ToolSelection::T_SELECTION);
    palette->showWidget(false);
    waitForIdle(palette);
    // Locked after opening, so that the palette is up and idle when the clicks arrive. The close
    // button has to keep working, or a locked palette could not be put away.
    palette->setLocked(true);
    QSignalSpy pages(palette, &OneTouchTool::addPageRequest);
    emit static_cast<CustomWidget *>(palette->items().at(4))->clicked();
    emit palette->newPageButton()->clicked();
    QCOMPARE(tools->currentTool(), ToolSelection::T_SELECTION);
    QCOMPARE(pages.count(), 0);
    emit palette->closeButton()->clicked();
    QTRY_VERIFY(!palette->isVisible());
    palette->setLocked(false);
    // The same click again with the lock off. It shows that the zero above came from the lock and
    // not from a button that is not connected.
    emit palette->newPageButton()->clicked();
    QCOMPARE(pages.count(), 1);
}

void TstOneTouchTool::rimDragResizesWithinLimits()
{
    OneTouchTool *palette = OneTouchTool::instance();
    palette->move(300, 200);
    palette->showWidget(false);
    waitForIdle(palette);
    QWidget *rim = palette->resizer();
    const QPoint centre = palette->mapToGlobal(palette->rect().center());
    // Half the width less 2 puts the point just inside the right edge: 193 - 2 is 191 from the
    // centre at the starting size.
    const QPoint onRim = centre + QPoint(palette->width() / 2 - 2, 0);

    QMouseEvent press = mouse(QEvent::MouseButtonPress, rim, onRim, Qt::LeftButton);
    QApplication::sendEvent(rim, &press);
    waitForIdle(palette);
    // Twice the distance from the centre: about twice the item size.
    const QPoint far = centre + QPoint(2 * (onRim.x() - centre.x()), 0);
    // Cursor and event are given the same point, so the outcome is the same whichever of them the
    // rim reads. The check below makes sure the cursor really got there before sizes are compared.
    QCursor::setPos(far);
    QMouseEvent move = mouse(QEvent::MouseMove, rim, far, Qt::LeftButton);
    QApplication::sendEvent(rim, &move);
    QCOMPARE(QCursor::pos(), far);
    {
        // The item size follows the distance from the centre: 382 against 191 turns 60 into 120.
        // The margin of 3 allows for rounding to whole pixels.
        QVERIFY2(qAbs(palette->itemSize() - 120) <= 3, qPrintable(QString::number(palette->itemSize())));
        // The new size is stored during the drag already, before the button is released.
        QCOMPARE(Settings::instance()->oneTouchToolItemSize(), palette->itemSize());
        // Beyond 1024 pixels an item is not resized further.
        const int before = palette->itemSize();
        const QPoint huge = centre + QPoint(20000, 0);
        QCursor::setPos(huge);
        QMouseEvent tooFar = mouse(QEvent::MouseMove, rim, huge, Qt::LeftButton);
        QApplication::sendEvent(rim, &tooFar);
        // Too large a request is dropped and not cut down to the limit, so the item keeps the size
        // it had before this move.
        QCOMPARE(palette->itemSize(), before);
    }
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, rim, QCursor::pos(), Qt::NoButton);
    QApplication::sendEvent(rim, &release);
    waitForIdle(palette);
    QVERIFY(palette->isVisible());
    QCOMPARE(palette->width(), palette->height());
    for (QWidget *item : palette->items())
        QVERIFY(item->isVisible());
}

// A press on the rim pulls the items in; releasing at once must fly them out again at the same
// size and leave the palette open.
void TstOneTouchTool::rimClickKeepsSize()
{
    // The palette may still have the size left by the drag test, so the expected values are read
    // from it and not written as numbers.
    OneTouchTool *palette = OneTouchTool::instance();
    palette->showWidget(false);
    waitForIdle(palette);
    const QSize size = palette->size();
    const int itemSize = palette->itemSize();
    QWidget *rim = palette->resizer();
    const QPoint onRim = palette->mapToGlobal(QPoint(palette->width() - 2, palette->height() / 2));
    QMouseEvent press = mouse(QEvent::MouseButtonPress, rim, onRim, Qt::LeftButton);
    QApplication::sendEvent(rim, &press);
    // Sent with no wait after the press, so the release arrives while the items may still be on
    // their way in.
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, rim, onRim, Qt::NoButton);
    QApplication::sendEvent(rim, &release);
    waitForIdle(palette);
    QVERIFY(palette->isVisible());
    QCOMPARE(palette->size(), size);
    QCOMPARE(palette->itemSize(), itemSize);
    QVERIFY(palette->closeButton()->isVisible());
    // Item 3 stands for the ring: it has to be back at its computed place in full size, not stuck
    // partway.
    QCOMPARE(palette->items().at(3)->geometry(),
             QRect(palette->itemPositions().at(3), QSize(itemSize, itemSize)));
}

QTEST_MAIN(TstOneTouchTool)
#include "tst_onetouchtool.moc"
