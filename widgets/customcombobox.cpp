/*
 * Shows the current choice in a label and leaves the items, the current row and the lookups to a
 * CustomComboBoxList popup. A click on the box or its arrow opens or closes the popup. A change of
 * row there comes back through currentItemChanged(), which updates the label and emits the public
 * signals, so selecting from code and by hand take the same path. resizeEvent() derives border,
 * margins, arrow and popup size from the size of the box.
 */
#include "widgets/customcombobox.h"

#include "app/settings/settings.h"
#include "widgets/customcomboboxlist.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>

CustomComboBox::CustomComboBox(QWidget *parent) : CustomWidget(parent)
{
    const int h = height();
    const int m = int(0.1 * h);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(m, m, m, m);
    // Starts as a plain text list that hides when a row is clicked; loadFontFamilies() can switch
    // it to fonts later.
    m_list = new CustomComboBoxList(this, false, true);
    m_list->hide();
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = m_label->font();
    font.setPixelSize(qMax(1, int(0.75 * h)));
    m_label->setFont(font);
    m_arrow = new CustomWidget(this);
    m_arrow->setIconPaths(QStringLiteral(":/icons/icons/modernMenu/TextMenu/down.png"));
    m_arrow->setFixedWidgetSize(int(0.5 * h), h);
    m_layout->addWidget(m_label);
    m_layout->addWidget(m_arrow);
    setBorder(true, QColor(38, 41, 47), int(0.05 * h));
    connect(this, &CustomWidget::clicked, this, &CustomComboBox::widgetClicked);
    // The arrow is a widget with its own clicked signal, so it needs its own connection to open
    // the list.
    connect(m_arrow, &CustomWidget::clicked, this, &CustomComboBox::widgetClicked);
    connect(m_list, &CustomComboBoxList::currentItemChanged, this, &CustomComboBox::currentItemChanged);
    connect(m_list, &CustomWidget::focusOut, this, &CustomComboBox::listFocusOut);
    setThemeObject(QStringLiteral("ComboBox"));
}

void CustomComboBox::addItem(const QString &text, const QVariant &userData)
{
    // Read before the insertion: only the first item of an empty list becomes the label text and
    // current row 0. Later items leave the selection alone.
    const bool wasEmpty = m_list->isEmpty();
    if (wasEmpty)
        m_label->setText(text);
    m_list->addItem(text, userData, Qt::UserRole);
    if (wasEmpty)
        m_list->setCurrentRow(0);
}

void CustomComboBox::addItems(const QStringList &texts)
{
    for (const QString &text : texts)
        addItem(text, QVariant());
}

void CustomComboBox::clear()
{
    m_list->clear();
    m_label->setText(QString());
}

int CustomComboBox::count() const
{
    return m_list->count();
}

int CustomComboBox::currentIndex() const
{
    return m_list->currentRow();
}

QString CustomComboBox::currentText() const
{
    return m_list->currentText();
}

QString CustomComboBox::itemText(int index) const
{
    return m_list->itemText(index);
}

QVariant CustomComboBox::itemData(int index, int role) const
{
    return m_list->itemData(index, role);
}

int CustomComboBox::findText(const QString &text) const
{
    return m_list->findText(text);
}

QVariant CustomComboBox::currentData(int role) const
{
    // With no current row the result is an invalid QVariant.
    return m_list->currentRow() < 0 ? QVariant() : m_list->itemData(m_list->currentRow(), role);
}

void CustomComboBox::setItemData(int index, const QVariant &value, int role)
{
    if (m_list->isEmpty())
        return;
    m_list->setItemData(index, value, role);
}

void CustomComboBox::setMaxVisibleItems(int count)
{
    m_list->setMaxVisibleItems(count);
}

void CustomComboBox::setCurrentIndex(int index)
{
    m_list->setCurrentRow(index);
}

void CustomComboBox::setCurrentItem(QString itemText)
{
    m_list->setCurrentItem(itemText);
}

