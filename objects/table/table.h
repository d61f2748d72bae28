#pragma once

#include "board/selectedtable.h"
#include "document/bobject.h"

#include <QGraphicsItem>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVector>

class TableBorder;
class TableCell;
class TableCellSelector;
class ControlIcon;
class QGraphicsSceneMouseEvent;

// A page object made of rectangular cells that tile its area; the lines between them are borders
// derived from the cells' edges. New cells only come from cutting one in halves, neighbours that
// form a rectangle merge back into one, and a removed cell leaves a hole. Its map carries every
// cell's map in "content".
class Table : public QObject, public BObject, public QGraphicsItem, public SelectedTable
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    // QObject and QGraphicsItem have parents of their own; the page object's parent is meant.
    using BObject::parentObject;

    Table();
    Table(const QVector<TableCell *> &cells, const QString &id);
    // A new table of the size the table dialog chose, its corner at the position.
    Table(const QPointF &position, const QString &id);
    Table(const Table &other);
    ~Table() override;

    // Tables hold tens of cells; a file or map naming more than this is damaged, and the borders
    // of so many would take long to find.
    static constexpr int maxCells = 1000;

    BObject *clone() const override;
    BProperties properties(int mode = 0) override;
    BObjectList childObjects() const override;
    void initialize() override;
    void setProperties(const BProperties &map) override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    QRect geometry() const { return m_geometry; }
    const QVector<TableCell *> &cells() const { return m_cells; }
    const QVector<TableBorder *> &borders() const { return m_borders; }
    // Takes the cells (owned from now on); normalising moves them so the table starts at (0, 0)
    // and moves the table there instead.
    void setCells(const QVector<TableCell *> &cells, bool normalise = false);
    void fitToCells(bool normalise);
    void rebuildBorders();

    // SelectedTable: what the selection frame and the board ask of a selected table.
    bool isDragInProgress() const override;
    bool noCellMenuOpen() const override;
    bool isBorderDragged() const override { return m_borderDragged; }

    // Cells and borders take the pointer only while the board's selection frame is shown.
    bool isSelectionVisible() const;
    bool isMerging() const { return m_merging; }
    TableCellSelector *selector() const;
    TableBorder *borderAt(const QPointF &scenePoint) const;
    TableBorder *activeBorder() const;
    void setActiveBorder(TableBorder *border);
    // Marks the cells inside the selector's rectangle and tells it whether they can merge.
    void updateMergeSelection();

public slots:
    void addColumn(TableCell *cell);
    void addRow(TableCell *cell);
    void split2x2(TableCell *cell);
    void removeCell(TableCell *cell);
    void initMergeCell(TableCell *cell);
    void cancelMergeCell();
    void applyMergeCell();
    void deselectAllCells();
    void deleteRemovedCells();
    void cellsChanged();

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void readCells(const QString &content);
    void growBorder(TableBorder *border);
    void takeCell(TableCell *cell);
    void dropSelector();
    void structureChanged();
    QList<TableCell *> cellsAt(const QPointF &scenePoint) const;

    QRect m_geometry;
    QVector<TableCell *> m_cells;
    QVector<TableBorder *> m_borders;
    QPointer<TableBorder> m_activeBorder;
    QPointer<TableCellSelector> m_selector;
    // The merge selector's icon that took the press, while the pointer is down.
    QPointer<ControlIcon> m_pressedIcon;
    bool m_merging = false;
    bool m_borderDragged = false;
};
