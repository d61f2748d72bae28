#pragma once

#include "board/graphicsview.h"
#include "widgets/customwidget.h"

#include <QPointer>

class MagnifierView;

// The lens content inside the ring: the view that shows the page, the board view it magnifies and
// the zoom over the board's own.
class MagnifierWidget : public CustomWidget
{
    Q_OBJECT
public:
    explicit MagnifierWidget(QWidget *parent);

    MagnifierView *lensView() const { return m_lensView; }
    GraphicsView *sourceView() const { return m_sourceView; }
    void setSourceView(GraphicsView *view) { m_sourceView = view; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom) { m_zoom = zoom; }

    // Shows in the lens what lies under its centre on the board, at the board's zoom times the
    // lens zoom; nothing while no board view is set.
    void updateView();

private:
    MagnifierView *m_lensView = nullptr;
    QPointer<GraphicsView> m_sourceView;
    double m_zoom = 2.0;
};
