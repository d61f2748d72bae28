#pragma once

#include "widgets/customwidget.h"

#include <QList>
#include <QStringList>

class DayWidget;
class QGridLayout;

// Twelve choices in three rows of four: the months of a year or a block of years.
class CalendarList : public CustomWidget
{
    Q_OBJECT
public:
    explicit CalendarList(QWidget *parent = nullptr);

    // Ignored unless exactly twelve texts come.
    void setItems(const QStringList &texts);
    QStringList items() const { return m_texts; }
    QList<DayWidget *> cells() const { return m_cells; }
    // -1 when none is selected.
    int selectedIndex() const;

signals:
    void clickedValue(int value);

public slots:
    void selectItem(int i);
    void itemClicked(const QString &text, int month);
    void setScale(double scale);

private:
    QGridLayout *m_grid = nullptr;
    QList<DayWidget *> m_cells;
    QStringList m_texts;
    double m_scale = 1.0;
    DayWidget *m_selected = nullptr;
};
