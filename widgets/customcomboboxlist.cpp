/*
 * Wraps a QListWidget in a popup window and keeps a running content width and height, from which
 * the combo box sizes the popup. The add methods put a row into the list first and then add its
 * measured height, while emptying the list sets the height back to zero. Changes of the current
 * item are sent on together with the font flag. A press that reaches the popup itself closes it.
 */
#include "widgets/customcomboboxlist.h"

#include "app/services/processhelpers.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>

CustomComboBoxList::CustomComboBoxList(QWidget *parent, bool fontList, bool hideOnClick)
    : CustomWidget(parent), m_fontList(fontList)
{
    setAutoHide(false);
    // Makes this a top-level window although it has a parent, so the combo box must move it in
    // global coordinates.
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_WindowPropagation);
    setAttribute(Qt::WA_X11NetWmWindowTypeCombo);
    setThemeObject(QStringLiteral("ComboBox"));

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_listWidget = new QListWidget(this);
    m_listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listWidget->setFrameShape(QFrame::NoFrame);
    m_listWidget->viewport()->setAutoFillBackground(false);
    m_listWidget->setAttribute(Qt::WA_NoSystemBackground);
    m_listWidget->setAttribute(Qt::WA_OpaquePaintEvent);
    m_layout->addWidget(m_listWidget);
    m_listWidget->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical {background: rgb(254,254,254);width: 10px; border:1px solid rgb(38, 41, 47)}"
        "QScrollBar::add-line:vertical {border: none;background: none;}"
        "QScrollBar::sub-line:vertical {border: none;background: none;}"
        "QScrollBar::handle:vertical {background: rgb(2,180,254);border:1px solid rgb(38, 41, 47);"
        "border-radius: 5px; margin: 1px 1px 1px 1px}"));
    // Fills m_listWidget, so it can run only after that has been created.
    if (fontList)
        loadFontFamilies();

    enableDragScrolling(m_listWidget);
    m_listWidget->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    m_listWidget->setStyleSheet(
        QStringLiteral("QListWidget { background: transparent; }"
                       "QListWidget::item:hover { background: rgb(2, 180, 254); }"
                       "QListView::item:selected {background: rgb(2, 180, 254); }"
                       "QListView::item:selected:!active {background: rgb(2, 180, 254); }"
                       "QListView::item:selected:active {background: rgb(2, 180, 254); }"));

    // Emitted when the current item changes, by click, by keyboard or through setCurrentRow().
    connect(m_listWidget, &QListWidget::currentTextChanged, this, &CustomComboBoxList::listWidgetItemClicked);
    connect(m_listWidget, &QListWidget::currentRowChanged, this, &CustomComboBoxList::currentRowChanged);
    setHideOnClick(hideOnClick);
}

void CustomComboBoxList::setHideOnClick(bool on)
{
    // Dropping the earlier connection first keeps repeated calls from stacking up. On the first
    // call the handle is empty and this does nothing.
    disconnect(m_hideOnClick);
    // itemClicked also fires for the row that is already current, so picking the same row again
    // still closes the popup.
    if (on)
        m_hideOnClick = connect(m_listWidget, &QListWidget::itemClicked, this, &CustomWidget::hideWidget);
}

void CustomComboBoxList::loadFontFamilies()
{
    // Families are appended after any rows already there, each shown in its own typeface. The
    // content width and height stay unchanged; the combo box takes a font list's height from its
    // own width instead.
    m_fontList = true;
    const QStringList families = QFontDatabase().families();
    for (const QString &family : families) {
        auto *row = new QListWidgetItem(family);
        QFont font = itemFont();
        font.setFamily(family);
        row->setFont(font);
        m_listWidget->addItem(row);
    }
}

// Qt's default font at the item point size.
QFont CustomComboBoxList::itemFont() const
{
    QFont font;
    font.setPointSize(m_itemPointSize);
    return font;
}

void CustomComboBoxList::applyVisibleLimit()
{
    if (m_maxVisibleItems == -1)
        return;
    // Past the limit the height is that of the first row times the limit. With a limit of 5 and
    // rows of 20, the sixth row raises the height to 120 and this sets it back to 100.
    if (count() > m_maxVisibleItems)
        m_contentHeight = m_listWidget->visualItemRect(m_listWidget->item(0)).height() * m_maxVisibleItems;
    setMinMaxHeight(m_contentHeight);
}

