/*
 * Offers shapes, solids and lines in one pop-up, showing the buttons of one family at a time. A
 * static table supplies the buttons, which the constructor sorts into three lists. The checker bar
 * asks for a family through changeType(), which switches visibility and selects that family's
 * remembered tool; onToolClicked() updates that memory. The constructor has to fill the lists and
 * the bar before its first changeType() call, which works on them.
 */
#include "panels/tooldialogs/moderndialogmultitool.h"

#include "app/settings/settings.h"
#include "panels/tooldialogs/customtoolcheckerbutton.h"
#include "panels/tooldialogs/moderndialogcolorline.h"

namespace {

// One tool button: the family decides which list it joins and so when it is visible.
struct Row
{
    // One of T_SHAPE, T_COMPLEX_SHAPE or T_LINE, the same values that changeType() compares with.
    int family;
    const char *icon;
    // Untranslated source text. QT_TRANSLATE_NOOP only marks it for extraction; tr() translates it
    // when the button is made, so the context in the macro has to match the class name.
    const char *caption;
    ToolSelection::Tools tool;
};

// Buttons are added in this order: 11 shapes, 9 solids, 8 lines. A new tool needs only a row here,
// but a new family also needs its own list, its own bar button and branches in changeType() and
// onToolClicked().
const Row kRows[] = {
    {ToolSelection::T_SHAPE, "shape_rectangle", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Rectangle"),
     ToolSelection::T_SHAPE_RECTANGLE},
    {ToolSelection::T_SHAPE, "shape_circle", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Circle"),
     ToolSelection::T_SHAPE_CIRCLE},
    {ToolSelection::T_SHAPE, "shape_oval", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Oval"),
     ToolSelection::T_SHAPE_ELLIPSE},
    {ToolSelection::T_SHAPE, "shape_parralelogram",
     QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Parallelogram"), ToolSelection::T_SHAPE_PARALLELOGRAM},
    {ToolSelection::T_SHAPE, "shape_trapezoidal", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Trapezoidal"),
     ToolSelection::T_SHAPE_TRAPEZOIDAL},
    {ToolSelection::T_SHAPE, "shape_right_angle", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Right Angle"),
     ToolSelection::T_SHAPE_RIGHT_TRIANGLE},
    {ToolSelection::T_SHAPE, "shape_triangle", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Triangle"),
     ToolSelection::T_SHAPE_TRIANGLE},
    {ToolSelection::T_SHAPE, "shape_pentagram", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Pentagram"),
     ToolSelection::T_SHAPE_PENTACLE},
    {ToolSelection::T_SHAPE, "shape_pentagon", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Pentagon"),
     ToolSelection::T_SHAPE_PENTAGON},
    {ToolSelection::T_SHAPE, "shape_hexagon", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Hexagon"),
     ToolSelection::T_SHAPE_HEXAGON},
    {ToolSelection::T_SHAPE, "shape_recognition", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Recognition"),
     ToolSelection::T_SHAPE_FREE},
    {ToolSelection::T_COMPLEX_SHAPE, "shape3d_cube", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Cube"),
     ToolSelection::T_3DSHAPE_CUBE},
    {ToolSelection::T_COMPLEX_SHAPE, "shape3d_cylinder",
     QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Cylinder"), ToolSelection::T_3DSHAPE_CYLINDER},
    {ToolSelection::T_COMPLEX_SHAPE, "shape3d_round_table",
     QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Round Table"), ToolSelection::T_3DSHAPE_ROUNDTABLE},
    {ToolSelection::T_COMPLEX_SHAPE, "shape3d_cone", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Cone"),
     ToolSelection::T_3DSHAPE_CONE},
    {ToolSelection::T_COMPLEX_SHAPE, "shape3d_three_pyramid",
     QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Three Pyramid"), ToolSelection::T_3DSHAPE_THREEPYRAMID},
    {ToolSelection::T_COMPLEX_SHAPE, "shape3d_four_pyramind",
     QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Four Pyramid"), ToolSelection::T_3DSHAPE_FOURPYRAMID},
    {ToolSelection::T_COMPLEX_SHAPE, "shape3d_sphere", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Sphere"),
     ToolSelection::T_3DSHAPE_SPHERE},
    {ToolSelection::T_COMPLEX_SHAPE, "shape3d_hemisphere",
     QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Hemisphere"), ToolSelection::T_3DSHAPE_HEMISPHERE},
    {ToolSelection::T_COMPLEX_SHAPE, "shape3d_dihedral",
     QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Dihedral"), ToolSelection::T_3DSHAPE_DIHEDRAL},
    {ToolSelection::T_LINE, "line_straight", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Straight"),
     ToolSelection::T_LINE_LINE},
    {ToolSelection::T_LINE, "line_arrow", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Arrow"),
     ToolSelection::T_LINE_ARROW},
    {ToolSelection::T_LINE, "line_dotted", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Dotted Line"),
     ToolSelection::T_LINE_DOT},
    {ToolSelection::T_LINE, "line_parallel", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Parallel Line"),
     ToolSelection::T_LINE_PARALLEL},
    {ToolSelection::T_LINE, "line_wave", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Wave Line"),
     ToolSelection::T_LINE_WAVE},
    {ToolSelection::T_LINE, "line_arc", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Arc"),
     ToolSelection::T_LINE_ARC},
    {ToolSelection::T_LINE, "line_segment", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Line Segment"),
     ToolSelection::T_LINE_SEGMENT},
    {ToolSelection::T_LINE, "line_rubber_band", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Rubber Band"),
     ToolSelection::T_LINE_RUBBER_BAND},
};

} // namespace

ModernDialogMultiTool::ModernDialogMultiTool(QWidget *parent, bool docked, ToolSelection *tools)
    : CustomToolDialog(parent, docked, tools)
{
    // One entry per family group; shapes start with the settings' fill colour.
    ToolSelection::ToolParams params;
    params.width = Settings::instance()->minPenWidth();
    params.color = Qt::black;
    // Copied after width and colour are set, so shapes differ from the other families only in the
    // fill colour.
    ToolSelection::ToolParams shapes = params;
    shapes.fillColor = Settings::instance()->fillColor();
    setToolParamsMap({{ToolSelection::T_LINE, params},
                      {ToolSelection::T_COMPLEX_SHAPE, params},
                      {ToolSelection::T_SHAPE, shapes}});

    for (const Row &row : kRows) {
        QWidget *button = addTool(QLatin1String(row.icon), tr(row.caption), row.tool);
        // Whatever is neither a shape nor a solid is taken for a line, so a row with an unknown
        // family would show up among the lines.
        if (row.family == ToolSelection::T_SHAPE)
            m_shapeButtons.append(button);
        else if (row.family == ToolSelection::T_COMPLEX_SHAPE)
            m_solidButtons.append(button);
        else
            m_lineButtons.append(button);
    }
    addParam(QStringLiteral(":/icons/icons/modernMenu/Tools/FillColour.png"), tr("Fill Colour"),
             TP_FILL_COLOR);
    addParam(QStringLiteral(":/icons/icons/modernMenu/Tools/LineColor.png"), tr("Line Colour"),
             TP_LINE_COLOR);
    addParam(QStringLiteral(":/icons/icons/modernMenu/Tools/LineThickness.png"), tr("Line Thickness"),
             TP_LINE_THICKNESS);
    addParam(QStringLiteral(":/icons/icons/modernMenu/Tools/Transparency.png"), tr("Transparency"),
             TP_TRANSPARENCY);

    checkerButton()->show();
    checkerButton()->addButton(ToolSelection::T_SHAPE, QStringLiteral("draw_shape"));
    checkerButton()->addButton(ToolSelection::T_COMPLEX_SHAPE, QStringLiteral("draw_3d"));
    checkerButton()->addButton(ToolSelection::T_LINE, QStringLiteral("draw_line"));
    // The bar has its size from the first arrangement on.
    if (menuPosition() == 2 || menuPosition() == 3)
        checkerButton()->arrangeVertically(Settings::instance()->uiScale());
    else
        checkerButton()->arrangeHorizontally(Settings::instance()->uiScale());

    selectTool(ToolSelection::T_SHAPE_RECTANGLE);
    // Set before changeType(), because onToolClicked() files tools under the bar's checked type
    // and the two should agree from the start.
    checkerButton()->setCheckedType(ToolSelection::T_SHAPE);
    changeType(ToolSelection::T_SHAPE);
    // Connected only now, so a toolClicked sent during construction cannot overwrite the
    // remembered tools.
    connect(this, &CustomToolDialog::toolClicked, this, &ModernDialogMultiTool::onToolClicked);
    connect(checkerButton(), &CustomToolCheckerButton::changeTypeRequest, this,
            &ModernDialogMultiTool::changeType);
    setWatchFocus(true);
}

void ModernDialogMultiTool::changeType(ToolSelection::Tools tool)
{
    // Only shapes have a fill. With lined colours the choice sits in the colour line, otherwise in
    // a separate button; either may be absent, hence the null checks.
    if (Settings::instance()->linedToolColors()) {
        if (colorLine())
            colorLine()->setFillEnabled(tool == ToolSelection::T_SHAPE);
    } else if (fillColorButton()) {
        fillColorButton()->setVisible(tool == ToolSelection::T_SHAPE);
    }
    // The argument is a family, not a single tool. For T_LINE the 8 line buttons appear and the
    // other 20 are hidden; a value outside the three families would hide all of them.
    for (QWidget *button : qAsConst(m_lineButtons))
        button->setVisible(tool == ToolSelection::T_LINE);
    for (QWidget *button : qAsConst(m_shapeButtons))
        button->setVisible(tool == ToolSelection::T_SHAPE);
    for (QWidget *button : qAsConst(m_solidButtons))
        button->setVisible(tool == ToolSelection::T_COMPLEX_SHAPE);
    // Returns to the tool last used in this family: after Cone is picked among the solids, going
    // to lines and back selects Cone again.
    if (tool == ToolSelection::T_LINE)
        selectTool(m_lastLineTool);
    else if (tool == ToolSelection::T_SHAPE)
        selectTool(m_lastShapeTool);
    else if (tool == ToolSelection::T_COMPLEX_SHAPE)
        selectTool(m_lastSolidTool);
    // Called after the selection above, so that it acts with the new family's tool already
    // selected.
    setTool();
    // Another family has another count of buttons: the strip may need more lines or fewer.
    shownItemsChanged();
}

void ModernDialogMultiTool::onToolClicked(ToolSelection::Tools tool)
{
    // The family comes from the bar, not from the tool itself, which works because only the
    // checked family's buttons are visible.
    switch (checkerButton()->checkedType()) {
    case ToolSelection::T_LINE:
        m_lastLineTool = tool;
        break;
    case ToolSelection::T_SHAPE:
        m_lastShapeTool = tool;
        break;
    case ToolSelection::T_COMPLEX_SHAPE:
        m_lastSolidTool = tool;
        break;
    // With no known family checked, nothing is remembered.
    default:
        break;
    }
}
