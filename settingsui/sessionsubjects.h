#pragma once

#include "widgets/customwidget.h"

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

    // The items of a group in grid order; a group none of whose tools is built has none.
    QList<CustomWidget *> items(Group group) const;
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
};
