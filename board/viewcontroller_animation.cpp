// Object effects and page replay on the main board: the effect form, the teacher's replay with its
// bar, the replay that the class's animation actions drive, and effect changes as undo steps.
#include "board/viewcontroller.h"

#include "board/animationhook.h"
#include "board/selection.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bobjectlistundo.h"
#include "document/bpage.h"
#include "document/bsmartanimation.h"
#include "document/documentpages.h"
#include "document/propertykeys.h"
#include "document/smartanimationsettings.h"

#include <QDebug>
#include <QHash>
#include <QMetaObject>
#include <QUndoStack>
#include <QWidget>

#include <cmath>

namespace {

// The speed factors a peer may ask a replay for.
constexpr double FastestReplay = 16;

QStringList idsOf(const BObjectList &objects)
{
    QStringList ids;
    for (const BObject *object : objects)
        ids.append(object->objectId());
    return ids;
}

} // namespace

// ---- the effect form

void ViewController::itemSmartAnimation()
{
    // The list is held as a local copy, so the form can be built from it even though the selection
    // is dropped at the end of this method.
    Selection *frame = selection();
    const BObjectList objects = frame->selectedObjects();
    if (objects.isEmpty())
        qDebug() << "Can't start object animation when no objects are selected";
    QWidget *form = AnimationHook::createEffectForm(objects, qobject_cast<QWidget *>(parent()));
    if (!form) {
        qDebug() << "ViewController: no object effect form is registered";
        return;
    }
    // Over the middle of the board.
    if (QWidget *window = form->parentWidget())
        form->move(window->mapToGlobal(window->rect().center()) -
                   QPoint(form->width() / 2, form->height() / 2));
    form->show();
    form->raise();
    form->activateWindow();
    form->setFocus(Qt::OtherFocusReason);
    frame->removeSelectedItems();
}

// Records an effect change that has already been applied as one undo step. The ids are joined by
// semicolons and previous runs parallel to them. Undo needs one entry per object, since each had
// its own old settings; redo needs one per page, since all objects get the same new values. With
// "a;b;c", where a and c lie on page P and b on Q, there are three undo entries and two redo
// entries: P with "a;c" and Q with "b".
void ViewController::addSmartAnimationUndo(QString objects, QString values, QStringList previous)
{
    qDebug() << "void ViewController::addSmartAnimationUndo(QString objects, QString values)" << objects
             << values;
    const QStringList ids = objects.split(QLatin1Char(';'));
    // Each object's page: the ids are looked up as the change found them.
    QHash<QString, QStringList> idsByPage;
    QStringList pageOrder;
    BPropertiesList undoList;
    for (int i = 0; i < ids.size(); ++i) {
        BObject *object = findEffectObject(ids.at(i));
        // An id that no page knows is filed under the current page; with no current page either,
        // it is left out.
        const QString pageId = object ? object->pageId() : (_page ? _page->pageId() : QString());
        if (pageId.isEmpty())
            continue;
        // A QHash has no dependable order, so the pages are listed here as they first turn up. The
        // test must come before the append below, which creates the hash entry.
        if (!idsByPage.contains(pageId))
            pageOrder.append(pageId);
        idsByPage[pageId].append(ids.at(i));
        BProperties undo;
        undo.insert(Keys::AnimationObjectCreate, QStringLiteral("0"));
        undo.insert(Keys::PageId, pageId);
        undo.insert(Keys::ObjectId, ids.at(i));
        // A list shorter than the ids is accepted: the entries past its end simply carry no value.
        if (i < previous.size())
            undo.insert(Keys::Value, previous.at(i));
        undoList.append(undo);
    }
    if (undoList.isEmpty())
        return;
    // The step is requested only once there is something to record, so a change without usable ids
    // leaves no empty step behind.
    BObjectListUndo *command = pushStep(tr("Object animation changed"));
    if (!command)
        return;
    for (const BProperties &undo : qAsConst(undoList))
        command->addUndoProperties(undo);
    for (const QString &pageId : qAsConst(pageOrder)) {
        BProperties redo;
        redo.insert(Keys::AnimationObjectCreate, QStringLiteral("1"));
        redo.insert(Keys::PageId, pageId);
        redo.insert(Keys::ObjectId, idsByPage.value(pageId).join(QLatin1Char(';')));
        redo.insert(Keys::Value, values);
        command->addRedoProperties(redo);
    }
    logStep(command);
    if (DocumentPages *manager = documentManager())
        manager->setModified(true);
}

// The current page is searched first, then the pages of the document in order, and the first match
// wins. An empty id or an unknown one gives null, which callers must check.
BObject *ViewController::findEffectObject(const QString &id) const
{
    if (id.isEmpty())
        return nullptr;
    if (_page) {
        if (BObject *object = _page->findObject(id, false))
            return object;
    }
    BDocument *document = currentDocument();
    if (!document)
        return nullptr;
    for (BPage *page : document->pages()) {
        if (BObject *object = page->findObject(id, false))
            return object;
    }
    return nullptr;
}

