/*
 * Lays out a long column of group headers and page tiles and keeps tile widgets just for the
 * stretch near the viewport. updateItems gives each entry its y in one pass, fixes the widget's
 * height and ends in updateVisibleTiles, which drops and makes tiles by those y values. So a
 * change to the entries, groups or scale needs a layout pass before positions are used again.
 * Drags enter through itemMoved, which changes the entries, signals the change and lays out anew,
 * with m_busy holding off further moves meanwhile.
 */
#include "panels/pages/pagecontainer.h"

#include "widgets/custompagewidget.h"

#include <QEvent>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QSet>

#include <algorithm>

namespace {

// The largest height a widget may have (as a minimum, QWIDGETSIZE_MAX itself means none).
constexpr int kHighest = QWIDGETSIZE_MAX - 1;

} // namespace

PageContainer::PageContainer(QWidget *parent) : CustomWidget(parent)
{
    setBackgroundColor(QColor(236, 240, 241));
    setMinimumHeight(kSpacing);
    setMaximumHeight(kSpacing);
}

// The viewport must be an ancestor of this widget, as shiftForScroll and visibleArea map from it
// with mapFrom. After null, or once the viewport is destroyed and the QPointer empties, the parent
// stands in for it.
void PageContainer::setViewport(QWidget *viewport)
{
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    m_viewport = viewport;
    if (viewport)
        viewport->installEventFilter(this);
    updateVisibleTiles();
}

QStringList PageContainer::pageIds() const
{
    QStringList ids;
    ids.reserve(m_entries.size());
    for (const Entry &e : m_entries)
        ids.append(e.pageId);
    return ids;
}

QString PageContainer::pageIdAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).pageId : QString();
}

int PageContainer::indexOf(const QString &pageId) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).pageId == pageId)
            return i;
    }
    return -1;
}

int PageContainer::indexOfTile(const CustomPageWidget *tile) const
{
    if (!tile)
        return -1;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).tile == tile)
            return i;
    }
    return -1;
}

CustomPageWidget *PageContainer::tileAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).tile : nullptr;
}

QList<CustomPageWidget *> PageContainer::tiles() const
{
    QList<CustomPageWidget *> live;
    for (const Entry &e : m_entries) {
        if (e.tile)
            live.append(e.tile);
    }
    return live;
}

QSize PageContainer::tileSize() const
{
    return CustomPageWidget::tileSize(m_scale);
}

QRect PageContainer::tileGeometry(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return QRect();
    const QSize size = tileSize();
    return QRect(QPoint(placedX(size.width()), m_entries.at(index).y + m_shift), size);
}

QList<QWidget *> PageContainer::displayOrder() const
{
    QList<QWidget *> order;
    for (const Item &item : m_items) {
        if (item.header)
            order.append(item.header);
        else if (CustomPageWidget *tile = m_entries.at(item.entry).tile)
            order.append(tile);
    }
    return order;
}

int PageContainer::placedX(int width) const
{
    const QRect g = geometry();
    const int xc = (g.left() + g.right()) / 2;
    return int(xc - width / 2.0);
}

void PageContainer::placeAtTop(QWidget *item)
{
    item->setGeometry(placedX(item->width()), 0, item->width(), item->height());
}

// The animation is a child of the container, not of the item, so it outlives the item unless
// dropTile or removeGroups takes it out of m_animations and deletes it. An entry left in the map
// would point to a dead widget.
QPropertyAnimation *PageContainer::makeAnimation(QWidget *item)
{
    auto *animation = new QPropertyAnimation(item, "geometry", this);
    animation->setDuration(200);
    animation->setEasingCurve(QEasingCurve::Linear);
    m_animations.insert(item, animation);
    return animation;
}

// The index is clamped: one past the end appends, a negative one inserts at the front. The new
// entry has y 0 and no tile, so updateItems must run before the entries are searched by y.
void PageContainer::insertEntry(const QString &pageId, const QString &group, int index)
{
    Entry e;
    e.pageId = pageId;
    e.pageGroup = group;
    m_entries.insert(qBound(0, index, m_entries.size()), e);
}

void PageContainer::addPage(const QString &pageId, const QString &group, int index)
{
    insertEntry(pageId, group, index);
    updateItems();
}

void PageContainer::addPages(const QList<QPair<QString, QString>> &pages)
{
    m_entries.reserve(m_entries.size() + pages.size());
    for (const auto &page : pages)
        insertEntry(page.first, page.second, m_entries.size());
    // One pass lays out the column; each tile stands at its place at once.
    m_placeAtOnce = true;
    updateItems();
    m_placeAtOnce = false;
}