void CustomComboBox::selectText(const QString &text)
{
    // An unknown text gives row -1, which clears the current row. setCurrentItem() instead keeps
    // the selection when the text is not found.
    m_list->setCurrentRow(m_list->findText(text));
}

void CustomComboBox::loadFontFamilies()
{
    m_list->loadFontFamilies();
}

QFont CustomComboBox::currentFont() const
{
    // Outside font mode the rows are not font names, so the default font is returned.
    if (!m_list->isFontList())
        return QFont();
    QFont font;
    font.setFamily(m_list->currentText());
    return font;
}

void CustomComboBox::setCurrentFont(const QFont &font)
{
    m_list->setCurrentRow(m_list->findText(font.family()));
}

void CustomComboBox::setDisplayFont(const QFont &font)
{
    m_label->setFont(font);
    // Keeps resizeEvent() from replacing this font's size with one scaled to the box.
    m_displayFontFixed = true;
}

void CustomComboBox::currentItemChanged(QString item, bool isFontComboBox)
{
    if (isFontComboBox) {
        // The label previews the chosen family at its own size, and the signal carries that same
        // font.
        QFont font = m_label->font();
        font.setFamily(item);
        m_label->setFont(font);
        m_label->setText(item);
        emit currentFontChanged(font);
    } else {
        m_label->setText(item);
        emit currentTextChanged(item);
    }
    emit currentIndexChanged(m_list->currentRow());
}

void CustomComboBox::widgetClicked()
{
    if (m_list->isVisible()) {
        m_list->hideWidget();
        return;
    }
    const QRect screen = Settings::instance()->currentScreenGeometry();
    const QRect box(mapToGlobal(QPoint(0, 0)), size());
    const int lw = m_list->width(), lh = m_list->height();
    // Opens below the box if the list fits on the screen, otherwise above. A 40 high box at y 900
    // has its bottom at 939; with a 200 high list and a screen bottom of 1079, 1139 is too far
    // down, so the list goes to 700.
    const int top = box.bottom() + lh <= screen.bottom() ? box.bottom() : box.top() - lh;
    int left = qMax(box.left(), screen.left());
    if (box.right() > screen.right())
        left = screen.right() - lw;
    if (m_list->parentWidget())
        m_list->move(left, top);
    m_list->showWidget(false, true);
    m_list->setFocus(Qt::OtherFocusReason);
}

void CustomComboBox::listFocusOut(QPoint point)
{
    const QRect box(mapToGlobal(QPoint(0, 0)), size());
    // The popup is a window, so its geometry is in global coordinates like the box. A point inside
    // either gives the list its focus back; a point elsewhere closes it.
    if (box.contains(point) || m_list->geometry().contains(point)) {
        m_list->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_list->hideWidget();
}

void CustomComboBox::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    const int w = width(), h = height();
    const int border = int(0.05 * h);
    setBorderSize(border);
    m_list->setBorderSize(border);
    const int limit = int(1.5 * w);
    // The popup is at least as wide as the box and at most 1.5 times that width high. For a 200
    // wide box, 500 of content is cut to 300, while 120 stays 120. A font list takes the full 300.
    const int listHeight = m_list->isFontList() ? int(1.5 * w) : m_list->contentHeight();
    m_list->setFixedWidgetSize(qMax(w, m_list->contentWidth()), qMin(listHeight, limit));
    if (!m_displayFontFixed) {
        QFont font = m_label->font();
        font.setPixelSize(qMax(1, int(0.78 * h)));
        m_label->setFont(font);
    }
    const int m = int(0.1 * h);
    m_layout->setContentsMargins(m, m, m, m);
    // The arrow fills the height inside the margins: a box height of 40 leaves 32, so the arrow is
    // 16 by 32.
    const int f = h - 2 * m;
    m_arrow->setFixedWidgetSize(int(0.5 * f), f);
}
