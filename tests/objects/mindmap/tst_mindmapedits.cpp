// What a teacher does to a mind map, one edit per row: the tree and where its nodes and lines
// stand afterwards; undoing and redoing the edit; the file saved and opened again; and a student
// who follows the class from the start and ends with the same map.
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"
#include "isolatedfolders.h"
#include "mindmapfixture.h"
#include "objects/mindmap/bmindmap.h"
#include "objects/mindmap/mindmap.h"
#include "objects/mindmap/mindmapconfig.h"
#include "objects/mindmap/mindmapmanager.h"
#include "widgets/customcombobox.h"
#include "widgets/customlineedit.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using MindMapFixture::Node;

namespace {

// Root "r0" at (500, 300) with "a1" to its right, "b1" to its left and "a2" above "a1"; every
// node 130 x 70, so (relative to the centre) r0 is at (-65, -35), a1 at (156, 0), b1 at
// (-195, 0) and a2 at (221, -121).
const QList<Node> mindmapeditsThreeLevels = {{"r0", "", 0, "Plants"},
                                             {"a1", "r0", 0, "Roots"},
                                             {"b1", "r0", 180, "Leaves"},
                                             {"a2", "a1", 90, "Water"}};
const QPointF centre(500, 300);

// Long enough to need more than the smallest width of 130, so a node that takes this title has to
// grow.
const QString longTitle = QStringLiteral("Photosynthesis and respiration");

// The size a node takes for its title: one and a half line heights of padding, at least 130 x 70.
QSizeF sizeFor(const QFont &font, const QString &title)
{
    // The padding is added to the text's width and is also the height. A line height of 19 gives
    // int(28.5) = 28, so the height stays at 70; only from a line height of 48, with int(72.0) =
    // 72, does the node become taller.
    const QFontMetrics metrics(font);
    const int padding = int(metrics.height() * 1.5);
    const double width = padding + metrics.horizontalAdvance(title);
    return QSizeF(width > 130 ? width : 130, padding > 70 ? padding : 70);
}

// The defaults are the font of an untouched node, so sizeFor(nodeFont(), title) is the size
// expected when only the title has changed.
QFont nodeFont(int pointSize = 12, const QString &family = QStringLiteral("DejaVu Sans"))
{
    QFont font(QStringLiteral("DejaVu Sans"), 12);
    font.setFamily(family);
    font.setPointSize(pointSize);
    return font;
}

// A family of this machine other than the nodes' own.
QString otherFamily()
{
    // The data row works out its size from this family, edit() picks it in the panel and the test
    // compares the node's font with it, so repeated calls must agree. An empty result means that
    // the machine has no second family, and the row is then skipped.
    const QStringList families = QFontDatabase().families();
    if (families.contains(QStringLiteral("DejaVu Serif")))
        return QStringLiteral("DejaVu Serif");
    for (const QString &family : families) {
        if (family != QLatin1String("DejaVu Sans"))
            return family;
    }
    return QString();
}

BMindMap *mindmapeditsNodeOf(BPage *page, const QString &id)
{
    return dynamic_cast<BMindMap *>(page->findObject(id, false));
}

// Hidden top-level widgets are searched as well, so a panel found here need not be open; edit()
// checks isVisible() on top. Null means that no panel exists yet.
MindMapConfig *panel()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *config = qobject_cast<MindMapConfig *>(widget))
            return config;
    }
    return nullptr;
}

// Folding is no change of the document: nothing stores or sends it.
QStringList unfolded(QStringList text)
{
    // The list is passed by value, so the caller's text keeps its marks. The pattern matches only
    // at the end of an entry, which leaves the same word inside a title alone.
    text.replaceInStrings(QRegularExpression(QStringLiteral(" hidden$")), QString());
    return text;
}

} // namespace

