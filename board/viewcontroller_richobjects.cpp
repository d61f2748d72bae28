// Tables, charts and coordinate systems on the main board: their dialogs and builders come from
// the objects folder through the rich-object hook and the object registry.
#include "board/viewcontroller.h"

#include "board/graphicsview.h"
#include "board/richobjecthook.h"
#include "board/selection.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/objectregistry.h"

#include <QDebug>
#include <QGraphicsItem>

// Puts tables, charts and coordinate systems on the page, with dialogs and builders obtained from
// outside this class. The dialogs are created on first use and shared by the table and chart
// methods; a failed creation is tried again at the next call. Whatever cannot be supplied is
// logged and leaves the page as it was.
RichObjectHook::Dialogs *ViewController::richObjectDialogs()
{
    if (!m_richObjectDialogs)
        m_richObjectDialogs = RichObjectHook::createDialogs(this, qobject_cast<QWidget *>(parent()));
    if (!m_richObjectDialogs)
        qDebug() << "ViewController: the table and chart dialogs are not available";
    return m_richObjectDialogs;
}

void ViewController::showTable()
{
    if (RichObjectHook::Dialogs *dialogs = richObjectDialogs())
        dialogs->showTableDialog();
}

void ViewController::createTable()
{
    // Hidden before the checks below, so the dialog also goes when no table can be made.
    if (RichObjectHook::Dialogs *dialogs = richObjectDialogs())
        dialogs->hideTableDialog();
    if (!_page)
        return;
    const ObjectRegistry::Creator create = ObjectRegistry::creatorFor(ToolSelection::T_TABLE);
    if (!create) {
        qDebug() << "ViewController: tables are not available";
        return;
    }
    Selection *frame = selection();
    // Emptied first, so that the frame ends up holding the new table alone.
    frame->removeSelectedItems();
    const int width = _view ? _view->width() : 0;
    const int height = _view ? _view->height() : 0;
    // Centres a 200 by 100 area in the view: 1000 by 700 gives (400, 300). The table itself starts
    // there with a zero size.
    const QPointF position((width - 200) / 2, (height - 100) / 2);
    BObject *table = create(QRectF(position, QSizeF(0, 0)), _tools);
    // An object without a graphics item cannot be shown; it is on no page yet, so it is deleted
    // here. Deleting null does nothing.
    if (!table || !table->graphicsItem()) {
        delete table;
        return;
    }
    table->stopCreationTimer();
    table->setDrawingDuration(500);
    table->graphicsItem()->setData(ToolSelection::ID_TODELETE, 0);
    addObjectToPage(table, true);
    frame->addObject(table);
    if (_view)
        _view->setFocus();
    // Recorded last, once the table is on the page and in the frame.
    requestObjectPropertiesChanged(table);
}

void ViewController::showChart()
{
    if (RichObjectHook::Dialogs *dialogs = richObjectDialogs())
        dialogs->showChartDialog(nullptr);
}

void ViewController::chartEdit(BObject *object)
{
    // A null object must stop here, since passing null on would be the same call showChart makes.
    if (!object)
        return;
    if (RichObjectHook::Dialogs *dialogs = richObjectDialogs())
        dialogs->showChartDialog(object);
}

void ViewController::addCoordinateItem(int type, int scaleX, int scaleY, int scaleZ)
{
    if (!_page || !_view)
        return;
    // The visible part of the scene as an upright rectangle, which still covers the view if the
    // view is rotated.
    const QRectF area = _view->mapToScene(_view->rect()).boundingRect();
    BObject *system =
        RichObjectHook::buildCoordinateSystem(type != 0, area, scaleX, scaleY, scaleZ, _viewScale);
    if (!system) {
        qDebug() << "ViewController: coordinate systems are not available";
        return;
    }
    addObjectToPage(system, false);
}