void CustomComboBoxList::addItem(const QString &text, const QVariant &userData, int role)
{
    auto *row = new QListWidgetItem(text);
    const QFont font = itemFont();
    row->setFont(font);
    // Tracks the widest text added by this method, measured in the font the row will use.
    m_contentWidth = qMax(m_contentWidth, QFontMetrics(font).horizontalAdvance(text));
    // Without valid data the role stays unset, so itemData() returns an invalid QVariant for it.
    if (userData.isValid())
        row->setData(role, userData);
    m_listWidget->addItem(row);
    // The row has to be in the list before its rectangle can be measured.
    m_contentHeight += m_listWidget->visualItemRect(row).height();
    applyVisibleLimit();
}

// The list widget takes ownership of the row, which keeps the font it came with.
void CustomComboBoxList::addItem(QListWidgetItem *item)
{
    m_listWidget->addItem(item);
    m_contentHeight += m_listWidget->visualItemRect(item).height();
}

// The list widget takes ownership of the rows. Unlike the single-row overload for finished items,
// this gives each row the item font and applies the visible limit.
void CustomComboBoxList::addItems(const QVector<QListWidgetItem *> &items)
{
    for (QListWidgetItem *row : items) {
        row->setFont(itemFont());
        m_listWidget->addItem(row);
        m_contentHeight += m_listWidget->visualItemRect(row).height();
        applyVisibleLimit();
    }
}

void CustomComboBoxList::clear()
{
    // Deletes the rows, so pointers from item() must not be used afterwards.
    m_listWidget->clear();
    m_contentHeight = 0;
}

QList<QListWidgetItem *> CustomComboBoxList::takeAllItems()
{
    // Taking from the front keeps the rows in order. They are not deleted: ownership passes to the
    // caller, who must delete them or add them to a list again.
    QList<QListWidgetItem *> rows;
    while (m_listWidget->count() > 0)
        rows.append(m_listWidget->takeItem(0));
    m_contentHeight = 0;
    return rows;
}

int CustomComboBoxList::count() const
{
    return m_listWidget->count();
}

int CustomComboBoxList::currentRow() const
{
    return m_listWidget->currentRow();
}

QString CustomComboBoxList::currentText() const
{
    QListWidgetItem *row = m_listWidget->currentItem();
    return row ? row->text() : QString();
}

// Compares the whole text with regard to case and returns the first match, or -1.
int CustomComboBoxList::findText(const QString &text) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_listWidget->item(i)->text() == text)
            return i;
    }
    return -1;
}

int CustomComboBoxList::findData(int role, const QVariant &value) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_listWidget->item(i)->data(role) == value)
            return i;
    }
    return -1;
}

QListWidgetItem *CustomComboBoxList::item(int index) const
{
    return isValidIndex(index) ? m_listWidget->item(index) : nullptr;
}

QVariant CustomComboBoxList::itemData(int index, int role) const
{
    return isValidIndex(index) ? m_listWidget->item(index)->data(role) : QVariant();
}

QString CustomComboBoxList::itemText(int index) const
{
    return isValidIndex(index) ? m_listWidget->item(index)->text() : QString();
}

void CustomComboBoxList::setItemData(int index, const QVariant &value, int role)
{
    if (isValidIndex(index))
        m_listWidget->item(index)->setData(role, value);
}

void CustomComboBoxList::setCurrentRow(int row)
{
    // Row -1 passes this check and clears the current row, which is how selecting an unknown text
    // ends up with no selection.
    if (row <= count())
        m_listWidget->setCurrentRow(row);
}

void CustomComboBoxList::setCurrentItem(const QString &itemText)
{
    const int row = findText(itemText);
    if (row != -1)
        m_listWidget->setCurrentRow(row);
}

void CustomComboBoxList::listWidgetItemClicked(const QString &item)
{
    emit currentItemChanged(item, m_fontList);
}

bool CustomComboBoxList::event(QEvent *event)
{
    // Qt sends presses outside an open popup to the popup itself.
    if (event->type() == QEvent::MouseButtonPress && isVisible()) {
        QWidget *box = parentWidget();
        // For a press on the combo box, replay is turned off. Otherwise Qt would pass the press on
        // to the box once the popup closes, and the box would open the list again.
        if (box && QRect(box->mapToGlobal(QPoint(0, 0)), box->size())
                       .contains(static_cast<QMouseEvent *>(event)->globalPos()))
            setAttribute(Qt::WA_NoMouseReplay);
        hideWidget();
    }
    return QWidget::event(event);
}
