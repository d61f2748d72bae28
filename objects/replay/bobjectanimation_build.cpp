// Building a page replay: the steps read from the done commands of the page's undo history.
#include "objects/replay/bobjectanimation.h"

#include "app/services/codecs.h"
#include "document/bobject.h"
#include "document/bobjectlistundo.h"
#include "document/bpage.h"
#include "document/propertykeys.h"
#include "objects/replay/bpropertyanimation.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QPainterPathStroker>
#include <QSequentialAnimationGroup>
#include <QSet>

namespace {

// A logged value text is cut here: a path or a document can be megabytes long.
constexpr int LoggedTextLength = 200;

// A text of 1000 characters is logged as its first 200 followed by "... (1000 characters)"; one of
// exactly 200 is left whole.
QString forLog(const QString &text)
{
    if (text.size() <= LoggedTextLength)
        return text;
    return text.left(LoggedTextLength) + QStringLiteral("... (%1 characters)").arg(text.size());
}

// These keys say which object a map is about and how it came to be, not how it looks, so no step
// is made from them.
bool isIdentityKey(const QString &key)
{
    return key == Keys::AnimationCreationTime || key == Keys::ObjectId || key == Keys::ObjectType ||
           key == Keys::PageId || key == Keys::IsCurrentUndo;
}

// A missing key counts as "0", and only the exact text "1" counts as set.
bool isFlagSet(const BProperties &map, const QString &key)
{
    return map.value(key, QStringLiteral("0")) == QLatin1String("1");
}

// The base duration of a change: the drawing time when the map has one, otherwise the time between
// the two maps held to 500-750 ms, otherwise none.
int changeDuration(const BProperties &before, const BProperties &after)
{
    if (after.contains(Keys::AnimationCreationTime)) {
        // A negative or unreadable drawing time becomes 0. A straight line recorded with 0 gets
        // 250 ms, so that it is seen growing.
        const int drawn = qMax(0, after.value(Keys::AnimationCreationTime).toInt());
        if (drawn == 0 && after.value(Keys::ObjectType) == QLatin1String("T_LINE_LINE"))
            return 250;
        return drawn;
    }
    if (before.contains(Keys::Timestamp) && after.contains(Keys::Timestamp)) {
        // Timestamps 600 ms apart give 600, 100 ms apart 500, and ten seconds apart 750. Long
        // pauses in the recording are thus not replayed.
        const qint64 between =
            after.value(Keys::Timestamp).toLongLong() - before.value(Keys::Timestamp).toLongLong();
        return int(qBound<qint64>(500, between, 750));
    }
    return 0;
}

// Collects the commands in effect, oldest first. The pointers still belong to the stack and hold
// only while it is unchanged. A null stack gives an empty list, which also covers an m_undoStack
// whose stack has been destroyed.
QList<const BObjectListUndo *> doneCommands(const QUndoStack *stack)
{
    QList<const BObjectListUndo *> commands;
    if (!stack)
        return commands;
    // index() is where the next redo would start: with 10 commands and 3 of them undone it is 7,
    // so commands 0 to 6 are read.
    for (int i = 0; i < stack->index(); ++i) {
        if (const auto *command = dynamic_cast<const BObjectListUndo *>(stack->command(i)))
            commands.append(command);
    }
    return commands;
}

} // namespace

// Fills the settings and steps in a fixed order. The ids must be stored first because both helpers
// filter by m_objectIds, and the final settings are taken from the page before anything else
// touches it. An empty id list means all objects now on the page.
void BObjectAnimation::buildFromHistory(QUndoStack *stack, const QStringList &objectIds)
{
    if (!stack || !m_page)
        return;
    QStringList ids = objectIds;
    if (ids.isEmpty()) {
        for (BObject *object : m_page->objects())
            ids.append(object->objectId());
    }
    qDebug() << "Extracting changes for BObjectAnimation. Objects:" << ids;
    m_undoStack = stack;
    m_removedObjects.clear();
    m_objectIds = ids;
    takeFinalSettings();
    walkHistory();
    qDebug() << "Creating animation. Undo count:" << stack->count() << "animation count:" << stepCount();
    // Ends the build with the page in its final state, which also shows the scratch cards hidden
    // by takeFinalSettings().
    restoreObjects();
}

