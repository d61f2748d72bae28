// Hyperlinks of page objects on every board: what a click on a link does, and moving the view to
// an object or a point.
#include "board/viewcontrollerbase.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "board/dropcontent.h"
#include "board/graphicsview.h"
#include "board/hyperlinkopener.h"
#include "board/linkplayerhook.h"
#include "board/selection.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"

#include <QDebug>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QUrl>
#include <QVariantAnimation>

namespace {

// The link kinds the selection frame tells from the link text.
enum LinkKind {
    // The numbers are written out because a kind reaches followHyperlink as a plain int and is
    // matched against these names. A value outside 0 to 6 only clears the selection.
    FileLink = 0,
    MessageLink = 1,
    PageLink = 2,
    WebLink = 3,
    SoundLink = 4,
    DocumentLink = 5,
    PositionLink = 6
};

bool startsWith(const QString &link, const char *prefix)
{
    return link.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

} // namespace

void ViewControllerBase::openHyperlink(const QString &link, int kind)
{
    followHyperlink(link, kind);
}

void ViewControllerBase::openDocumentLink(const QString &link)
{
    qDebug() << "Document links open on the main board only:" << link;
}

// Clears the selection first, whatever the kind, and then hands the link to the method for its
// kind.
void ViewControllerBase::followHyperlink(const QString &link, int kind)
{
    Selection *frame = selection();
    // Both lists are read before removeSelectedItems empties the frame. A single selected object
    // is taken as the link's owner, or else a single locked one; otherwise the owner is null,
    // which playSoundLink accepts.
    const BObjectList held = frame->selectedObjects();
    const BObjectList locked = frame->selectedLockedObjects();
    BObject *linked = held.size() == 1 ? held.first() : locked.size() == 1 ? locked.first() : nullptr;
    frame->restoreSelectedFullOpacity();
    frame->removeSelectedItems();

    switch (kind) {
    case FileLink:
    case WebLink:
        openLink(link, kind == WebLink);
        break;
    case MessageLink:
        UserMessage::post(tr("Message: ") + link.mid(int(qstrlen("txt://"))));
        break;
    case PageLink: {
        // Only a page the document has: turnToPageIndex leaves others alone.
        bool ok = false;
        const int index = link.mid(int(qstrlen("pidx://"))).toInt(&ok);
        if (ok)
            turnToPageIndex(index);
        else
            qWarning() << "ViewController: page link without a page number:" << link;
        break;
    }
    case SoundLink:
        playSoundLink(link, linked);
        break;
    case DocumentLink:
        openDocumentLink(link);
        break;
    case PositionLink: {
        const QStringList parts = link.mid(6).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (parts.size() != 3) {
            qWarning() << "EditHyperLink: error, location link malformed";
            break;
        }
        if (parts.at(1) != QLatin1String("0"))
            moveViewToItem(parts.at(1), parts.at(2) == QLatin1String("1"), 0, true);
        break;
    }
    default:
        break;
    }
}

void ViewControllerBase::openLink(const QString &link, bool isWebLink)
{
    // The web view is the main board's, whichever board holds the link.
    if (startsWith(link, "ihttp://") || startsWith(link, "ihttps://")) {
        emit ToolSelection::instance()->showWebView(link.mid(1));
        return;
    }
    if (isWebLink && webLinksOpenDesktop())
        Settings::instance()->desktopMode();
    if (!_linkOpener)
        _linkOpener = new HyperlinkOpener(this);
    _linkOpener->open(link);
}

void ViewControllerBase::playSoundLink(const QString &link, BObject *object)
{
    // The player is made at the first sound link and kept, so the failure handler is connected
    // once. If none can be made the pointer stays null and the next click tries again.
    if (!_linkPlayer) {
        _linkPlayer = LinkPlayerHook::create(this);
        if (!_linkPlayer) {
            qWarning() << "ViewController: no media player for the sound link" << link;
            UserMessage::post(tr("This sound cannot be played: the program has no media player."));
            return;
        }
        connect(_linkPlayer, &LinkPlayer::failed, this, [](const QString &source) {
            UserMessage::post(tr("%1 cannot be played on the board.").arg(QFileInfo(source).fileName()));
        });
    }
    _linkPlayer->setAutoPlay(true);
    // The same sound again pauses it, or plays it on.
    const QString source = _linkPlayer->sourceUrl();
    // The source is searched for inside the link, since a file URL is longer than the plain path
    // it holds. An empty source must be ruled out first because every string contains the empty
    // one.
    if (!source.isEmpty() && link.contains(source, Qt::CaseInsensitive)) {
        _linkPlayer->pauseToggle();
    } else {
        // A file is played only when its bytes are sound, whatever its name says.
        const QUrl url(link);
        const QString path = url.isLocalFile() ? url.toLocalFile() : link;
        if (!DropContent::isMedium(path) || !_linkPlayer->openMediaAt(QPointF(0, 0), path, true)) {
            // Nothing of the sound before plays on, and the next click tries the link again.
            _linkPlayer->openMediaAt(QPointF(0, 0), QString(), true);
            _linkPlayerObject.clear();
            UserMessage::post(tr("%1 cannot be played on the board.").arg(QFileInfo(path).fileName()));
            return;
        }
    }
    // Remembered so that stopHyperLinkPlayback can silence the sound when this object is removed.
    if (object)
        _linkPlayerObject = object;
}

// removeObjects calls this before it takes the objects off the page. Only the removal of the
// object whose sound was started last matters; opening an empty path then ends the playback.
void ViewControllerBase::stopHyperLinkPlayback(const BObjectList &removedItems)
{
    BObject *object = _linkPlayerObject.get();
    if (!_linkPlayer || !object || _linkPlayer->sourceUrl().isEmpty() || !removedItems.contains(object))
        return;
    _linkPlayer->openMediaAt(QPointF(0, 0), QString(), true);
    _linkPlayerObject.clear();
}

void ViewControllerBase::turnToPageIndex(int index)
{
    BDocument *document = currentDocument();
    if (!document || index == document->currentPageIndex())
        return;
    document->setCurrentPage(index);
    // The page is asked from the document again, so the board shows the page the document settled
    // on.
    setPage(document->currentPage());
}

// Looks for the object on every page, turns to its page if needed and moves the view to one point
// of its rectangle. Anchors 0, 1, 3 and 4 are the corners, 2 puts the object's centre in the
// middle of the view. The first match wins.
void ViewControllerBase::moveViewToItem(const QString &id, bool animated, int anchor, bool positionLinksOnly)
{
    BDocument *document = currentDocument();
    BObject *target = nullptr;
    BPage *targetPage = nullptr;
    const QList<BPage *> pages = document ? document->pages() : QList<BPage *>();
    for (BPage *page : pages) {
        for (BObject *object : page->allObjects(false, true)) {
            if (object->objectId() != id)
                continue;
            if (positionLinksOnly && !startsWith(object->hyperlink(), "pos://"))
                continue;
            target = object;
            break;
        }
        // The break above leaves only the loop over one page's objects; this one ends the search
        // through the pages.
        if (target) {
            targetPage = page;
            break;
        }
    }
    const QRectF rect =
        target && target->graphicsItem() ? target->graphicsItem()->sceneBoundingRect() : QRectF();
    // Only a rectangle without both width and height is refused, so a level line of height 0 is
    // still a target. An object without a graphics item ends here too. Past this check document
    // and targetPage cannot be null.
    if (!target || (rect.width() == 0 && rect.height() == 0)) {
        qWarning() << "Move view warning, taget rectangle is invalid.";
        return;
    }
    if (targetPage != _page) {
        document->setCurrentPageById(targetPage->pageId());
        setPage(document->currentPage());
        // A page change is never animated.
        animated = false;
    }

    QPointF point;
    switch (anchor) {
    case 0:
        point = rect.topLeft();
        break;
    case 1:
        point = rect.topRight();
        break;
    case 3:
        point = rect.bottomLeft();
        break;
    case 4:
        point = rect.bottomRight();
        break;
    default:
        point = rect.center();
        break;
    }
    if (point.isNull()) {
        qWarning() << "Move view warning, taget position is invalid.";
        return;
    }
    if (!_view)
        return;
    const QRect viewport = _view->viewport()->rect();
    if (anchor > 4)
        qWarning() << "Move View to Item, warning anchor not specified.";
    // With a viewport of 800 by 600 at its origin, a centre of (1000, 700) becomes (600, 400), the
    // top left corner of a view that has the centre in its middle.
    if (anchor == 2)
        point -= QPointF(viewport.width() / 2.0 + viewport.x(), viewport.height() / 2.0 + viewport.y());
    const QPointF back = _view->transform().inverted().map(QPointF(_view->mapFromScene(point)));
    moveViewToPos(QPointF(int(back.x()), int(back.y())), animated);
}

// Writes rect only when it returns true; otherwise the caller's value stays. With byHyperlink set,
// an object counts only if it carries a position link itself.
bool ViewControllerBase::findObjectRect(const BObjectList &objects, const QString &target, bool byHyperlink,
                                        QRectF &rect) const
{
    for (const BObject *object : objects) {
        if (object->objectId() != target || !object->graphicsItem())
            continue;
        if (byHyperlink &&
            (!object->hasHyperlink() || !object->hyperlink().startsWith(QLatin1String("pos://"))))
            continue;
        rect = object->graphicsItem()->sceneBoundingRect();
        return true;
    }
    return false;
}

void ViewControllerBase::moveViewToPos(QPointF position, bool isAnimated)
{
    if (!_view)
        return;
    if (!isAnimated) {
        _view->moveViewportTo(position);
        return;
    }
    auto *animation = new QVariantAnimation(this);
    // The animation starts from the viewport's corner taken through the inverse view transform,
    // rounded to whole units.
    const QPointF start = _view->transform().inverted().map(QPointF(_view->viewport()->rect().topLeft()));
    animation->setStartValue(QPointF(qRound(start.x()), qRound(start.y())));
    animation->setEndValue(position);
    animation->setDuration(500);
    // With the view as receiver, Qt drops the connection if the view is destroyed during the half
    // second of movement.
    connect(animation, &QVariantAnimation::valueChanged, _view, &GraphicsView::moveViewportToVa);
    // The animation deletes itself when it stops; as a child of the controller it also goes if the
    // controller is destroyed earlier.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
