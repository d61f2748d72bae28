#pragma once

#include "menus/modern/modernmenupos.h"
#include "widgets/customwidget.h"

class ModernMenuButton;
class QGridLayout;

// The inner thickness of the menu strip a panel fills: the menu's height (top, bottom) or width
// (left, right) less its layout's margins; the panel's own when it has no menu yet.
int menuStripThickness(const QWidget *panel, ModernMenuPos position);

// What the navigation, edit and page panels share: a grid of menu buttons in one row or one
// column, sized to the strip.
class ModernMenuPanel : public CustomWidget
{
    Q_OBJECT

public:
    ModernMenuPanel(ModernMenuPos position, QWidget *parent);

    void setMenuPosition(ModernMenuPos position) { m_position = position; }
    ModernMenuPos menuPosition() const { return m_position; }
    void arrangeHorizontally();
    void arrangeVertically();
    bool isHorizontal() const;
    QList<ModernMenuButton *> buttons() const { return m_buttons; }

public slots:
    virtual void updateButtons();
    virtual void updateScale();

protected:
    // Puts the button in the next free column of row 0 with its icon and caption at the menu's
    // current height.
    ModernMenuButton *addButton(const char *objectName, const QString &iconKey, const QString &caption);
    void resizeEvent(QResizeEvent *event) override;
    int menuHeight() const;

    QGridLayout *m_grid;
    QList<ModernMenuButton *> m_buttons;
    ModernMenuPos m_position;

private:
    void moveGridItems(bool toRow);
};
