// The notebook view's content: the notebook bytes written and read, and the anchors' links to
// places of the main board.
#include "tools/presentation/notebook/boardinboardview.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "document/mappaths.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "tools/presentation/notebook/notesformat.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

const QString boardinboardviewContentAnchorPicture = QStringLiteral(":/icons/icons/Hyperlink/Anchors.png");
// currentPositionLink writes this prefix and followAnchor refuses a link without it, so changing
// it would leave the anchors in saved notebooks leading nowhere.
const QString linkScheme = QStringLiteral("notes://");

// An anchor always shows the built-in picture: what a map says of a picture, its file or its
// size is never applied to it.
const QStringList anchorPictureKeys = {Keys::Pixmap,    Keys::Image,       Keys::FileSource,
                                       Keys::IsMovie,   Keys::HasVlcMedia, Keys::ContentRect,
                                       Keys::ShapePath, Keys::FullPixmap};

} // namespace

// Empties both lists before the objects themselves go, so neither list holds a pointer to a
// removed object while the loop runs. An object is deleted here only when there is no page or the
// page's removeObject returns false.
void BoardInBoardView::clearContent()
{
    m_active.clear();
    const QVector<BObject *> objects = m_objects;
    m_objects.clear();
    for (BObject *object : objects) {
        BPage *page = notebookPage();
        if (!page || !page->removeObject(object, true))
            delete object;
    }
}

QByteArray BoardInBoardView::saveContent() const
{
    BPropertiesList maps;
    // The maps follow creation order and loadContent adds objects in map order, so the order
    // survives a save and a load.
    for (BObject *object : m_objects) {
        // Every key, not only those changed since the last map: the bytes stand alone.
        object->clearKnownProperties();
        BProperties map = object->properties(0);
        // An anchor's pixels stay out of the bytes because objectFromMap gives every image the
        // built-in picture on loading.
        if (object->objectType() == ToolSelection::T_IMAGE) {
            map.remove(Keys::Pixmap);
            map.remove(Keys::Image);
        }
        maps.append(map);
    }
    return NotesFormat::write(maps);
}

// Makes a bare object from the type and id alone and hands it to the caller; loadContent applies
// the other properties once the object is in the notebook. Types other than pen stroke, text and
// image give null, which loadContent skips while the remaining maps still load.
BObject *BoardInBoardView::objectFromMap(const BProperties &map) const
{
    const int type = ToolSelection::toolFromName(map.value(Keys::ObjectType));
    const QString id = map.value(Keys::ObjectId);
    switch (type) {
    case ToolSelection::T_PEN_PEN: {
        BPath *stroke = BPath::forMap(ToolSelection::T_PEN_PEN, id, ViewController::instance());
        stroke->finishDrawing();
        return stroke;
    }
    case ToolSelection::T_TEXT:
        return new BText(id);
    case ToolSelection::T_IMAGE: {
        auto *anchor = new BImage(id);
        anchor->loadImageThreaded(boardinboardviewContentAnchorPicture);
        return anchor;
    }
    default:
        qDebug() << "Error, read unsupported tool.";
        return nullptr;
    }
}

bool BoardInBoardView::loadContent(const QByteArray &bytes)
{
    // Only logged here: NotesFormat::read refuses empty bytes too and supplies the reason shown to
    // the user.
    if (bytes.isEmpty())
        qDebug() << "Error, provided content data is empty...";
    BPropertiesList maps;
    QString why;
    // Read whole first: bytes that do not read leave the notebook as it was.
    if (!NotesFormat::read(bytes, maps, &why)) {
        qWarning() << "BoardInBoardView: notes not read:" << why;
        UserMessage::post(QCoreApplication::translate("BoardInBoardView", "The notes could not be opened. %1 "
                                                                          "The notebook keeps what it held.")
                              .arg(why));
        return false;
    }
    // The old notes are gone from here on, so a check that can refuse the bytes has to stand above
    // this line.
    clearContent();
    // The bytes come from a file or another teacher's document: their maps open no file.
    MapPaths::Scope scope(PathPolicy::NoPaths);
    for (BProperties map : qAsConst(maps)) {
        BObject *object = objectFromMap(map);
        if (!object)
            continue;
        if (object->objectType() == ToolSelection::T_IMAGE) {
            for (const QString &key : anchorPictureKeys)
                map.remove(key);
        }
        // The notebook's objects stand alone: one made the child of another would go with it
        // while the notebook still lists it.
        map.remove(Keys::ParentItemId);
        addNotebookObject(object);
        object->applyProperties(map);
    }
    return true;
}

