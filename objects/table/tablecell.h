#pragma once

#include "document/bobject.h"

#include <QGraphicsItem>
#include <QObject>
#include <QVector>

class Table;
class TableBorder;
class TableCellBackground;
class TableCellShade;

// One rectangle of a table, in the table's coordinates. It holds at most one content object (a
// text as a rule), laid out inside it, and can be shaded. Cells are no page objects: they travel in
// their table's map, each under an id of its own.
class TableCell : public QObject, public BObject, public QGraphicsItem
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

    // Slot 0 left, 1 top, 2 right, 3 bottom: the borders along the cell's edges, set by the table.
    QVector<TableBorder *> &borderSlots() { return m_borders; }

    // The content's own map rides in the cell's "content"; a cell rebuilds its content from it.
    static BProperties contentMap(const QString &value);

public slots:
    void shadeCell();

private:
    void layoutContent();
    void applyContent(const BProperties &map);

    BObject *m_content = nullptr;
    Table *m_table = nullptr;
    QRectF m_rect;
    bool m_shaded = false;
    bool m_selected = false;
    QVector<TableBorder *> m_borders;
    TableCellBackground *m_background = nullptr;
    TableCellShade *m_shade = nullptr;
};
