// Every change a save would write marks the board modified, whichever way it is made: the pen,
// the selection, the page commands of the menus and panels, the background, undo and redo, and
// what the class sends. Unsaved, the window asks before it closes.
#include "app/mainwindow/mainwindow.h"
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/pagebackground.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"
#include "isolatedfolders.h"
#include "menus/classic/classicmenu.h"
#include "panels/pages/pagesdialog.h"
#include "panels/tooldialogs/onetouchtool.h"
#include "windowfixture.h"

#include <QPainterPath>
#include <QtTest>

namespace {
// The switch in the test has no default branch, so a value added here without a case of its own
// would change nothing and fail at the final isModified() check.
enum class Change {
    Stroke,
    ObjectMoved,
    PageAdded,
    PageDeleted,
    PageMoved,
    Background,
    Undo,
    Redo,
    UpdateReceived,
    WholeBoardReceived
};

// The result is in viewport coordinates and holds for the view's present scroll and scale, so it
// is worked out at the moment of each drag.
QPoint viewPoint(MainWindow &window, const QPointF &scene)
{
    return window.boardView()->mapFromScene(scene);
}

// The pen stays the current tool afterwards. A step that needs another tool, as ObjectMoved does,
// has to choose it after calling this.
void drawStroke(MainWindow &window, const QPointF &from, const QPointF &to)
{
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_PEN_PEN);
    BoardFixture::drag(window.boardView()->viewport(), viewPoint(window, from), viewPoint(window, to), 12);
}

// A map of a text object as a peer sends it for the page.
BProperties receivedText(const QString &pageId)
{
    // The text is made in a document of its own, so the board under test cannot hold "s1" until
    // the update brings it.
    BDocument elsewhere(BDocument::Board);
    BObject *text =
        elsewhere.currentPage()->addTextObject(QStringLiteral("from a student"), QStringLiteral("s1"));
    BProperties map = text->properties();
    // The map still names the page of the temporary document; the id is replaced so that the
    // object is meant for a page the board has.
    map.insert(QString(Keys::PageId), pageId);
    return map;
}
} // namespace

// addColumn and QFETCH carry the value in a QVariant, which needs the enum declared as a metatype,
// at file scope and ahead of its first use.
Q_DECLARE_METATYPE(Change)

class TstModifiedFlag : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void everyChangeMarksTheBoardModified_data();
    void everyChangeMarksTheBoardModified();

private:
    IsolatedFolders m_folders;
};

void TstModifiedFlag::initTestCase()
{
    m_folders.apply();
    writeFile(m_folders.settingsFolder() + QStringLiteral("settings.data"),
              "[General]\nstartWindowed=true\nautoSaveFile=false\n");
}

// Runs before each row. The settings are one shared instance that outlives the window, so what an
// earlier row left in them is put back here.
void TstModifiedFlag::init()
{
    Settings::instance()->setClassicMode(false);
    Settings::instance()->currentDocumentValues().clear();
}

void TstModifiedFlag::everyChangeMarksTheBoardModified_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("a stroke drawn with the pen") << Change::Stroke;
    QTest::newRow("an object dragged with the selection") << Change::ObjectMoved;
    QTest::newRow("a page added from the one-touch palette") << Change::PageAdded;
    QTest::newRow("a page deleted from the classic menu") << Change::PageDeleted;
    QTest::newRow("a page moved in the pages panel") << Change::PageMoved;
    QTest::newRow("the page background changed") << Change::Background;
    QTest::newRow("a step undone") << Change::Undo;
    QTest::newRow("a step redone") << Change::Redo;
    QTest::newRow("an update received from the class") << Change::UpdateReceived;
    QTest::newRow("a whole board received from the class") << Change::WholeBoardReceived;
}

