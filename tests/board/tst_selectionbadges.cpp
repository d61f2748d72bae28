// The selection frame's badges and modes: locking into lock frames, infinite clone, the kinds of
// hyperlinks and their badge, and ending the edit of a text that was emptied.
#include "boardfixture.h"

#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"

#include <QGraphicsItem>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QUndoStack>

namespace {

BPath *addStroke(BPage *page, const QPointF &from, const QPointF &to)
{
    auto *stroke = new BPath(ToolSelection::T_PEN_PEN);
    QPainterPath path(from);
    path.lineTo(to);
    stroke->setPath(path, false);
    stroke->finishDrawing();
    stroke->setPageId(page->pageId());
    page->addObject(stroke);
    return stroke;
}

} // namespace

class TstSelectionBadges : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lockingMakesOneLockFramePerObject();
    void infiniteCloneKeepsItsSourcesWhenStopped();
    void hyperlinkKinds_data();
    void hyperlinkKinds();
    void hyperlinkBadgeOpensTheLink();
    void emptiedTextIsRecordedAsARemoval();

private:
    Board *board = nullptr;
    ToolSelection *tools = ToolSelection::instance();
};

void TstSelectionBadges::initTestCase()
{
    qRegisterMetaType<BPropertiesList>("BPropertiesList");
    initProgramSettings();
}

void TstSelectionBadges::init()
{
    board = new Board;
    BoardFixture::setPen(6, Qt::black);
}

void TstSelectionBadges::cleanup()
{
    delete board;
    board = nullptr;
    tools->setCurrentTool(ToolSelection::T_NONE);
}

void TstSelectionBadges::lockingMakesOneLockFramePerObject()
{
    BPath *first = addStroke(board->page(), {100, 100}, {200, 100});
    BPath *second = addStroke(board->page(), {100, 250}, {200, 260});
    Selection *frame = board->controller->selection();
    frame->addObject(first);
    frame->addObject(second);

    frame->lockSelectedObjects();

    QVERIFY(frame->selectedObjects().isEmpty());
    QVERIFY(!frame->isVisible());
    const QList<Selection *> lockFrames = frame->lockFrames();
    QCOMPARE(lockFrames.size(), 2);
    for (BPath *stroke : {first, second}) {
        QVERIFY(stroke->isLocked());
        QVERIFY(!(stroke->graphicsItem()->flags() & QGraphicsItem::ItemIsSelectable));
    }
    QCOMPARE(lockFrames.at(0)->selectedObjects(), BObjectList{first});
    QCOMPARE(lockFrames.at(1)->selectedObjects(), BObjectList{second});
    // The lock frame holds its object where it was and its badge in its bounds.
    QCOMPARE(first->graphicsItem()->sceneBoundingRect().topLeft(),
             lockFrames.at(0)->selectedObjectsRect().topLeft());
    QVERIFY(lockFrames.at(0)->boundingRect().contains(lockFrames.at(0)->selectedObjectsRect()));

    frame->removeLockFrames();
    QVERIFY(frame->lockFrames().isEmpty());
    QVERIFY(first->isLocked());
    QCOMPARE(first->graphicsItem()->parentItem(), nullptr);
    QCOMPARE(board->page()->objects().size(), 2);
}

void TstSelectionBadges::infiniteCloneKeepsItsSourcesWhenStopped()
{
    BPath *stroke = addStroke(board->page(), {100, 100}, {200, 100});
    Selection *frame = board->controller->selection();
    frame->addObject(stroke);
    frame->toggleInfiniteClone();
    QVERIFY(frame->isInfiniteCloneMode());
    QCOMPARE(frame->cloneSources(), BObjectList{stroke});
    frame->stopInfiniteClone();
    QVERIFY(!frame->isInfiniteCloneMode());
    QCOMPARE(frame->cloneSources(), BObjectList{stroke});
    frame->toggleInfiniteClone();
    frame->toggleInfiniteClone();
    QVERIFY(frame->cloneSources().isEmpty());
}

