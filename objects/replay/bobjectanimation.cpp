/*
 * Plays the recorded changes of a page on its live objects and then puts the page back. The steps
 * sit in one sequential group. start() rewinds them, applies the initial settings and hides the
 * objects; each step then reports its values to itemAnimationUpdate(), which looks the object up
 * by id and sets the property. When the group ends, the replay starts over or restores the final
 * settings. buildFromHistory() has to fill the steps and both lists of settings before start() is
 * called. The page is a guarded pointer, tested before use because it may be destroyed during a
 * replay.
 */
#include "objects/replay/bobjectanimation.h"

#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/btext.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "objects/replay/bpropertyanimation.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QPainterPathStroker>
#include <QSequentialAnimationGroup>
#include <QTransform>

#include <cmath>

namespace {

// Constructed during static initialisation, so the hook can create replays without its callers
// naming this class.
const AnimationHook::Registration
    replays(AnimationHook::ReplayFactory([](BPage *page, QObject *parent) -> AnimationHook::PageReplay * {
        return new BObjectAnimation(page, parent);
    }));

// Guards the static_casts to BPath below: an object with this type must be a BPath. Null gives
// false.
bool isPaintBrush(const BObject *object)
{
    return object && object->objectType() == ToolSelection::T_PEN_PAINT_BRUSH;
}

QString idList(const QStringList &ids)
{
    QString text;
    for (const QString &id : ids)
        text += id + QLatin1Char(' ');
    return text;
}

} // namespace

BObjectAnimation::BObjectAnimation(BPage *page, QObject *parent)
    : QObject(parent), m_page(page), m_group(new QSequentialAnimationGroup(this))
{
    // The group reports its end only when it plays through, so a stop() halfway does not lead to
    // itemAnimationFinished().
    connect(m_group, &QAbstractAnimation::finished, this, &BObjectAnimation::itemAnimationFinished);
}

BObjectAnimation::~BObjectAnimation()
{
    // The steps go with the group; none may report to a replay half destroyed.
    m_group->stop();
    m_group->disconnect(this);
}

BPropertyAnimation *BObjectAnimation::step(int index) const
{
    // The index must lie in 0 to stepCount() - 1.
    return qobject_cast<BPropertyAnimation *>(m_group->animationAt(index));
}

int BObjectAnimation::stepCount() const
{
    return m_group->animationCount();
}

bool BObjectAnimation::isRunning() const
{
    return m_group->state() == QAbstractAnimation::Running;
}

BPropertiesList BObjectAnimation::stepsAsProperties() const
{
    BPropertiesList list;
    // Taken by value, so the marker goes into the copy and m_initialSettings stays as it was.
    // These maps come before the steps, which follow in play order.
    for (BProperties map : m_initialSettings) {
        map.insert(Keys::InitialConditions, QStringLiteral("1"));
        list.append(map);
    }
    for (int i = 0; i < stepCount(); ++i) {
        const BPropertyAnimation *s = step(i);
        BProperties map;
        map.insert(Keys::ObjectId, s->objectId());
        map.insert(Keys::PropertyName, s->propertyName());
        map.insert(Keys::From, s->fromText());
        map.insert(Keys::To, s->toText());
        // This is the duration at the present speed, not the base duration: a 500 ms step at speed
        // 2 is written as 250.
        map.insert(Keys::AnimationDuration, QString::number(s->duration()));
        map.insert(Keys::AnimationHtmlStates, s->htmlStatesText());
        map.insert(Keys::AnimationEraserObjects, s->eraserObjects().join(QLatin1Char(';')));
        list.append(map);
    }
    return list;
}

// ---- playing

void BObjectAnimation::start()
{
    if (m_group->state() == QAbstractAnimation::Running)
        return;
    if (m_group->state() == QAbstractAnimation::Paused) {
        m_group->resume();
        return;
    }
    // With nothing to play the replay disposes of itself. The signal goes out first, so that
    // holders can drop their pointer before deleteLater() takes effect.
    if (!m_page || stepCount() == 0) {
        qDebug() << "Could not start an animation! Page:" << bool(m_page)
                 << "animation count:" << stepCount();
        emit toBeDeleted();
        deleteLater();
        return;
    }
    // Rewound first, latest step first, so that the objects are put back and hidden last.
    for (int i = stepCount() - 1; i >= 0; --i) {
        // Going backwards leaves the earliest value standing. With moves A to B and B to C, the
        // second step rewinds to B and then the first to A.
        BPropertyAnimation *s = step(i);
        // Connected before the rewind so that values it reports reach the objects. A looping
        // replay comes through here on each pass, and the unique connection keeps a value from
        // being applied twice.
        connect(s, &BPropertyAnimation::valueChanged, this, &BObjectAnimation::itemAnimationUpdate,
                Qt::UniqueConnection);
        s->setCurrentTime(0);
    }
    restoreInitialSettings(true);
    m_group->start();
}

