/*
 * Holds board objects for pasting in two owned lists and exchanges single objects with the system
 * clipboard. copy() and cut() replace m_store, with clones or with the objects themselves, while
 * copyToDocument() adds clones to m_desktopStore. Both paste functions put fresh clones on the
 * page, placed by the transform of the stored object. A change of the system clipboard arrives in
 * osClipboardChanged(), which builds a temporary object and sends it through copy().
 */
#include "board/objectclipboard.h"

#include "board/mediaobjecthook.h"
#include "document/bimage.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bsmartanimation.h"
#include "document/btext.h"
#include "document/picturebounds.h"
#include "document/toolselection.h"

#include <QClipboard>
#include <QDebug>
#include <QGraphicsItem>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTextDocument>

ObjectClipboard::ObjectClipboard(QObject *parent) : QObject(parent)
{
    if (QClipboard *system = QGuiApplication::clipboard())
        connect(system, &QClipboard::dataChanged, this, &ObjectClipboard::osClipboardChanged);
}

ObjectClipboard::~ObjectClipboard()
{
    discardItems();
    qDeleteAll(m_desktopStore);
}

void ObjectClipboard::discardItems()
{
    qDebug() << "Discard clipboard items:" << m_store.size();
    // After a cut these are the original objects themselves, so this is where they end.
    // m_desktopStore is not touched.
    qDeleteAll(m_store);
    m_store.clear();
}

void ObjectClipboard::announce()
{
    // While locked, the store still takes new objects, but no paste is announced.
    if (!m_store.isEmpty() && !m_locked)
        emit pasteAvailable();
}

// A copy of a clip waits to be started, whatever its source was doing.
BObject *ObjectClipboard::cloneOf(const BObject *object)
{
    BObject *copy = object ? object->clone() : nullptr;
    MediaObjectHook::keepFromPlaying(copy);
    return copy;
}

// A copy stands where its source stands on the board; one with an effect where the source stood
// before its effect moved it.
BObject *ObjectClipboard::copyOf(const BObject *object)
{
    BObject *copy = cloneOf(object);
    // A null source gives a null copy, so object is valid once the first test has passed.
    if (!copy || !copy->graphicsItem() || !object->graphicsItem())
        return copy;
    if (copy->smartAnimation() && object->smartAnimation())
        copy->graphicsItem()->setTransform(object->smartAnimation()->initialTransform());
    else
        copy->graphicsItem()->setTransform(object->graphicsItem()->sceneTransform());
    return copy;
}

void ObjectClipboard::copy(const BObjectList &objects, bool mirrorToSystem)
{
    discardItems();
    // With several objects the system clipboard keeps what it had.
    if (objects.size() == 1 && mirrorToSystem)
        putOnSystemClipboard(objects.first());
    for (const BObject *object : objects) {
        if (BObject *copy = copyOf(object))
            m_store.append(copy);
    }
    // Set before announce(), as a connected slot may paste at once and paste() reads it.
    m_cutMode = false;
    announce();
}

// Takes ownership: the objects are stored uncloned and deleted by a later discardItems(), so the
// caller must not delete them.
void ObjectClipboard::cut(const BObjectList &objects)
{
    discardItems();
    if (objects.size() == 1)
        putOnSystemClipboard(objects.first());
    for (BObject *object : objects) {
        if (!object)
            continue;
        // Kept off any page, the object keeps its place on the board in its own transform.
        if (QGraphicsItem *item = object->graphicsItem())
            item->setTransform(item->sceneTransform());
        m_store.append(object);
    }
    m_cutMode = true;
    announce();
}

void ObjectClipboard::copyToDocument(const BObjectList &objects)
{
    // Adds to what earlier calls left in the list; pasteFromDesktop() empties it.
    for (const BObject *object : objects) {
        if (BObject *copy = copyOf(object))
            m_desktopStore.append(copy);
    }
}

BObjectList ObjectClipboard::paste(BPage *page, const QPointF &offset)
{
    BObjectList pasted;
    if (!page) {
        qDebug() << "Error: page to paste to is NULL!";
        return pasted;
    }
    if (m_locked)
        return pasted;
    qDebug() << "- Paste:" << m_store.size() << "is Cur" << m_cutMode;
    // bounded() excludes its limit, so the 1 makes the largest shift reachable: for shifts from 10
    // to 20 the range is 11, the draw 0 to 10 and the result 10 to 20.
    const int range = m_maxShift - m_minShift + 1;
    for (const BObject *stored : qAsConst(m_store)) {
        BObject *copy = cloneOf(stored);
        if (!copy)
            continue;
        copy->setPageId(page->pageId());
        if (QGraphicsItem *item = copy->graphicsItem()) {
            QTransform place =
                stored->graphicsItem() ? stored->graphicsItem()->sceneTransform() : QTransform();
            // Each copied object draws its own shift, so it does not hide its source; a cut object
            // has left its place and needs none.
            if (!m_cutMode) {
                const int dy = m_minShift + int(QRandomGenerator::global()->bounded(range));
                const int dx = m_minShift + int(QRandomGenerator::global()->bounded(range));
                place *= QTransform::fromTranslate(dx, dy);
            }
            // Multiplied on the right, the offset applies after the object's own scaling and
            // rotation: an object magnified twice still moves by 10 for an offset of 10, not by
            // 20.
            item->setTransform(place * QTransform::fromTranslate(offset.x(), offset.y()));
        }
        page->addObject(copy);
        pasted.append(copy);
    }
    // Cut objects are pasted once.
    if (m_cutMode) {
        // The page has clones, so the cut originals can go. Copied objects stay in the store and
        // can be pasted again.
        discardItems();
        m_cutMode = false;
        emit pasteNotAvailable();
    }
    return pasted;
}

