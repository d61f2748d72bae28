/*
 * Shows a small always-on-top palette of drawing tools and page buttons, and keeps it in step with
 * ToolSelection. A click on a tool button goes through toolButtonClicked, which builds the
 * parameters and passes them on with the tool; page buttons only emit requests. Changes made
 * elsewhere come back through toolChanged and paramsChanged, which record widths and colours for
 * later clicks. m_ignoreNextToolChange separates the menu's own selections from those. In classic
 * mode the remembered values are shared between tools, otherwise they are kept per tool group.
 */
#include "menus/floatingmenu.h"

#include "app/settings/settings.h"
#include "widgets/customdialogheader.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// A QPointer turns null when the menu is destroyed, so the next instance() call builds a new one
// instead of returning a dangling pointer.
QPointer<FloatingMenu> s_instance;

// Used for the highlighter colours. toolChanged compares colours exactly, alpha included, so a
// highlighter of the same hue but another opacity matches no button.
QColor halfTransparent(Qt::GlobalColor color)
{
    QColor c(color);
    c.setAlphaF(0.5);
    return c;
}

} // namespace

FloatingMenu *FloatingMenu::instance()
{
    if (!s_instance)
        s_instance = new FloatingMenu;
    return s_instance;
}

FloatingMenu::FloatingMenu(QWidget *parent) : CustomWidget(parent)
{
    hide();
    // This creates the header and the buttons, which the title, the connections and setScale below
    // rely on.
    buildForm();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::NoDropShadowWindowHint);
    setWindowTitle(QStringLiteral("Form"));
    setMovable(true, true, true, false);
    m_header->setTitle(tr("One Touch Common Items"));
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &QWidget::close);
    // All buttons share one slot, which finds the clicked one through sender().
    for (CustomWidget *b : qAsConst(m_buttons))
        connect(b, &CustomWidget::clicked, this, &FloatingMenu::toolButtonClicked);
    readDefaults();

    Settings *settings = Settings::instance();
    // Replaces the sizes given in buildForm and addButton, which hold only until here.
    setScale(settings->uiScale());
    ToolSelection *tools = ToolSelection::instance();
    connect(tools, &ToolSelection::currentToolChanged, this, &FloatingMenu::toolChanged);
    connect(tools, &ToolSelection::currentParamsChanged, this, &FloatingMenu::paramsChanged);
    connect(settings, &Settings::defaulColorsChanged, this, &FloatingMenu::onDefaulColorsChanged);
    connect(settings, QOverload<int>::of(&Settings::defaultPenSizeChanged), this,
            &FloatingMenu::onDefaultPenSizeChanged);
    // Passing this as the context drops the connection when the menu is destroyed.
    connect(settings, &Settings::scaleUpdateRequest, this,
            [this] { setScale(Settings::instance()->uiScale()); });
}