// The name goes into m_headers and m_groupOrder together, as updateItems relies on both holding
// the same names. The header starts at the top of the widget, and a layout pass slides it down
// from there unless m_placeAtOnce is set.
CustomWidget *PageContainer::makeHeader(const QString &groupName)
{
    auto *header = new CustomWidget(this);
    header->setText(groupName, Qt::AlignHCenter | Qt::AlignVCenter);
    header->setTextPixelSize(int(18 * m_scale));
    header->setMinimumSize(int(300 * m_scale), int(22 * m_scale));
    header->resize(header->minimumSize());
    makeAnimation(header);
    placeAtTop(header);
    m_headers.insert(groupName, header);
    m_groupOrder.append(groupName);
    header->setThemeObject(QStringLiteral("PageDialogGroupWidget"));
    header->show();
    return header;
}

void PageContainer::addGroup(QString groupName)
{
    makeHeader(groupName);
    updateItems();
}

// Needs the y of a finished layout pass, since the tile is put there without a slide. It is
// entered in its entry and in m_live before tileMade goes out, so a slot can already find it, and
// shown after that, so PagesDialog::dressTile can fill it before it is first painted.
void PageContainer::makeTile(int index)
{
    Entry &e = m_entries[index];
    auto *tile = new CustomPageWidget(this);
    tile->pageId = e.pageId;
    tile->pageGroup = e.pageGroup;
    tile->setScale(m_scale);
    QPropertyAnimation *animation = makeAnimation(tile);
    connect(animation, &QPropertyAnimation::finished, this, &PageContainer::animationFinished);
    e.tile = tile;
    m_live.append(tile);
    tile->setGeometry(tileGeometry(index));
    emit tileMade(tile, index);
    tile->show();
}

// The tile goes when control is back in the event loop: it may be the one whose click led here.
void PageContainer::dropTile(int index)
{
    CustomPageWidget *tile = m_entries.at(index).tile;
    if (!tile)
        return;
    m_entries[index].tile = nullptr;
    m_live.removeOne(tile);
    // The animation's own finished signal can lead here, by way of animationFinished and
    // PagesDialog::scrollToCurrentPage, which scrolls and so drops tiles. Hence it is deleted
    // later, not at once.
    if (QPropertyAnimation *animation = m_animations.take(tile)) {
        animation->stop();
        animation->deleteLater();
    }
    tile->hide();
    tile->deleteLater();
}

QString PageContainer::groupOfHeader(QWidget *header) const
{
    for (auto it = m_headers.cbegin(); it != m_headers.cend(); ++it) {
        if (it.value() == header)
            return it.key();
    }
    return QString();
}

// Moves y on past the header and a gap: a header 22 high at y 10 leaves y at 42. updateItems has
// stopped the running animations by now, so a header caught in mid-slide starts its new slide from
// where it stands.
void PageContainer::placeHeader(CustomWidget *header, int &y)
{
    const int x = placedX(header->width());
    if (header->geometry().topLeft() != QPoint(x, y + m_shift)) {
        QPropertyAnimation *animation = m_placeAtOnce ? nullptr : m_animations.value(header);
        if (animation) {
            animation->setStartValue(header->geometry());
            animation->setEndValue(QRect(x, y + m_shift, header->width(), header->height()));
            animation->start();
        } else {
            header->move(x, y + m_shift);
        }
    }
    Item item;
    item.header = header;
    m_items.append(item);
    y += header->height() + kSpacing;
}

void PageContainer::placeEntry(int index, int &y)
{
    Entry &e = m_entries[index];
    e.y = y;
    if (CustomPageWidget *tile = e.tile) {
        const QRect target = tileGeometry(index);
        if (tile->geometry() != target) {
            QPropertyAnimation *animation = m_placeAtOnce ? nullptr : m_animations.value(tile);
            // A slide leaves the size alone; a tile that must also change its size is set to its
            // target at once.
            if (animation && tile->size() == target.size()) {
                animation->setStartValue(tile->geometry());
                animation->setEndValue(target);
                animation->start();
            } else {
                tile->setGeometry(target);
            }
        }
    }
    Item item;
    item.entry = index;
    m_items.append(item);
    y += tileSize().height() + kSpacing;
}

