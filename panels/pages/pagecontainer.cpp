#include "panels/pages/pagecontainer.h"

#include "widgets/custompagewidget.h"

#include <QPropertyAnimation>
#include <QResizeEvent>

#include <algorithm>

PageContainer::PageContainer(QWidget *parent) : CustomWidget(parent)
{
    setBackgroundColor(QColor(236, 240, 241));
    setMinimumHeight(kSpacing);
    setMaximumHeight(kSpacing);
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

QPropertyAnimation *PageContainer::makeAnimation(QWidget *item)
{
    auto *animation = new QPropertyAnimation(item, "geometry", this);
    animation->setDuration(200);
    animation->setEasingCurve(QEasingCurve::Linear);
    m_animations.insert(item, animation);
    return animation;
}

void PageContainer::adopt(CustomPageWidget *w, int index)
{
    w->setParent(this);
    w->setScale(m_scale);
    m_tiles.insert(qBound(0, index, m_tiles.size()), w);
    QPropertyAnimation *animation = makeAnimation(w);
    connect(animation, &QPropertyAnimation::finished, this, &PageContainer::animationFinished);
    placeAtTop(w);
    w->show();
}

void PageContainer::addWidget(CustomPageWidget *w, int index)
{
    if (!w)
        return;
    adopt(w, index);
    updateItems();
}

void PageContainer::addWidgets(const QList<CustomPageWidget *> &tiles)
{
    for (CustomPageWidget *w : tiles) {
        if (w)
            adopt(w, m_tiles.size());
    }
    // One pass lays out the column; each tile stands at its place at once, as a slide from the
    // top of thousands of tiles would move every one of them at every frame.
    m_placeAtOnce = true;
    updateItems();
    m_placeAtOnce = false;
}

void PageContainer::addGroup(QString groupName)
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
    updateItems();
}

QString PageContainer::tileGroup(const CustomPageWidget *tile) const
{
    return tile->pageGroup;
}

QString PageContainer::groupOfHeader(QWidget *header) const
{
    for (auto it = m_headers.cbegin(); it != m_headers.cend(); ++it) {
        if (it.value() == header)
            return it.key();
    }
    return QString();
}

void PageContainer::placeItem(QWidget *item, int &y)
{
    const int x = placedX(item->width());
    if (item->geometry().topLeft() != QPoint(x, y)) {
        QPropertyAnimation *animation = m_placeAtOnce ? nullptr : m_animations.value(item);
        if (animation) {
            animation->setStartValue(item->geometry());
            animation->setEndValue(QRect(x, y, item->width(), item->height()));
            animation->start();
        } else {
            item->move(x, y);
        }
    }
    m_displayOrder.append(item);
    y += item->height() + kSpacing;
}

QRect PageContainer::targetGeometry(QWidget *item) const
{
    QPropertyAnimation *animation = m_animations.value(item);
    if (animation && animation->state() == QAbstractAnimation::Running)
        return animation->endValue().toRect();
    return item->geometry();
}

void PageContainer::updateItems()
{
    for (QPropertyAnimation *animation : qAsConst(m_animations)) {
        if (animation->state() != QAbstractAnimation::Stopped)
            animation->stop();
    }
    for (CustomPageWidget *tile : qAsConst(m_tiles)) {
        if (!m_headers.contains(tileGroup(tile))) {
            addGroup(tileGroup(tile));
            return;
        }
    }
    m_displayOrder.clear();
    int y = kSpacing;
    int k = 0;
    if (!m_groupOrder.isEmpty()) {
        QString current = m_groupOrder.first();
        placeItem(m_headers.value(current), y);
        for (CustomPageWidget *tile : qAsConst(m_tiles)) {
            if (tileGroup(tile) != current) {
                current = tileGroup(tile);
                // Walks the group order cyclically, so groups whose tiles are not contiguous
                // still get their header before them.
                while (m_groupOrder.at(k) != current) {
                    k = (k + 1) % m_groupOrder.size();
                    placeItem(m_headers.value(m_groupOrder.at(k)), y);
                }
            }
            placeItem(tile, y);
        }
        for (int i = k + 1; i < m_groupOrder.size(); ++i)
            placeItem(m_headers.value(m_groupOrder.at(i)), y);
    }
    setMinimumHeight(y);
    setMaximumHeight(y);
    update();
}