void TstModifiedFlag::everyChangeMarksTheBoardModified()
{
    QFETCH(Change, change);
    MainWindow window;
    UserChannel channel;
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    BDocument *board = window.boardDocument();
    BDocumentManager *manager = window.documentManager();
    ViewController *controller = ViewController::instance();
    // Leaves two pages with a text object on each. Later checks count on this: page 0 holds
    // "text0", an added page makes three and a deleted one leaves one.
    fillPages(board, 2);
    board->setCurrentPage(0);
    // What the steps below need is in place first; the board then counts as saved.
    if (change == Change::ObjectMoved || change == Change::Undo || change == Change::Redo)
        drawStroke(window, {100, 100}, {220, 160});
    // Redo needs an undone step, so the stroke is drawn and taken back before the flag is cleared.
    // For Undo the stroke stays in place.
    if (change == Change::Redo)
        QVERIFY(board->undo());
    PagesDialog pages;
    pages.setDocument(board);
    // Cleared after all the preparation, the panel's setDocument() included, so that a flag found
    // set at the end comes from the change alone.
    manager->setModified(false);
    QVERIFY(!manager->isModified());

    switch (change) {
    case Change::Stroke:
        drawStroke(window, {100, 100}, {220, 160});
        // The text object from fillPages() and the new stroke.
        QCOMPARE(board->currentPage()->objects().size(), 2);
        break;
    case Change::ObjectMoved: {
        ToolSelection::instance()->setCurrentTool(ToolSelection::T_SELECTION);
        QPainterPath area;
        // The area spans 80 to 240 across and 80 to 180 down, which leaves 20 around the stroke
        // from (100, 100) to (220, 160).
        area.addRect(QRectF(80, 80, 160, 100));
        controller->setSelection(area);
        QVERIFY(!controller->selection()->selectedObjects().isEmpty());
        // The drag starts on the middle of the stroke, (100 + 220) / 2 = 160 and (100 + 160) / 2 =
        // 130, so it takes hold of the selected object.
        BoardFixture::drag(window.boardView()->viewport(), viewPoint(window, {160, 130}),
                           viewPoint(window, {260, 200}), 6);
        break;
    }
    case Change::PageAdded:
        emit OneTouchTool::instance()->addPageRequest();
        QCOMPARE(board->pageCount(), 3);
        break;
    case Change::PageDeleted: {
        auto *menu = window.classicMenu();
        QVERIFY(menu);
        menu->continueDeletePage(true);
        QCOMPARE(board->pageCount(), 1);
        break;
    }
    case Change::PageMoved:
        // The slot is called by name, so a renamed slot or changed parameters still compile;
        // invokeMethod() then returns false and the row fails here.
        QVERIFY(QMetaObject::invokeMethod(&pages, "itemsPosChanged", Q_ARG(int, 0), Q_ARG(int, 1)));
        QCOMPARE(board->page(1)->findObject(QStringLiteral("text0")) != nullptr, true);
        break;
    case Change::Background: {
        PageBackground background;
        background.color = Qt::yellow;
        // The controller takes no argument: the background is first put into the tool selection,
        // and setBackground() then applies it to the page.
        ToolSelection::instance()->setPageBackground(background);
        controller->setBackground();
        QCOMPARE(board->currentPage()->background().color, QColor(Qt::yellow));
        break;
    }
    case Change::Undo:
        QVERIFY(board->undo());
        break;
    case Change::Redo:
        QVERIFY(board->redo());
        break;
    case Change::UpdateReceived:
        controller->onDocumentUpdate({receivedText(board->currentPage()->pageId())}, false);
        QVERIFY(board->findObject(QStringLiteral("s1")));
        break;
    case Change::WholeBoardReceived: {
        // The board gets its own content back. Nothing differs afterwards, yet receiving it must
        // still set the flag.
        const BPropertiesList whole = controller->getDocumentProperties();
        controller->onDocumentUpdate(whole, true);
        break;
    }
    }

    QVERIFY(manager->isModified());
    QVERIFY(window.windowTitle().endsWith(QLatin1Char('*')));
    // Unsaved, the window asks before it closes.
    window.close();
    // The first close is refused while the question is open, so the window has to be visible
    // still.
    QVERIFY(window.isVisible());
    QCOMPARE(channel.questions.size(), 1);
    QCOMPARE(channel.questions.first().text,
             QStringLiteral("The document has been modified. Do you want to save your changes?"));
    // Answering with the discarding button lets the window go without a save; the closing may need
    // the event loop, hence the waiting check.
    channel.answerLast(QDialogButtonBox::DestructiveRole);
    QTRY_VERIFY(!window.isVisible());
}

QTEST_MAIN(TstModifiedFlag)
#include "tst_modifiedflag.moc"
