#pragma once

#include <QMenu>

// A sub-menu that hosts one interactive widget (a palette, a width slider): it swallows mouse
// releases, so working in the widget neither triggers an entry nor closes the menu.
class ClassicWidgetMenu : public QMenu
{
    Q_OBJECT

public:
    explicit ClassicWidgetMenu(QWidget *parent = nullptr) : QMenu(parent) {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
