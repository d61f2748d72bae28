#pragma once

#include "document/bobject.h"

#include <QGraphicsItem>
#include <QObject>
#include <QRect>
#include <QVector>

class TableBorder;
class TableCell;

// A page object made of rectangular cells that tile its area; the lines between them are borders
// derived from the cells' edges. Its map carries every cell's map in "content".
class Table : public QObject, public BObject, public QGraphicsItem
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

public slots:
    void cellsChanged();

private:
    void readCells(const QString &content);
    void growBorder(TableBorder *border);

    QRect m_geometry;
    QVector<TableCell *> m_cells;
    QVector<TableBorder *> m_borders;
};
