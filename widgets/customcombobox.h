/*
 * Declares the closed box and its link to the popup list. Item calls are forwarded to the list,
 * which holds the rows and the current row, so the box keeps no copy beyond the label text. The
 * private slots handle clicks, row changes and focus loss reported by the child widgets.
 */
#pragma once

#include "widgets/customwidget.h"

#include <QVariant>

class CustomComboBoxList;
class QHBoxLayout;
class QLabel;

// The kit's drop-down selector: the current item's text beside a down arrow, opening a
// CustomComboBoxList popup. After loadFontFamilies() it chooses fonts.
class CustomComboBox : public CustomWidget
{
    Q_OBJECT

public:
    explicit CustomComboBox(QWidget *parent = nullptr);

    void addItem(const QString &text, const QVariant &userData = QVariant());
    void addItems(const QStringList &texts);
    void clear();
    int count() const;
    int currentIndex() const;
    QString currentText() const;
    QString itemText(int index) const;
    QVariant itemData(int index, int role = Qt::UserRole) const;
    int findText(const QString &text) const;
    QVariant currentData(int role = Qt::UserRole) const;
    void setItemData(int index, const QVariant &value, int role = Qt::UserRole);
    void setMaxVisibleItems(int count);
    // Clears the current row if no item has this text.
    void selectText(const QString &text);
    void loadFontFamilies();
    // Only the family comes from the list; the rest is Qt's default font.
    QFont currentFont() const;
    void setCurrentFont(const QFont &font);
    void setDisplayFont(const QFont &font);
    CustomComboBoxList *list() const { return m_list; }
    QLabel *label() const { return m_label; }
    CustomWidget *arrow() const { return m_arrow; }

public slots:
    void setCurrentIndex(int index);
    // Leaves the current row as it is if no item has this text.
    void setCurrentItem(QString itemText);

signals:
    void currentFontChanged(QFont font);
    void currentTextChanged(QString text);
    void currentIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void widgetClicked();
    void currentItemChanged(QString item, bool isFontComboBox);
    void listFocusOut(QPoint point);

private:
    QHBoxLayout *m_layout;
    CustomComboBoxList *m_list;
    QLabel *m_label;
    CustomWidget *m_arrow;
    // Set by setDisplayFont() and not reset; from then on resizing leaves the label font alone.
    bool m_displayFontFixed = false;
};