BObjectList ObjectClipboard::pasteFromDesktop(BPage *page, const QPointF &offset)
{
    // Unlike paste(), this does not look at m_locked and adds no random shift. The list serves one
    // paste and is then emptied; without a page it is kept.
    BObjectList pasted;
    if (!page)
        return pasted;
    qDebug() << "- Paste from desktop:" << m_desktopStore.size();
    for (const BObject *stored : qAsConst(m_desktopStore)) {
        BObject *copy = cloneOf(stored);
        if (!copy)
            continue;
        if (QGraphicsItem *item = copy->graphicsItem()) {
            const QTransform place =
                stored->graphicsItem() ? stored->graphicsItem()->sceneTransform() : QTransform();
            item->setTransform(place * QTransform::fromTranslate(offset.x(), offset.y()));
        }
        copy->setPageId(page->pageId());
        page->addObject(copy);
        pasted.append(copy);
    }
    qDeleteAll(m_desktopStore);
    m_desktopStore.clear();
    return pasted;
}

// Only texts and images have a form other programs read. The clipboard's own signals are held
// back meanwhile, so the program does not take its own data back in as a new object.
void ObjectClipboard::putOnSystemClipboard(const BObject *object)
{
    QClipboard *system = QGuiApplication::clipboard();
    if (!system || !object)
        return;
    const QSignalBlocker blocker(system);
    if (object->objectType() == ToolSelection::T_TEXT) {
        const auto *text = dynamic_cast<const BText *>(object);
        if (!text)
            return;
        // Both forms are offered, so a program that reads no HTML still gets the plain text. The
        // clipboard takes ownership of the data object.
        auto *data = new QMimeData;
        data->setHtml(text->document()->toHtml());
        data->setText(text->document()->toPlainText());
        system->setMimeData(data);
    } else if (object->objectType() == ToolSelection::T_IMAGE) {
        if (const auto *image = dynamic_cast<const BImage *>(object))
            system->setImage(image->toImage());
    }
}

void ObjectClipboard::copyTemporary(BObject *object)
{
    // copy() stores a clone, so the temporary object can be deleted afterwards. Mirroring is off
    // because the content has just come from the system clipboard.
    copy({object}, false);
    delete object;
}

namespace {

// The picture another program put on the clipboard, decoded within the picture bounds from its
// encoded bytes: Qt's own image of it would be decoded whatever its size.
QImage clipboardPicture(const QMimeData *data)
{
    for (const QString &format : data->formats()) {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        const QByteArray encoded = data->data(format);
        // The first image format that has bytes decides the result; later formats are not tried.
        if (encoded.isEmpty())
            continue;
        const PictureBounds::Picture picture = PictureBounds::fromData(encoded);
        if (picture.isShownReduced())
            PictureBounds::noteReduced(picture, QStringLiteral("ObjectClipboard"));
        return picture.image;
    }
    // Reached when no image format delivered encoded bytes, as with a picture offered only as a
    // ready image.
    return qvariant_cast<QImage>(data->imageData());
}

} // namespace

void ObjectClipboard::osClipboardChanged()
{
    QClipboard *system = QGuiApplication::clipboard();
    const QMimeData *data = system ? system->mimeData() : nullptr;
    if (!data)
        return;
    // The order sets the preference when several forms are offered: a picture wins over HTML, and
    // HTML over plain text. If the chosen form turns out empty, the function returns without
    // trying the next, and the store keeps what it held.
    if (data->hasImage()) {
        const QPixmap pixmap = QPixmap::fromImage(clipboardPicture(data));
        if (pixmap.isNull()) {
            qDebug() << "Info: OS clipboard has empty image";
            return;
        }
        auto *image = new BImage();
        image->setPixmap(QPointF(0, 0), pixmap);
        copyTemporary(image);
    } else if (data->hasHtml()) {
        const QString html = data->html();
        if (html.isEmpty()) {
            qDebug() << "Info: OS clipboard has empty HTML";
            return;
        }
        auto *text = new BText();
        text->setHtml(html);
        copyTemporary(text);
    } else if (data->hasText()) {
        const QString plain = data->text();
        if (plain.isEmpty()) {
            qDebug() << "Info: OS clipboard has empty text";
            return;
        }
        auto *text = new BText();
        text->setHtml(plain);
        copyTemporary(text);
    }
}
