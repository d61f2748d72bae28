/*
 * Builds a form of number editors for one object's geometry and turns finished edits into changes
 * of that object. Each property is a key that ties together an editor, a reader and a recorder.
 * setObject stores the id, points the manager at the object and fills the editors. A finished edit
 * goes through editBObject to the manager and then to the view controller, whose change signal
 * runs refresh. When the object is deleted or its scene is destroyed, forgetObject empties the id
 * and disables the editors.
 */
#include "panels/editing/propertybrowser.h"

#include "app/services/usermessage.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "panels/editing/objectlookup.h"
#include "widgets/customdialogheader.h"

#include <QApplication>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace {

// A panel made by this factory starts without an object, so its editors show no real values until
// setObject is called.
const BoardPanels::Registration<BoardPanels::PropertyPanel>
    propertybrowserRegistration(&BoardPanels::setPropertyPanelFactory,
                                [](QWidget *parent) { return new PropertyBrowser(nullptr, parent); });

// The largest signed 64-bit integer taken as a double.
const double largest = double(std::numeric_limits<qint64>::max());

} // namespace

PropertyBrowser::PropertyBrowser(BObject *object, QWidget *parent) : CustomWidget(parent), m_manager(object)
{
    // Comes first because the property rows and the title below need the grid and the header it
    // creates.
    setupForm();
    setBackgroundColor(QColor(236, 240, 241));
    setBorder(true, QColor(38, 41, 47), 2);

    connect(qApp, &QCoreApplication::aboutToQuit, this, &PropertyBrowser::onAboutToQuit);
    ViewController *controller = ViewController::instance();
    connect(controller, &ViewController::objectPropertiesChangedNotify, this, &PropertyBrowser::refresh);
    connect(controller, &ViewController::objectAboutToDeletedNotify, this, &PropertyBrowser::onObjectDeleted);
    connect(controller, &ViewController::invalidatePropertyBrowserObject, this,
            &PropertyBrowser::invalidatePropertyBrowserObject);
    connect(controller, &ViewController::invalidatePropertyBrowser, this,
            &PropertyBrowser::invalidatePropertyBrowser);
    connect(controller, &ViewController::invalidateAndHidePropertyBrowser, this,
            &PropertyBrowser::onInvalidateAndHidePropertyBrowser);
    m_objectId = object ? object->objectId() : QString();
    watchObject(object);

    // The key is the name the manager reads and writes by. Width and height start at 1, so a zero
    // or negative size cannot be entered; rotation is held to 0 to 360.
    addGeometryProperty(tr("X"), QStringLiteral("x"), -largest, largest);
    addGeometryProperty(tr("Y"), QStringLiteral("y"), -largest, largest);
    addGeometryProperty(tr("Width"), QStringLiteral("width"), 1, largest);
    addGeometryProperty(tr("Height"), QStringLiteral("height"), 1, largest);
    addGeometryProperty(tr("Rotation"), QStringLiteral("rotation"), 0, 360);

    m_header->setTitle(tr("Property Editor"));
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &CustomWidget::hideWidget);
    m_header->setMoveTarget(true, this);
    adjustSize();
    centerInParent();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
}

void PropertyBrowser::setupForm()
{
    setObjectName(QStringLiteral("PropertyBrowser"));
    setWindowTitle(QStringLiteral("Form"));
    resize(400, 300);
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(2, 2, 2, 2);
    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setMinimumHeight(40);
    verticalLayout->addWidget(m_header);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setWidgetResizable(true);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_grid = new QGridLayout(contents);
    // The grid is already installed on the contents widget here, as QScrollArea expects, and the
    // scroll area takes ownership of that widget.
    m_scrollArea->setWidget(contents);
    verticalLayout->addWidget(m_scrollArea);
}

void PropertyBrowser::addGeometryProperty(const QString &label, const QString &key, double minimum,
                                          double maximum)
{
    auto *editor = new QDoubleSpinBox;
    editor->setRange(minimum, maximum);
    // The lambdas are stored and run after this call has returned, so they capture the key by
    // value.
    addProperty(
        label, key, editor, [key](BObjectPropertyManager &manager) { return manager.read(key); },
        [key](BObjectPropertyManager &manager, const QVariant &value) { manager.write(key, value); },
        [key](BObjectPropertyManager &manager, const QVariant &value) { manager.record(key, value); });
}

void PropertyBrowser::addProperty(const QString &label, const QString &key, QWidget *editor,
                                  const Reader &reader, const Writer &writer, const Writer &recorder)
{
    // A new QGridLayout already counts one row, so the first property lands in row 1 and the five
    // geometry properties take rows 1 to 5.
    const int row = m_grid->rowCount();
    m_grid->addWidget(new QLabel(label), row, 0);
    m_grid->addWidget(editor, row, 1);
    m_editors.insert(key, editor);
    m_readers.insert(key, reader);
    m_writers.insert(key, writer);
    m_recorders.insert(key, recorder);
    m_keys.append(key);
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(editor))
        connect(spin, &QAbstractSpinBox::editingFinished, this, &PropertyBrowser::editBObject,
                Qt::UniqueConnection);
    // editBObject reads this name to learn which property was edited, so it must equal the key.
    editor->setObjectName(key);
}