// edit() and chooseColour() are helpers and stay out of the private slots, which Qt Test would
// treat as tests. The large test goes through edit() for its rows; the smaller ones work on the
// panel directly.
class TstMindMapEdits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void editGivesTheSameMapEverywhere_data();
    void editGivesTheSameMapEverywhere();
    void panelRowsShowTheirNodeAndEmitNothing();
    void panelWithoutNodesDoesNothing();
    void cancelledColourChangesNothing();
    void typingTitleIsOneStepWhenFinished();

private:
    void edit(const QString &what, ViewController *controller, BPage *page);
    void chooseColour(const QColor &colour);
};

void TstMindMapEdits::initTestCase()
{
    // Needed before the spy on documentUpdate, whose arguments are kept as QVariant and read back
    // as BPropertiesList.
    qRegisterMetaType<BPropertiesList>("BPropertiesList");
    initProgramSettings();
}

// The controller lives as long as the program: each board starts without the maps of the last.
void TstMindMapEdits::init()
{
    ViewController::instanceWithParent(nullptr)->mindMapManager()->clear();
}

void TstMindMapEdits::cleanup()
{
    // cleanup() also runs after a check has failed and left the test early, so a panel still open
    // then is closed before the next row. accept() empties its table too.
    if (MindMapConfig *config = panel())
        config->accept();
}

// Answers the colour dialog the panel opens, once it is up.
void TstMindMapEdits::chooseColour(const QColor &colour)
{
    // This has to be called before changeFontColor(), which returns only when the modal dialog is
    // closed. The timer then fires inside the dialog's own event loop. The colour is captured by
    // value, because chooseColour() has long returned by that time.
    QTimer::singleShot(0, [colour] {
        QTRY_VERIFY(qobject_cast<QColorDialog *>(QApplication::activeModalWidget()));
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        // An invalid colour stands for cancelling the dialog.
        if (!colour.isValid()) {
            dialog->reject();
            return;
        }
        dialog->setCurrentColor(colour);
        dialog->accept();
    });
}

// Makes the edit that a row names; a name not handled here would only open and close the panel. A
// failed check returns from this function alone, so the caller has to ask whether the test has
// failed.
void TstMindMapEdits::edit(const QString &what, ViewController *controller, BPage *page)
{
    Selection *frame = controller->selection();
    // a1 has a parent and a child, so folding or removing it reaches a branch. b1 is the one to
    // move because its new place makes the line change sides.
    const QString target = what == QLatin1String("move") ? QStringLiteral("b1") : QStringLiteral("a1");
    BMindMap *node = mindmapeditsNodeOf(page, target);
    QVERIFY(node);
    if (what == QLatin1String("none"))
        return;
    // Folding works by tapping the node itself, so it comes before the node is added to the frame.
    if (what == QLatin1String("fold")) {
        node->notifyTapped();
        return;
    }
    if (what == QLatin1String("unfold")) {
        node->notifyTapped();
        node->notifyTapped();
        return;
    }
    // From here on the edits work through the selection: deleting, the frame's colours and the
    // panel all take the selected node.
    frame->addObject(node);
    if (what == QLatin1String("remove")) {
        controller->itemDelete();
        return;
    }
    if (what == QLatin1String("move")) {
        // The move and the request after it must add exactly one step together, as the row
        // expects; the same holds for the two colour edits below.
        frame->moveSelectedObjects(QPointF(0, 200));
        controller->requestObjectPropertiesChanged();
        return;
    }
    if (what == QLatin1String("fill")) {
        // Half transparent, so that an alpha value lost on the way to the node would be noticed.
        frame->setFillColor(QColor(255, 0, 0, 128));
        controller->requestObjectPropertiesChanged();
        return;
    }
    if (what == QLatin1String("border")) {
        frame->setPenColor(QColor(0, 0, 255));
        controller->requestObjectPropertiesChanged();
        return;
    }
    controller->editMindMap();
    MindMapConfig *config = panel();
    QVERIFY(config);
    QVERIFY(config->isVisible());
    QCOMPARE(config->currentNode(), node);
    if (what == QLatin1String("title")) {
        config->editTitle()->setText(longTitle);
        // Setting the text by program does not finish the edit. Only editingFinished turns it into
        // an undo step, so the signal is emitted by hand.
        emit config->editTitle()->editingFinished();
    } else if (what == QLatin1String("size")) {
        config->comboFontSize()->setCurrentItem(QStringLiteral("80"));
    } else if (what == QLatin1String("family")) {
        config->comboFont()->setCurrentItem(otherFamily());
    } else if (what == QLatin1String("font colour")) {
        chooseColour(QColor(0, 128, 0));
        config->changeFontColor();
    }
    config->accept();
}