void BObjectAnimation::pause()
{
    m_group->pause();
}

void BObjectAnimation::resume()
{
    m_group->resume();
}

void BObjectAnimation::stop()
{
    // The objects stay as the last value left them; restoreObjects() is the call that puts the
    // page back.
    m_group->stop();
}

void BObjectAnimation::itemAnimationFinished()
{
    // -1 repeats without end, and animationFinished() is not emitted between passes. The group has
    // already stopped here, so start() takes its full path with rewind and hiding.
    if (m_loopCount == -1) {
        start();
        return;
    }
    showEverything();
    // What no step plays (a scratch card's scratched cover, say) comes back as the page had it:
    // the replay ends on the page as it was.
    restoreObjects();
    emit animationFinished();
}

void BObjectAnimation::showEverything()
{
    // Covers all objects of the page, while restoreObjects() reaches only those with final
    // settings.
    if (!m_page)
        return;
    for (BObject *object : m_page->objects()) {
        if (QGraphicsItem *item = object->graphicsItem())
            item->show();
        if (isPaintBrush(object))
            static_cast<BPath *>(object)->restoreAnimatedPath();
    }
    for (const QString &id : qAsConst(m_removedObjects)) {
        BObject *object = m_page->findObject(id, false);
        if (object && object->graphicsItem())
            object->graphicsItem()->setOpacity(0);
    }
}

// Retimes the steps now in the group, so it has to follow buildFromHistory(). Durations are
// derived from the base duration each time, so repeated changes of speed do not build up rounding
// errors.
void BObjectAnimation::setSpeed(double factor)
{
    if (!std::isfinite(factor) || factor <= 0 || factor > MaximumSpeed) {
        qDebug() << "BObjectAnimation: speed factor" << factor << "is not in (0," << MaximumSpeed
                 << "], 1 is used";
        factor = 1;
    }
    m_speed = factor;
    const int totalBefore = m_group->totalDuration();
    const int timeBefore = m_group->currentTime();
    for (int i = 0; i < stepCount(); ++i) {
        BPropertyAnimation *s = step(i);
        // The step keeps its share of progress. At 200 of 500 ms, speed 2 gives a duration of 250
        // and a time of 250 * 200 / 500 = 100.
        const int time = s->currentTime();
        const int before = s->duration();
        const int after = int(s->baseDuration() / factor);
        s->setDuration(after);
        const BPropertyAnimation *previous = i > 0 ? step(i - 1) : nullptr;
        // The previous step was retimed one round earlier, so both of its numbers are on the new
        // scale. A step whose predecessor has not ended goes to 0.
        const bool reached = !previous || previous->currentTime() >= previous->duration();
        s->setCurrentTime(reached && before > 0 ? int(qint64(after) * time / before) : 0);
    }
    // The group's own clock is scaled the same way: 700 of 1000 ms becomes 350 of 500. The 64-bit
    // product avoids overflow in long replays, and an empty total gives 0 instead of a division by
    // zero.
    m_group->setCurrentTime(totalBefore > 0 ? int(qint64(m_group->totalDuration()) * timeBefore / totalBefore)
                                            : 0);
}

// ---- applying the values

void BObjectAnimation::itemAnimationUpdate(QVariant newValue, QString propertyName, QString objectId)
{
    // Looked up again for each value, so an object that has left the page is skipped.
    BObject *object = m_page ? m_page->findObject(objectId, false) : nullptr;
    QGraphicsItem *item = object ? object->graphicsItem() : nullptr;
    if (!item)
        return;
    // start() hides the objects, and the first value of any other property brings one back into
    // view.
    if (propertyName == Keys::DeleteObject)
        item->hide();
    else if (!item->isVisible())
        item->show();

    // A texture pen is given the outline of the path, a paint brush shows its progress up to it,
    // and other strokes take the path itself. Objects that are no BPath are left alone.
    if (propertyName == Keys::Path) {
        auto *stroke = dynamic_cast<BPath *>(object);
        if (stroke && newValue.isValid()) {
            const QPainterPath path = newValue.value<QPainterPath>();
            if (stroke->objectType() == ToolSelection::T_PEN_TEXTURE)
                stroke->setPath(QPainterPathStroker().createStroke(path), false);
            else if (isPaintBrush(stroke))
                stroke->showAnimationProgress(path);
            else
                stroke->setPath(path, false);
        }
    } else if (propertyName == Keys::Brush) {
        object->setBrushColor(newValue.value<QColor>());
    } else if (propertyName == Keys::Pen) {
        // One key carries both colour and width; the type of the value tells which is meant.
        if (newValue.userType() == QMetaType::QColor)
            object->setPenColor(newValue.value<QColor>());
        else
            object->setPenWidth(newValue.toInt());
    } else if (propertyName == Keys::Transform) {
        item->resetTransform();
        item->setTransform(newValue.value<QTransform>());
    } else if (propertyName == Keys::HtmlText) {
        if (auto *text = dynamic_cast<BText *>(object))
            text->setHtml(newValue.toString());
    } else if (propertyName == Keys::FileSource || propertyName == Keys::Pixmap) {
        // The value here is an opacity running from 0 to 1, not a file name or picture.
        item->setOpacity(newValue.toDouble());
    } else if (propertyName == Keys::AnimationEraserParent) {
        // The cut stroke fades as the value rises, 0.25 leaving it at 0.75, while its pieces stand
        // at full opacity.
        item->setOpacity(1 - newValue.toDouble());
        showEraserPieces();
    }
    item->update();
}

