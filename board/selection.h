#pragma once

#include "board/guardedobject.h"
#include "document/bproperties.h"

#include <QColor>
#include <QGraphicsItem>
#include <QHash>
#include <QObject>
#include <QPen>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QWidget>

class BObject;
class BPage;
namespace BoardPanels {
class PropertyPanel;
class TextEditor;
} // namespace BoardPanels
class SelectionMenuInterface;
class SelectionMediaBar;
class SelectedTable;
class ImageSliceEditor;
class QGraphicsSceneMouseEvent;
class QPainterPath;

// The frame around the selected objects of the shown page: a dashed rectangle with eight grab
// handles (the top-right one rotates) and a rotation-snap toggle, drawn above every object.
// It holds its objects by id (with a guard where the object is a QObject) and resolves them on
// the page it is shown on, so an object deleted by the eraser, undo or an incoming update simply
// drops out of the selection.
class Selection : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    // Keys of handleRects.
    enum Handle {
        TopLeft = 0,
        TopMiddle = 1,
        Rotate = 2,
        LeftMiddle = 3,
        RightMiddle = 4,
        BottomLeft = 5,
        BottomMiddle = 6,
        BottomRight = 7,
        HyperlinkBadge = 8,
        ReversalVertical = 9,
        ReversalHorizontal = 10,
        MirrorUp = 11,
        MirrorRight = 12,
        MirrorDown = 13,
        MirrorLeft = 14
    };

    explicit Selection(QObject *parent = nullptr);
    ~Selection() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void setClassicMenu(QWidget *menu) { _classicMenu = menu; }
    // The rich-text bar of in-place editing, owned by the controller.
    void setTextEditUi(BoardPanels::TextEditor *editor);
    BoardPanels::TextEditor *textEditUi() const;
    // The geometry panel, made on the first selection of one object.
    BoardPanels::PropertyPanel *propertyBrowser() const;
    // The modern style's menu beside the frame, or null; borrowed.
    void setSelectionMenu(SelectionMenuInterface *menu);
    SelectionMenuInterface *selectionMenu() const;
    void setMenuWidget(QWidget *widget) { _menuWidget = widget; }
    void setHandleScale(double k);
    double handleScale() const { return _handleScale; }

    // Selecting
    bool addObject(BObject *object, bool checkClone = true);
    void selectFromPage(BPage *page, bool checkClone = true);
    void prepareSelection(bool checkClone);
    void removeSelectedItems();
    void deleteSelectedObjects(BPage *page);
    BObjectList selectedObjects() const;
    QStringList selectedObjectIds() const;
    bool isEmpty() const { return selectedObjects().isEmpty(); }
    BObjectList lastSelectedObjects() const;
    void removeFromLastSelected(BObject *object);

    // Queries and state
    bool isLockFrame() const { return _lockFrame; }
    bool isTableSelected() const { return _tableSelected; }
    // The one selected table, while one is; null otherwise.
    SelectedTable *selectedTable() const;
    bool isTextEditMode() const { return _textEditMode; }
    void setTextEditFlag(bool on) { _textEditMode = on; }
    bool isTableCellEditing() const { return _tableCellEditing; }
    void setTableCellEditing(bool on) { _tableCellEditing = on; }
    bool hasHyperlink() const { return !_hyperLink.isEmpty(); }
    QString hyperlink() const { return _hyperLink; }
    int hyperlinkKind() const { return _hyperlinkKind; }
    bool hasHyperlinkBadge() const { return _hyperlinkBadge; }
    // The slicer is shown over the frame.
    bool isImageSliceActive() const;
    bool isInfiniteCloneMode() const { return _infiniteClone; }
    bool isMirrorMode() const { return _mirrorMode; }
    bool isReversalMode() const { return _reversalMode; }
    bool isRotating() const { return _rotating; }
    bool isResizing() const { return _resizing; }
    int activeHandle() const { return _activeHandle; }
    double appliedAngle() const { return _appliedAngle; }
    double rawAngle() const { return _rawAngle; }
    QColor penColor() const { return _penColor; }
    QColor fillColor() const { return _fillColor; }
    int minPenWidth() const { return _minPenWidth; }

    // Geometry, in item coordinates (scene coordinates outside a drag)
    QRectF contentRect() const { return _contentRect; }
    QRectF handleRect(int handle) const { return _handleRects.value(handle); }
    QRectF snapToggleRect() const { return _snapToggleRect; }
    QRectF selectedObjectsRect() const;

    // View helpers
    QWidget *boardView() const;
    QPoint mapToBoardView(const QPointF &itemPoint) const;

    // Style commands on every selected object
    void setFillColor(const QColor &color);
    void setPenColor(const QColor &color);
    void setPenWidth(int width);
    void toggleShapeExtra(int kind);

    // Floating widgets that accompany a selection: the selection menu is placed beside the
    // rotate handle, or over the frame's left while its action list is open.
    void repositionFloatingWidgets();
    // Shows the media bar under the frame while exactly one media object is selected.
    void updateMediaBar();
    QPoint selectionMenuPoint();
    QPoint editMenuPoint();
    void updateTextEditPosition();

    // Transforms of the selected objects; the controller records them when the drag ends.
    void moveSelectedObjects(const QPointF &delta);
    void rotateBy(double degrees);
    // False when refused: no object may become smaller than one unit.
    bool scaleBy(double factor);
    bool resizeByHandle(const QPointF &previous, const QPointF &current);
    // Composes the step kept in the item's data slots (factors, rotation) about the anchor.
    static void applyTransformStep(QGraphicsItem *item, const QPointF &anchor);
    void setMirrorMode(bool on);
    void setReversalMode(bool on);
    void dimForDrag();
    void restoreOpacityAfterDrag();
    void restoreFullOpacity(BObject *object);
    void restoreFullOpacity(const BObjectList &objects);
    void restoreSelectedFullOpacity();
    // A drag that the controller's event filter drives (the infinite clone's copy).
    void forwardDragMove(QGraphicsSceneMouseEvent *event);

    // Lock frames: each locked object in a frame of its own, with the badge that unlocks it.
    void lockSelectedObjects();
    bool unlockObject(BObject *object);
    void dissolveLockFrame(bool keepLocked);
    void removeLockFrames();
    void toggleSelecFromLockObjects(const QPointF &point);
    void toggleSelecFromLockObjects(const QPainterPath &area);
    void clearLockFrameSelection();
    bool unlockAtBadge(const QPointF &scenePoint);
    BObjectList selectedLockedObjects() const;
    bool hasLockedObjects() const;
    QList<Selection *> lockFrames() const;
    bool isLockHighlighted() const;

    // Infinite clone: every drag of the frame leaves a copy of the clone sources behind.
    void toggleInfiniteClone();
    void stopInfiniteClone();
    BObjectList cloneSources() const;

    // The hyperlink of the selected object under a point, and the kind of a link text.
    void updateHyperlink(const QPointF &scenePoint);
    static int hyperlinkType(const QString &text);

    void setEditTextMode(bool on);
    void startTextEditing();
    void startImageSlice();

