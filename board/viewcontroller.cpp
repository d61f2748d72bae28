/*
 * Runs the main board's controller: it creates the single instance, connects the shared tools,
 * settings and clipboard to its slots, and follows the board document's page changes. The
 * constructor registers the instance itself, and the destructor clears it again. Selecting goes
 * through one frame, fetched by selection(), which makes and wires it on demand; the commands here
 * act on that frame and on the shown page. Leaving a page first ends the entries in progress,
 * while a background change goes to the page, then to the class, then to the undo history.
 */
#include "board/viewcontroller.h"

#include "app/settings/settings.h"
#include "board/boardpanels.h"
#include "board/graphicsview.h"
#include "board/mandalahook.h"
#include "board/mindmaphook.h"
#include "board/objectclipboard.h"
#include "board/selection.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bpageundo.h"
#include "document/bpath.h"
#include "document/bsmartanimation.h"
#include "document/documentpages.h"
#include "document/pagepreparer.h"
#include "document/propertykeys.h"

#include <QDebug>
#include <QGraphicsView>
#include <QWidget>

namespace {
// Set by the constructor and cleared by the destructor; a call to instance() after that makes a
// new controller.
ViewController *singleton = nullptr;
} // namespace

ViewController *ViewController::instanceWithParent(QWidget *parent)
{
    if (!singleton) {
        // The result is not stored here because the constructor sets singleton. The first caller
        // decides the parent: if instance() comes first, the controller is made without one, and a
        // parent passed later is ignored.
        new ViewController(parent);
        if (!parent)
            qWarning() << "Warning parent should point to MainWindow but it's NULL!";
    }
    return singleton;
}

ViewController *ViewController::instance()
{
    return instanceWithParent(nullptr);
}

ViewController::ViewController(QObject *parent) : ViewControllerBase(parent)
{
    registerPropertyTypes();
    // The process-wide tool selection, unlike a split-screen half, which makes its own.
    _tools = ToolSelection::instance();
    _overrideCursors = true;
    // The tool windows behind the other ToolSelection signals connect here as they are built.
    ToolSelection *tools = _tools;
    connect(tools, &ToolSelection::sceneBgChanged, this, &ViewController::setBackground);
    connect(tools, &ToolSelection::startSplitScreen, this, &ViewController::startSplitScreen);
    connect(tools, &ToolSelection::clearPage, this, &ViewController::clearPage);
    connect(tools, &ToolSelection::changeCursor, this, &ViewController::setViewCursor);
    connect(tools, &ToolSelection::showTextSearch, this, &ViewController::showTextSearch);
    connect(tools, &ToolSelection::showPageReplay, this, &ViewController::showPageReplay);
    wireToolWindows();
    connectInstruments();
    Settings *settings = Settings::instance();
    connect(settings, &Settings::updateCurrentPageBackground, this,
            &ViewController::updateCurrentPageBackground);
    connect(settings, &Settings::updateDefaultBackground, this, &ViewController::updateDefaultBackground);
    // Until this line instance() would start building another controller, so nothing called above
    // it may use instance().
    singleton = this;
    BoardController::setMainController(this);
    _clipboard = new ObjectClipboard(this);
    connect(_clipboard, &ObjectClipboard::pasteAvailable, this, &ViewController::pasteAvailable,
            Qt::UniqueConnection);
    connect(_clipboard, &ObjectClipboard::pasteNotAvailable, this, &ViewController::pasteNotAvailable,
            Qt::UniqueConnection);
    connect(tools, &ToolSelection::showTable, this, &ViewController::showTable);
    connect(tools, &ToolSelection::showChart, this, &ViewController::showChart);
}

ViewController::~ViewController()
{
    qDebug() << "ViewController clean up for object..." << this;
    delete m_mindMaps;
    m_mindMaps = nullptr;
    if (singleton == this)
        singleton = nullptr;
}

Selection *ViewController::selection()
{
    // An existing frame is returned before the connects below, so its signals are not wired twice.
    if (_selection)
        return _selection;
    Selection *frame = createSelectionFrame();
    connect(frame, &Selection::textSelectionDisabled, this, &ViewController::textEditHide);
    // Both ends are this controller, so the connection outlives any one frame; UniqueConnection
    // keeps a later frame's wiring from doubling it.
    connect(this, &ViewController::showPropertyBrowserRequested, this, &ViewController::showPropertyBrowser,
            Qt::UniqueConnection);
    connect(frame, &Selection::isItemSelected, this, &ViewController::isItemSelected);
    connect(frame, &Selection::hyperLinkClicked, this, &ViewController::itemHyperLinkClicked);
    connect(frame, &Selection::mirroredUp, this, &ViewController::itemMirroredUp);
    connect(frame, &Selection::mirroredRight, this, &ViewController::itemMirroredRight);
    connect(frame, &Selection::mirroredBottom, this, &ViewController::itemMirroredBottom);
    connect(frame, &Selection::mirroredLeft, this, &ViewController::itemMirroredLeft);
    connect(frame, &Selection::reversalHorizontal, this, &ViewController::itemReversalHorizontal);
    connect(frame, &Selection::reversalVertical, this, &ViewController::itemReversalVertical);
    return frame;
}

