/*
 * Keeps a set of preset pens and the shared ToolSelection in step, in both directions. The
 * constructor fills two maps keyed by button, one with the tool and one with its colour, style and
 * width. A click pushes that pair into ToolSelection, whose change signals come back to
 * synchronise(), which looks for the button to light. m_ownChange tells the echo of a click from a
 * change made elsewhere. scaleChildButtons() stands apart and resizes the buttons of whichever
 * panel it is given.
 */
#include "menus/modern/modernmenubussines.h"

#include "app/settings/settings.h"

#include <QVBoxLayout>

namespace {

const QString kFolder = QStringLiteral(":/icons/icons/modernMenu/BussinesToolbar/");

// The result is cut to whole pixels: a scale of 1.5 gives 52. The scale is read at each call, so a
// button keeps the size it was made with until scaleChildButtons() runs.
int buttonSide()
{
    return int(35 * Settings::instance()->uiScale());
}

} // namespace

void scaleChildButtons(QWidget *panel)
{
    if (!panel)
        return;
    const int side = buttonSide();
    // A widget nested deeper inside one of these children keeps its own size.
    for (CustomWidget *child : panel->findChildren<CustomWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->setFixedSize(side, side);
    panel->adjustSize();
}

ModernMenuBussines::ModernMenuBussines(QWidget *parent) : CustomWidget(parent)
{
    hide();
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(5, 5, 5, 5);
    m_layout->setSpacing(5);
    setThemeObject(QStringLiteral("QuickPen"));

    // makeButton() does not touch the layout. The close button can therefore be made here and
    // still end up below the pens, where its addWidget() call comes.
    m_grip = makeButton(QStringLiteral("Move.png"));
    m_closeButton = makeButton(QStringLiteral("Close.png"));
    m_layout->addWidget(m_grip, 4);

    const QColor black(Qt::black);
    const QColor red(255, 10, 10, 255);
    using T = ToolSelection;
    addPen(QStringLiteral("BlackDoubleArrow.png"), T::T_LINE_SEGMENT, black, 0);
    addPen(QStringLiteral("RedDoubleArrow.png"), T::T_LINE_SEGMENT, red, 0);
    addPen(QStringLiteral("BlackArrow.png"), T::T_LINE_ARROW, black, 0);
    addPen(QStringLiteral("RedArrow.png"), T::T_LINE_ARROW, red, 0);
    addPen(QStringLiteral("BlackLine.png"), T::T_LINE_LINE, black, 0);
    addPen(QStringLiteral("BlueLine.png"), T::T_LINE_LINE, QColor(0, 51, 153, 255), 0);
    addPen(QStringLiteral("RedLine.png"), T::T_LINE_LINE, red, 0);
    addPen(QStringLiteral("GreenLine.png"), T::T_LINE_LINE, QColor(153, 204, 0, 255), 0);
    addPen(QStringLiteral("RedHighlighter.png"), T::T_PEN_HIGHTLIGHTER, QColor(255, 10, 10, 150), 0);
    addPen(QStringLiteral("YellowHighlighter.png"), T::T_PEN_HIGHTLIGHTER, QColor(255, 204, 0, 150), 0);
    addPen(QStringLiteral("BlackDashLine.png"), T::T_LINE_DOT, black, Qt::DotLine);
    addPen(QStringLiteral("RedDashLine.png"), T::T_LINE_DOT, red, Qt::DotLine);

    m_layout->addWidget(m_closeButton);
    m_grip->setMoveTarget(true, this);
    adjustSize();

    ToolSelection *tools = ToolSelection::instance();
    connect(tools, &ToolSelection::currentToolChanged, this, &ModernMenuBussines::toolChanged);
    connect(tools, &ToolSelection::currentParamsChanged, this, &ModernMenuBussines::paramsChanged);
    connect(m_closeButton, &CustomWidget::clicked, this, &CustomWidget::hideWidget);
}

CustomWidget *ModernMenuBussines::makeButton(const QString &picture)
{
    auto *button = new CustomWidget(this);
    const int side = buttonSide();
    button->setFixedSize(side, side);
    button->setIconPaths(kFolder + picture);
    button->setThemeObject(QStringLiteral("QuickPenButton"));
    button->setCircleShape(true);
    return button;
}

// A pen's width comes from the default pen of its own tool when that is a pen, else from the
// hard pen's.
void ModernMenuBussines::addPen(const QString &picture, ToolSelection::Tools tool, const QColor &color,
                                int penStyle)
{
    CustomWidget *button = makeButton(picture);
    // Cuts off ".png", so "RedArrow.png" names its button "RedArrow".
    button->setObjectName(picture.chopped(4));
    m_layout->addWidget(button);
    connect(button, &CustomWidget::clicked, this, &ModernMenuBussines::mainItemClicked);
    ToolSelection::ToolParams params;
    params.color = color;
    params.penStyle = penStyle;
    const int widthTool =
        ToolSelection::toolGroup(tool) == ToolSelection::T_PEN ? tool : ToolSelection::T_PEN_PEN;
    // The fraction is dropped, so a width of 2.5 is stored as 2. This is only a starting value,
    // which synchronise() replaces once the tool is in use.
    params.width = int(Settings::instance()->defaultToolPen(widthTool).pen.widthF());
    m_penButtons.append(button);
    m_tools.insert(button, tool);
    m_params.insert(button, params);
}

void ModernMenuBussines::mainItemClicked()
{
    // sender() is null when the slot is called directly instead of through a signal, and then
    // nothing happens.
    auto *button = qobject_cast<CustomWidget *>(sender());
    if (!button || !m_tools.contains(button))
        return;
    if (m_currentButton)
        m_currentButton->setChecked(false);
    m_currentButton = button;
    button->setChecked(true);
    // Raised before the setters, since their signals can reach synchronise() while they are still
    // running.
    m_ownChange = true;
    ToolSelection *tools = ToolSelection::instance();
    tools->setCurrentParams(m_params.value(button), false);
    tools->setCurrentTool(m_tools.value(button));
}

void ModernMenuBussines::toolChanged()
{
    synchronise();
}

void ModernMenuBussines::paramsChanged()
{
    synchronise();
}

void ModernMenuBussines::synchronise()
{
    // One flag absorbs one signal. The button was already lit by the click, and a further signal
    // goes through the full match below.
    if (m_ownChange) {
        m_ownChange = false;
        return;
    }
    if (m_currentButton)
        m_currentButton->setChecked(false);
    m_currentButton = nullptr;
    ToolSelection *tools = ToolSelection::instance();
    const ToolSelection::Tools tool = tools->currentTool();
    const ToolSelection::ToolParams current = tools->currentParams();
    for (CustomWidget *button : qAsConst(m_penButtons)) {
        if (m_tools.value(button) != tool)
            continue;
        // A reference into the map, so the width is remembered for the next click. Each button of
        // the tool takes it, whatever its colour: a new width for T_LINE_LINE reaches the black,
        // blue, red and green lines alike.
        ToolSelection::ToolParams &params = m_params[button];
        params.width = current.width;
        // QColor compares alpha too: the red highlighter with alpha 150 is not matched by the same
        // red at 255. An invalid preset colour would match any colour.
        if (!params.color.isValid() || params.color == current.color) {
            button->setChecked(true);
            m_currentButton = button;
        }
    }
}