void BObjectAnimation::takeFinalSettings()
{
    const QSet<QString> wanted(m_objectIds.cbegin(), m_objectIds.cend());
    for (BObject *object : m_page->objects()) {
        // An id that is not on the page gets no final settings, though the history may still yield
        // steps for it.
        if (!wanted.contains(object->objectId()))
            continue;
        object->clearKnownProperties();
        m_finalSettings.append(object->properties());
        if (object->objectType() == ToolSelection::T_SCRATCHCARD && object->graphicsItem()) {
            object->graphicsItem()->hide();
            object->graphicsItem()->update();
        }
    }
}

// Goes through the done commands from oldest to newest and turns each matching redo map into
// steps. The redo map is the state after a change, and the undo map of the same object in the same
// command is the state before it.
void BObjectAnimation::walkHistory()
{
    const QSet<QString> wanted(m_objectIds.cbegin(), m_objectIds.cend());
    QSet<QString> initial;
    const QString pageId = m_page->pageId();
    for (const BObjectListUndo *command : doneCommands(m_undoStack)) {
        const BPropertiesList redo = command->redoProperties();
        if (redo.isEmpty())
            continue;
        const BPropertiesList undo = command->undoProperties();
        for (const BProperties &after : redo) {
            // An effect's settings change nothing the replay shows.
            if (after.value(Keys::PageId) != pageId || after.contains(Keys::AnimationObjectCreate))
                continue;
            const QString id = after.value(Keys::ObjectId);
            if (!wanted.contains(id))
                continue;
            // The first map met for an object is where its replay begins; later ones only add
            // steps.
            if (!initial.contains(id)) {
                initial.insert(id);
                m_initialSettings.append(after);
            }
            const BProperties before = findPropertiesByObjectId(undo, id);
            const QList<BPropertyAnimation *> steps = createStepsForChange(before, after);
            // Added to the group at once, before the next change is looked at: createEraserStep()
            // searches the group for earlier steps of the same stroke.
            for (BPropertyAnimation *step : steps)
                appendStep(step);
        }
    }
}

void BObjectAnimation::appendStep(BPropertyAnimation *step)
{
    // The group takes ownership here. Until then a step has no parent and belongs to whoever holds
    // the pointer.
    m_group->addAnimation(step);
}