BObject *PropertyBrowser::object() const
{
    return ObjectLookup::findObject(m_objectId);
}

void PropertyBrowser::watchObject(BObject *object)
{
    if (!object)
        return;
    // An object without an item or a scene gets only the undo connection below. Unique connections
    // keep the slots from running twice when several objects of one scene or document are shown in
    // turn.
    if (object->graphicsItem() && object->graphicsItem()->scene())
        connect(object->graphicsItem()->scene(), &QObject::destroyed, this,
                &PropertyBrowser::onObjectSceneDestroyed, Qt::UniqueConnection);
    if (BDocument *document = ObjectLookup::currentDocument())
        connect(document, &BDocument::undoRequsted, this, &PropertyBrowser::onUndoRequsted,
                Qt::UniqueConnection);
}

void PropertyBrowser::setObject(BObject *object)
{
    // A null object is ignored and the panel keeps the one it had.
    if (!object)
        return;
    m_objectId = object->objectId();
    watchObject(object);
    // Must come before the refresh, because the readers take their values from the manager.
    m_manager.setObject(object);
    setEditorsEnabled(true);
    refreshProperties();
}

void PropertyBrowser::refreshProperties()
{
    for (const QString &key : qAsConst(m_keys))
        refreshProperty(key);
}

// The value goes from the reader to the editor and from there to the recorder. With the spin box's
// default two decimals, 10.126 is shown as 10.13, and 10.13 is what gets recorded for the
// comparison in editBObject.
void PropertyBrowser::refreshProperty(const QString &key)
{
    QWidget *editor = m_editors.value(key);
    const QVariant value = m_readers.value(key)(m_manager);
    const QSignalBlocker blocker(editor);
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor)) {
        spin->setValue(value.toDouble());
        // What the editor shows, rounded to its decimals: Enter on it unchanged moves nothing.
        m_recorders.value(key)(m_manager, spin->value());
    } else if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        spin->setValue(value.toInt());
        m_recorders.value(key)(m_manager, spin->value());
    }
}

QVariant PropertyBrowser::editorValue(QWidget *editor)
{
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor))
        return spin->value();
    if (auto *spin = qobject_cast<QSpinBox *>(editor))
        return spin->value();
    return QVariant();
}

void PropertyBrowser::editBObject()
{
    // The edited property is known only through sender(), so a direct call, which has no sender,
    // does nothing.
    auto *editor = qobject_cast<QWidget *>(sender());
    if (!editor || m_objectId.isEmpty())
        return;
    const QString key = editor->objectName();
    // The object is looked up again: an undo or a peer may have replaced or removed it.
    if (!object() || !m_manager.checkValid()) {
        forgetObject();
        return;
    }
    const QVariant value = editorValue(editor);
    // editingFinished comes on Enter and again when the focus leaves, so a value that is already
    // shown must not become another change.
    if (value == m_manager.shown(key))
        return;
    if (!m_manager.write(key, value)) {
        UserMessage::post(tr("An object without width or height cannot be stretched."));
        // The refused number still stands in the editor; reading the property again brings back
        // the object's own value.
        refreshProperty(key);
        return;
    }
    ViewController *controller = ViewController::instance();
    controller->requestObjectPropertiesChanged(object());
    // The frame and its menu follow the object.
    if (Selection *frame = controller->existingSelection(); frame && frame->isVisible()) {
        frame->updateContentRect();
        frame->repositionFloatingWidgets();
    }
}

void PropertyBrowser::refresh()
{
    if (m_objectId.isEmpty())
        return;
    if (!object()) {
        forgetObject();
        return;
    }
    refreshProperties();
}

void PropertyBrowser::setEditorsEnabled(bool enabled)
{
    for (QWidget *editor : qAsConst(m_editors))
        editor->setEnabled(enabled);
}

// The manager keeps its id; the disabled editors cannot reach it.
void PropertyBrowser::forgetObject()
{
    // The id is cleared first: disabling a focused spin box takes its focus away, which emits
    // editingFinished, and editBObject then returns at the empty id.
    m_objectId.clear();
    setEditorsEnabled(false);
}

void PropertyBrowser::invalidatePropertyBrowser()
{
    forgetObject();
}

void PropertyBrowser::onObjectSceneDestroyed()
{
    forgetObject();
}

void PropertyBrowser::invalidatePropertyBrowserObject(BObject *object)
{
    // Compares ids, not pointers, in keeping with the panel storing no object pointer of its own.
    if (object && object->objectId() == m_objectId)
        forgetObject();
}

void PropertyBrowser::onObjectDeleted(BObjectList objects)
{
    for (const BObject *deleted : qAsConst(objects)) {
        if (deleted && deleted->objectId() == m_objectId) {
            forgetObject();
            return;
        }
    }
}

void PropertyBrowser::onInvalidateAndHidePropertyBrowser()
{
    forgetObject();
    if (isVisible())
        hide();
}

void PropertyBrowser::onUndoRequsted()
{
    // An object that is still found stays in the panel; its values are not read again here.
    if (!m_objectId.isEmpty() && !object())
        forgetObject();
}

void PropertyBrowser::onAboutToQuit()
{
    // A spin box losing the focus this way applies its pending value.
    setFocus(Qt::OtherFocusReason);
}