// Places and line ends are in page coordinates, that is the layout relative to the centre plus
// (500, 300). The probe must still exist after the edit, which is why the removal row looks at b1
// and not at a1.
void TstMindMapEdits::editGivesTheSameMapEverywhere_data()
{
    QTest::addColumn<QList<Node>>("tree");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("recorded");      // the edit is a step of its own
    QTest::addColumn<QStringList>("lines");  // every line afterwards, by parent and child
    QTest::addColumn<QStringList>("hidden"); // nodes hidden afterwards
    QTest::addColumn<QString>("probe");      // a node whose place and size are known
    QTest::addColumn<QPointF>("place");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QPointF>("end"); // where the line to it ends
    const QStringList all = {"a1:a2", "r0:a1", "r0:b1"};
    const QSizeF small(130, 70);

    // From the centre of a1, (721, 335), the corner of a3 lies 156 further right, at (877, 335).
    // Its left middle is 35 lower, at y = 370.
    QTest::newRow("a tree with a child more places it on its angle from its parent")
        << mindmapeditsThreeLevels + QList<Node>{{"a3", "a1", 0, "Soil"}} << "none" << false
        << all + QStringList{"a1:a3"} << QStringList() << "a3" << QPointF(877, 335) << small
        << QPointF(877, 370);
    // b1 already fills -195 to -65 beside the root, so b2 moves out in steps of 13 from 156 to
    // 325. That is 500 - 325 = 175 on the page, and its right edge at 305 just touches b1.
    QTest::newRow("a tree with a sibling more moves it out along the ray until it is clear")
        << mindmapeditsThreeLevels + QList<Node>{{"b2", "r0", 180, "Seeds"}} << "none" << false
        << all + QStringList{"r0:b2"} << QStringList() << "b2" << QPointF(175, 300) << small
        << QPointF(305, 335);
    QTest::newRow("removing a node removes its branch and the line to it")
        << mindmapeditsThreeLevels << "remove" << true << QStringList{"r0:b1"} << QStringList() << "b1"
        << QPointF(305, 300) << small << QPointF(435, 335);
    // A hidden node keeps its place and its line keeps its entry in arrows(), so all three lines
    // are still expected.
    QTest::newRow("folding hides the branch below the node")
        << mindmapeditsThreeLevels << "fold" << false << all << QStringList{"a2"} << "a2" << QPointF(721, 179)
        << small << QPointF(786, 249);
    QTest::newRow("unfolding shows it again")
        << mindmapeditsThreeLevels << "unfold" << false << all << QStringList() << "a2" << QPointF(721, 179)
        << small << QPointF(786, 249);
    // The corner goes from (305, 300) to (305, 500) and the centre to (370, 535). Seen from the
    // root at (500, 300) that is about 241 degrees, past the limit of 210, so the line changes
    // from the right middle to the top middle at (370, 500).
    QTest::newRow("moving a node takes its line along, to the side facing its parent")
        << mindmapeditsThreeLevels << "move" << true << all << QStringList() << "b1" << QPointF(305, 500)
        << small << QPointF(370, 500);
    const QSizeF wide = sizeFor(nodeFont(), longTitle);
    // The node is not placed anew on its ray: its corner stays at (656, 300), and the left middle
    // stays too, because the height is still 70.
    QTest::newRow("a longer title widens the node from its corner")
        << mindmapeditsThreeLevels << "title" << true << all << QStringList() << "a1" << QPointF(656, 300)
        << wide << QPointF(656, 335);
    const QSizeF large = sizeFor(nodeFont(80), QStringLiteral("Roots"));
    // At 80 points the height grows as well, so the left middle moves down to half the new height
    // while the corner stays.
    QTest::newRow("the largest font size makes the node larger")
        << mindmapeditsThreeLevels << "size" << true << all << QStringList() << "a1" << QPointF(656, 300)
        << large << QPointF(656, 300 + large.height() / 2);
    // Without a second family this row is still built, from an empty name; the test skips it
    // before the size is used.
    const QSizeF other = sizeFor(nodeFont(12, otherFamily()), QStringLiteral("Roots"));
    QTest::newRow("another font family")
        << mindmapeditsThreeLevels << "family" << true << all << QStringList() << "a1" << QPointF(656, 300)
        << other << QPointF(656, 300 + other.height() / 2);
    QTest::newRow("a translucent fill from the frame")
        << mindmapeditsThreeLevels << "fill" << true << all << QStringList() << "a1" << QPointF(656, 300)
        << small << QPointF(656, 335);
    QTest::newRow("a border colour from the frame")
        << mindmapeditsThreeLevels << "border" << true << all << QStringList() << "a1" << QPointF(656, 300)
        << small << QPointF(656, 335);
    QTest::newRow("a title colour from the panel")
        << mindmapeditsThreeLevels << "font colour" << true << all << QStringList() << "a1"
        << QPointF(656, 300) << small << QPointF(656, 335);
}

