// ViewController: the view beside the menus, following window resizes and page changes made by
// other panels, and desktop mode's layer that catches the pen over the desktop.
#include "board/viewcontroller.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/mandalahook.h"
#include "board/selection.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bpage.h"

#include <QApplication>
#include <QDebug>
#include <QGraphicsItem>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

void ViewController::setMenus(QWidget *modernMenu, QWidget *classicMenu)
{
    m_modernMenu = modernMenu;
    m_classicMenu = classicMenu;
}

BImage *ViewController::desktopImage() const
{
    return m_desktopImage;
}

int ViewController::modernMenuHeight() const
{
    return m_modernMenu && m_modernMenu->isVisible() ? m_modernMenu->height() : 0;
}

int ViewController::modernMenuWidth() const
{
    return m_modernMenu && m_modernMenu->isVisible() ? m_modernMenu->width() : 0;
}

// The modern menu's edge is kept in the settings by the menu itself (0 bottom, 1 top, 2 left,
// 3 right).
QRectF ViewController::freeViewRect(bool full) const
{
    if (!_view)
        return QRectF();
    QRectF rect(0, 0, _view->width(), _view->height());
    if (full)
        return rect;
    Settings *settings = Settings::instance();
    if (settings->classicMode()) {
        const int height = m_classicMenu && m_classicMenu->isVisible() ? m_classicMenu->height() : 0;
        rect.setTop(rect.top() + height);
        return rect;
    }
    switch (settings->modernMenuPos()) {
    case 0:
        rect.setHeight(rect.height() - modernMenuHeight());
        break;
    case 1:
        rect.setTop(rect.top() + modernMenuHeight());
        break;
    case 2:
        rect.setLeft(rect.left() + modernMenuWidth());
        break;
    case 3:
        rect.setWidth(rect.width() - modernMenuWidth());
        break;
    default:
        break;
    }
    return rect;
}

// The magnifier covers the window; the mandala follows it here once it exists.
void ViewController::onResize()
{
    updateMagniferSize();
    // A new area drops the mandala's drawing; the run goes on.
    if (isMandalaRunning() && _view)
        mandala()->setArea(QRectF(_view->viewport()->rect()));
    emit viewResizeFinished();
}

void ViewController::resizeFinished()
{
    emit viewResizeFinished();
}

void ViewController::updateMenuPos(bool updateSize)
{
    Selection *frame = _selection;
    if (!frame || !frame->isVisible())
        return;
    if (updateSize)
        frame->updateContentRect();
    frame->repositionFloatingWidgets();
}

// A media object reports its final size once; that report is recorded as its change.
void ViewController::updateMediaPos()
{
    Selection *frame = selection();
    frame->updateContentRect();
    frame->repositionFloatingWidgets();
    const BObjectList objects = frame->selectedObjects();
    if (objects.size() != 1)
        qWarning() << "Warning: media update received when more then one object is selected.Using first item";
    if (objects.isEmpty())
        return;
    BObject *object = objects.first();
    if (ToolSelection::toolGroup(object->objectType()) != ToolSelection::T_MULTIMEDIA)
        return;
    if (auto *source = dynamic_cast<QObject *>(object)) {
        disconnect(source, SIGNAL(requestRectUpdate()), frame, SLOT(updateContentRect()));
        disconnect(source, SIGNAL(requestRectUpdate()), this, SLOT(updateMediaPos()));
    }
    requestObjectPropertiesChanged(object);
}

void ViewController::updateObjectParent(BObject *object)
{
    if (!object)
        return;
    // An object on a page of its own (a page read while another is shown, the notebook's) finds
    // its parent there: attached to the current page it would join that page's objects as well.
    QGraphicsItem *item = object->graphicsItem();
    BPage *page = item ? dynamic_cast<BPage *>(item->scene()) : nullptr;
    if (!page)
        page = _page;
    if (page)
        page->attachToParentObject(object);
}

void ViewController::setCurrentPageTo(int pageIndex)
{
    BDocument *document = currentDocument();
    if (!document || pageIndex == document->currentPageIndex())
        return;
    document->setCurrentPage(pageIndex);
    if (document->currentPage() != _page)
        setPage(document->currentPage());
}

void ViewController::setDesktopInput(bool desktop)
{
    if (m_desktopImage)
        m_desktopImage->hide();
    ToolSelection *tools = ToolSelection::instance();
    if (desktop) {
        if (_view)
            _view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        connect(tools, &ToolSelection::currentToolChanged, this, &ViewController::desktopToolChanged,
                Qt::UniqueConnection);
    } else {
        disconnect(tools, &ToolSelection::currentToolChanged, this, &ViewController::desktopToolChanged);
    }
}

// A drawing tool over the desktop needs something under the pen: a picture of the screen's size,
// white at alpha 1 of 255, invisible but hit by every press. Select and no tool hide it, so the
// desktop below gets the clicks again.
void ViewController::desktopToolChanged()
{
    const ToolSelection::Tools tool = ToolSelection::instance()->currentTool();
    if (tool == ToolSelection::T_NONE || tool == ToolSelection::T_SELECTION) {
        if (m_desktopImage && m_desktopImage->isVisible())
            m_desktopImage->hide();
        return;
    }
    if (!_page)
        return;
    if (!m_desktopImage) {
        m_desktopImage = new BImage;
        m_desktopImage->setFlag(QGraphicsItem::ItemIsMovable, false);
        m_desktopImage->setFlag(QGraphicsItem::ItemIsSelectable, false);
        m_desktopImage->setFlag(QGraphicsItem::ItemIsFocusable, false);
        _page->addItem(m_desktopImage);
        m_desktopImage->hide();
    }
    if (m_desktopImage->scene() != _page) {
        if (m_desktopImage->scene())
            m_desktopImage->scene()->removeItem(m_desktopImage);
        _page->addItem(m_desktopImage);
    }
    if (m_desktopImage->isVisible())
        return;
    selection()->removeSelectedItems();
    QPixmap layer(Settings::instance()->currentScreenGeometry().size());
    layer.fill(QColor(255, 255, 255, 1));
    m_desktopImage->setPixmap(QPointF(0, 0), layer);
    m_desktopImage->setZValue(0);
    m_desktopImage->show();
}

void ViewController::takeDesktopScreen()
{
    QScreen *screen = Settings::instance()->currentScreen();
    if (!screen) {
        qWarning() << "Unable to find screen!";
        return;
    }
    if (!m_desktopImage || !_view)
        return;
    const QRect area = screen->geometry();
    const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    m_desktopImage->setPixmap(QPointF(0, 0), shot);
    _view->show();
    m_desktopImage->setZValue(0);
    m_desktopImage->show();
}
