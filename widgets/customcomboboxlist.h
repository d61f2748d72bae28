/*
 * Declares the popup that holds a combo box's rows. Callers add and look up rows here, while the
 * content sizes tell the combo box how large to make the popup. Both signals follow the inner list
 * widget, so they also fire for selections made from code.
 */
#pragma once

#include "widgets/customwidget.h"

#include <QVariant>
#include <QVector>

class QHBoxLayout;
class QListWidget;
class QListWidgetItem;

// The popup list of CustomComboBox: a frameless popup kit widget around a list widget with
// flick scrolling. In font mode its rows are the system's font families.
class CustomComboBoxList : public CustomWidget
{
    Q_OBJECT

public:
    CustomComboBoxList(QWidget *parent, bool fontList, bool hideOnClick);

    int contentWidth() const { return m_contentWidth; }
    int contentHeight() const { return m_contentHeight; }
    bool isFontList() const { return m_fontList; }
    // Only stores the limit; it is applied when rows are next added.
    void setMaxVisibleItems(int count) { m_maxVisibleItems = count; }
    int maxVisibleItems() const { return m_maxVisibleItems; }
    // Affects rows created or added later, since the font is set on each row as it goes in.
    void setItemPointSize(int pointSize) { m_itemPointSize = pointSize; }
    void setHideOnClick(bool on);
    void loadFontFamilies();

    void clear();
    // The caller owns the returned rows.
    QList<QListWidgetItem *> takeAllItems();
    int count() const;
    int currentRow() const;
    bool isEmpty() const { return count() == 0; }
    QString currentText() const;
    int findText(const QString &text) const;
    int findData(int role, const QVariant &value) const;
    bool isValidIndex(int index) const { return index >= 0 && index < count(); }
    QListWidgetItem *item(int index) const;
    QVariant itemData(int index, int role = Qt::UserRole) const;
    QString itemText(int index) const;
    void setItemData(int index, const QVariant &value, int role = Qt::UserRole);
    QListWidget *listWidget() const { return m_listWidget; }

public slots:
    void addItem(const QString &text, const QVariant &userData = QVariant(), int role = Qt::UserRole);
    void addItem(QListWidgetItem *item);
    void addItems(const QVector<QListWidgetItem *> &items);
    void setCurrentRow(int row);
    void setCurrentItem(const QString &itemText);

signals:
    // fontItem is true if the text is a font family.
    void currentItemChanged(QString item, bool fontItem);
    void currentRowChanged(int currentRow);

protected:
    bool event(QEvent *event) override;

private slots:
    void listWidgetItemClicked(const QString &item);

private:
    QFont itemFont() const;
    void applyVisibleLimit();

    QHBoxLayout *m_layout;
    QListWidget *m_listWidget;
    bool m_fontList;
    int m_contentWidth = 0;
    // Sum of the row heights, cut to the visible limit if one is set.
    int m_contentHeight = 0;
    // -1 means no limit.
    int m_maxVisibleItems = -1;
    int m_itemPointSize = 12;
    // Kept so that setHideOnClick() can undo exactly this connection.
    QMetaObject::Connection m_hideOnClick;
};
