#pragma once

#include "widgets/customwidget.h"

#include <QHash>
#include <QList>

class CustomSessionSubmenuButton;
class QFrame;
class QGridLayout;
class QVBoxLayout;

// The Subjects page of the session tools panel: the mathematics, geometry and geography tools in
// collapsible groups, each item asking the main tool selection to open its tool; every click hides
// the panel.
class SessionSubjects : public CustomWidget
{
    Q_OBJECT
public:
    enum Group { Maths = 0, Geometry = 1, Geography = 2 };

    explicit SessionSubjects(QWidget *parent = nullptr);

    // The items of a group in grid order.
    QList<CustomWidget *> items(Group group) const;
    // An item is enabled while the board has its tool; asked again whenever the page shows.
    void updateAvailability();
    CustomWidget *item(Group group, int id) const;
    CustomSessionSubmenuButton *header(Group group) const;
    QWidget *grid(Group group) const;

signals:
    void hideWidgetRequest();

public slots:
    void mathItemClicked();
    void geometryItemClicked();
    void geographyItemClicked();
    void updateScale();

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Section
    {
        CustomSessionSubmenuButton *header = nullptr;
        QWidget *grid = nullptr;
        QFrame *line = nullptr;
        QList<CustomWidget *> items;
    };
    void addSection(QVBoxLayout *content, Group group, const QString &objectName, const QString &title);
    void launch(Group group);
    void toggleSection();

    Section m_sections[3];
    // Each item's row of the item table.
    QHash<CustomWidget *, int> m_rows;
};