QRect PageContainer::targetGeometry(QWidget *item) const
{
    QPropertyAnimation *animation = m_animations.value(item);
    if (animation && animation->state() == QAbstractAnimation::Running)
        return animation->endValue().toRect();
    return item->geometry();
}

QRect PageContainer::itemGeometry(const Item &item) const
{
    if (item.header)
        return item.header->geometry();
    if (CustomPageWidget *tile = m_entries.at(item.entry).tile)
        return tile->geometry();
    return tileGeometry(item.entry);
}

void PageContainer::updateItems()
{
    for (QPropertyAnimation *animation : qAsConst(m_animations)) {
        if (animation->state() != QAbstractAnimation::Stopped)
            animation->stop();
    }
    // Each page's group needs its name in m_groupOrder before the walk below, because the while
    // loop there ends when it meets that name.
    for (const Entry &e : qAsConst(m_entries)) {
        if (!m_headers.contains(e.pageGroup))
            makeHeader(e.pageGroup);
    }
    m_items.clear();
    int y = kSpacing;
    int k = 0;
    if (!m_groupOrder.isEmpty()) {
        QString current = m_groupOrder.first();
        placeHeader(m_headers.value(current), y);
        for (int i = 0; i < m_entries.size(); ++i) {
            const QString &group = m_entries.at(i).pageGroup;
            // With groups A, B and C and pages in A and C, the step from A to C takes k from 0 to
            // 1 and 2 and places the headers of B and C, so the empty group B keeps its header
            // between them.
            if (group != current) {
                current = group;
                // Walks the group order cyclically, so groups whose tiles are not contiguous
                // still get their header before them.
                while (m_groupOrder.at(k) != current) {
                    k = (k + 1) % m_groupOrder.size();
                    placeHeader(m_headers.value(m_groupOrder.at(k)), y);
                }
            }
            placeEntry(i, y);
        }
        for (int i = k + 1; i < m_groupOrder.size(); ++i)
            placeHeader(m_headers.value(m_groupOrder.at(i)), y);
    }
    m_contentHeight = y;
    // Equal limits fix the height. A new height can bring a resizeEvent, which calls updateItems
    // again; that pass arrives at the same height, so it goes no further.
    setMinimumHeight(std::min(y, kHighest));
    setMaximumHeight(std::min(y, kHighest));
    update();
    updateVisibleTiles();
}

// A column higher than a widget may be is mapped onto the widget's height: the scrolled part of
// the widget stands for as large a part of the column.
int PageContainer::shiftForScroll() const
{
    const int height = std::min(m_contentHeight, kHighest);
    QWidget *viewport = m_viewport ? m_viewport.data() : parentWidget();
    if (m_contentHeight <= height || !viewport)
        return 0;
    // The scroll range is height - shown in the widget and m_contentHeight - shown in the column.
    // Were the limit 400, the column 1000 and 100 shown, a top of 150 would give 150 * 900 / 300 =
    // 450 and a shift of -300; the last top, 300, gives 900, so the column's end can be reached.
    const int shown = std::min(viewport->height(), height);
    const int top = qBound(0, mapFrom(viewport, QPoint(0, 0)).y(), height - shown);
    // The product can pass the range of int for a column this high, hence qint64. std::max keeps
    // the divisor from being 0 when the whole widget is shown.
    const qint64 columnTop = qint64(top) * (m_contentHeight - shown) / std::max(1, height - shown);
    return int(top - columnTop);
}

void PageContainer::applyShift(int shift)
{
    const int delta = shift - m_shift;
    m_shift = shift;
    if (delta == 0)
        return;
    QList<QWidget *> placed;
    for (CustomWidget *header : qAsConst(m_headers))
        placed.append(header);
    for (CustomPageWidget *tile : qAsConst(m_live))
        placed.append(tile);
    for (QWidget *item : qAsConst(placed)) {
        // The target is read before the animation stops; afterwards targetGeometry would return
        // the place in mid-slide.
        const QRect target = targetGeometry(item);
        if (QPropertyAnimation *animation = m_animations.value(item))
            animation->stop();
        item->setGeometry(target.translated(0, delta));
    }
}

QRect PageContainer::visibleArea() const
{
    if (!isVisible())
        return QRect();
    QWidget *viewport = m_viewport ? m_viewport.data() : parentWidget();
    if (!viewport)
        return rect();
    return QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size()) & rect();
}

