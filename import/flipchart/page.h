#pragma once

#include "import/flipchart/flipchartgraph.h"

#include <QBrush>
#include <QSharedPointer>

namespace PrometheanImport {

struct Background;
struct Grid;
struct GridDesigner;

// The page level of a flipchart page, read from its page-settings child: its size, whether its
// grid shows, and its background and grid items.
class Page
{
public:
    explicit Page(const FlipchartVertexPtr &settings);

    quint32 width() const { return m_width; }
    quint32 height() const { return m_height; }
    bool showGrid() const { return m_showGrid; }

    QSharedPointer<Background> background;
    QSharedPointer<Grid> grid;
    QSharedPointer<GridDesigner> gridDesigner;

    // The background's fill over the whole page (its width and height set to the page's).
    QBrush backgroundBrush() const;

private:
    FlipchartVertexPtr m_vertex;
    quint32 m_width = 0;
    quint32 m_height = 0;
    bool m_showGrid = false;
};

} // namespace PrometheanImport
