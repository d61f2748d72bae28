#pragma once

#include "widgets/customwidget.h"

#include <QList>
#include <QStringList>
#include <QVector>

class CustomSessionSubmenuButton;
class QFrame;
class QGridLayout;
class QVBoxLayout;

// The Background Themes page of the session tools panel: page backgrounds in collapsible groups
// (solid colours, grids, spot shadows, lined paper, patterns). A tile click gives the current page
// that background through the main tool selection, one undoable step; the panel stays open.
class SessionThemes : public CustomWidget
{
    Q_OBJECT
public:
    explicit SessionThemes(QWidget *parent = nullptr);

    // The groups in page order, by their header titles' source text.
    QList<CustomSessionSubmenuButton *> headers() const;
    int groupIndex(const QString &group) const;
    QWidget *tiles(const QString &group) const;
    QFrame *lineUnder(const QString &group) const;

public slots:
    void solidItemClicked();
    void gridItemClicked();
    void spotShadowItemClicked();
    void linedItemClicked();
    void patternedItemClicked();
    void meetingItemClicked();
    void submenuButtonClicked();
    void updateScale();

private:
    struct Group
    {
        QString name;
        CustomSessionSubmenuButton *header = nullptr;
        QWidget *tiles = nullptr;
        QGridLayout *grid = nullptr;
        QFrame *line = nullptr;
    };

    Group *addGroup(QVBoxLayout *content, const QString &name, const QString &objectName, const char *title);
    CustomWidget *addTile(Group *group, const char *slot);
    void buildSolid(Group *group);
    // One tile per file of the folder; a folder without pictures leaves its group out.
    bool buildImages(Group *group, const QString &folder, const char *slot);
    void applyImage(bool tiled, bool fullSize);

    QVector<Group> m_groups; // reserved for every group, so a group's address stays put
    QStringList m_tiledLined;
};