void PageContainer::updateVisibleTiles()
{
    applyShift(shiftForScroll());
    const QRect area = visibleArea();
    int first = 0;
    int last = 0;
    if (!area.isEmpty()) {
        // a tile's height beyond each edge, so a short scroll finds its tiles made
        const int h = tileSize().height();
        // With tiles 200 high, no shift and an area from 1000 to 1599, top is 800 and bottom 1799,
        // so the range takes in the entries with y from 601 to 1799.
        const int top = area.top() - m_shift - h;
        const int bottom = area.bottom() - m_shift + h;
        const auto begin = m_entries.cbegin();
        // The binary searches need the entries sorted by y, which holds after a layout pass
        // because y grows with each item placed.
        first = int(
            std::partition_point(begin, m_entries.cend(), [&](const Entry &e) { return e.y + h <= top; }) -
            begin);
        last =
            int(std::partition_point(begin, m_entries.cend(), [&](const Entry &e) { return e.y <= bottom; }) -
                begin);
    }
    QSet<CustomPageWidget *> kept;
    for (int i = first; i < last; ++i) {
        if (m_entries.at(i).tile)
            kept.insert(m_entries.at(i).tile);
    }
    const QList<CustomPageWidget *> live = m_live;
    for (CustomPageWidget *tile : live) {
        // the tile being dragged stays with the pointer
        if (kept.contains(tile) || QWidget::mouseGrabber() == tile)
            continue;
        // The signal goes out while the tile still belongs to its entry, so
        // PagesDialog::keepRemoveMark can save its mark before it is let go.
        emit tileLeaving(tile);
        dropTile(indexOfTile(tile));
    }
    for (int i = first; i < last; ++i) {
        if (!m_entries.at(i).tile)
            makeTile(i);
    }
}

void PageContainer::itemMoved(CustomPageWidget *w, QPoint p)
{
    const int dragged = indexOfTile(w);
    if (m_busy || m_dragLocked || m_items.size() < 2 || dragged < 0)
        return;
    int targetIndex = -1;
    // Item 0 is the first group's header, with nothing above it to drop into; starting at 1 also
    // keeps targetIndex - 1 in range. A header's entry is -1, so it does not match the dragged
    // page.
    for (int i = 1; i < m_items.size(); ++i) {
        const Item &item = m_items.at(i);
        if (item.entry != dragged && itemGeometry(item).contains(p)) {
            targetIndex = i;
            break;
        }
    }
    if (targetIndex < 0)
        return;
    const Item target = m_items.at(targetIndex);
    const QRect g = itemGeometry(target);
    const int cy = (g.top() + g.bottom()) / 2;
    // A 20-pixel header lies wholly within 10 pixels of its centre line; its dead band is a
    // quarter of its height, so a drop on its halves can still reach it.
    const int dead = target.header ? std::min(10, g.height() / 4) : 10;
    // For a header from 100 to 121 the centre is 110 and the band 22 / 4 = 5: a y under 105 means
    // its upper part, one over 115 its lower part, and between them nothing happens.
    if (p.y() < cy - dead) {
        if (m_items.at(targetIndex - 1).entry == dragged)
            return;
        if (target.header) {
            // The header above the target names the group the tile joins at its end.
            for (int i = targetIndex - 1; i >= 0; --i) {
                if (m_items.at(i).header) {
                    dropOnHeader(w, groupOfHeader(m_items.at(i).header));
                    return;
                }
            }
            return;
        }
        dropBeside(dragged, target.entry, true);
    } else if (p.y() > cy + dead) {
        if (targetIndex + 1 < m_items.size() && m_items.at(targetIndex + 1).entry == dragged)
            return;
        if (target.header) {
            dropOnHeader(w, groupOfHeader(target.header));
            return;
        }
        dropBeside(dragged, target.entry, false);
    }
}

// Changes the group and leaves the entry at its index. The signal comes before w->pageGroup is
// set, so a slot can still read the old group from the tile. The index is looked up after it,
// since a slot may have moved the entries.
void PageContainer::dropOnHeader(CustomPageWidget *w, const QString &group)
{
    m_busy = true;
    emit groupChanged(w, group);
    w->pageGroup = group;
    const int index = indexOfTile(w);
    if (index >= 0)
        m_entries[index].pageGroup = group;
    updateItems();
    m_busy = false;
}