void TstMindMapEdits::editGivesTheSameMapEverywhere()
{
    QFETCH(QList<Node>, tree);
    QFETCH(QString, edit);
    QFETCH(bool, recorded);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, hidden);
    QFETCH(QString, probe);
    QFETCH(QPointF, place);
    QFETCH(QSizeF, size);
    QFETCH(QPointF, end);
    if (edit == QLatin1String("family") && otherFamily().isEmpty())
        QSKIP("this machine has one font family only");

    SyncBoard board;
    ViewController *controller = board.controller;
    // Taken while the board is still empty, since the student starts from this state. The spy
    // below also comes before the build, so the update that brings the map is among those replayed
    // later.
    const BPropertiesList start = controller->getDocumentProperties();
    QSignalSpy sent(controller, &ViewController::documentUpdate);
    MindMapFixture::buildMap(QStringLiteral("m1"), centre, tree);
    BPage *page = board.document->currentPage();
    MindMapManager *manager = controller->mindMapManager();
    const QStringList before = MindMapFixture::describe(page, manager);
    this->edit(edit, controller, page);
    // A failed check inside edit() only ends edit(); without this the test would go on with an
    // edit that was never completed.
    if (QTest::currentTestFailed())
        return;
    const BPropertiesList lastSent =
        sent.isEmpty() ? BPropertiesList() : sent.last().first().value<BPropertiesList>();
    // Copied before the undos and redos below, so the student gets the building of the map and the
    // edit, and nothing after them.
    const QList<QList<QVariant>> updates = sent;
    sent.clear();

    // The map as the edit leaves it.
    const QStringList after = MindMapFixture::describe(page, manager);
    MindMap *map = manager->mindMap(QStringLiteral("m1"));
    QVERIFY(map);
    QStringList keys;
    const QMap<QString, BPath *> arrows = map->arrows();
    // An entry may hold a null line, which does not count as one. QMap gives its keys in ascending
    // order, so the expected list is sorted to match: "a1:a3", added last in its row, moves in
    // front of "r0:a1".
    for (auto it = arrows.constBegin(); it != arrows.constEnd(); ++it) {
        if (it.value())
            keys.append(it.key());
    }
    lines.sort();
    QCOMPARE(keys, lines);
    QStringList hiddenNodes;
    for (BMindMap *node : map->nodes()) {
        if (!node->isVisible())
            hiddenNodes.append(node->objectId());
    }
    QCOMPARE(hiddenNodes, hidden);
    BMindMap *node = mindmapeditsNodeOf(page, probe);
    QVERIFY(node);
    QCOMPARE(QPointF(node->transform().dx(), node->transform().dy()), place);
    QCOMPARE(node->size(), size);
    // A line's key is the parent's id, a colon and the child's id, as in "r0:b1". Taking the
    // parent from the node's own data checks that link as well.
    const QString key = node->nodeData()->parentId + QLatin1Char(':') + probe;
    QVERIFY2(map->arrows().value(key), qPrintable(key));
    QCOMPARE(MindMapFixture::lineEnd(map->arrows().value(key)), end);
    QVERIFY2(!after.join(QLatin1Char('\n')).contains(QLatin1String("lines on the page")),
             qPrintable(after.join(QLatin1Char('\n'))));
    if (edit == QLatin1String("fill"))
        QCOMPARE(mindmapeditsNodeOf(page, QStringLiteral("a1"))->nodeData()->fillColor,
                 QColor(255, 0, 0, 128));
    if (edit == QLatin1String("border"))
        QCOMPARE(mindmapeditsNodeOf(page, QStringLiteral("a1"))->nodeData()->penColor, QColor(0, 0, 255));
    if (edit == QLatin1String("font colour"))
        QCOMPARE(mindmapeditsNodeOf(page, QStringLiteral("a1"))->nodeData()->fontColor, QColor(0, 128, 0));
    if (edit == QLatin1String("family"))
        QCOMPARE(mindmapeditsNodeOf(page, QStringLiteral("a1"))->nodeData()->font.family(), otherFamily());

    // Undone and redone, step by step.
    QCOMPARE(board.steps(), recorded ? 2 : 1);
    // No recorded row hides a node, so the text can be compared here with its marks left in.
    if (recorded) {
        QVERIFY(!lastSent.isEmpty());
        QVERIFY(board.document->undo());
        QCOMPARE(MindMapFixture::describe(page, manager), before);
        QVERIFY(board.document->redo());
        QCOMPARE(MindMapFixture::describe(page, manager), after);
    }
    QVERIFY(board.document->undo());
    // The second undo takes back the building of the map itself, which must leave the page empty.
    if (recorded)
        QVERIFY(board.document->undo());
    QVERIFY(page->objects().isEmpty());
    QVERIFY(board.document->redo());
    if (recorded)
        QVERIFY(board.document->redo());
    // The nodes come back visible when the build is redone. In the folding row a2 is hidden in the
    // earlier text but shows here, so the marks are removed before comparing.
    QCOMPARE(MindMapFixture::describe(page, manager).join(QLatin1Char('\n')),
             unfolded(after).join(QLatin1Char('\n')));

    // Saved and opened again, as the window opens a file.
    const QString path = IsolatedFolders::forProgram().path(QStringLiteral("map.sorvel"));
    QVERIFY(board.manager->save(path, BDocumentManager::SorvelFormat, QString()));
    board.manager->load(path, BDocumentManager::SorvelFormat, true);
    // The page and the manager are fetched again after loading; the page held from before is not
    // the one to look at in the opened document.
    page = board.document->currentPage();
    controller->setPage(page);
    controller->requestFullDocumentPropertyChanged();
    manager = controller->mindMapManager();
    QCOMPARE(MindMapFixture::describe(page, manager).join(QLatin1Char('\n')),
             unfolded(after).join(QLatin1Char('\n')));

    // A student who had the empty board and then every update of the lesson.
    QVERIFY(controller->setDocumentProperties(start));
    page = board.document->currentPage();
    controller->setPage(page);
    // The same board now plays the student. Anything left over from the opened file would pass for
    // something the updates had brought, so the page has to be empty first.
    QVERIFY(page->objects().isEmpty());
    // The updates are applied in the order they were sent, because the edit changes nodes that the
    // first update creates.
    for (const QList<QVariant> &update : updates)
        controller->onDocumentUpdate(update.first().value<BPropertiesList>(), false);
    QCOMPARE(MindMapFixture::describe(page, controller->mindMapManager()).join(QLatin1Char('\n')),
             unfolded(after).join(QLatin1Char('\n')));
}

