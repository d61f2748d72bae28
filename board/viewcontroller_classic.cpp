// ViewController: the classic style's object context menu (made the object menu and shown at the
// cursor on a right click) and turning an image object into the page background.
#include "board/viewcontroller.h"

#include "app/settings/settings.h"
#include "board/boardmenuhooks.h"
#include "board/graphicsview.h"
#include "board/objectclipboard.h"
#include "board/selection.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/pagebackground.h"

#include <QCursor>
#include <QDebug>
#include <QMenu>

// Puts a menu made elsewhere to work as the board's object menu, and turns a selected image into
// the page background. setClassicMenu fetches and wires the menu; a right click in the view or
// ToolSelection's showClassicMenu signal then ends in classicAppContextMenu, which fills it from
// the selection and opens it. unsetClassicMenu cuts the right click but keeps the menu object for
// the next switch back. For the background, setAsBackground gives the chosen object's id to a
// chooser window, whose signal later brings an id to setImageAsBackground.
void ViewController::setClassicMenu()
{
    qDebug() << Q_FUNC_INFO;
    Selection *frame = selection();
    if (!frame->selectedObjects().isEmpty())
        frame->removeSelectedItems();
    if (!_objectMenu)
        _objectMenu = BoardMenuHooks::contextMenu();
    if (!_objectMenu) {
        qDebug() << "ViewController: the classic object menu is not available";
        return;
    }
    QMenu *menu = _objectMenu->menu();
    // Qt sends customContextMenuRequested, connected below, only under this policy.
    if (_view && _view->contextMenuPolicy() != Qt::CustomContextMenu)
        _view->setContextMenuPolicy(Qt::CustomContextMenu);

    // Wired once: wiring it again on the next style switch would run each action twice.
    if (!_classicMenuWired) {
        _classicMenuWired = true;
        wireObjectMenu(menu);
    }
    // Made by name, because a plain QMenu pointer does not declare these slots. These lines run at
    // each style switch, so UniqueConnection keeps a signal from arriving twice.
    connect(this, SIGNAL(pasteAvailable()), menu, SLOT(pasteAvailable()), Qt::UniqueConnection);
    connect(this, SIGNAL(pasteNotAvailable()), menu, SLOT(pasteNotAvailable()), Qt::UniqueConnection);
    if (_view) {
        connect(menu, SIGNAL(aboutToHide()), _view, SLOT(setFocus()), Qt::UniqueConnection);
        connect(_view, &QWidget::customContextMenuRequested, this, &ViewController::classicAppContextMenu,
                Qt::UniqueConnection);
    }
    connect(ToolSelection::instance(), &ToolSelection::showClassicMenu, this,
            &ViewController::showClassicContextMenu, Qt::UniqueConnection);
    frame->setClassicMenu(menu);
    // The signals connected above report later changes only; a clipboard that is already filled
    // has to be told to the menu directly.
    if (_clipboard && _clipboard->hasObjects())
        QMetaObject::invokeMethod(menu, "pasteAvailable");
}

// The modern style shows its own menu: a right click no longer opens the classic one.
void ViewController::unsetClassicMenu()
{
    if (_view)
        disconnect(_view, &QWidget::customContextMenuRequested, this, &ViewController::classicAppContextMenu);
    selection()->setClassicMenu(nullptr);
}

void ViewController::showClassicContextMenu()
{
    // The point is a dummy: the handler ignores its argument and opens the menu at the cursor.
    classicAppContextMenu(QPoint());
}

void ViewController::classicAppContextMenu(QPoint)
{
    if (Settings::instance()->isPaintingBlocked() || !_objectMenu)
        return;
    const BObjectList objects = selection()->selectedObjects();
    _objectMenu->prepareForSelection(objects);
    // The first object speaks for the whole selection; with nothing selected, no pen or colour is
    // passed on.
    if (!objects.isEmpty()) {
        const BObject *first = objects.first();
        _objectMenu->setPenWidth(first->pen().width());
        _objectMenu->setPenColor(first->pen().color());
        _objectMenu->setFillColor(first->brush().color());
    }
    // exec returns only once the menu has closed, so everything it shows must be set before.
    _objectMenu->menu()->exec(QCursor::pos());
}

// ---- an image object as the page background

void ViewController::setAsBackground()
{
    qDebug() << Q_FUNC_INFO;
    if (!_backgroundChooser) {
        _backgroundChooser = BoardMenuHooks::createChooser(qobject_cast<QWidget *>(parent()));
        if (!_backgroundChooser) {
            qDebug() << "ViewController: the background chooser is not available";
            return;
        }
        connect(_backgroundChooser->widget(), SIGNAL(setAsBackground(QString)), this,
                SLOT(setImageAsBackground(QString)));
    }
    const BObjectList objects = selection()->selectedObjects();
    if (objects.size() != 1) {
        qDebug() << "One object should be selected only. Error.";
        return;
    }
    // An id instead of a pointer: the image may be deleted while the chooser is open, and the
    // lookup in setImageAsBackground then just finds nothing.
    _backgroundChooser->setImageId(objects.first()->objectId());
    QWidget *chooser = _backgroundChooser->widget();
    chooser->show();
    chooser->raise();
    qDebug() << "--- Show _itemAsBgWidget:" << chooser->isVisible() << chooser->parentWidget()
             << "this aprent" << parent();
}

void ViewController::setImageAsBackground(QString imgId)
{
    if (imgId.isEmpty()) {
        qDebug() << "Set image is null!";
        return;
    }
    auto *image = _page ? dynamic_cast<BImage *>(_page->findObject(imgId, false)) : nullptr;
    // The class alone does not prove a picture, since dropMedia's players are BImage objects too.
    if (!image || image->objectType() != ToolSelection::T_IMAGE) {
        qDebug() << "Image object is null.";
        return;
    }
    PageBackground background;
    background.placement = qint16(_backgroundChooser ? _backgroundChooser->selectedMode() : 0);
    // Picture and path are taken out before removeObjects below, after which the image is not
    // touched again.
    background.pixmap = image->pixmap();
    background.pixmapPath = image->fileSource();
    // The frame lets go first, so that it does not hold an object that has left the page.
    selection()->removeSelectedItems();
    removeObjects({image});
    if (_backgroundChooser)
        _backgroundChooser->setImageId(QString());
    ToolSelection::instance()->setPageBackground(background);
}