void PageContainer::dropBeside(int from, int target, bool before)
{
    CustomPageWidget *w = m_entries.at(from).tile;
    const QString group = m_entries.at(target).pageGroup;
    if (m_entries.at(from).pageGroup != group) {
        emit groupChanged(w, group);
        w->pageGroup = group;
        m_entries[from].pageGroup = group;
    }
    // The index wanted is the one after the dragged entry has been taken out: from 1 to before 4
    // gives 3, from 4 to behind 1 gives 2. A tile dragged just past the next group's header, to
    // before its first page, keeps its index and changes its group alone.
    int to = target;
    if (before && from < to)
        to -= 1;
    if (!before && to < from)
        to += 1;
    m_busy = true;
    m_entries.move(from, to);
    // Noted before the signal, because the document's report can reach moveItem while the signal
    // is still being handled.
    m_dragMove = {from, to};
    emit itemPosChanged(from, to);
    updateItems();
    // The busy flag stays up until the tiles have slid to their places.
    bool sliding = false;
    for (QPropertyAnimation *animation : qAsConst(m_animations))
        sliding = sliding || animation->state() == QAbstractAnimation::Running;
    if (!sliding)
        m_busy = false;
}

void PageContainer::removeWidget(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    // The tile goes before its entry: one left in m_live without an entry would make
    // updateVisibleTiles call dropTile with -1.
    dropTile(index);
    m_entries.removeAt(index);
    updateItems();
}

void PageContainer::removeWidget(QString id)
{
    removeWidget(indexOf(id));
}

// The header widget stays, with its animation and its place in the group order. renamePagesGroup
// has to follow before the next layout pass, or updateItems would make another header for the old
// name that the pages still carry.
void PageContainer::changeGroupName(QString oldName, QString newName)
{
    CustomWidget *header = m_headers.take(oldName);
    if (!header)
        return;
    header->setText(newName, Qt::AlignHCenter | Qt::AlignVCenter);
    m_headers.insert(newName, header);
    const int at = m_groupOrder.indexOf(oldName);
    if (at >= 0)
        m_groupOrder[at] = newName;
}

void PageContainer::renamePagesGroup(const QString &oldName, const QString &newName)
{
    for (Entry &e : m_entries) {
        if (e.pageGroup != oldName)
            continue;
        e.pageGroup = newName;
        if (e.tile)
            e.tile->pageGroup = newName;
    }
}

void PageContainer::removeGroups()
{
    for (CustomWidget *header : qAsConst(m_headers)) {
        // Unlike a tile's animation, a header's has no slot on its finished signal that could lead
        // here, so it can be deleted at once.
        if (QPropertyAnimation *animation = m_animations.take(header)) {
            animation->stop();
            delete animation;
        }
        delete header;
    }
    m_headers.clear();
    m_groupOrder.clear();
    m_items.erase(
        std::remove_if(m_items.begin(), m_items.end(), [](const Item &item) { return item.header; }),
        m_items.end());
}

void PageContainer::clear()
{
    removeGroups();
    for (int i = 0; i < m_entries.size(); ++i)
        dropTile(i);
    m_entries.clear();
    m_items.clear();
}

// A move made by a drag is already in the list; one from elsewhere (an undo) is made here.
void PageContainer::moveItem(int from, int to)
{
    // The note is used up here, so the same move made later by an undo or redo is carried out.
    // After a move made below, the y values are out of order until the caller runs updateItems.
    if (m_dragMove == qMakePair(from, to)) {
        m_dragMove = {-1, -1};
        return;
    }
    if (from < 0 || to < 0 || from >= m_entries.size() || to >= m_entries.size() || from == to)
        return;
    m_entries.move(from, to);
}

// Runs at the end of a tile's slide and on a click, from PagesDialog::selectedChanged. Drag moves
// count again from here on.
void PageContainer::animationFinished()
{
    m_busy = false;
    emit addAnimationFinished();
}

void PageContainer::setScale(double scale)
{
    m_scale = scale;
    for (CustomPageWidget *tile : qAsConst(m_live))
        tile->setScale(scale);
    for (CustomWidget *header : qAsConst(m_headers)) {
        header->setFixedSize(int(300 * scale), int(20 * scale));
        header->setTextPixelSize(int(18 * scale));
    }
    updateItems();
}

// The width is tied to the parent's, and the layout runs again because placedX centres the items
// on the new width.
void PageContainer::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    if (QWidget *parent = parentWidget()) {
        setMinimumWidth(parent->width());
        setMaximumWidth(parent->width());
    }
    updateItems();
}

void PageContainer::showEvent(QShowEvent *event)
{
    CustomWidget::showEvent(event);
    updateVisibleTiles();
}

bool PageContainer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        updateVisibleTiles();
    return CustomWidget::eventFilter(watched, event);
}
