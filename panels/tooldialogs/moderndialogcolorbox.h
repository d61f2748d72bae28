/*
 * Presents the picker inside a bubble and forwards its colour, so callers need not reach into the
 * grid.
 */
#pragma once

#include "widgets/customwidget.h"

class ModernDialogColor;
class QHBoxLayout;

// A speech-bubble box around a colour swatch grid; its point turns toward the menu edge.
class ModernDialogColorBox : public CustomWidget
{
    Q_OBJECT

public:
    ModernDialogColorBox(int menuPosition, QWidget *parent);

    void setScale(double factor);
    // Only stores the position; the bubble changes at the next setScale() or
    // onModernMenuPositionChanged().
    void setMenuPosition(int position) { m_menuPosition = position; }
    int menuPosition() const { return m_menuPosition; }
    ModernDialogColor *picker() const { return m_picker; }
    QColor currentColor() const;

public slots:
    void setCurrentColor(QColor color);
    void onModernMenuPositionChanged();

signals:
    void colorChanged(QColor color);

private slots:
    void onFocusOut(QPoint point);

private:
    void layOutBubble(int a, int b, bool extraSide);

    // 0 and 1 put the wide margin at the bottom or top, 2 and 3 at the left or right.
    int m_menuPosition;
    ModernDialogColor *m_picker;
    QHBoxLayout *m_layout;
};
