#pragma once

#include "widgets/customwidget.h"

#include <QMap>
#include <QPair>
#include <QPointer>
#include <QVector>

class CustomPageWidget;
class QPropertyAnimation;

// The column of page tiles under their group headers in the page sorter. It holds one entry per
// page and makes tiles only for the entries on screen (a document may have a hundred thousand
// pages); it slides its items to their places, lets the teacher drag a tile to another place or
// group and reports each change; it knows nothing of the document.
class PageContainer : public CustomWidget
{
    Q_OBJECT

public:
    explicit PageContainer(QWidget *parent = nullptr);

    // What is on screen of the column: the rectangle of this widget, the parent by default.
    void setViewport(QWidget *viewport);

    void setDragLocked(bool locked) { m_dragLocked = locked; }
    bool isDragLocked() const { return m_dragLocked; }
    bool isBusy() const { return m_busy; }

    int count() const { return m_entries.size(); }
    QStringList pageIds() const;
    QString pageIdAt(int index) const;
    int indexOf(const QString &pageId) const;
    int indexOfTile(const CustomPageWidget *tile) const;
    // The tile of the page at index while it is on screen, else null.
    CustomPageWidget *tileAt(int index) const;
    // The tiles that exist, in page order.
    QList<CustomPageWidget *> tiles() const;
    // Where the last layout pass puts the tile of the page at index.
    QRect tileGeometry(int index) const;
    // The height of the whole column; the widget is as high, up to the largest height a widget
    // may have (about 90,000 tiles), beyond which scrolling it scrolls the column faster.
    int contentHeight() const { return m_contentHeight; }

    QStringList groupOrder() const { return m_groupOrder; }
    CustomWidget *groupHeader(const QString &name) const { return m_headers.value(name); }
    // The headers and tiles that exist, in the order they stand.
    QList<QWidget *> displayOrder() const;
    // Where the last layout pass sends an item (its animation's end, or where it stands).
    QRect targetGeometry(QWidget *item) const;

    static constexpr int kSpacing = 10;

public slots:
    void addPage(const QString &pageId, const QString &group, int index);
    // Appends pages with one layout pass, each tile at its place at once.
    void addPages(const QList<QPair<QString, QString>> &pages);
    void addGroup(QString groupName);
    void removeWidget(int index);
    void removeWidget(QString id);
    void changeGroupName(QString oldName, QString newName);
    // The pages of a renamed group follow it.
    void renamePagesGroup(const QString &oldName, const QString &newName);
    void removeGroups();
    void clear();
    void moveItem(int from, int to);
    void itemMoved(CustomPageWidget *w, QPoint p);
    void updateItems();
    // Makes the tiles that came on screen and lets go of those that left it.
    void updateVisibleTiles();
    void animationFinished();
    void setScale(double scale);

signals:
    void itemPosChanged(int from, int to);
    void groupChanged(CustomPageWidget *w, QString group);
    void addAnimationFinished();
    // A tile was made for the page at index as it came on screen.
    void tileMade(CustomPageWidget *tile, int index);
    // A tile leaves the screen and is let go of.
    void tileLeaving(CustomPageWidget *tile);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        QString pageId;
        QString pageGroup;
        CustomPageWidget *tile = nullptr;
        int y = 0;
    };
    // A header (widget set) or the page entry at index, in the order they stand.
    struct Item
    {
        CustomWidget *header = nullptr;
        int entry = -1;
    };

    CustomWidget *makeHeader(const QString &groupName);
    QSize tileSize() const;
    int placedX(int width) const;
    void placeAtTop(QWidget *item);
    QPropertyAnimation *makeAnimation(QWidget *item);
    void insertEntry(const QString &pageId, const QString &group, int index);
    void makeTile(int index);
    void dropTile(int index);
    void placeHeader(CustomWidget *header, int &y);
    void placeEntry(int index, int &y);
    QRect itemGeometry(const Item &item) const;
    QRect visibleArea() const;
    int shiftForScroll() const;
    void applyShift(int shift);
    QString groupOfHeader(QWidget *header) const;
    void dropOnHeader(CustomPageWidget *w, const QString &group);
    void dropBeside(int from, int target, bool before);

    QVector<Entry> m_entries;
    QList<CustomPageWidget *> m_live;
    QMap<QString, CustomWidget *> m_headers;
    QStringList m_groupOrder;
    QList<Item> m_items;
    QMap<QWidget *, QPropertyAnimation *> m_animations;
    QPointer<QWidget> m_viewport;
    bool m_busy = false;
    bool m_dragLocked = false;
    bool m_placeAtOnce = false;
    double m_scale = 1.0;
    int m_contentHeight = kSpacing;
    // Added to a column position to place it in the widget (not 0 only past the largest height).
    int m_shift = 0;
    // The last move a drag made, which the document then reports back through moveItem.
    QPair<int, int> m_dragMove{-1, -1};
};
