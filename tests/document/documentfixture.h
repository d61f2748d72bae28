#pragma once

#include "document/bgroup.h"
#include "document/boardcontroller.h"
#include "document/bproperties.h"
#include "isolatedfolders.h"
#include "propertymaps.h"

#include <QStringList>

class BObject;
class BPage;

// A board controller that records what the document model asks of it.
class RecordingController : public BoardController
{
public:
    RecordingController() { BoardController::setMainController(this); }
    ~RecordingController() override { BoardController::setMainController(nullptr); }

    BPage *page() const override { return shown; }
    void setPage(BPage *page) override { shown = page; }
    void onLockPropertyChange(BObject *, bool lock) override { locks.append(lock); }
    void arbitraryPropertiesChanged(const BPropertiesList &list) override { published += list; }
    void updatePagesList() override { ++pageListUpdates; }
    void setUndoSuppressed(bool value) override
    {
        suppressedStates.append(value);
        BoardController::setUndoSuppressed(value);
    }

    BPage *shown = nullptr;
    QList<bool> locks;
    BPropertiesList published;
    QList<bool> suppressedStates;
    int pageListUpdates = 0;
};

// A base-kind object that counts its pen and brush hooks.
class CountingObject : public BEmptyObject
{
public:
    void penChanged(const QPen &old) override
    {
        oldPens.append(old);
        BEmptyObject::penChanged(old);
    }
    void brushChanged(const QBrush &old) override
    {
        oldBrushes.append(old);
        BEmptyObject::brushChanged(old);
    }
    QList<QPen> oldPens;
    QList<QBrush> oldBrushes;
};