void PageContainer::itemMoved(CustomPageWidget *w, QPoint p)
{
    if (m_busy || m_dragLocked || m_displayOrder.size() < 2 || !w)
        return;
    QWidget *target = nullptr;
    int targetIndex = -1;
    for (int i = 1; i < m_displayOrder.size(); ++i) {
        QWidget *item = m_displayOrder.at(i);
        if (item != w && item->geometry().contains(p)) {
            target = item;
            targetIndex = i;
            break;
        }
    }
    if (!target)
        return;
    const QRect g = target->geometry();
    const int cy = (g.top() + g.bottom()) / 2;
    auto *tile = qobject_cast<CustomPageWidget *>(target);
    // A 20-pixel header lies wholly within 10 pixels of its centre line; its dead band is a
    // quarter of its height, so a drop on its halves can still reach it.
    const int dead = tile ? 10 : std::min(10, g.height() / 4);
    if (p.y() < cy - dead) {
        if (m_displayOrder.at(targetIndex - 1) == w)
            return;
        if (!tile) {
            // The header above the target names the group the tile joins at its end.
            for (int i = targetIndex - 1; i >= 0; --i) {
                if (!qobject_cast<CustomPageWidget *>(m_displayOrder.at(i))) {
                    dropOnHeader(w, groupOfHeader(m_displayOrder.at(i)));
                    return;
                }
            }
            return;
        }
        dropBeside(w, tile, true);
    } else if (p.y() > cy + dead) {
        if (targetIndex + 1 < m_displayOrder.size() && m_displayOrder.at(targetIndex + 1) == w)
            return;
        if (!tile) {
            dropOnHeader(w, groupOfHeader(target));
            return;
        }
        dropBeside(w, tile, false);
    }
}

void PageContainer::dropOnHeader(CustomPageWidget *w, const QString &group)
{
    m_busy = true;
    emit groupChanged(w, group);
    w->pageGroup = group;
    updateItems();
    m_busy = false;
}

void PageContainer::dropBeside(CustomPageWidget *w, CustomPageWidget *target, bool before)
{
    if (tileGroup(w) != tileGroup(target)) {
        emit groupChanged(w, tileGroup(target));
        w->pageGroup = tileGroup(target);
    }
    const int from = m_tiles.indexOf(w);
    int to = m_tiles.indexOf(target);
    if (before && from < to)
        to -= 1;
    if (!before && to < from)
        to += 1;
    m_busy = true;
    m_tiles.move(from, to);
    m_dragMove = {from, to};
    emit itemPosChanged(from, to);
    const int displayFrom = m_displayOrder.indexOf(w);
    int displayTo = m_displayOrder.indexOf(target);
    if (before && displayFrom < displayTo)
        displayTo -= 1;
    if (!before && displayTo < displayFrom)
        displayTo += 1;
    m_displayOrder.move(displayFrom, displayTo);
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
    if (index < 0 || index >= m_tiles.size())
        return;
    CustomPageWidget *tile = m_tiles.takeAt(index);
    m_displayOrder.removeAll(tile);
    if (QPropertyAnimation *animation = m_animations.take(tile)) {
        animation->stop();
        animation->deleteLater();
    }
    delete tile;
    updateItems();
}

void PageContainer::removeWidget(QString id)
{
    for (int i = 0; i < m_tiles.size(); ++i) {
        if (m_tiles.at(i)->pageId == id) {
            removeWidget(i);
            return;
        }
    }
}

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

void PageContainer::removeGroups()
{
    for (CustomWidget *header : qAsConst(m_headers)) {
        if (QPropertyAnimation *animation = m_animations.take(header)) {
            animation->stop();
            delete animation;
        }
        m_displayOrder.removeAll(header);
        delete header;
    }
    m_headers.clear();
    m_groupOrder.clear();
}

void PageContainer::clear()
{
    removeGroups();
    while (!m_tiles.isEmpty()) {
        CustomPageWidget *tile = m_tiles.takeLast();
        if (QPropertyAnimation *animation = m_animations.take(tile)) {
            animation->stop();
            animation->deleteLater();
        }
        delete tile;
    }
    m_displayOrder.clear();
}

// A move made by a drag is already in the lists; one from elsewhere (an undo) is made here.
void PageContainer::moveItem(int from, int to)
{
    if (m_dragMove == qMakePair(from, to)) {
        m_dragMove = {-1, -1};
        return;
    }
    if (from < 0 || to < 0 || from >= m_tiles.size() || to >= m_tiles.size() || from == to)
        return;
    const int displayFrom = m_displayOrder.indexOf(m_tiles.at(from));
    const int displayTo = m_displayOrder.indexOf(m_tiles.at(to));
    m_tiles.move(from, to);
    if (displayFrom >= 0 && displayTo >= 0)
        m_displayOrder.move(displayFrom, displayTo);
}

void PageContainer::animationFinished()
{
    m_busy = false;
    emit addAnimationFinished();
}

void PageContainer::setScale(double scale)
{
    m_scale = scale;
    for (CustomPageWidget *tile : qAsConst(m_tiles))
        tile->setScale(scale);
    for (CustomWidget *header : qAsConst(m_headers)) {
        header->setFixedSize(int(300 * scale), int(20 * scale));
        header->setTextPixelSize(int(18 * scale));
    }
    updateItems();
}

void PageContainer::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    if (QWidget *parent = parentWidget()) {
        setMinimumWidth(parent->width());
        setMaximumWidth(parent->width());
    }
    updateItems();
}