// Makes one step for each key that has something to show, so a single change can give several
// steps or none. The rules differ for images, solids and the rest, and for objects that the change
// creates.
QList<BPropertyAnimation *> BObjectAnimation::createStepsForChange(const BProperties &before,
                                                                   const BProperties &after)
{
    QList<BPropertyAnimation *> steps;
    const QString id = after.value(Keys::ObjectId);
    // A piece left by the eraser is not drawn on its own: the change becomes a single step on the
    // stroke that was cut.
    if (!after.value(Keys::AnimationEraserParent).isEmpty()) {
        if (BPropertyAnimation *step = createEraserStep({after}))
            steps.append(step);
        return steps;
    }
    const QString type = after.value(Keys::ObjectType);
    // Undoing a creation deletes the object, so a delete flag in the earlier state marks the
    // change that created it. Tables are left out of newlyCreated, as the filters below would drop
    // their keys.
    const bool created = isFlagSet(before, Keys::DeleteObject);
    const bool newlyCreated = created && type != QLatin1String("T_TABLE");
    const int duration = changeDuration(before, after);
    // Three entries including the delete flag make a plain removal, played as one 100 ms step. A
    // larger map goes through the loop key by key.
    if (after.size() == 3 && isFlagSet(after, Keys::DeleteObject)) {
        if (BPropertyAnimation *step = createStep(id, Keys::DeleteObject, QStringLiteral("1.0"),
                                                  QStringLiteral("0.0"), 100, false, QString()))
            steps.append(step);
        return steps;
    }

    const bool image = type == QLatin1String("T_IMAGE");
    const bool solid = type.contains(QLatin1String("T_3DSHAPE"));
    const bool textAppears = before.value(Keys::HtmlText).isEmpty() && !after.value(Keys::HtmlText).isEmpty();
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        const QString &key = it.key();
        if (isIdentityKey(key))
            continue;
        // The duration belongs to this key alone.
        int keyDuration = duration;
        bool imageSource = false;
        if (image) {
            // Images ignore the recorded duration: 200 ms for the source, which becomes the
            // fade-in, and 500 ms for other keys. The pixmap key is passed over, so the picture
            // does not fade twice.
            keyDuration = 500;
            if (key == Keys::Pixmap)
                continue;
            if (key == Keys::FileSource) {
                keyDuration = 200;
                imageSource = true;
            }
        } else if (!solid) {
            // A new object is shown through its path alone. A new stroke with path, pen and brush
            // gives one step, for the path.
            if ((newlyCreated && key != Keys::Path) || key == Keys::Timestamp)
                continue;
        } else if (newlyCreated && key != Keys::Transform) {
            // A new solid keeps only its transform, which is turned into a fade-in further down.
            continue;
        }
        // The typed states travel with the HtmlText step and make none of their own.
        if (key == Keys::AnimationHtmlStates)
            continue;
        // True when there is no earlier value to start from; parseValues() is told so.
        const bool fromScratch =
            before.isEmpty() || !before.contains(key) || isFlagSet(before, Keys::DeleteObject);
        // When a text gets its first content, keys that already had a value change in 1 ms, so
        // they do not hold up the typing.
        if (!fromScratch && after.contains(Keys::HtmlText) && !before.contains(Keys::HtmlText))
            keyDuration = 1;
        const QString from = before.value(key);
        // An empty new value stands for no change, so the step runs from the old value to itself.
        // For a newly created object other than an image, such a step is dropped.
        const QString to = it.value().isEmpty() ? from : it.value();
        if (!image && key != Keys::FileSource && newlyCreated && from == to)
            continue;

        BPropertyAnimation *step = nullptr;
        if (imageSource) {
            step = createStep(id, Keys::FileSource, QStringLiteral("0.0"), QStringLiteral("1.0"), keyDuration,
                              fromScratch, QString());
        } else if (key == Keys::HtmlText) {
            step = createStep(id, key, from, to, keyDuration, fromScratch,
                              after.value(Keys::AnimationHtmlStates));
        } else if (key == Keys::Transform && from.isEmpty()) {
            // A new table or solid fades in; other objects simply appear where they are.
            if (type == QLatin1String("T_TABLE") || solid)
                step = createStep(id, Keys::Pixmap, QStringLiteral("0.0"), QStringLiteral("1.0"), keyDuration,
                                  fromScratch, QString());
        } else {
            if (key == Keys::Transform && textAppears)
                keyDuration = 1;
            step = createStep(id, key, from, to, keyDuration, fromScratch, QString());
        }
        // Null means that there was nothing to show or that the values could not be parsed.
        if (!step)
            continue;
        // A text's move comes before its first typing, not after it.
        if (step->propertyName() == Keys::Transform && textAppears)
            steps.insert(qMax(0, steps.size() - 1), step);
        else
            steps.append(step);
    }
    return steps;
}

