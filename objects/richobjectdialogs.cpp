#include "objects/richobjectdialogs.h"

#include "board/graphicsview.h"
#include "board/viewcontrollerbase.h"
#include "document/bpage.h"
#include "objects/chart/chart.h"
#include "objects/chart/chartconfig.h"
#include "objects/table/tableconfig.h"

#include <QDebug>

namespace {

const RichObjectHook::Registration dialogs(RichObjectHook::DialogsFactory(
    [](ViewControllerBase *controller, QWidget *parent) -> RichObjectHook::Dialogs * {
        return new RichObjectDialogs(controller, parent);
    }));

} // namespace

RichObjectDialogs::RichObjectDialogs(ViewControllerBase *controller, QWidget *parent)
    : QObject(controller), m_controller(controller), m_parent(parent)
{
}

RichObjectDialogs::~RichObjectDialogs() = default;

TableConfig *RichObjectDialogs::tableDialog()
{
    if (!m_tableDialog) {
        m_tableDialog = new TableConfig(m_parent);
        // queued: the dialog has hidden itself before the table is built
        connect(m_tableDialog, SIGNAL(createTable()), m_controller, SLOT(createTable()),
                Qt::QueuedConnection);
    }
    return m_tableDialog;
}

ChartConfig *RichObjectDialogs::chartDialog()
{
    if (!m_chartDialog) {
        m_chartDialog = new ChartConfig(m_parent);
        connect(m_chartDialog, &ChartConfig::createChart, this, &RichObjectDialogs::createChart,
                Qt::UniqueConnection);
    }
    return m_chartDialog;
}

void RichObjectDialogs::showTableDialog()
{
    tableDialog()->showOnScreen();
}

void RichObjectDialogs::hideTableDialog()
{
    if (m_tableDialog)
        m_tableDialog->hide();
}

void RichObjectDialogs::showChartDialog(BObject *object)
{
    ChartConfig *dialog = chartDialog();
    if (object) {
        auto *chart = dynamic_cast<Chart *>(object);
        if (!chart) {
            qWarning() << "RichObjectDialogs: object" << object->objectId() << "is not a chart";
            return;
        }
        dialog->setEditedChart(chart);
    } else {
        dialog->clearEditedChart();
    }
    dialog->showOnScreen();
}

// The middle of the view, or the nearest place beside it where the new chart covers nothing of
// the page: put over what lies in the middle, it hid that.
QPointF RichObjectDialogs::newChartCentre() const
{
    GraphicsView *view = m_controller->view();
    if (!view)
        return QPointF();
    QRectF free = m_controller->freeBoardRect();
    if (free.isEmpty())
        free = QRectF(0, 0, view->width(), view->height());
    const QPointF preferred = view->mapToScene(QPoint(view->width() / 2, view->height() / 2));
    const QRectF area = view->mapToScene(free.toAlignedRect()).boundingRect();
    QList<QRectF> taken;
    if (BPage *page = m_controller->page()) {
        for (BObject *object : page->objects()) {
            const QGraphicsItem *item = object->graphicsItem();
            if (item && item->isVisible())
                taken.append(item->sceneBoundingRect());
        }
    }
    return Chart::freeCentre(preferred, taken, area);
}

void RichObjectDialogs::createChart(ChartData data)
{
    if (!m_controller->page())
        return;
    Chart *chart = m_chartDialog ? m_chartDialog->editedChart() : nullptr;
    const bool edited = chart;
    GraphicsView *view = m_controller->view();
    if (!chart) {
        chart = new Chart(QString());
        const QPointF centre = newChartCentre();
        chart->centerAt(int(centre.x()), int(centre.y()));
    }
    chart->setSelected(true);
    chart->setChartData(data);
    if (edited)
        m_controller->requestObjectPropertiesChanged(chart);
    else
        m_controller->addObjectToPage(chart, false);
    chart->updateOpacity();
    if (m_chartDialog)
        m_chartDialog->hide();
    if (view)
        view->viewport()->update();
}