void FloatingMenu::buildForm()
{
    setObjectName(QStringLiteral("FloatingMenu"));
    resize(300, 293);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(5);
    layout->setContentsMargins(0, 0, 0, 0);
    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    layout->addWidget(m_header);

    const QString folder = QStringLiteral(":/icons/icons/floatingMenu/");
    using T = ToolSelection;
    // One row of four buttons. T_NONE marks the page actions, which select no tool, and an invalid
    // QColor marks buttons that bring no colour of their own.
    struct Row
    {
        const char *layout;
        struct
        {
            const char *name;
            QString icon;
            ToolSelection::Tools tool;
            QColor color;
        } buttons[4];
    };
    const Row rows[] = {
        {"horizontalLayout",
         {{"buttonPenRed", folder + "colourRed.png", T::T_PEN_PEN, QColor(Qt::red)},
          {"buttonPenBlue", folder + "colourBlue.png", T::T_PEN_PEN, QColor(Qt::blue)},
          {"buttonPenGreen", folder + "colourGreen.png", T::T_PEN_PEN, QColor(Qt::green)},
          {"buttonPenBlack", folder + "colourBlack.png", T::T_PEN_PEN, QColor(Qt::black)}}},
        {"horizontalLayout_2",
         {{"buttonRectangle", folder + "rectangleShape.png", T::T_SHAPE_RECTANGLE, QColor()},
          {"buttonLine", folder + "lineShape.png", T::T_LINE_LINE, QColor()},
          {"buttonEllipse", folder + "ellipseShape.png", T::T_SHAPE_ELLIPSE, QColor()},
          {"buttonTriangle", folder + "triangleShape.png", T::T_SHAPE_TRIANGLE, QColor()}}},
        {"horizontalLayout_4",
         {{"buttonHighlighterGreen", folder + "hightlighterGreen.png", T::T_PEN_HIGHTLIGHTER,
           halfTransparent(Qt::green)},
          {"buttonHighlighterRed", folder + "hightlighterRed.png", T::T_PEN_HIGHTLIGHTER,
           halfTransparent(Qt::red)},
          {"buttonHighlighterYellow", folder + "hightlighterYellow.png", T::T_PEN_HIGHTLIGHTER,
           halfTransparent(Qt::yellow)},
          {"buttonEraser", QStringLiteral(":/icons/icons/classicMenu/eraserMiddleOneTouch.png"),
           T::T_ERASER_LINE, QColor()}}},
        {"horizontalLayout_3",
         {{"buttonHandWriting", folder + "handwriting.png", T::T_TEXT_WORD, QColor()},
          {"buttonPrevPage", folder + "previousePage.png", T::T_NONE, QColor()},
          {"buttonNextPage", folder + "nextPage.png", T::T_NONE, QColor()},
          {"buttonAddPage", folder + "addPage.png", T::T_NONE, QColor()}}},
    };
    // Expanding spacers before, between and after the rows share out the spare height evenly.
    for (const Row &row : rows) {
        layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        auto *line = new QHBoxLayout;
        line->setObjectName(QString::fromLatin1(row.layout));
        for (const auto &b : row.buttons)
            line->addWidget(addButton(QString::fromLatin1(b.name), b.icon, b.tool, b.color));
        layout->addLayout(line);
    }
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // These lookups depend on the names in the table. If one is renamed there, button() returns
    // null here, and a page button's click would then be handled as a tool selection.
    m_handWriting = button(QStringLiteral("buttonHandWriting"));
    m_prevPage = button(QStringLiteral("buttonPrevPage"));
    m_nextPage = button(QStringLiteral("buttonNextPage"));
    m_addPage = button(QStringLiteral("buttonAddPage"));
}

CustomWidget *FloatingMenu::addButton(const QString &name, const QString &icon, ToolSelection::Tools tool,
                                      const QColor &color)
{
    auto *b = new CustomWidget(this);
    b->setObjectName(name);
    // Drops the leading "button", so "buttonPenRed" shows the tooltip "PenRed". Every name in the
    // table needs that prefix.
    b->setToolTip(name.mid(6));
    b->setFixedSize(50, 50);
    b->setIconPaths(icon);
    m_buttons.append(b);
    m_entries.insert(b, Entry{tool, color});
    return b;
}

// The line and the shapes start from the pen's width, so that their first stroke is never drawn
// with width 0.
void FloatingMenu::readDefaults()
{
    Settings *settings = Settings::instance();
    const QPen pen = settings->defaultToolPen(ToolSelection::T_PEN_PEN).pen;
    const QPen highlighter = settings->defaultToolPen(ToolSelection::T_PEN_HIGHTLIGHTER).pen;
    // The conversion cuts off the fraction: a pen of 3.6 is remembered as 3.
    m_widths[ToolSelection::T_PEN_PEN] = int(pen.widthF());
    m_widths[ToolSelection::T_PEN_HIGHTLIGHTER] = int(highlighter.widthF());
    m_widths[ToolSelection::T_LINE] = m_widths[ToolSelection::T_PEN_PEN];
    m_widths[ToolSelection::T_SHAPE] = m_widths[ToolSelection::T_PEN_PEN];
    m_colors[ToolSelection::T_LINE] = pen.color();
    m_colors[ToolSelection::T_SHAPE] = pen.color();
    m_fillColors[ToolSelection::T_SHAPE] = settings->fillColor();
    // Classic mode reads these two members instead of m_widths, so both sets need a starting
    // value.
    m_penWidth = m_widths[ToolSelection::T_PEN_PEN];
    m_highlighterWidth = m_widths[ToolSelection::T_PEN_HIGHTLIGHTER];
    m_ignoreNextToolChange = false;
}

CustomWidget *FloatingMenu::button(const QString &name) const
{
    for (CustomWidget *b : m_buttons) {
        if (b->objectName() == name)
            return b;
    }
    return nullptr;
}

bool FloatingMenu::isPageButton(CustomWidget *b) const
{
    return b == m_prevPage || b == m_nextPage || b == m_addPage;
}