void ViewController::setBoardDocument(BDocument *document)
{
    // Must run before setDocument replaces _document. Otherwise the old document's page changes
    // would still move the board, and setting the same document twice would connect it twice. The
    // disconnect covers every signal from the document to this controller, whoever connected it.
    if (_document) {
        disconnect(_document, nullptr, this, nullptr);
        if (PagePreparer *preparer = _document->pagePreparer())
            disconnect(preparer, nullptr, this, nullptr);
    }
    setDocument(document);
    if (!document)
        return;
    // The document names its new current page; the board follows it.
    connect(document, &BDocument::pageChanged, this, [this] {
        if (_document)
            setPage(_document->currentPage());
    });
    if (PagePreparer *preparer = document->pagePreparer())
        connect(preparer, &PagePreparer::pageReadied, this, &ViewController::readyNextPagePicture);
}

// Only a page that opens at the view the board shows now: a turn restores each page's own.
void ViewController::readyNextPagePicture()
{
    PagePreparer *preparer = _document ? _document->pagePreparer() : nullptr;
    BPage *next = preparer ? preparer->readied() : nullptr;
    // For example, if the shown page is at scale 2 and the next page is stored at scale 1, no
    // picture is readied. The same holds while _page and the document's current page differ.
    if (!next || !_view || !_page || next == _page || _page != _document->currentPage() ||
        next->viewTransform() != _page->viewTransform() || next->viewPosition() != _page->viewPosition())
        return;
    _view->readyPicture(next);
}

void ViewController::updatePagesList()
{
    finishMultiClickAdd();
    refreshPagesList(_document);
}

// ---- adding objects

// The creation slots' way: an object of a tool in a rectangle, finished at once.
BObject *ViewController::addSceneItem(ToolSelection::Tools tool, QRectF rect)
{
    // The argument order picks the overload: rectangle first is the base class's version, so this
    // does not call itself.
    return addSceneItem(rect, tool, true, 500);
}

void ViewController::addObject(BObject *object)
{
    if (object)
        addObjectToPage(object, false);
}

void ViewController::addObjects(const BObjectList &objects)
{
    for (BObject *object : objects)
        addObject(object);
}

void ViewController::addObjectUnselected(QObject *owner)
{
    // The cast gives null for a null owner or one that is not a BObject, and then nothing is
    // added.
    if (auto *object = dynamic_cast<BObject *>(owner))
        addObjectToPage(object, true);
}

void ViewController::relockPageObjects()
{
    selection()->removeSelectedItems();
    if (_page)
        relockObjects(_page->objects());
}

QPointF ViewController::visibleTopLeft() const
{
    if (!_view)
        return QPointF(0, 0);
    QPointF point = _view->mapToScene(_view->viewport()->rect().topLeft());
    Settings *settings = Settings::instance();
    // The classic style moves the point down, in scene units since the mapping is already done: at
    // uiScale 2, a corner at (0, 0) becomes (0, 130).
    if (settings->classicMode())
        point.ry() += 65 * settings->uiScale();
    return point;
}

// ---- selecting at a point and by area

