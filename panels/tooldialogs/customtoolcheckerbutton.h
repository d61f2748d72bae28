#pragma once

#include "document/toolselection.h"
#include "widgets/customwidget.h"

#include <QMap>

class QGridLayout;

// A bar of round family buttons that switches a tool pop-up between families of tools
// (shapes, solids, lines); a row for a bottom or top menu, a column for a left or right one.
class CustomToolCheckerButton : public CustomWidget
{
    Q_OBJECT

public:
    explicit CustomToolCheckerButton(QWidget *parent);

    CustomWidget *addButton(ToolSelection::Tools family, const QString &iconKey);
    void setCheckedType(ToolSelection::Tools family);
    ToolSelection::Tools checkedType() const;
    CustomWidget *buttonOf(ToolSelection::Tools family) const;
    QList<QWidget *> familyButtons() const { return m_typeButtons.keys(); }
    bool isHorizontal() const { return m_horizontal; }
    QGridLayout *grid() const { return m_grid; }

    void arrangeHorizontally(double scale);
    void arrangeVertically(double scale);

public slots:
    void buttonClicked();

signals:
    void changeTypeRequest(ToolSelection::Tools family);

private:
    void moveItems(bool toRow);
    void sizeBar(bool horizontal, double scale);

    QGridLayout *m_grid;
    QMap<QWidget *, ToolSelection::Tools> m_typeButtons;
    bool m_horizontal = true;
};
