/*
 * Holds a strip of swatches that serves two colours at once, line and fill, each with its own
 * signal. The menu position decides which dimension is used for sizing, while the arrange methods
 * move the items between row and column, so a change of orientation needs both.
 */
#pragma once

#include "widgets/customwidget.h"

#include <QMap>

class QGridLayout;
class QPropertyAnimation;

// The colour row beside a tool pop-up: one line of round swatches with three type buttons
// (line colour, fill colour, no colour).
class ModernDialogColorLine : public CustomWidget
{
    Q_OBJECT

public:
    ModernDialogColorLine(int menuPosition, QWidget *parent, const QString &colorMapPath = QString());

    // Only stores the value, which the next resize reads; it moves no items.
    void setMenuPosition(int position) { m_menuPosition = position; }
    int menuPosition() const { return m_menuPosition; }
    // Turning fill off also makes the line colour the active one.
    void setFillEnabled(bool on);
    bool isFillEnabled() const;
    void arrangeHorizontally();
    void arrangeVertically();

    QColor color() const { return m_color; }
    QColor fillColor() const { return m_fillColor; }
    CustomWidget *lineButton() const { return m_lineButton; }
    CustomWidget *fillButton() const { return m_fillButton; }
    CustomWidget *noColorButton() const { return m_noColorButton; }
    CustomWidget *selector() const { return m_selector; }
    QList<QWidget *> swatches() const { return m_swatches.keys(); }
    QWidget *swatchOf(const QColor &color) const;

public slots:
    void setColor(QColor color, bool fillColor = false);

signals:
    void colorChanged(QColor color);
    void fillColorChanged(QColor color);

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void colorClicked();
    void updateSelection();
    void colorTypeChanged();

private:
    CustomWidget *makeTypeButton(const QString &normal, const QString &checked);
    QColor shownColor() const;
    void moveItems(bool toRow);
    void placeSelectorAtOnce(const char *error);

    int m_menuPosition;
    CustomWidget *m_lineButton;
    CustomWidget *m_fillButton;
    CustomWidget *m_noColorButton;
    CustomWidget *m_selector;
    QGridLayout *m_layout;
    // Ordered by pointer, so swatches() does not follow the order of the colour map.
    QMap<QWidget *, QColor> m_swatches;
    // This and the fill colour are invalid until set, and again after a click on the no-colour
    // button for the active type.
    QColor m_color;
    QColor m_fillColor;
    QPropertyAnimation *m_selectorAnimation;
};