bool ViewController::selectAt(const QPointF &scenePoint)
{
    Selection *frame = selection();
    // A press on a clone source while cloning goes on with the same sources.
    if (_pressed && frame->isInfiniteCloneMode() && !_moved) {
        const BObjectList sources = frame->cloneSources();
        for (BObject *source : sources) {
            // The point is tested in the item's own coordinates, so the bounding rectangle follows
            // a rotated or scaled source.
            QGraphicsItem *item = source->graphicsItem();
            if (!item || !item->boundingRect().contains(item->mapFromScene(scenePoint)))
                continue;
            frame->removeSelectedItems();
            // A hit on one source selects all of them again, so a group goes on cloning as a
            // whole; selectFromPage then rebuilds the frame from the items' selected flags.
            for (BObject *other : sources) {
                if (other->graphicsItem())
                    other->graphicsItem()->setSelected(true);
            }
            frame->selectFromPage(_page);
            return true;
        }
    }
    // Reached when no source was hit under the conditions above, so a press elsewhere ends the
    // cloning even if it selects nothing.
    frame->stopInfiniteClone();
    if (!_view)
        return false;
    const BObjectList hits = objectsAt(_view->mapFromScene(scenePoint));
    if (hits.isEmpty())
        return false;
    // The last hit is taken as the topmost object, and the checks below look at it alone.
    BObject *top = hits.last();
    // An object whose effect is running or starts on a click is not selected, which leaves the
    // press to the caller.
    if (BSmartAnimation *animation = top->smartAnimation()) {
        if (animation->isRunning() || animation->trigger() == BSmartAnimation::Click)
            return false;
    }
    // Pressing one of several selected objects keeps the whole selection instead of narrowing it
    // to that one.
    if (frame->selectedObjects().contains(top))
        return true;
    // setSelection takes a path, so the single point is passed as a line from the point to itself.
    QPainterPath point;
    point.moveTo(scenePoint);
    point.lineTo(scenePoint);
    setSelection(point);
    return true;
}

// Links are opened by the frame's hyperLinkClicked, as a click on its badge opens them.
void ViewController::openHyperlink(const QString &link, int kind)
{
    // selection() makes and wires the frame if there is none yet, so itemHyperLinkClicked is
    // connected before the signal goes out.
    emit selection()->hyperLinkClicked(link, kind);
}

void ViewController::pageLeaving()
{
    // An entry in progress ends on the page it was made on; a mandala ends without its drawing.
    finishMultiClickAdd();
    if (isMandalaRunning()) {
        // clear() has to come first: onMandalaFinished() would otherwise turn the drawing into an
        // object on the page being left.
        mandala()->clear();
        onMandalaFinished();
    }
    emit invalidateAndHidePropertyBrowser();
}

void ViewController::pageShown()
{
    itemPasteFromDesktop();
}

void ViewController::viewTaken()
{
    // The object menu of the current style follows the board view.
    if (Settings::instance()->classicMode())
        setClassicMode(true);
    else
        setSelectionMenu();
}

// ---- board commands

void ViewController::itemDelete()
{
    Selection *frame = selection();
    // A copy of the list, since the frame is emptied before the objects are removed; the frame
    // then holds none of them when they go.
    const BObjectList objects = frame->selectedObjects();
    if (objects.isEmpty())
        return;
    frame->removeSelectedItems();
    removeObjects(objects);
}

void ViewController::updateDefaultBackground(bool save)
{
    if (!_page) {
        qDebug() << "ViewController: error set default background, page is null";
        return;
    }
    Settings *settings = Settings::instance();
    settings->setHasDefaultBg(save);
    // With save false, an empty PageBackground is stored in place of the page's own, so the
    // earlier default does not linger.
    settings->setDefaultBackground(save ? _page->background().toBase64() : PageBackground().toBase64());
}

void ViewController::setBackground()
{
    if (!_page)
        return;
    BDocument *document = currentDocument();
    // The document manager's index is preferred, then the document's own; with neither, -1 goes
    // into the maps. It is looked up once because a new background does not move the page.
    const int index = documentManager() ? documentManager()->pageIndexById(_page->pageId())
                                        : (document ? document->pageIndex(_page->pageId()) : -1);
    const auto pageMap = [this, index] {
        BProperties map = _page->properties();
        map.insert(Keys::PageIndex, QString::number(index));
        map.insert(Keys::CurrentPage, QStringLiteral("1"));
        return map;
    };
    // Taken before setBackground, since the lambda reads the page's properties as they are at the
    // call; the second call below gives the state after the change.
    const BProperties oldMap = pageMap();
    _page->setBackground(_tools->pageBackground());
    updateCurrentPageBackground();
    const BProperties newMap = pageMap();
    // The class gets only the new state, and gets it even when there is no document to record an
    // undo step in.
    if (sendsUpdates())
        sendUpdate({newMap});
    if (!document)
        return;
    auto *command = new BPageUndo(tr("Changing page background"));
    // A refused command still belongs to this method and is deleted here; the page keeps its new
    // background without an undo step.
    if (!document->pushUndo(command)) {
        delete command;
        return;
    }
    // The command is filled only after a successful push, when the page already shows the new
    // background; the old map serves undo and the new one redo.
    command->setDocument(document);
    command->setPageProperties({oldMap}, {newMap});
}

void ViewController::showThemeWidget()
{
    openToolWindow(QStringLiteral("ThemeWidget"));
}