// Describes the view's top-left corner on the current page. Corner (120.5, -40) on the page of
// index 2 gives, after the scheme, 120.5x-40_2@ and then the page id. Empty without a document or
// page; without a view the corner is (0, 0).
QString BoardInBoardView::currentPositionLink() const
{
    ViewController *controller = ViewController::instance();
    BDocument *document = controller->currentDocument();
    if (!document) {
        qDebug() << "Error: document is null.";
        return QString();
    }
    BPage *page = controller->page();
    if (!page) {
        qDebug() << "Error: page is null.";
        return QString();
    }
    QPointF topLeft;
    if (QGraphicsView *board = controller->view())
        topLeft = board->mapToScene(QPoint(0, 0));
    return linkScheme + QString::number(topLeft.x(), 'g', 6) + QLatin1Char('x') +
           QString::number(topLeft.y(), 'g', 6) + QLatin1Char('_') +
           QString::number(document->pageIndex(page->pageId())) + QLatin1Char('@') + page->pageId();
}

// Takes apart what currentPositionLink builds. Each split must give exactly two parts, otherwise
// no signal is emitted and the board stays where it is.
void BoardInBoardView::followAnchor(const QString &link)
{
    if (Settings::instance()->isPaintingBlocked())
        return;
    if (link.isEmpty()) {
        qDebug() << "Error: hyperlink is empty.";
        return;
    }
    if (!link.startsWith(linkScheme)) {
        qDebug() << "Error: hyperlink schema invalid.";
        return;
    }
    const QStringList parts = link.mid(linkScheme.size()).split(QLatin1Char('_'));
    if (parts.size() != 2) {
        qDebug() << "Error: hyperlink malformed.";
        return;
    }
    const QStringList position = parts.at(0).split(QLatin1Char('x'));
    if (position.size() != 2) {
        qDebug() << "Error: hyperlink position malformed.";
        return;
    }
    const QStringList pageInfo = parts.at(1).split(QLatin1Char('@'));
    if (pageInfo.size() != 2) {
        qDebug() << "Error: hyperlink page info malformed.";
        return;
    }
    BDocument *document = ViewController::instance()->currentDocument();
    // The id is tried first, so an anchor still finds a page that has moved: stored with index 2
    // and now at 5, it leads to 5. The stored number counts only when the id is not found.
    int index = document ? document->pageIndex(pageInfo.at(1)) : -1;
    if (index < 0) {
        qDebug() << "Info: page by id not found.";
        bool number = false;
        index = pageInfo.at(0).toInt(&number);
        if (!number) {
            qDebug() << "Error: unable to conver page number" << pageInfo.at(0) << link;
            return;
        }
        const int count = document ? document->pageCount() : 0;
        // A number outside the document becomes the first page: 7 with 4 pages gives 0. Without a
        // document the count is 0, so every number ends as 0.
        if (index < 0 || index >= count) {
            qDebug() << "Info: page number out of bound.";
            index = 0;
        }
    }
    // The page goes out before the position, which is a place on that page. If a coordinate does
    // not parse, only the page changes.
    emit setPageTo(index);
    bool xNumber = false;
    bool yNumber = false;
    const double x = position.at(0).toDouble(&xNumber);
    const double y = position.at(1).toDouble(&yNumber);
    if (xNumber && yNumber)
        emit centerViewOn(QPointF(x, y), true);
}
