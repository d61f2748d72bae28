#include "panels/tooldialogs/moderndialogmultitool.h"

#include "app/settings.h"

namespace {

struct Row
{
    int family;
    const char *icon;
    const char *caption;
    ToolSelection::Tools tool;
};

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

struct Family
{
    int family;
    const char *icon;
    const char *caption;
};

const Family kFamilies[] = {
    {ToolSelection::T_SHAPE, "draw_shape", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Shapes")},
    {ToolSelection::T_COMPLEX_SHAPE, "draw_3d", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "3D Shapes")},
    {ToolSelection::T_LINE, "draw_line", QT_TRANSLATE_NOOP("ModernDialogMultiTool", "Lines")},
};

} // namespace

ModernDialogMultiTool::ModernDialogMultiTool(QWidget *parent, bool docked) : CustomToolDialog(parent, docked)
{
    for (const Family &family : kFamilies) {
        CustomWidget *button = addAction(QLatin1String(family.icon), tr(family.caption));
        button->setBorder(true, QColor(2, 180, 254), 2);
        const int id = family.family;
        connect(button, &CustomWidget::clicked, this, [this, id] { changeType(id); });
        m_familyButtons.insert(id, button);
    }
    for (const Row &row : kRows)
        m_familyTools[row.family].append(addTool(QLatin1String(row.icon), tr(row.caption), row.tool));

    ToolSelection::ToolParams lines;
    lines.width = Settings::instance()->minPenWidth();
    ToolSelection::ToolParams shapes = lines;
    shapes.fillColor = Settings::instance()->fillColor();
    setToolParamsMap({{ToolSelection::T_LINE, lines},
                      {ToolSelection::T_COMPLEX_SHAPE, lines},
                      {ToolSelection::T_SHAPE, shapes},
                      {ToolSelection::T_LINE_RUBBER_BAND, lines}});
    m_lastTool = {{ToolSelection::T_LINE, ToolSelection::T_LINE_LINE},
                  {ToolSelection::T_SHAPE, ToolSelection::T_SHAPE_RECTANGLE},
                  {ToolSelection::T_COMPLEX_SHAPE, ToolSelection::T_3DSHAPE_CUBE}};
    connect(this, &CustomToolDialog::toolClicked, this, &ModernDialogMultiTool::onToolClicked);
    selectTool(ToolSelection::T_SHAPE_RECTANGLE);
    changeType(ToolSelection::T_SHAPE);
}

void ModernDialogMultiTool::changeType(int family)
{
    if (!m_familyTools.contains(family))
        return;
    m_family = family;
    for (auto it = m_familyButtons.cbegin(); it != m_familyButtons.cend(); ++it)
        it.value()->enableBorder(it.key() == family);
    for (auto it = m_familyTools.cbegin(); it != m_familyTools.cend(); ++it) {
        for (CustomWidget *button : it.value())
            button->setVisible(it.key() == family);
    }
    relayButtons();
    selectTool(m_lastTool.value(family));
    if (isVisible())
        setTool();
}

void ModernDialogMultiTool::onToolClicked(ToolSelection::Tools tool)
{
    for (auto it = m_familyTools.cbegin(); it != m_familyTools.cend(); ++it) {
        for (CustomWidget *button : it.value()) {
            if (buttonOf(tool) == button)
                m_lastTool[it.key()] = tool;
        }
    }
}

void ModernDialogMultiTool::arrangeForMenuPosition()
{
    relayButtons();
}
