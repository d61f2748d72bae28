#pragma once

#include "board/dropshandlingitem.h"
#include "document/bobject.h"

#include <QGraphicsItem>
#include <QObject>
#include <QPointer>
#include <QVector>

class QMenu;
class Table;
class TableBorder;
class TableCellBackground;
class TableCellContextMenu;
class TableCellShade;

// One rectangle of a table, in the table's coordinates. It holds at most one content object (a
// text as a rule), laid out inside it, and can be shaded; its menu cuts, removes, shades and
// merges it, a double click edits its text, and an object dragged onto it becomes its content.
// Cells are no page objects: they travel in their table's map, each under an id of its own.
class TableCell : public QObject, public BObject, public QGraphicsItem, public DropsHandlingItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    // QObject and QGraphicsItem have parents of their own; the page object's parent is meant.
    using BObject::parentObject;

    TableCell(Table *table, const QRectF &rect, BObject *content, const QString &id);
    TableCell(const TableCell &other);
    ~TableCell() override;

    BObject *clone() const override;
    BProperties properties(int mode = 0) override;
    void initialize() override;
    void setProperties(const BProperties &map) override;

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

    QRectF rect() const { return m_rect; }
    void setRect(const QRectF &rect);
    BObject *textItem() const { return m_content; }
    void setTextItem(BObject *content, bool deleteOld);
    Table *table() const { return m_table; }
    void setTable(Table *table, bool notify);
    bool isShaded() const { return m_shaded; }
    bool isCellSelected() const { return m_selected; }
    void setCellSelected(bool selected);
    bool isRemoved() const { return m_removed; }
    void setRemoved(bool removed) { m_removed = removed; }
    bool isEditing() const { return m_editing; }
    bool noMenuOpen() const { return m_noMenuOpen; }
    void setMenuButtonVisible(bool visible);
    bool isDropHighlighted() const;

    // Slot 0 left, 1 top, 2 right, 3 bottom: the borders along the cell's edges, set by the table.
    QVector<TableBorder *> &borderSlots() { return m_borders; }

    // The content's own map rides in the cell's "content"; a cell rebuilds its content from it.
    static BProperties contentMap(const QString &value);

    // A stored rectangle of a table or a cell, in whole pixels; false for one that no page holds
    // (not a number, turned inside out or further out than a million pixels), which is not used.
    static bool storedRect(const QString &value, QRect &rect);

    // The pointer, as the table hands it on.
    void pointerPressed(const QPointF &scenePoint, Qt::MouseButton button);
    void pointerDoubleClicked();
    // The entries of the context menu, in their order, each running its slot on this cell.
    QMenu *createMenu();

    // DropsHandlingItem: a dragged selection over the cell.
    void dropSelection(Selection *selection, const QPoint &viewPoint) override;
    void selectionDragOver(Selection *selection, const QPointF &scenePoint) override;
    void selectionDragLeave(Selection *selection, const QPointF &scenePoint) override;
    void selectionTakenOut(Selection *selection, const QPoint &viewPoint) override;

public slots:
    void shadeCell();
    void addColumn();
    void addRow();
    void split2x2();
    void removeCell();
    void mergeCell();
    void editCell();
    void textChanged();
    void textEditFinished();
    void showMenu();
    void menuAboutToShow();
    void menuAboutToHide();

protected:
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void layoutContent();
    void growToFitText();
    void applyContent(const BProperties &map);
    void forgetContent();
    bool takesPointer() const;

    bool m_removed = false;
    BObject *m_content = nullptr;
    Table *m_table = nullptr;
    QRectF m_rect;
    bool m_shaded = false;
    bool m_selected = false;
    bool m_editing = false;
    bool m_noMenuOpen = true;
    QVector<TableBorder *> m_borders;
    TableCellBackground *m_background = nullptr;
    TableCellShade *m_shade = nullptr;
    TableCellContextMenu *m_menuButton = nullptr;
};
