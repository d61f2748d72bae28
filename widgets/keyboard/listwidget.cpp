/*
 * Builds a pop-up list of clickable cells, either a row of single characters or a column of texts,
 * and reports the chosen one by a signal before hiding itself. setCharacterMode has to come first,
 * since it creates the layout that addWidget fills. The cells carry their own value, as a property
 * or as their text, and the click slots find the cell through sender(), so these slots work only
 * when reached by a signal.
 */
#include "widgets/keyboard/listwidget.h"

#include "app/settings/settings.h"
#include "widgets/keyboard/key.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>

namespace {
const int kCellSize = 40;
const int kRowHeight = 50;
} // namespace

ListWidget::ListWidget(QWidget *parent) : CustomWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setBackgroundColor(QColor(0x2b, 0x2e, 0x35));
}

void ListWidget::setCharacterMode(bool characterMode)
{
    // The scroll area marks the list as set up. A second call changes nothing, even with the other
    // mode, because the window flags, margins and layout direction belong together.
    if (m_scrollArea)
        return;
    m_characterMode = characterMode;
    // Without a window type among the flags the row remains a child of its parent and is placed in
    // the parent's coordinates; Qt::ToolTip makes the text list a top-level window, placed in
    // global ones.
    if (characterMode)
        setWindowFlags(Qt::WindowStaysOnTopHint);
    else
        setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setStyleSheet(QStringLiteral("background: transparent;"));
    m_outerLayout = new QVBoxLayout(this);
    // These margins come back as fixed sums elsewhere: 10 in the row's width in addWidget, 20 in
    // the list's height in showListWidget. Change them together.
    const int margin = characterMode ? 5 : 10;
    m_outerLayout->setContentsMargins(margin, margin, margin, margin);
    m_outerLayout->addWidget(m_scrollArea);
    m_items = new QWidget;
    if (characterMode) {
        m_itemLayout = new QHBoxLayout(m_items);
        m_itemLayout->setSpacing(5);
        setMaximumHeight(60);
    } else {
        m_itemLayout = new QVBoxLayout(m_items);
    }
    m_itemLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea->setWidget(m_items);
    setAutoHide(!characterMode);
    setAnimated(true);
}

int ListWidget::itemCount() const
{
    return m_itemLayout ? m_itemLayout->count() : 0;
}

void ListWidget::addWidget(QString text, uint value)
{
    if (!m_itemLayout)
        return;
    auto *cell = new CustomWidget(m_items);
    cell->setFocusPolicy(Qt::NoFocus);
    cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    cell->setTextColor(QColor(0x1e, 0x20, 0x25));
    cell->setBackgroundColors(QColor(0xf4, 0xf6, 0xf8), QColor(0x9f, 0xd8, 0xff));
    cell->setBackgroundColorHover(QColor(0xe2, 0xe8, 0xf0));
    // Here the cell shows value and text is ignored; in text mode it is the other way round.
    if (m_characterMode) {
        cell->setMouseTracking(true);
        cell->setText(QString::fromUcs4(&value, 1));
        // keyClicked reads the code point back from this property.
        cell->setProperty("key", value);
        cell->setFixedSize(kCellSize, kCellSize);
        connect(cell, &CustomWidget::clicked, this, &ListWidget::keyClicked);
        m_itemLayout->addWidget(cell);
        const int n = m_itemLayout->count();
        // The row grows with each character: three cells give 3 * 40 + 2 * 5 + 10 = 140 pixels.
        // The height of 50 is one cell and the two margins.
        resize(n * kCellSize + (n - 1) * m_itemLayout->spacing() + 10, kRowHeight);
        return;
    }
    cell->setText(text);
    cell->setMinimumHeight(kRowHeight);
    // itemClicked is both a signal with a text and a slot without arguments; QOverload<> picks the
    // slot.
    connect(cell, &CustomWidget::clicked, this, QOverload<>::of(&ListWidget::itemClicked));
    m_itemLayout->addWidget(cell);
}

void ListWidget::clearLayout(QLayout *layout)
{
    if (!layout)
        return;
    // takeAt hands the item over to the caller, and deleting an item does not delete its widget,
    // so both are deleted here. A nested layout is emptied before it goes, as it is itself the
    // item.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            delete widget;
        else if (QLayout *inner = item->layout())
            clearLayout(inner);
        delete item;
    }
}

void ListWidget::clearWidget()
{
    clearLayout(m_itemLayout);
}

void ListWidget::keyClicked()
{
    QObject *cell = sender();
    if (!cell)
        return;
    const uint code = cell->property("key").toUInt();
    emit keyPressed(
        new QKeyEvent(QEvent::KeyPress, int(code), Qt::NoModifier, QString::fromUcs4(&code, 1), false, 1));
    hideWidget();
}

void ListWidget::itemClicked()
{
    auto *row = qobject_cast<CustomWidget *>(sender());
    if (!row)
        return;
    emit itemClicked(row->text());
    hideWidget();
}

void ListWidget::showListWidget(Key *senderKey)
{
    if (!senderKey || !parentWidget())
        return;
    setAnimationType(BOTTOM_TO_TOP_SLIDE);
    // The key's place within the key area, taken as is in the keyboard: the row sits higher
    // than the key by the header's height.
    const QRect key = senderKey->geometry();
    // Centred on the key, then pushed in from the left edge and after that from the right. With a
    // parent 800 wide and a row of 140, a key centred at 20 gives 0 and one centred at 780 gives
    // 660.
    int x = qMax(0, int(key.center().x() - 0.5 * width()));
    if (x + width() > parentWidget()->width())
        x = parentWidget()->width() - width();
    move(x, key.top());
    showWidget(false, true);
}

void ListWidget::showListWidget()
{
    // The key to open beside is the sender of the signal, so a direct call does nothing.
    auto *key = qobject_cast<QWidget *>(sender());
    if (!key)
        return;
    const QRect global(key->mapToGlobal(QPoint(0, 0)), key->size());
    const int n = itemCount();
    // Rows, the gaps between them and the two margins of 10: three rows with a spacing of 6 make
    // 150 + 12 + 20 = 182. The upward case below needs this height to find its top edge.
    const int height = n * kRowHeight + (n - 1) * m_itemLayout->spacing() + 20;
    resize(qMax(2 * key->width(), 160), height);
    const QRect screen = Settings::instance()->currentScreenGeometry();
    if (global.center().y() < screen.center().y()) {
        setAnimationType(TOP_TO_BOTTOM_SLIDE);
        move(global.left(), global.bottom());
    } else {
        setAnimationType(BOTTOM_TO_TOP_SLIDE);
        move(global.left(), global.top() - height);
    }
    showWidget(false, true);
}
