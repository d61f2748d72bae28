/*
 * Turns tool numbers into names, groups and signals, and keeps the chosen state. The static
 * functions work from the enumeration alone: names come through Qt's meta-object, groups from
 * fixed number ranges. Signals that announce a changed value go out after it is stored, so a
 * directly connected slot that reads it back gets the new one. The two select functions store
 * nothing: they translate a number into one signal and leave the rest to whoever is connected.
 */
#include "document/toolselection.h"

#include <QApplication>
#include <QDebug>
#include <QHash>
#include <QMetaEnum>
#include <QPainter>

namespace {

QImage makeMarker()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::yellow);
    // QRect's centre rounds down, here to (3, 3), so a radius of 3 spans 0 to 6 and stays inside
    // the 8 pixels.
    painter.setBrush(QColor(255, 165, 0));
    painter.drawEllipse(image.rect().center(), 3, 3);
    return image;
}

QMetaEnum toolsEnum()
{
    return QMetaEnum::fromType<ToolSelection::Tools>();
}

} // namespace

ToolSelection::ToolSelection(QObject *parent) : QObject(parent), _marker(makeMarker()) {}

// Made on the first call, without a parent, and never deleted: the pointer stays valid until the
// process ends.
ToolSelection *ToolSelection::instance()
{
    static ToolSelection *selection = new ToolSelection();
    return selection;
}

QString ToolSelection::toolName(int tool)
{
    // For a number outside the enumeration valueToKey gives null, which becomes an empty string;
    // setCurrentTool relies on that to refuse it.
    return QString::fromLatin1(toolsEnum().valueToKey(tool));
}

int ToolSelection::toolFromName(const QString &name)
{
    // -1 means unknown; 0 would not do, being T_NONE.
    if (name.isEmpty())
        return -1;
    // Every map read names its kind: one lookup instead of a walk of the whole enumeration.
    static const QHash<QString, int> byName = [] {
        QHash<QString, int> names;
        const QMetaEnum tools = toolsEnum();
        for (int i = 0; i < tools.keyCount(); ++i)
            names.insert(QString::fromLatin1(tools.key(i)), tools.value(i));
        return names;
    }();
    return byName.value(name, -1);
}

QString ToolSelection::itemDataName(ItemData data)
{
    return QString::fromLatin1(QMetaEnum::fromType<ItemData>().valueToKey(data));
}

// The ranges are literal numbers, so a new tool gets a group only when its number is added here. A
// group's own number falls through and comes back unchanged: 256 gives 256, which keeps
// isDrawingTool(T_PEN) true.
int ToolSelection::toolGroup(int tool)
{
    // 265, the point-to-point pen, is left out here and falls to the multi-click group below.
    if ((tool >= 257 && tool <= 264) || tool == 266)
        return T_PEN;
    if (tool == T_PEN_POINT2POINT || tool == T_TEXT_WORD || tool == T_LINE_RUBBER_BAND ||
        tool == T_PHYSICAL_FORCE)
        return T_MULTICLICK;
    // 515, the page clear, belongs to no group and returns itself.
    if (tool == 513 || tool == 514 || tool == 516)
        return T_ERASER;
    if (tool >= 769 && tool <= 775)
        return T_LINE;
    // 1039 and 1054 only mark the ends of the flow shapes and are skipped.
    if ((tool >= 1025 && tool <= 1038) || (tool >= 1040 && tool <= 1053))
        return T_SHAPE;
    if (tool >= 1056 && tool <= 1060)
        return T_ANNOSCRIPT;
    if (tool >= 1281 && tool <= 1283)
        return T_MULTIMEDIA;
    // The range ends at 1546, so T_LINE_ANGLE counts as a solid here, not as a line.
    if (tool >= 1537 && tool <= 1546)
        return T_COMPLEX_SHAPE;
    return tool;
}

bool ToolSelection::isDrawingTool(int tool)
{
    const int group = toolGroup(tool);
    return group == T_PEN || group == T_LINE || group == T_SHAPE || group == T_COMPLEX_SHAPE;
}

// Narrower than the T_SHAPE group: free shape, polygon, arc, pie and the flow shapes give false.
bool ToolSelection::isDraggedShape(int tool)
{
    switch (tool) {
    case T_LINE_ARC:
    case T_LINE_ARROW:
    case T_LINE_DOT:
    case T_LINE_LINE:
    case T_LINE_PARALLEL:
    case T_LINE_SEGMENT:
    case T_LINE_WAVE:
    case T_SHAPE_CIRCLE:
    case T_SHAPE_ELLIPSE:
    case T_SHAPE_HEXAGON:
    case T_SHAPE_PARALLELOGRAM:
    case T_SHAPE_PENTACLE:
    case T_SHAPE_PENTAGON:
    case T_SHAPE_RECTANGLE:
    case T_SHAPE_RIGHT_TRIANGLE:
    case T_SHAPE_TRAPEZOIDAL:
    case T_SHAPE_TRIANGLE:
        return true;
    default:
        return false;
    }
}

// Reading uses the tool up: a second call gives T_NONE. No currentToolChanged is emitted, so
// listeners do not learn of the reset.
ToolSelection::Tools ToolSelection::takeCurrentTool()
{
    const Tools tool = _currentTool;
    _currentTool = T_NONE;
    return tool;
}

