// The panels that accompany the selection frame: the text bar of in-place editing and the
// property browser of a single selected object.
#include "board/selection.h"

#include "board/boardpanels.h"
#include "board/viewcontrollerbase.h"
#include "document/bobject.h"

#include <QDebug>
#include <QGraphicsView>
#include <QWidget>

void Selection::setTextEditUi(BoardPanels::TextEditor *editor)
{
    _textEditUi = editor;
    _textEditWidget = editor ? editor->widget() : nullptr;
}

BoardPanels::TextEditor *Selection::textEditUi() const
{
    // The bar is a child of the main window and may go before the frame.
    return _textEditWidget ? _textEditUi : nullptr;
}

BoardPanels::PropertyPanel *Selection::propertyBrowser() const
{
    return _propertyBrowserWidget ? _propertyBrowser : nullptr;
}

bool Selection::isTextEditorShown() const
{
    return textEditUi() && _textEditWidget->isVisible();
}

void Selection::hideTextEditor()
{
    if (textEditUi())
        _textEditWidget->hide();
}

// The bottom-left corner of the frame, in the coordinates of the bar's parent widget.
QPoint Selection::textEditorPoint() const
{
    auto *view = qobject_cast<QGraphicsView *>(boardView());
    if (!view || !_textEditWidget) {
        qDebug() << "View is null";
        return QPoint(0, 0);
    }
    const QRectF frame = sceneBoundingRect();
    const QPoint inView = view->mapFromScene(frame.bottomLeft());
    QWidget *parent = _textEditWidget->parentWidget();
    if (!parent)
        return view->viewport()->mapToGlobal(inView);
    return parent->mapFromGlobal(view->viewport()->mapToGlobal(inView));
}

void Selection::updateTextEditPosition()
{
    updateContentRect();
    if (isTextEditorShown())
        _textEditUi->moveNear(textEditorPoint());
}

void Selection::preparePropertyBrowser(BObject *object)
{
    if (!propertyBrowser()) {
        auto *main = dynamic_cast<ViewControllerBase *>(BoardController::mainController());
        QWidget *parent = main ? qobject_cast<QWidget *>(main->parent()) : nullptr;
        _propertyBrowser = BoardPanels::createPropertyPanel(parent);
        _propertyBrowserWidget = _propertyBrowser ? _propertyBrowser->widget() : nullptr;
        if (!_propertyBrowser)
            return;
    }
    connectPropertyBrowser(_classicMenu);
    QWidget *panel = _propertyBrowserWidget;
    if (QWidget *parent = panel->parentWidget())
        panel->move(parent->width() - panel->width(), panel->y());
    _propertyBrowser->setObject(object);
}

// A menu offers the panel through its showPropertyBrowser() signal.
void Selection::connectPropertyBrowser(QObject *menu)
{
    if (!menu || !_propertyBrowserWidget)
        return;
    if (menu->metaObject()->indexOfSignal("showPropertyBrowser()") < 0)
        return;
    connect(menu, SIGNAL(showPropertyBrowser()), _propertyBrowserWidget, SLOT(show()), Qt::UniqueConnection);
}