// ---- the teacher's replay

void ViewController::itemReplay()
{
    qDebug() << "void ViewController::itemReplay()";
    const BObjectList objects = selection()->selectedObjects();
    if (objects.isEmpty()) {
        qDebug() << "ViewController: no objects are selected to replay";
        return;
    }
    // The ids are gathered before the call because openReplay drops the selection.
    openReplay(idsOf(objects), true);
}

void ViewController::showPageReplay()
{
    qDebug() << "void ViewController::showPageReplay()";
    // Dictation stops before the page replays; what was said still lands.
    if (QWidget *speech = toolWindow(QStringLiteral("STTWidget")))
        QMetaObject::invokeMethod(speech, "closeSTTWidget");
    // An empty list stands for every object on the page.
    openReplay(QStringList(), false);
}

// Builds the replay from the undo history, announces it, then shows its bar. Nothing is announced
// or blocked until the replay exists, so the first two early returns need no clean-up.
void ViewController::openReplay(const QStringList &objectIds, bool ofSelection)
{
    BDocument *document = currentDocument();
    if (!_page || !document) {
        qDebug() << "ViewController: no page to replay";
        return;
    }
    Selection *frame = selection();
    if (!frame->selectedObjects().isEmpty())
        frame->removeSelectedItems();
    AnimationHook::PageReplay *replay = AnimationHook::createReplay(_page, this);
    if (!replay) {
        qDebug() << "ViewController: no page replay is registered";
        return;
    }
    const QStringList ids = objectIds.isEmpty() ? idsOf(_page->objects()) : objectIds;
    // The baseline is completed before the history is read; the replay in onAnimationAction keeps
    // the same order.
    document->completeLoadBaseline();
    replay->buildFromHistory(document->undoStack(), ids);
    // From here on, each way out must be matched by setBlockUi with its default argument: the
    // missing-bar branch emits it directly, otherwise the bar's aboutToClose does.
    emit setBlockUi(true);
    // A replay of the page is announced alone; one of objects brings its steps.
    emit animationAction(QString(Keys::AnimationCreate), QString(),
                         ofSelection ? replay->stepsAsProperties() : BPropertiesList());
    QWidget *bar = AnimationHook::createReplayBar(replay, qobject_cast<QWidget *>(parent()));
    if (!bar) {
        delete replay->object();
        emit setBlockUi();
        return;
    }
    // The bar is known here only as a QWidget, so its signals are connected by text. Such names
    // are checked at run time, and a renamed signal would still compile but no longer connect.
    connect(bar, SIGNAL(animationAction(QString, QString)), this, SIGNAL(animationAction(QString, QString)));
    connect(bar, SIGNAL(aboutToClose()), this, SIGNAL(setBlockUi()));
    placeReplayBar(bar);
    bar->show();
    bar->raise();
    qDebug() << "ViewController: replay bar at" << bar->geometry() << "with" << replay->stepCount()
             << "steps";
}

// Over the bottom of the main window, above a menu that is not at its top edge.
void ViewController::placeReplayBar(QWidget *bar)
{
    QWidget *window = bar->parentWidget();
    const bool classicShown = m_classicMenu && m_classicMenu->isVisible();
    const bool modernShown = m_modernMenu && m_modernMenu->isVisible();
    if (!window || (!classicShown && !modernShown))
        return;
    // With a window of 1000 by 800, a bar of 400 by 60 and a menu 50 high below the top edge, x is
    // 300 and y is 800 - 90 = 710, less 50 = 660. The factor 1.5 leaves half a bar's height free
    // beneath it.
    const int x = (window->width() - bar->width()) / 2;
    int y = int(window->height() - 1.5 * bar->height());
    int menuHeight = 0;
    if (classicShown && m_classicMenu->y() > 0)
        menuHeight = m_classicMenu->height();
    // Tested last, so the modern menu's height replaces the classic one's if both count; the two
    // are not added up.
    if (modernShown && m_modernMenu->y() > 0)
        menuHeight = m_modernMenu->height();
    y -= menuHeight;
    bar->move(x, y);
}

// ---- the class's animation actions

AnimationHook::PageReplay *ViewController::classroomReplay() const
{
    // The interface pointer is handed out only while the object member is set. The two describe
    // one replay and have to be set and cleared together.
    return m_classroomReplayObject ? m_classroomReplay : nullptr;
}

// Only forgets the replay and deletes nothing, because it also serves as the slot for the replay's
// own toBeDeleted signal.
void ViewController::cleanupAnimation()
{
    m_classroomReplay = nullptr;
    m_classroomReplayObject.clear();
}

void ViewController::clearPageReplay()
{
    cleanupAnimation();
}

void ViewController::deleteClassroomReplay()
{
    if (QObject *object = m_classroomReplayObject.data()) {
        m_classroomReplay->stop();
        // Disconnected before the delete, so that no signal sent during destruction can call
        // cleanupAnimation from inside this method.
        object->disconnect(this);
        delete object;
    }
    cleanupAnimation();
}

