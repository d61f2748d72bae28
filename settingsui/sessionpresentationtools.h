#pragma once

#include "widgets/customwidget.h"

#include <QList>
#include <QPointer>

class ModernMenuBussines;
class QGridLayout;

// The Presentation Tools page of the session tools panel: a grid of tool items, each asking the
// main tool selection to open its tool (split screen among them), or toggling the quick-pen bar;
// every click hides the panel.
class SessionPresentationTools : public CustomWidget
{
    Q_OBJECT
public:
    explicit SessionPresentationTools(QWidget *parent = nullptr);

    QList<CustomWidget *> items() const { return m_items; }
    CustomWidget *item(int id) const;
    ModernMenuBussines *quickPen() const;
    void hideQuickPen();

    // An item of a session tools page: its icon on a tile, its label under it, its number as
    // the property "id". Placed in rows of three.
    static CustomWidget *makeItem(QWidget *parent, QGridLayout *grid, int index, int id,
                                  const QString &iconPath, const QString &label);
    // The label at the largest size, from 0.122 of the item's height down, that fits its width.
    static void fitItemText(CustomWidget *item);

signals:
    void hideWidgetRequest();

public slots:
    void presentationItemClicked();
    void updateScale();

private:
    void toggleQuickPen(CustomWidget *entry);

    QWidget *m_grid = nullptr;
    QList<CustomWidget *> m_items;
    // Made at its first use, over the program's top window; lives until the end of the run.
    QPointer<ModernMenuBussines> m_quickPen;
};