signals:
    void textSelectionDisabled();
    void hyperLinkClicked(QString hyperlink, int linkType);
    void reversalVertical();
    void reversalHorizontal();
    void mirroredUp();
    void mirroredRight();
    void mirroredBottom();
    void mirroredLeft();
    void isItemSelected(bool selected);

public slots:
    void updateContentRect();
    void stopImageSlice();
    void deferredHyperlinkClick();

protected:
    bool sceneEvent(QEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    struct Entry
    {
        QString id;
        GuardedObject object;
    };
    BPage *framePage() const;
    BObjectList resolve(const QList<Entry> &entries) const;
    void layoutHandles();
    QPixmap loadIcon(const QString &path, const QSize &size, int turn = 0) const;
    static void applySceneTransform(QGraphicsItem *item, const QTransform &sceneStep);
    void rotationStep(const QPointF &current, const QPointF &previous);
    QList<QGraphicsItem *> itemsUnderOutsideSelection(const QPointF &scenePos) const;
    void updateDropTargets(QGraphicsSceneMouseEvent *event);
    bool pressBadges(const QPointF &p);
    QRectF cornerBadgeRect(const QSizeF &icon) const;
    QRectF cloneBadgeRect() const;
    void paintLockFrame(QPainter *painter);
    void paintCloneFrame(QPainter *painter);
    void paintBadges(QPainter *painter);
    void showMenuForSelection(const BObjectList &objects);
    void hideSelectionMenu();
    // A shown slicer leaves the frame and hides.
    void detachImageSlicer();
    void showSelectionMenu();
    void removeDeletedObjects(BPage *page, const BObjectList &objects);
    bool isTextEditorShown() const;
    void hideTextEditor();
    QPoint textEditorPoint() const;
    void preparePropertyBrowser(BObject *object);
    void connectPropertyBrowser(QObject *menu);

    QPen _framePen;
    QBrush _frameBrush;
    QRectF _contentRect;
    QHash<int, QRectF> _handleRects;
    int _activeHandle = -1;
    QWidget *_classicMenu = nullptr;
    SelectionMenuInterface *_selectionMenu = nullptr;
    // Made on the first slicing, owned; a child of the frame item only while it is shown.
    ImageSliceEditor *_imageSlicer = nullptr;
    QPointer<QWidget> _selectionMenuWidget;
    // The menu stands left of the frame; its action list opens leftwards too.
    bool _menuFlipped = false;
    QList<Entry> _selectedObjects;
    QList<Entry> _lastSelectedObjects;
    QList<Entry> _cloneSources;
    // Guarded: a lock frame goes with the scene it is in.
    QList<QPointer<Selection>> _lockFrames;
    QList<QPointer<Selection>> *_ownerLockFrames = nullptr;
    QList<QGraphicsItem *> _hoverTargets;
    QHash<int, QPixmap> _hyperlinkIcons;
    QHash<int, QPixmap> _badgeIcons;
    QString _hyperLink;
    int _hyperlinkKind = 0;
    double _handleScale = 1.0;
    QPixmap _lockIcon;
    QPixmap _sideIcon;
    QPixmap _topLeftIcon;
    QPixmap _rotateIcon;
    QPixmap _bottomLeftIcon;
    QPixmap _bottomRightIcon;
    QPixmap _snapOnIcon;
    QPixmap _snapOffIcon;
    QPixmap _cloneIcon;
    QRectF _snapToggleRect;
    int _savedCursorShape = -1;
    QPointer<QWidget> _menuWidget;
    BoardPanels::TextEditor *_textEditUi = nullptr;
    QPointer<QWidget> _textEditWidget;
    BoardPanels::PropertyPanel *_propertyBrowser = nullptr;
    QPointer<QWidget> _propertyBrowserWidget;
    // The bar under one selected media object: made on first need, owned by the board view.
    SelectionMediaBar *_mediaBar = nullptr;
    QPointer<QWidget> _mediaBarWidget;
    bool _rotating = false;
    bool _resizing = false;
    bool _lockFrame = false;
    bool _textEditMode = false;
    bool _hyperlinkBadge = false;
    bool _reversalMode = false;
    bool _mirrorMode = false;
    bool _tableCellEditing = false;
    bool _tableSelected = false;
    bool _infiniteClone = false;
    int _minPenWidth = 50;
    QColor _penColor;
    QColor _fillColor;
    QPointF _lastScenePos;
    // Gap between the frame and the selection menu.
    int _menuMargin = 20;
    double _appliedAngle = 0;
    double _rawAngle = 0;
    bool _moved = false;
    bool _dragFromFilter = false;
};

QList<int> objectTypes(const BObjectList &objects);