void TstMindMapEdits::panelRowsShowTheirNodeAndEmitNothing()
{
    SyncBoard board;
    MindMapFixture::buildMap(QStringLiteral("m1"), centre, mindmapeditsThreeLevels);
    BPage *page = board.document->currentPage();
    BMindMap *root = mindmapeditsNodeOf(page, QStringLiteral("r0"));
    BMindMap *child = mindmapeditsNodeOf(page, QStringLiteral("a1"));
    // Size and colour are set on the child alone and before the panel opens, so they show later
    // whether the controls really follow the chosen row.
    child->nodeData()->font.setPointSize(40);
    child->nodeData()->fontColor = QColor(10, 200, 30);
    Selection *frame = board.controller->selection();
    frame->addObject(root);
    frame->addObject(child);
    board.controller->editMindMap();
    MindMapConfig *config = panel();
    QVERIFY(config);
    // The rows stand in the order in which the nodes were added to the frame. Column 0 holds the
    // id and column 1 the title.
    QCOMPARE(config->tableWidget()->rowCount(), 2);
    QCOMPARE(config->tableWidget()->item(0, 0)->text(), QStringLiteral("r0"));
    QCOMPARE(config->tableWidget()->item(1, 1)->text(), QStringLiteral("Roots"));
    QCOMPARE(config->currentNode(), root);
    QCOMPARE(config->editTitle()->text(), QStringLiteral("Plants"));
    // Choosing a row fills the controls by program. This must not be reported as an edit, or just
    // looking through the rows would change the document.
    QSignalSpy changed(config, &MindMapConfig::objectPropertyChanged);
    config->tableWidget()->selectRow(1);
    QCOMPARE(config->currentNode(), child);
    QCOMPARE(config->editTitle()->text(), QStringLiteral("Roots"));
    QCOMPARE(config->comboFontSize()->currentText(), QStringLiteral("40"));
    QCOMPARE(config->widgetFontColor()->backgroundColor(), QColor(10, 200, 30));
    QCOMPARE(changed.count(), 0);
    // The panel keeps its design size.
    QCOMPARE(config->size(), QSize(664, 368));
    // Every control is whole inside the panel.
    for (QWidget *control : std::initializer_list<QWidget *>{config->buttonOk(), config->buttonChangeColor(),
                                                             config->comboFontSize(), config->editTitle()}) {
        // mapTo() gives the control's corner in the panel's own coordinates, whatever widgets lie
        // between the two.
        const QRect area(control->mapTo(config, QPoint(0, 0)), control->size());
        QVERIFY2(config->rect().contains(area), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                                               .arg(control->objectName())
                                                               .arg(area.x())
                                                               .arg(area.y())
                                                               .arg(area.width())
                                                               .arg(area.height())));
    }
    QCOMPARE(config->buttonOk()->size(), QSize(40, 40));
    // The accept button shows on the white panel: its light glyph stands on a dark disc.
    const QImage face = config->buttonOk()->grab().toImage();
    // Lightness runs from 0 to 255, and a pixel below 100 counts as dark. More than a fifth must
    // be dark: for a face of 40 x 40 pixels, over 320 of 1600.
    int dark = 0;
    for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x)
            dark += face.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    }
    QVERIFY2(dark > face.width() * face.height() / 5, qPrintable(QString::number(dark)));
    config->accept();
    QVERIFY(!config->isVisible());
    QCOMPARE(config->tableWidget()->rowCount(), 0);
}

