/*
 * Lets the board's changes out to the peers or drops them: each send slot asks isHeldBack first
 * and otherwise emits the signal that connectPeer has tied to the peer's slot. A dropped change is
 * not kept for later.
 */
#include "classroom/classroomoutbox.h"

#include "document/boardcontroller.h"

#include <QDebug>

ClassroomOutbox::ClassroomOutbox(QObject *parent) : QObject(parent) {}

void ClassroomOutbox::connectPeer(QObject *peer)
{
    if (!peer)
        return;
    // UniqueConnection keeps a second call for the same peer from delivering every message twice.
    // Queued arguments are copied into an event, so BPropertiesList has to be known to Qt's
    // meta-type system.
    const auto queued = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
    connect(this, SIGNAL(documentUpdate(BPropertiesList, bool)), peer,
            SLOT(sendDocumentUpdate(BPropertiesList, bool)), queued);
    connect(this, SIGNAL(animationAction(QString, QString, BPropertiesList)), peer,
            SLOT(sendAnimationAction(QString, QString, BPropertiesList)), queued);
    connect(this, SIGNAL(action(QString)), peer, SLOT(sendAction(QString)), queued);
}

// Read on the GUI thread, where the flag is raised and lowered, at the moment of the change.
bool ClassroomOutbox::isHeldBack()
{
    // Without a main controller nothing is held back and the message goes out.
    const BoardController *board = BoardController::mainController();
    if (!board || !board->isUndoSuppressed())
        return false;
    qDebug() << "Not sending data because ViewController is blocking";
    return true;
}

void ClassroomOutbox::sendDocumentUpdate(BPropertiesList properties, bool isFull)
{
    if (!isHeldBack())
        emit documentUpdate(properties, isFull);
}

void ClassroomOutbox::sendAnimationAction(QString action, QString value, BPropertiesList animation)
{
    if (!isHeldBack())
        emit animationAction(action, value, animation);
}

void ClassroomOutbox::sendAction(QString text)
{
    if (!isHeldBack())
        emit action(text);
}
