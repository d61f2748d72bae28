/*
 * Holds objects between a copy or cut and a paste, in one store for the board and another for
 * objects taken from the desktop. Copying stores clones, cutting stores the objects themselves,
 * and pasting puts fresh clones on the page, so the stored ones never land there. The clipboard
 * deletes whatever its stores hold. Each stored item carries its place on the board in its own
 * transform, which pasting reads back.
 */
#include "objects/objectclipboard.h"

#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bsmartanimation.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QRandomGenerator>

ObjectClipboard::ObjectClipboard(QObject *parent) : QObject(parent) {}

ObjectClipboard::~ObjectClipboard()
{
    discardItems();
    qDeleteAll(m_desktopStore);
}

void ObjectClipboard::discardItems()
{
    qDebug() << "Discard clipboard items:" << m_store.size();
    qDeleteAll(m_store);
    m_store.clear();
}

// While locked, the store still fills, but nobody is told of it.
void ObjectClipboard::announce()
{
    if (!m_store.isEmpty() && !m_locked)
        emit pasteAvailable();
}

// A copy stands where its source stands on the board; one with an effect where the source stood
// before its effect moved it.
BObject *ObjectClipboard::copyOf(const BObject *object)
{
    BObject *copy = object ? object->clone() : nullptr;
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
    Q_UNUSED(mirrorToSystem)
    discardItems();
    for (const BObject *object : objects) {
        if (BObject *copy = copyOf(object))
            m_store.append(copy);
    }
    m_cutMode = false;
    announce();
}

// The clipboard takes the objects over and later deletes them, so nothing else may go on owning
// them.
void ObjectClipboard::cut(const BObjectList &objects)
{
    discardItems();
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

// Adds to what the desktop store already holds, unlike copy, which empties its store first, and
// sends no signal.
void ObjectClipboard::copyToDocument(const BObjectList &objects)
{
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
    // bounded leaves out its upper limit, hence the added one: shifts from 10 to 30 give a range
    // of 21, a draw of 0 to 20 and a result of 10 to 30. The maximum must not be below the
    // minimum.
    const int range = m_maxShift - m_minShift + 1;
    for (const BObject *stored : qAsConst(m_store)) {
        BObject *copy = stored->clone();
        if (!copy)
            continue;
        copy->setPageId(page->pageId());
        if (QGraphicsItem *item = copy->graphicsItem()) {
            QTransform place =
                stored->graphicsItem() ? stored->graphicsItem()->sceneTransform() : QTransform();
            // Copies are shifted at random so that they do not cover their source; cut objects
            // return to their old place plus the offset.
            if (!m_cutMode) {
                const int dy = m_minShift + int(QRandomGenerator::global()->bounded(range));
                const int dx = m_minShift + int(QRandomGenerator::global()->bounded(range));
                place *= QTransform::fromTranslate(dx, dy);
            }
            // Multiplied on the right, the translations apply after the object's own transform, so
            // they count in board units even for a scaled or rotated object.
            item->setTransform(place * QTransform::fromTranslate(offset.x(), offset.y()));
        }
        page->addObject(copy);
        pasted.append(copy);
    }
    // Cut objects are pasted once.
    if (m_cutMode) {
        // The page holds clones, so the cut originals can be deleted here. The mode is reset
        // before the signal, so a receiver finds the clipboard empty and out of cut mode.
        discardItems();
        m_cutMode = false;
        emit pasteNotAvailable();
    }
    return pasted;
}

// Ignores the lock and adds no random shift. The store is emptied after one paste, but a null page
// returns earlier and leaves it full.
BObjectList ObjectClipboard::pasteFromDesktop(BPage *page, const QPointF &offset)
{
    BObjectList pasted;
    if (!page)
        return pasted;
    qDebug() << "- Paste from desktop:" << m_desktopStore.size();
    for (const BObject *stored : qAsConst(m_desktopStore)) {
        BObject *copy = stored->clone();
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
