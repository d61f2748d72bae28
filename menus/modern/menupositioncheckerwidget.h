#pragma once

#include "menus/modern/modernmenupos.h"
#include "widgets/customwidget.h"

class QGridLayout;

// The cross of four arrows that a long press on the menu's Move button shows: an arrow sends the
// menu to that window edge.
class MenuPositionCheckerWidget : public CustomWidget
{
    Q_OBJECT

public:
    explicit MenuPositionCheckerWidget(QWidget *parent = nullptr);

    CustomWidget *arrow(ModernMenuPos position) const;

public slots:
    void buttonClicked();
    void updateScale();

signals:
    void moveMenuRequest(ModernMenuPos position);

private:
    QGridLayout *m_layout;
    QList<CustomWidget *> m_arrows;
};
