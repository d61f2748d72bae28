#pragma once

#include "widgets/customwidget.h"

#include <QColor>
#include <QPixmap>

// One cell of the calendar's grids and lists: its text, a selection circle, the today marker and
// a hover look, coloured by what the text is and whether its day lies in the shown month.
class DayWidget : public CustomWidget
{
    Q_OBJECT
public:
    explicit DayWidget(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    // -1, 0 or +1: the cell's month beside the grid's.
    int monthOffset() const { return m_monthOffset; }
    void setMonthOffset(int offset) { m_monthOffset = offset; }
    bool isBold() const { return m_bold; }
    void setBold(bool bold) { m_bold = bold; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isToday() const { return m_today; }
    void setToday(bool today) { m_today = today; }
    bool isHovered() const { return m_hover; }
    double textFactor() const { return m_textFactor; }
    void setTextFactor(double factor) { m_textFactor = factor; }
    bool isOutOfMonth() const { return m_outOfMonth; }
    void setOutOfMonth(bool out) { m_outOfMonth = out; }
    QColor selectionColor() const { return m_selectionColor; }
    QColor nameColor() const { return m_nameColor; }
    QColor numberColor() const { return m_numberColor; }
    QColor outsideColor() const { return m_outsideColor; }
    // The colour the text is drawn in now.
    QColor textColor() const;

signals:
    void pressed(QString text, int month);

public slots:
    void updateTheme();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    int m_monthOffset = 0;
    bool m_bold = false;
    bool m_selected = false;
    bool m_today = false;
    bool m_hover = false;
    double m_textFactor = 0.6;
    QPixmap m_todayMarker;
    bool m_outOfMonth = false;
    QColor m_selectionColor = QColor(174, 213, 227);
    QColor m_nameColor = Qt::white;
    QColor m_numberColor = Qt::black;
    QColor m_outsideColor = QColor(120, 120, 120);
};