void BObjectAnimation::showEraserPieces()
{
    // The pieces are those of the step the group is playing, since the reported value carries only
    // the cut stroke's id.
    const auto *current = qobject_cast<BPropertyAnimation *>(m_group->currentAnimation());
    if (!current || !m_page)
        return;
    for (const QString &id : current->eraserObjects()) {
        BObject *piece = m_page->findObject(id, false);
        if (!piece || !piece->graphicsItem())
            continue;
        piece->graphicsItem()->show();
        piece->graphicsItem()->setOpacity(1);
    }
}

// ---- settings

QStringList BObjectAnimation::applySettings(const BPropertiesList &maps,
                                            const std::function<void(BObject *)> &before,
                                            const std::function<void(BObject *, const BProperties &)> &after)
{
    QStringList ids;
    // The callers have checked m_page. Ids of objects no longer on the page are still returned,
    // because they are added before the lookup.
    for (const BProperties &map : maps) {
        const QString id = map.value(Keys::ObjectId);
        ids.append(id);
        BObject *object = m_page->findObject(id, false);
        if (!object || !object->graphicsItem())
            continue;
        // Without the reset, a transform left by a played step would stay on when the map has
        // none. The first callback then sees the old properties, the second the new ones.
        object->graphicsItem()->resetTransform();
        before(object);
        m_page->applyObjectProperties(map);
        after(object, map);
    }
    return ids;
}

void BObjectAnimation::hideRemovedObjects(bool endBrushDrawing)
{
    for (const QString &id : qAsConst(m_removedObjects)) {
        BObject *object = m_page->findObject(id, false);
        if (!object || !object->graphicsItem())
            continue;
        object->graphicsItem()->hide();
        if (endBrushDrawing && isPaintBrush(object))
            static_cast<BPath *>(object)->clearAnimatedPath();
    }
}

void BObjectAnimation::restoreInitialSettings(bool hide)
{
    if (!m_page)
        return;
    // Drops what an earlier pass painted, so that the brush stroke begins from nothing.
    const auto fresh = [](BObject *object) {
        if (isPaintBrush(object)) {
            auto *stroke = static_cast<BPath *>(object);
            stroke->clearAnimatedPath();
            stroke->setAnimationValue(0);
        }
    };
    const auto hidden = [hide](BObject *object, const BProperties &map) {
        if (!hide)
            return;
        QGraphicsItem *item = object->graphicsItem();
        // Any step makes its item visible, so the image also gets opacity 0 and stays unseen until
        // its file source step fades it in.
        if (map.value(Keys::ObjectType) == QLatin1String("T_IMAGE")) {
            item->setOpacity(0);
            item->update();
        }
        item->hide();
    };
    const QStringList ids = applySettings(m_initialSettings, fresh, hidden);
    hideRemovedObjects(true);
    qDebug().noquote() << "Restoring initial settings for: " + idList(ids);
}

void BObjectAnimation::restoreObjects()
{
    if (!m_page)
        return;
    // A brush stroke painted step by step is painted whole again from its path.
    const auto whole = [](BObject *object) {
        // The emptied path is filled again when the final settings are applied right after this
        // callback.
        if (isPaintBrush(object)) {
            auto *stroke = static_cast<BPath *>(object);
            stroke->clearAnimatedPath();
            stroke->setPath(QPainterPath(), false);
        }
    };
    const auto shown = [](BObject *object, const BProperties &) {
        QGraphicsItem *item = object->graphicsItem();
        item->show();
        const int type = object->objectType();
        if (type == ToolSelection::T_SCRATCHCARD)
            item->update();
        // Undoes the opacity 0 set by restoreInitialSettings(), which would otherwise remain if
        // the replay stopped before the fade.
        if (type == ToolSelection::T_IMAGE) {
            item->setOpacity(1);
            item->update();
        }
        item->setSelected(false);
    };
    const QStringList ids = applySettings(m_finalSettings, whole, shown);
    hideRemovedObjects(false);
    qDebug().noquote() << "Restoring final settings for: " + idList(ids);
}

void BObjectAnimation::deleteRemovedObjects()
{
    if (!m_page)
        return;
    for (const QString &id : qAsConst(m_removedObjects))
        m_page->removeObjectById(id, true);
}
