/*
 * Plays the part of the board for the chart recognisers, so that a test can hand in strokes and
 * see what becomes of them. The constructor selects the chart tool in the shared ToolSelection;
 * draw and write then set number or text mode there and pass each stroke through hand to the
 * controller's detection. build asks the current recogniser for the chart, which charts then finds
 * among the page's objects. The tool and mode are shared by the whole process, so two of these
 * boards must not be in use at once.
 */
#include "chartboard.h"

#include "board/viewcontroller.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/toolselection.h"
#include "objects/chart/chart.h"
#include "recognition/charts/annoscript.h"
#include "recognition/charts/annoscriptrecognizer.h"

#include <QGraphicsItem>
#include <QPointer>

ChartBoard::ChartBoard(int tool) : m_tool(tool)
{
    BoardFixture::setPen(3, Qt::black);
    ToolSelection::instance()->setAnnoscriptTextEditActive(false);
    ToolSelection::instance()->setCurrentTool(tool);
}

ChartBoard::~ChartBoard()
{
    // Any other tool gives up what is still pending.
    ToolSelection::instance()->setAnnoscriptTextEditActive(false);
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_NONE);
}

bool ChartBoard::draw(const QPainterPath &path)
{
    ToolSelection::instance()->setAnnoscriptTextEditActive(false);
    return hand(path);
}

bool ChartBoard::hand(const QPainterPath &path)
{
    // The board makes the tool's recogniser current at every press.
    Annoscript::instance()->setTool(m_tool);
    auto *stroke = new BPath(m_tool, QString(), board.controller, ToolSelection::instance());
    stroke->setPath(path, false);
    board.page()->addSceneItem(stroke);
    m_last = stroke;
    board.controller->doAnnoscriptDetection(path, 500, stroke);
    // Detection may delete the stroke or take it off the page. m_last is a QPointer and turns null
    // on deletion, so both cases count as not kept without touching a dead object.
    return m_last && m_last->scene() == board.page();
}

int ChartBoard::draw(const QList<QPainterPath> &paths)
{
    int kept = 0;
    for (const QPainterPath &path : paths)
        kept += draw(path) ? 1 : 0;
    return kept;
}

void ChartBoard::write(const QList<QPainterPath> &paths)
{
    ToolSelection::instance()->setAnnoscriptTextEditActive(true);
    for (const QPainterPath &path : paths)
        hand(path);
}

void ChartBoard::build()
{
    if (AnnoscriptRecognizer *recognizer = Annoscript::instance()->currentRecognizer())
        recognizer->buildChart();
}

QList<Chart *> ChartBoard::charts() const
{
    QList<Chart *> found;
    for (BObject *object : board.page()->objects()) {
        if (auto *chart = dynamic_cast<Chart *>(object))
            found << chart;
    }
    return found;
}

QStringList ChartBoard::hints() const
{
    QStringList found;
    const QString prefix = QStringLiteral("Annoscript: ");
    for (const QString &line : log.messages()) {
        // Other log lines are skipped, and the prefix is cut off so that tests compare the bare
        // hint text.
        if (line.startsWith(prefix))
            found << line.mid(prefix.size());
    }
    return found;
}

int ChartBoard::strokesShown() const
{
    int shown = 0;
    for (QGraphicsItem *item : board.page()->items()) {
        auto *stroke = dynamic_cast<BPath *>(item);
        if (stroke && ToolSelection::toolGroup(stroke->objectType()) == ToolSelection::T_ANNOSCRIPT)
            ++shown;
    }
    return shown;
}
