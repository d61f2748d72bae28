#pragma once

#include "widgets/customwidget.h"

#include <QMap>

class CustomPageWidget;
class QPropertyAnimation;

// The column of page tiles under their group headers in the page sorter. It slides its items to
// their places, lets the teacher drag a tile to another place or group and reports each change;
// it knows nothing of the document.
class PageContainer : public CustomWidget
{
    Q_OBJECT

public:
    explicit PageContainer(QWidget *parent = nullptr);

    void setDragLocked(bool locked) { m_dragLocked = locked; }
    bool isDragLocked() const { return m_dragLocked; }
    bool isBusy() const { return m_busy; }
    QList<CustomPageWidget *> tiles() const { return m_tiles; }
    QStringList groupOrder() const { return m_groupOrder; }
    CustomWidget *groupHeader(const QString &name) const { return m_headers.value(name); }
    QList<QWidget *> displayOrder() const { return m_displayOrder; }
    // Where the last layout pass sends an item (its animation's end, or where it stands).
    QRect targetGeometry(QWidget *item) const;

    static constexpr int kSpacing = 10;

public slots:
    void addWidget(CustomPageWidget *w, int index);
    // Appends tiles with one layout pass, each at its place at once.
    void addWidgets(const QList<CustomPageWidget *> &tiles);
    void addGroup(QString groupName);
    void removeWidget(int index);
    void removeWidget(QString id);
    void changeGroupName(QString oldName, QString newName);
    void removeGroups();
    void clear();
    void moveItem(int from, int to);
    void itemMoved(CustomPageWidget *w, QPoint p);
    void updateItems();
    void animationFinished();
    void setScale(double scale);

signals:
    void itemPosChanged(int from, int to);
    void groupChanged(CustomPageWidget *w, QString group);
    void addAnimationFinished();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int placedX(int width) const;
    void placeAtTop(QWidget *item);
    QPropertyAnimation *makeAnimation(QWidget *item);
    void adopt(CustomPageWidget *w, int index);
    void placeItem(QWidget *item, int &y);
    QString tileGroup(const CustomPageWidget *tile) const;
    QString groupOfHeader(QWidget *header) const;
    void dropOnHeader(CustomPageWidget *w, const QString &group);
    void dropBeside(CustomPageWidget *w, CustomPageWidget *target, bool before);

    QList<CustomPageWidget *> m_tiles;
    QMap<QString, CustomWidget *> m_headers;
    QStringList m_groupOrder;
    QList<QWidget *> m_displayOrder;
    QMap<QWidget *, QPropertyAnimation *> m_animations;
    bool m_busy = false;
    bool m_dragLocked = false;
    bool m_placeAtOnce = false;
    double m_scale = 1.0;
    // The last move a drag made, which the document then reports back through moveItem.
    QPair<int, int> m_dragMove{-1, -1};
};