void TstSelectionBadges::hyperlinkKinds_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("kind");
    QTest::newRow("a text message") << "txt://Hello" << 1;
    QTest::newRow("a page") << "pidx://3" << 2;
    QTest::newRow("a file link in capitals to a WAV is audio") << "FILE:///home/a/SONG.WAV" << 4;
    QTest::newRow("a notebook file") << "file:///home/a/lesson.notebook" << 5;
    QTest::newRow("a PDF file") << "file:///home/a/sheet.pdf" << 0;
    QTest::newRow("a web address in capitals") << "HTTPS://EXAMPLE.ORG" << 3;
    QTest::newRow("an in-app web address") << "ihttp://example.org" << 3;
    QTest::newRow("a position") << "pos://10,20" << 6;
    QTest::newRow("a mail link is no kind") << "mailto:a@example.org" << -1;
}

void TstSelectionBadges::hyperlinkKinds()
{
    QFETCH(QString, link);
    QFETCH(int, kind);
    QCOMPARE(Selection::hyperlinkType(link), kind);
}

void TstSelectionBadges::hyperlinkBadgeOpensTheLink()
{
    BPath *stroke = addStroke(board->page(), {200, 200}, {320, 220});
    stroke->setHyperlink(QStringLiteral("https://example.org"));
    board->controller->recordObjectChanges({stroke});
    QPainterPath tap;
    tap.moveTo(250, 208);
    tap.lineTo(250, 208);
    board->controller->setSelection(tap);
    Selection *frame = board->controller->selection();
    QCOMPARE(frame->selectedObjects(), BObjectList{stroke});
    QVERIFY(frame->hasHyperlinkBadge());
    QCOMPARE(frame->hyperlinkKind(), 3);
    const QRectF badge = frame->handleRect(Selection::HyperlinkBadge);
    QVERIFY(badge.top() >= frame->contentRect().bottom() - 1e-9);
    QVERIFY(frame->boundingRect().contains(badge.center()));

    QSignalSpy clicked(frame, &Selection::hyperLinkClicked);
    board->tap(board->toView(badge.center()));
    QVERIFY(clicked.wait(2000));
    QCOMPARE(clicked.first().at(0).toString(), QStringLiteral("https://example.org"));
    QCOMPARE(clicked.first().at(1).toInt(), 3);
}

// Peers drop a text that was emptied by editing: its removal is one undo step and one update.
void TstSelectionBadges::emptiedTextIsRecordedAsARemoval()
{
    auto *text = new BText(100, 100, 300, 40, QString());
    text->setPlainText(QStringLiteral("Hello"));
    board->controller->addObject(text);
    const QString id = text->objectId();
    const int before = board->commandCount();
    Selection *frame = board->controller->selection();
    frame->removeSelectedItems();
    frame->addObject(text);
    frame->setEditTextMode(true);
    QVERIFY(frame->isTextEditMode());
    text->document()->clear();
    QSignalSpy updates(board->controller, &ViewController::documentUpdate);

    frame->setEditTextMode(false);
    frame->removeSelectedItems();
    frame->selectFromPage(board->page());

    QVERIFY(board->page()->objects().isEmpty());
    QCOMPARE(board->commandCount(), before + 1);
    QCOMPARE(board->document->undoStack()->command(before)->text(), QStringLiteral("Object removed"));
    QCOMPARE(updates.size(), 1);
    const BPropertiesList sent = updates.first().at(0).value<BPropertiesList>();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value(Keys::ObjectId), id);
    QCOMPARE(sent.first().value(Keys::DeleteObject), QStringLiteral("1"));
    QVERIFY(board->document->undo());
    QCOMPARE(board->page()->objects().size(), 1);
    QCOMPARE(board->page()->objects().first()->objectId(), id);
}

QTEST_MAIN(TstSelectionBadges)
#include "tst_selectionbadges.moc"
