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

// A new chart stands in the middle of the view, or at the nearest place beside it where it covers
// nothing of the page: laid over what the middle holds, it hid that.
void RichObjectDialogs::keepClearOfThePage(Chart *chart) const
{
    GraphicsView *view = m_controller->view();
    BPage *page = m_controller->page();
    if (!view || !page)
        return;
    QRectF free = m_controller->freeBoardRect();
    if (free.isEmpty())
        free = QRectF(0, 0, view->width(), view->height());
    const QRectF area = view->mapToScene(free.toAlignedRect()).boundingRect();
    QList<QRectF> taken;
    for (BObject *object : page->objects()) {
        const QGraphicsItem *item = object->graphicsItem();
        if (item && item->isVisible() && object != chart)
            taken.append(item->sceneBoundingRect());
    }
    // Laid out only once it is on the page, a new chart is planned at the size it is made for,
    // with room for a legend that reaches beyond it.
    constexpr double Room = 10;
    const QPointF corner = chart->transform().map(QPointF(0, 0));
    const QRectF planned = QRectF(corner, Chart::defaultSize()).adjusted(-Room, -Room, Room, Room);
    const QPointF shift = Chart::freePlace(planned, taken, area) - planned.topLeft();
    if (!shift.isNull())
        chart->setTransform(chart->transform() * QTransform::fromTranslate(shift.x(), shift.y()));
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
        chart->centerAt(view ? view->width() / 2 : 0, view ? view->height() / 2 : 0);
    }
    chart->setSelected(true);
    chart->setChartData(data);
    if (!edited)
        keepClearOfThePage(chart);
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