// Builds the step that fades a cut stroke out and brings its pieces in. It also replaces earlier
// steps of that stroke in the group, so it changes the group before the caller has added the new
// step.
BPropertyAnimation *BObjectAnimation::createEraserStep(const BPropertiesList &changes)
{
    if (changes.isEmpty())
        return nullptr;
    const QString parent = changes.first().value(Keys::AnimationEraserParent);
    QStringList pieces;
    QPainterPath piecesPath;
    for (const BProperties &change : changes) {
        pieces.append(change.value(Keys::ObjectId));
        piecesPath.addPath(painterPathFromString(change.value(Keys::Path)));
    }
    // The newest path in the done history, since the cut stroke itself may no longer be on the
    // page.
    const QPainterPath parentPath = lastPathOf(parent);
    // Strokes are lines without area, which a path subtraction would leave as they are: the
    // pieces are taken away from the cut stroke as the outlines the two leave.
    const QPainterPathStroker outline;
    const QPainterPath remaining =
        parentPath.isEmpty() ? parentPath
                             : outline.createStroke(parentPath).subtracted(outline.createStroke(piecesPath));

    auto *step = new BPropertyAnimation();
    // The step carries the id of the cut stroke, not that of a piece; the pieces are listed
    // separately.
    step->setObjectId(parent);
    step->setPropertyName(Keys::AnimationEraserParent);
    step->setFromText(painterPathToString(parentPath));
    step->setToText(painterPathToString(remaining));
    step->setEraserObjects(pieces);
    step->setBaseDuration(500);
    step->setPage(m_page);
    // The values are parsed from the texts set above, so this comes after all setters. A failed
    // step has no owner and must be deleted here.
    if (!step->parseValues(true)) {
        qDebug() << "Could not successfully parse eraser animation";
        delete step;
        return nullptr;
    }

    // The earlier steps of the same cut stroke collapse into this one.
    QList<int> marked;
    // If the group holds a step for stroke S with piece A and this change brings piece B, the new
    // step ends up with B and A, and the old one goes.
    for (int i = 0; i < stepCount(); ++i) {
        BPropertyAnimation *earlier = this->step(i);
        if (!earlier || earlier->objectId() != parent)
            continue;
        // A separate removal would hide the stroke at once, before the fade could be seen.
        if (earlier->propertyName() == Keys::DeleteObject) {
            marked.append(i);
        } else if (earlier->propertyName() == Keys::AnimationEraserParent) {
            marked.append(i);
            QStringList objects = step->eraserObjects();
            for (const QString &piece : earlier->eraserObjects()) {
                if (!objects.contains(piece))
                    objects.append(piece);
            }
            step->setEraserObjects(objects);
        }
    }
    // Taken from the back so that the remaining indexes stay valid: with 2 and 5 marked, removing
    // 2 first would move 5 to 4. takeAnimation() hands over ownership, hence the delete.
    for (int i = marked.size() - 1; i >= 0; --i)
        delete m_group->takeAnimation(marked.at(i));
    return step;
}

// Returns a step without a parent, which the caller must pass on to the group, or null for an
// empty id or name, an identity key, or values that do not parse.
BPropertyAnimation *BObjectAnimation::createStep(const QString &objectId, const QString &propertyName,
                                                 const QString &from, const QString &to, int duration,
                                                 bool fromScratch, const QString &htmlStates)
{
    if (objectId.isEmpty() || propertyName.isEmpty() || isIdentityKey(propertyName))
        return nullptr;
    qDebug() << "Creating animation" << objectId << propertyName << duration;
    auto *step = new BPropertyAnimation();
    step->setObjectId(objectId);
    step->setPropertyName(propertyName);
    step->setFromText(from);
    step->setToText(to);
    step->setHtmlStatesText(htmlStates);
    step->setBaseDuration(duration);
    step->setPage(m_page);
    if (!step->parseValues(fromScratch)) {
        qDebug() << "Could not successfully parse animation values:" << objectId << propertyName << duration
                 << forLog(from) << forLog(to);
        delete step;
        return nullptr;
    }
    return step;
}

// Later commands overwrite earlier finds, so the newest path wins. All done commands are searched,
// whatever their page and whether or not the object is in m_objectIds.
QPainterPath BObjectAnimation::lastPathOf(const QString &objectId) const
{
    QString text;
    for (const BObjectListUndo *command : doneCommands(m_undoStack)) {
        for (const BProperties &map : command->redoProperties()) {
            if (map.value(Keys::ObjectId) == objectId && map.contains(Keys::Path))
                text = map.value(Keys::Path);
        }
    }
    return painterPathFromString(text);
}
