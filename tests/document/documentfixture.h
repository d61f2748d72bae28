#pragma once

#include "document/bgroup.h"
#include "document/boardcontroller.h"
#include "document/bpage.h"
#include "document/bproperties.h"
#include "document/btext.h"
#include "isolatedfolders.h"
#include "propertymaps.h"

#include <QImage>
#include <QPainter>
#include <QStringList>

class BObject;

// The top-left 200 x 200 of the page as it renders, on white.
inline QImage paintedPage(BPage &page)
{
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    page.render(&painter, QRectF(0, 0, 200, 200), QRectF(0, 0, 200, 200));
    return image;
}

// A text object 100 wide and 30 high at (x, 0), not yet on a page.
inline BText *newText(const QString &content, double x = 0)
{
    return new BText(x, 0, 100, 30, content);
}

// The same text, added to the page.
inline BText *addText(BPage *page, const QString &content, double x = 0)
{
    BText *text = newText(content, x);
    page->addObject(text);
    return text;
}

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