void ToolSelection::setCurrentTool(int tool)
{
    // An unknown number leaves the tool, the cursor and the listeners as they were.
    const QString name = toolName(tool);
    if (name.isEmpty())
        return;
    // An application override hides the cursors of widgets, so the one chosen below would not
    // show. One level of Qt's override stack is taken off.
    if (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        emit changeCursor(QCursor(Qt::ArrowCursor));
        qDebug() << "Resetting cursors";
    }
    qDebug() << "Selecting tool:" << name;
    _currentTool = Tools(tool);

    switch (tool) {
    case T_ERASER_LINE:
        emit changeCursor(QCursor(QPixmap(QStringLiteral(":/icons/icons/cursor/eraserMain.png"))));
        break;
    case T_ERASER_SCRATCHCARD:
        emit changeCursor(QCursor(QPixmap(QStringLiteral(":/icons/icons/cursor/scratchBrush.png"))));
        break;
    // Sends no cursor of its own, so the previous one stays unless an override was just reset.
    case T_TEXT_STT:
        emit showSTTWidget();
        break;
    case T_CRUISE:
        emit changeCursor(QCursor(Qt::OpenHandCursor));
        break;
    default:
        emit changeCursor(QCursor(Qt::ArrowCursor));
        break;
    }
    // Sent also when the same tool is chosen again, after the cursor signal.
    emit currentToolChanged();
}

void ToolSelection::setCurrentParams(const ToolParams &params, bool notify)
{
    _currentParams = params;
    // With notify false the parameters change silently; a listener sees them only when it next
    // asks.
    if (notify)
        emit currentParamsChanged();
}

ToolSelection::ToolParams ToolSelection::selectionParams() const
{
    ToolParams params;
    params.width = 100;
    // The conversion to a pixmap waits until here because QPixmap needs a running GUI application,
    // which QImage does not.
    params.pixmap = QPixmap::fromImage(_marker);
    return params;
}

ToolSelection::ToolParams ToolSelection::selectDeleteParams() const
{
    return selectionParams();
}

ToolSelection::ToolParams ToolSelection::physicalForceParams() const
{
    ToolParams params;
    params.width = 4;
    params.color = Qt::black;
    return params;
}

void ToolSelection::setPageBackground(const PageBackground &background)
{
    _pageBackground = background;
    emit sceneBgChanged();
}

void ToolSelection::setTableSize(int rows, int columns)
{
    _tableRows = rows;
    _tableColumns = columns;
}

void ToolSelection::setAnnoscriptTextEditActive(bool active)
{
    _annoscriptTextEdit = active;
    emit annoscriptTextEditChanged(active);
}

// Leaves the current tool as it is. MMT_NONE and unknown numbers emit nothing.
void ToolSelection::selectMathTool(int tool)
{
    switch (tool) {
    case MMT_SETQUARD_45:
        emit showTriangleSquare(QPoint());
        break;
    case MMT_SETQUARD_30:
        emit showSetSquare();
        break;
    case MMT_RULER:
        emit showRuler(QPoint());
        break;
    case MMT_PROTRACTOR:
        emit showProtractor(QPoint());
        break;
    case MMT_GEOPROTRACTOR:
        emit showGeoProtractor(QPoint());
        break;
    case MMT_PROTRACTOR_TOGGLEABLE:
        emit showProtractorToggleable(QPoint());
        break;
    case MMT_COMPASSES:
        emit showCompass(QPoint());
        break;
    case MMT_FUNCTION_GRAPH:
        emit showFunctionPlot();
        break;
    case MMT_COORDINATE_SYSTEM:
        emit coordinateSystem();
        break;
    case MMT_FORMULA_RECOGNITION:
        emit formulaRecognition();
        break;
    case MMT_CALCULATOR:
        emit showCalculator();
        break;
    default:
        break;
    }
}

// Takes MiniTools numbers, which overlap those of MathTools: 0 is the magnifier here but the 45
// set square in selectMathTool, and a plain int gives no warning of a mix-up.
void ToolSelection::selectMiniTool(int tool)
{
    switch (tool) {
    case MT_MAGNIFIER:
        emit showMagnifier();
        break;
    case MT_SCREEN_WRAP:
        emit showScreenWrap();
        break;
    case MT_SPOT_LIGHT:
        emit showSpotlight();
        break;
    case MT_SCREEN_CAMERA:
        emit showScreenCamera();
        break;
    case MT_CLOCK:
        emit showClock();
        break;
    case MT_CALENDAR:
        emit showCalendar();
        break;
    case MT_TIMER:
        emit showTimer();
        break;
    case MT_PHYSICAL_SHOW:
        emit showPhysicalShow();
        break;
    case MT_PAGE_REPLAY:
        emit showPageReplay();
        break;
    case MT_BOARD_IN_BOARD:
        emit showBoardInBoard();
        break;
    case MT_SCREENSHOT:
        emit showScreenshot();
        break;
    case MT_BLACKSCREEN:
        emit showBlackScreen();
        break;
    case MT_CHART:
        emit showChart();
        break;
    case MT_TABLE:
        emit showTable();
        break;
    case MT_SHADE:
        emit showShade();
        break;
    case MT_ANNOSCRIPT:
        emit showAnnoscript();
        break;
    case MT_TEACHING_CLOCK:
        emit showTeachingClock();
        break;
    default:
        break;
    }
}