// Applies one animation action to the classroom replay and then passes it on through the signal of
// the same kind. Playback actions that arrive without a replay change nothing here but are still
// relayed.
void ViewController::onAnimationAction(QString action, QString value, BPropertiesList properties)
{
    if (isHoldingIncomingChanges()) {
        // The lambda copies the arguments and repeats the whole call. This pass returns without
        // doneProcessingIncomingMessage, which is left to the repeated call.
        applyIncoming([this, action, value, properties] { onAnimationAction(action, value, properties); });
        return;
    }
    bool relayed = true;
    // Fetched before the action is known. The create branch deletes this very replay, so it must
    // work with the member and not with this pointer.
    AnimationHook::PageReplay *replay = classroomReplay();
    if (action == Keys::AnimationCreate) {
        // A second create replaces the running replay, and the old one goes even if no new one can
        // be made.
        deleteClassroomReplay();
        BDocument *document = currentDocument();
        if (_page && document) {
            m_classroomReplay = AnimationHook::createReplay(_page, this);
            if (m_classroomReplay) {
                m_classroomReplayObject = m_classroomReplay->object();
                connect(m_classroomReplayObject, SIGNAL(toBeDeleted()), this, SLOT(cleanupAnimation()));
                document->completeLoadBaseline();
                m_classroomReplay->buildFromHistory(document->undoStack(), idsOf(_page->objects()));
            }
        }
    } else if (action == Keys::AnimationClose) {
        if (replay) {
            // Restoring needs the replay alive, so deletion comes last.
            replay->stop();
            replay->restoreObjects();
            deleteClassroomReplay();
        }
    } else if (action == Keys::AnimationStart) {
        if (replay)
            replay->start();
    } else if (action == Keys::AnimationPause) {
        if (replay)
            replay->pause();
    } else if (action == Keys::AnimationStop) {
        if (replay)
            replay->stop();
    } else if (action == Keys::AnimationLoop) {
        // A replay plays once or loops: any other count of a peer plays once.
        int count = value.toInt();
        // Text that is not a number becomes 0 in toInt, so "abc" plays once just as "3" does.
        if (count != 1 && count != -1) {
            qDebug() << "ViewController: loop count" << value << "is neither 1 nor -1, the replay plays once";
            count = 1;
        }
        qDebug() << "Sets animation loop to:" << count;
        if (replay)
            replay->setLoopCount(count);
    } else if (action == Keys::AnimationSpeedMultiplier) {
        bool ok = false;
        double factor = value.toDouble(&ok);
        if (!ok) {
            qDebug() << "Animation speed parsing error, got:" << value;
            factor = 1.0;
        } else if (!std::isfinite(factor) || factor <= 0 || factor > FastestReplay) {
            qDebug() << "ViewController: replay speed" << value << "is not in (0, 16], speed 1 is used";
            factor = 1.0;
        }
        if (replay)
            replay->setSpeed(factor);
    } else if (action == Keys::AnimationObjectCreate) {
        const QStringList parts = value.split(QLatin1Char('#'));
        SmartAnimationSettings::Values values;
        // The message has the form "id;id#settings". It is checked in full before any object is
        // touched, and a malformed one is neither applied nor relayed.
        relayed = parts.size() >= 2 && SmartAnimationSettings::read(parts.at(1), values);
        if (relayed)
            applyObjectEffects(value);
        else
            qDebug() << "ViewController: malformed object animation message:" << value.left(200);
    }
    if (relayed)
        emit animationAction(action, value, properties);
    qDebug() << "Done processing incoming message!";
    // Sent for rejected messages and unknown actions as well.
    emit doneProcessingIncomingMessage();
}

// Relies on the caller having checked that there is a second part and that it can be read, as
// neither is tested again here.
void ViewController::applyObjectEffects(const QString &value)
{
    const QStringList parts = value.split(QLatin1Char('#'));
    SmartAnimationSettings::Values values;
    SmartAnimationSettings::read(parts.at(1), values);
    QStringList seen;
    QStringList ids;
    QStringList previous;
    for (const QString &id : parts.at(0).split(QLatin1Char(';'))) {
        // A repeated id must be skipped: on its second turn the object would already hold the new
        // settings, and these would be recorded as its old ones.
        if (seen.contains(id))
            continue;
        seen.append(id);
        BObject *object = findEffectObject(id);
        if (!object)
            continue;
        object->ensureSmartAnimation();
        BSmartAnimation *animation = object->smartAnimation();
        if (!animation)
            continue;
        // Ids and old settings are appended together, only for objects that are really changed, so
        // the two lists stay parallel for the undo step.
        ids.append(id);
        // The old settings have to be read before apply overwrites them.
        previous.append(SmartAnimationSettings::text(SmartAnimationSettings::of(*animation)));
        SmartAnimationSettings::apply(*animation, values);
    }
    if (!ids.isEmpty())
        addSmartAnimationUndo(ids.join(QLatin1Char(';')), parts.at(1), previous);
}
