#pragma once

#include "document/bproperties.h"

#include <QObject>
#include <QString>

// The board's own traffic for the class, on its way from the GUI thread to the peers' threads.
// Whether a change may go out is decided here, as it is emitted: a change made while the board
// applies changes itself (undo, redo, a peer's change, a page made as part of another step) is
// never sent, and one made otherwise always is, in the order made, whatever the peers' threads
// are doing meanwhile. Lives on the GUI thread; the peers take its signals queued.
class ClassroomOutbox : public QObject
{
    Q_OBJECT

public:
    explicit ClassroomOutbox(QObject *parent = nullptr);

    // Hands the outgoing traffic to the peer's slots of the same names (queued).
    void connectPeer(QObject *peer);

signals:
    void documentUpdate(BPropertiesList properties, bool isFull);
    void animationAction(QString action, QString value, BPropertiesList animation);
    void action(QString action);

public slots:
    void sendDocumentUpdate(BPropertiesList properties, bool isFull);
    void sendAnimationAction(QString action, QString value = QString(),
                             BPropertiesList animation = BPropertiesList());
    void sendAction(QString action);

private:
    static bool isHeldBack();
};
