#pragma once

#include <QGraphicsItem>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRectF>

class ControlIcon;
class Table;
class TableCell;

// The rubber band of a merge: four arrow handles stretch it over neighbouring cells; the accept
// icon merges the cells inside it (shown only while they tile their bounding box), the cancel icon
// gives up.
class TableCellSelector : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    enum Icon {
        LeftHandle = 1,
        UpHandle = 2,
        RightHandle = 3,
        DownHandle = 4,
        AcceptIcon = 5,
        CancelIcon = 6
    };

    explicit TableCellSelector(Table *table);
    ~TableCellSelector() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void start(TableCell *cell);
    QRectF selection() const { return m_selection; }
    QRectF origin() const { return m_origin; }
    QRectF merged() const { return m_merged; }
    void setMerged(const QRectF &rect) { m_merged = rect; }
    bool isValid() const { return m_valid; }
    void setValid(bool valid);
    TableCell *originCell() const { return m_originCell; }
    ControlIcon *icon(int id) const;
    // The icon whose rectangle holds the point (in the selector's coordinates), or none.
    ControlIcon *iconAt(const QPointF &point) const;

public slots:
    void iconPressed(int id);
    void iconReleased(int id);
    void iconMoved(int id, QPoint delta);

private:
    void layoutIcons();

    QRectF m_selection;
    QRectF m_origin;
    QRectF m_merged;
    QList<ControlIcon *> m_handles;
    ControlIcon *m_accept = nullptr;
    ControlIcon *m_cancel = nullptr;
    Table *m_table;
    TableCell *m_originCell = nullptr;
    bool m_valid = false;
};