void TstMindMapEdits::panelWithoutNodesDoesNothing()
{
    SyncBoard board;
    MindMapFixture::buildMap(QStringLiteral("m1"), centre, mindmapeditsThreeLevels);
    // With an empty frame the panel still exists but has no rows and no current node. Each control
    // used below must then do nothing: no signal, and no step beyond the one that built the map.
    board.controller->selection()->removeSelectedItems();
    board.controller->editMindMap();
    MindMapConfig *config = panel();
    QVERIFY(config);
    QCOMPARE(config->tableWidget()->rowCount(), 0);
    QSignalSpy changed(config, &MindMapConfig::objectPropertyChanged);
    config->editTitle()->setText(QStringLiteral("nobody"));
    emit config->editTitle()->editingFinished();
    config->comboFontSize()->setCurrentItem(QStringLiteral("80"));
    config->changeFontColor(); // opens no dialog: nothing to colour
    QCOMPARE(changed.count(), 0);
    QCOMPARE(board.steps(), 1);
}

void TstMindMapEdits::cancelledColourChangesNothing()
{
    SyncBoard board;
    MindMapFixture::buildMap(QStringLiteral("m1"), centre, mindmapeditsThreeLevels);
    BMindMap *child = mindmapeditsNodeOf(board.document->currentPage(), QStringLiteral("a1"));
    board.controller->selection()->addObject(child);
    board.controller->editMindMap();
    MindMapConfig *config = panel();
    QVERIFY(config);
    QSignalSpy changed(config, &MindMapConfig::objectPropertyChanged);
    // Queues the cancelling of the dialog that the next call opens. Afterwards the title is still
    // black, no change was reported and the only step is the building of the map.
    chooseColour(QColor());
    config->changeFontColor();
    QCOMPARE(child->nodeData()->fontColor, QColor(Qt::black));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(board.steps(), 1);
}

