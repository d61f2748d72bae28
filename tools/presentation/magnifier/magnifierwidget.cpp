#include "tools/presentation/magnifier/magnifierwidget.h"

#include "tools/presentation/magnifier/magnifierview.h"

MagnifierWidget::MagnifierWidget(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("magnifierWidget"));
    m_lensView = new MagnifierView(this);
    m_lensView->setObjectName(QStringLiteral("magnifierView"));
    connect(m_lensView, &MagnifierView::moveRequest, this, &CustomWidget::moveRequest);
}

void MagnifierWidget::updateView()
{
    if (!m_sourceView)
        return;
    const QRect board = m_sourceView->viewport()->rect();
    m_lensView->setSceneRect(-2147483648.0, -2147483648.0, 4294967295.0, 4294967295.0);
    m_lensView->setGeometry(rect());
    m_lensView->setTransform(m_sourceView->transform());

    // The board point under the lens centre. The overlay lies over the board view, so a point of the
    // overlay is found on the board through the screen, wherever the view sits in the window.
    const QRect own = geometry();
    const QPoint centre((own.left() + own.right()) / 2, (own.top() + own.bottom()) / 2);
    QWidget *frame = parentWidget();
    const QPoint global = frame ? frame->mapToGlobal(centre) : mapToGlobal(centre - own.topLeft());
    const QPointF target = m_sourceView->mapToScene(m_sourceView->viewport()->mapFromGlobal(global));
    m_lensView->centerOn(target);
    m_lensView->scale(m_zoom, m_zoom);
    m_lensView->setSourceArea(QRectF(m_sourceView->mapToScene(board).boundingRect().toRect()));
}