// Returns 13 of the 16 buttons: handwriting and the eraser count as tools, the three page buttons
// do not.
QList<CustomWidget *> FloatingMenu::toolButtons() const
{
    QList<CustomWidget *> list;
    for (CustomWidget *b : m_buttons) {
        if (!isPageButton(b))
            list.append(b);
    }
    return list;
}

// Builds what a click on the button will apply. Outside classic mode each group has its own width,
// so setting the line to 6 leaves the pen alone. In classic mode paramsChanged copies the last
// width to both pen and highlighter, so after a 6 either one starts at 6.
ToolSelection::ToolParams FloatingMenu::paramsFor(CustomWidget *b) const
{
    const Entry entry = m_entries.value(b);
    const bool classic = Settings::instance()->classicMode();
    ToolSelection::ToolParams params;
    switch (ToolSelection::toolGroup(entry.tool)) {
    case ToolSelection::T_PEN:
        if (entry.tool == ToolSelection::T_PEN_HIGHTLIGHTER)
            params.width = classic ? m_highlighterWidth : m_widths.value(ToolSelection::T_PEN_HIGHTLIGHTER);
        else
            params.width = classic ? m_penWidth : m_widths.value(ToolSelection::T_PEN_PEN);
        // Pens and highlighters take the button's own colour in both modes; only lines and shapes
        // use a remembered one.
        params.color = entry.color;
        break;
    case ToolSelection::T_LINE:
        params.width = classic ? m_penWidth : m_widths.value(ToolSelection::T_LINE);
        params.color = classic ? m_strokeColor : m_colors.value(ToolSelection::T_LINE);
        break;
    case ToolSelection::T_SHAPE:
        params.width = classic ? m_penWidth : m_widths.value(ToolSelection::T_SHAPE);
        params.color = classic ? m_strokeColor : m_colors.value(ToolSelection::T_SHAPE);
        params.fillColor = classic ? m_fillColor : m_fillColors.value(ToolSelection::T_SHAPE);
        break;
    default:
        // The eraser has a fixed width that no mode or setting alters. Other tools that arrive
        // here, such as handwriting, keep the default ToolParams.
        if (entry.tool == ToolSelection::T_ERASER_LINE)
            params.width = 40;
        break;
    }
    return params;
}

void FloatingMenu::toolButtonClicked()
{
    auto *b = qobject_cast<CustomWidget *>(sender());
    if (!b)
        return;
    // The page buttons return before m_currentButton is touched: the selected tool stays current,
    // and the same page button works on every click.
    if (b == m_prevPage) {
        emit prevPageRequest();
        return;
    }
    if (b == m_nextPage) {
        emit nextPageRequest();
        return;
    }
    if (b == m_addPage) {
        emit addPageRequest();
        return;
    }
    // A second click on the selected tool does nothing and emits no toolSelected.
    if (b == m_currentButton)
        return;
    m_currentButton = b;
    // Must be set before the calls below. It keeps paramsChanged from recording the button's own
    // values as the shared classic ones, and keeps toolChanged from searching for a button that is
    // already known. toolChanged clears it.
    m_ignoreNextToolChange = true;
    ToolSelection *tools = ToolSelection::instance();
    // Handwriting selects its tool but leaves the current parameters as they are. For the others
    // the parameters go first, so the tool is already set up when it becomes current.
    if (b != m_handWriting)
        tools->setCurrentParams(paramsFor(b), false);
    tools->setCurrentTool(m_entries.value(b).tool);
    emit toolSelected();
}