void TstMindMapEdits::typingTitleIsOneStepWhenFinished()
{
    SyncBoard board;
    MindMap *map = MindMapFixture::buildMap(QStringLiteral("m1"), centre, mindmapeditsThreeLevels);
    BPage *page = board.document->currentPage();
    BMindMap *child = mindmapeditsNodeOf(page, QStringLiteral("a2"));
    board.controller->selection()->addObject(child);
    board.controller->editMindMap();
    MindMapConfig *config = panel();
    QVERIFY(config);
    QString typed;
    for (const QChar letter : longTitle) {
        typed += letter;
        config->editTitle()->setText(typed);
        // The cell and the node follow every key.
        QCOMPARE(config->tableWidget()->item(0, 1)->text(), typed);
        // The size is worked out anew for each prefix: the first letters stay at 130 x 70, and the
        // width grows once padding and text together pass 130.
        QCOMPARE(child->size(), sizeFor(nodeFont(), typed));
    }
    // Thirty changes of the text have added no step; the edit is recorded only when the field
    // reports that it is finished.
    QCOMPARE(board.steps(), 1);
    emit config->editTitle()->editingFinished();
    QCOMPARE(board.steps(), 2);
    // Return, then leaving the field, finish the same edit: one step.
    emit config->editTitle()->editingFinished();
    QCOMPARE(board.steps(), 2);
    // The line into the grown node still ends on its bottom middle.
    const QSizeF grown = sizeFor(nodeFont(), longTitle);
    // The corner of a2 stays at (721, 179), so the bottom middle moves right with half the new
    // width while its y stays at 249.
    QCOMPARE(MindMapFixture::lineEnd(map->arrows().value(QStringLiteral("a1:a2"))),
             QPointF(721 + grown.width() / 2, 179 + 70));
    QVERIFY(board.document->undo());
    // Undo has to bring back the title and also the size that follows from it, or the short word
    // would stand in the wide box.
    QCOMPARE(child->nodeData()->title, QStringLiteral("Water"));
    QCOMPARE(child->size(), QSizeF(130, 70));
}

QTEST_MAIN(TstMindMapEdits)
#include "tst_mindmapedits.moc"
