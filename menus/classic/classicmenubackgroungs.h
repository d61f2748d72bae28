#pragma once

#include "widgets/customwidget.h"

#include <QList>

class QGridLayout;

// The classic tool bar's background picker: a header of five category buttons and one grid of
// picture tiles per category. A tile makes its picture the current page's background through the
// tool selection; "Browse" asks the owner to load a picture from a file.
class ClassicMenuBackgroungs : public CustomWidget
{
    Q_OBJECT

public:
    explicit ClassicMenuBackgroungs(QWidget *parent = nullptr);

    CustomWidget *headerBar() const { return m_header; }
    // The areas in category order: Box (Grid), Spot, Teaching (Line), Grain (Pattern).
    QList<CustomWidget *> areas() const { return {m_box, m_spot, m_teaching, m_grain}; }
    QList<CustomWidget *> categoryButtons() const { return m_buttons; }

signals:
    void bgFromFileRequest();

public slots:
    void showBoxItems();
    void showSpotsItems();
    void showTeachingItems();
    void showGrainItems();
    void bgBoxShadingItemClicked();
    void bgSpotsItemClicked();
    void bgGrainItemClicked();
    void bgTeachingItemClicked();
    void updateWidgetScale(CustomWidget *widget);
    void updateScale();

private:
    CustomWidget *addCategoryButton(const QString &caption, const QString &icon);
    CustomWidget *newArea();
    void addTile(CustomWidget *area, int index, int columns, const QString &icon, const char *slot);
    void buildBoxTiles();
    void buildSpotTiles();
    void buildTeachingTiles();
    void buildGrainTiles();
    void fitArea(CustomWidget *area, int columns, int cell);
    void fitAreas();
    void showArea(CustomWidget *area);
    void applyTile(bool stretched);
    int scaled(int pixels) const;

    double m_scale = 1.0;
    CustomWidget *m_header = nullptr;
    QList<CustomWidget *> m_buttons;
    CustomWidget *m_box = nullptr;
    CustomWidget *m_spot = nullptr;
    CustomWidget *m_teaching = nullptr;
    CustomWidget *m_grain = nullptr;
};
