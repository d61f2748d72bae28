/*
 * Keeps the chart recognisers and passes strokes to the one in use. setTool picks or creates the
 * recogniser, processStroke and processTextStroke feed it, and its results leave through this
 * object's signals. A change of the selected tool clears the current recogniser, so setTool has to
 * run again before strokes are accepted.
 */
#include "recognition/charts/annoscript.h"

#include "app/settings/settings.h"
#include "document/toolselection.h"
#include "recognition/charts/annoscriptbarchart.h"
#include "recognition/charts/annoscriptflowchart.h"
#include "recognition/charts/annoscriptlinechart.h"
#include "recognition/charts/annoscriptmindmap.h"
#include "recognition/charts/annoscriptpiechart.h"

#include <QDebug>

namespace {

// Registers a function rather than the object, so the service is created only when that function
// is first called.
const AnnoscriptHook::Registration annoscriptRegistration([]() -> AnnoscriptHook::Service * {
    return Annoscript::instance();
});

// The width a chart tool draws with when its parameters name none: the settings' pen.
int defaultPenWidth()
{
    const ToolPenSetting pen = Settings::instance()->defaultToolPen(ToolSelection::T_PEN_PEN);
    // A tool number of 0 counts as no stored pen and gives a width of 2.
    return pen.tool != 0 ? pen.pen.width() : 2;
}

} // namespace

Annoscript *Annoscript::instance()
{
    static Annoscript *service = new Annoscript();
    return service;
}

Annoscript::Annoscript() : QObject(nullptr) {}

void Annoscript::setTool(int tool)
{
    // Until a first recogniser exists this can run on several calls; the unique connection keeps
    // toolChanged from being connected twice.
    if (m_recognizers.isEmpty())
        connect(ToolSelection::instance(), &ToolSelection::currentToolChanged, this, &Annoscript::toolChanged,
                Qt::UniqueConnection);
    // After toolChanged the tool number is still set but the recogniser is null, so choosing the
    // same tool again passes this test and takes the cached one.
    if (tool == m_currentTool && m_currentRecognizer)
        return;
    // The old recogniser is looked up before m_currentTool is overwritten, so that its unfinished
    // drawing is dropped.
    if (AnnoscriptRecognizer *old = m_recognizers.value(m_currentTool))
        old->clear();
    m_currentTool = tool;
    if (AnnoscriptRecognizer *cached = m_recognizers.value(tool)) {
        m_currentRecognizer = cached;
        return;
    }
    AnnoscriptRecognizer *made = createRecognizer(tool);
    if (!made) {
        qDebug() << "Annoscript: no recogniser for the tool" << tool;
        // With no current recogniser, later strokes are refused with false.
        m_currentRecognizer = nullptr;
        return;
    }
    // Runs once per recogniser, as cached ones return above; connecting again would deliver each
    // result twice.
    connect(made, &AnnoscriptRecognizer::recognitionFinished, this, &Annoscript::recognitionFinished);
    connect(made, &AnnoscriptRecognizer::processAuxilaryObjects, this, &Annoscript::processAuxilaryObjects);
    m_recognizers.insert(tool, made);
    m_currentRecognizer = made;

    ToolSelection *tools = ToolSelection::instance();
    ToolSelection::ToolParams params = tools->currentParams();
    // A width of 0 means none was chosen. It is filled in only when a recogniser is created, not
    // when a cached one is taken up.
    if (params.width == 0) {
        params.width = defaultPenWidth();
        tools->setCurrentParams(params, false);
    }
}

AnnoscriptRecognizer *Annoscript::createRecognizer(int tool)
{
    switch (tool) {
    case ToolSelection::T_ANNOSCRIPT_PIE_CHART: {
        auto *pie = new AnnoscriptPieChart();
        pie->resetDescription();
        // Only the pie chart has its description timer relayed.
        connect(pie, &AnnoscriptRecognizer::descriptionTimerTimeout, this,
                &Annoscript::descriptionTimerTimeout);
        return pie;
    }
    case ToolSelection::T_ANNOSCRIPT_BAR_CHART:
        return new AnnoscriptBarChart();
    case ToolSelection::T_ANNOSCRIPT_LINE_CHART:
        return new AnnoscriptLineChart();
    case ToolSelection::T_ANNOSCRIPT_FLOW_CHART:
        return new AnnoscriptFlowChart();
    case ToolSelection::T_ANNOSCRIPT_MIND_MAP:
        return new AnnoscriptMindMap();
    default:
        return nullptr;
    }
}

bool Annoscript::isBusy() const
{
    if (!m_currentRecognizer || !m_currentRecognizer->isReading())
        return false;
    qDebug() << "Annoscript: a stroke drawn while handwriting is read is not taken";
    return true;
}

bool Annoscript::processStroke(BObject *stroke, const QPainterPath &path)
{
    // False tells the caller that the stroke was not taken, either for lack of a recogniser or
    // because handwriting is being read.
    if (!m_currentRecognizer || isBusy())
        return false;
    return m_currentRecognizer->processStroke(stroke, path);
}

bool Annoscript::processTextStroke(BObject *stroke, const QPainterPath &path)
{
    if (!m_currentRecognizer)
        return false;
    // A refused text stroke is sent out in the list of objects to remove, so it does not stay on
    // the page without an owner.
    if (isBusy()) {
        // The board leaves text strokes where the recogniser puts them: this one is nobody's.
        emit processAuxilaryObjects({}, {stroke});
        return false;
    }
    return m_currentRecognizer->addDescription(stroke, path);
}

BText *Annoscript::flowChartShapeNote(BObject *shape)
{
    // Looks in the cache rather than at the current recogniser, so notes are found while another
    // tool is active. Before the flow chart's first use the result is null.
    auto *flow =
        qobject_cast<AnnoscriptFlowChart *>(m_recognizers.value(ToolSelection::T_ANNOSCRIPT_FLOW_CHART));
    return flow ? flow->noteForShape(shape) : nullptr;
}

void Annoscript::finishPieDescription()
{
    if (!m_currentRecognizer || m_currentTool != ToolSelection::T_ANNOSCRIPT_PIE_CHART)
        return;
    if (auto *pie = qobject_cast<AnnoscriptPieChart *>(m_currentRecognizer))
        pie->finishDescription();
}

void Annoscript::toolChanged()
{
    // The recogniser is cleared but stays cached, and setTool makes it current again.
    if (m_currentRecognizer)
        m_currentRecognizer->clear();
    m_currentRecognizer = nullptr;
}