// Handles a tool chosen outside this menu: it records the parameters for later clicks and finds
// the button that stands for the tool. If none does, m_currentButton stays null, so the next click
// on any tool button takes effect.
void FloatingMenu::toolChanged()
{
    if (m_ignoreNextToolChange) {
        m_ignoreNextToolChange = false;
        return;
    }
    m_currentButton = nullptr;
    ToolSelection *tools = ToolSelection::instance();
    const ToolSelection::Tools tool = tools->currentTool();
    const ToolSelection::ToolParams params = tools->currentParams();
    // Several buttons share the pen and highlighter tools, so those need the colour as well. A
    // blue pen finds buttonPenBlue, while an orange one finds nothing.
    auto matching = [&](ToolSelection::Tools buttonTool, bool byColor) -> CustomWidget * {
        for (CustomWidget *b : qAsConst(m_buttons)) {
            const Entry entry = m_entries.value(b);
            if (entry.tool == buttonTool && (!byColor || entry.color == params.color))
                return b;
        }
        return nullptr;
    };
    switch (tool) {
    case ToolSelection::T_PEN_PEN:
        // Only the width is kept, since a pen button supplies its own colour.
        m_widths[ToolSelection::T_PEN_PEN] = params.width;
        m_currentButton = matching(tool, true);
        break;
    case ToolSelection::T_PEN_HIGHTLIGHTER:
        m_widths[ToolSelection::T_PEN_HIGHTLIGHTER] = params.width;
        m_currentButton = matching(tool, true);
        break;
    case ToolSelection::T_SHAPE_RECTANGLE:
    case ToolSelection::T_SHAPE_ELLIPSE:
    case ToolSelection::T_SHAPE_TRIANGLE:
        // The three shapes share one set of values: a rectangle drawn with width 5 makes the
        // ellipse button start at 5 too.
        m_widths[ToolSelection::T_SHAPE] = params.width;
        m_colors[ToolSelection::T_SHAPE] = params.color;
        m_fillColors[ToolSelection::T_SHAPE] = params.fillColor;
        m_currentButton = matching(tool, false);
        break;
    case ToolSelection::T_LINE_LINE:
        m_widths[ToolSelection::T_LINE] = params.width;
        m_colors[ToolSelection::T_LINE] = params.color;
        m_currentButton = matching(tool, false);
        break;
    case ToolSelection::T_TEXT_WORD:
    case ToolSelection::T_ERASER_LINE:
        m_currentButton = matching(tool, false);
        break;
    default:
        break;
    }
}

// Records values for classic mode only, and not while a click from this menu is under way.
// Whatever the current tool is, its width goes to both pen and highlighter.
void FloatingMenu::paramsChanged()
{
    if (m_ignoreNextToolChange || !Settings::instance()->classicMode())
        return;
    const ToolSelection::ToolParams params = ToolSelection::instance()->currentParams();
    m_penWidth = params.width;
    m_highlighterWidth = params.width;
    m_strokeColor = params.color;
    m_fillColor = params.fillColor;
}

// Only the shapes' fill follows the settings here; the line and shape stroke colours change
// through toolChanged.
void FloatingMenu::onDefaulColorsChanged(bool strokeColorChanged, bool fillColorChanged)
{
    Q_UNUSED(strokeColorChanged)
    if (fillColorChanged)
        m_fillColors[ToolSelection::T_SHAPE] = Settings::instance()->fillColor();
}

void FloatingMenu::onDefaultPenSizeChanged(int tool)
{
    if (tool != ToolSelection::T_PEN_PEN && tool != ToolSelection::T_PEN_HIGHTLIGHTER)
        return;
    const int width = int(Settings::instance()->defaultToolPen(tool).pen.widthF());
    const auto key = ToolSelection::Tools(tool);
    // Both the per-tool width and its classic copy are updated, so the new default holds in either
    // mode.
    m_widths[key] = width;
    if (tool == ToolSelection::T_PEN_PEN)
        m_penWidth = width;
    else
        m_highlighterWidth = width;
    // If the tool is not in use, the stored width waits for the next click. If it is, the width is
    // applied at once to a copy of the current parameters, which keeps the colours.
    ToolSelection *tools = ToolSelection::instance();
    if (tools->currentTool() != key)
        return;
    ToolSelection::ToolParams params = tools->currentParams();
    params.width = width;
    tools->setCurrentParams(params, false);
}

// Sizes are cut to whole pixels, and the window is computed from the cut button side. A scale of
// 1.25 gives a header of 50, buttons of 62 and a window of 372 by 372.
void FloatingMenu::setScale(double scale)
{
    m_header->setFixedHeight(int(40 * scale));
    const int side = int(50 * scale);
    for (CustomWidget *b : qAsConst(m_buttons))
        b->setFixedSize(side, side);
    // Equal minimum and maximum fix the window's size. Four of the six sides hold a row of
    // buttons, and the other two leave room for the gaps.
    setMinimumSize(6 * side, 6 * side);
    setMaximumSize(6 * side, 6 * side);
}

// Blocking a button's signals stops its clicks before they reach toolButtonClicked. The page
// buttons are left out, so pages can still be turned while the tools are locked.
void FloatingMenu::setUiLocked(bool isLocked)
{
    m_locked = isLocked;
    for (CustomWidget *b : toolButtons())
        b->blockSignals(isLocked);
}
