/*
 * Builds and runs the tool panel for the hand-drawn charts: one button per chart kind, a
 * text-entry switch, and buttons to start recognition, clear and close. The checked chart button
 * decides the current tool in ToolSelection, while the start and clear buttons act on the
 * recogniser that Annoscript reports as current. The text-entry mode lives in ToolSelection, and
 * the switch only mirrors it. The tool in use before a chart tool was chosen is remembered and
 * comes back when the panel closes.
 */
#include "recognition/charts/modernannoscriptdialog.h"

#include "app/settings/settings.h"
#include "board/toolwindowhook.h"
#include "document/toolselection.h"
#include "recognition/charts/annoscript.h"
#include "recognition/charts/annoscriptrecognizer.h"

#include <QGridLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const QString iconFolder = QStringLiteral(":/icons/icons/Annoscript/");

constexpr int DesignWidth = 670;
constexpr int DesignHeight = 85;
constexpr int ChartButtonSide = 65;
constexpr int TextButtonSide = 30;
constexpr int CloseButtonSide = 40;

// Made at the board's first request, over the lower middle of the main window.
const ToolWindowHook::Registration window(
    QStringLiteral("Annoscript"),
    [](QWidget *parent) -> QWidget * {
        auto *panel = new ModernAnnoscriptDialog(parent);
        // Centred horizontally, with one panel height left free below: in a 1920 by 1080 parent a
        // 670 by 85 panel goes to (625, 910). The constructor has already applied the interface
        // scale, so the size is final here.
        if (parent)
            panel->move((parent->width() - panel->width()) / 2, parent->height() - panel->height() * 2);
        return panel;
    },
    [](QWidget *panel) {
        if (auto *dialog = qobject_cast<ModernAnnoscriptDialog *>(panel))
            dialog->showWidget(false, true);
    });

QString iconPath(const char *name)
{
    return iconFolder + QLatin1String(name) + QStringLiteral(".png");
}

} // namespace

ModernAnnoscriptDialog::ModernAnnoscriptDialog(QWidget *parent) : CustomWidget(parent)
{
    buildForm();
    hide();
    setMovable(true, true, true, false);
    // One chart button has to be checked before setAnnoscript runs at the end of the constructor,
    // or it would find no tool to select.
    m_pieChart->setChecked(true);

    for (CustomWidget *button : chartButtons())
        connect(button, &CustomWidget::clicked, this, &ModernAnnoscriptDialog::checkedTool);
    connect(m_buttonText, &CustomWidget::clicked, this, &ModernAnnoscriptDialog::switchTextMode);
    connect(m_buttonClose, &CustomWidget::clicked, this, &ModernAnnoscriptDialog::closeRequest);
    connect(m_buttonClear, &CustomWidget::clicked, this, &ModernAnnoscriptDialog::clearRequest);
    connect(m_startRecognition, &CustomWidget::clicked, this, &ModernAnnoscriptDialog::startRecognition);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &ModernAnnoscriptDialog::updateScale);
    connect(ToolSelection::instance(), &ToolSelection::annoscriptTextEditChanged, this,
            &ModernAnnoscriptDialog::annoscriptTextModeChanged);

    setBackgroundColor(QColor(32, 32, 37, 255));
    setRoundedCorners(true, -1);
    m_buttonText->setCheckable(false);
    m_buttonText->setCircleShape(true);
    m_buttonText->setBackgroundColors(QColor(241, 241, 241), QColor(2, 180, 254));
    m_buttonText->setChecked(ToolSelection::instance()->isAnnoscriptTextEditActive());

    // Needs the layout and buttons from buildForm, whose margins and spacing the first call
    // records as the base for scaling.
    setScale(Settings::instance()->uiScale());
    // Creating the panel thus already makes the pie chart the current tool and remembers the tool
    // used until now.
    setAnnoscript();
}

void ModernAnnoscriptDialog::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ModernAnnoscriptDialog"));
    setWindowTitle(QStringLiteral("Form"));
    resize(DesignWidth, DesignHeight);
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setHorizontalSpacing(10);
    m_gridLayout->setVerticalSpacing(0);
    // These margins and the horizontal spacing are the values at scale 1; setScale multiplies them
    // later.
    m_gridLayout->setContentsMargins(20, 10, 10, 10);

    m_pieChart = makeButton("pieChart", 0, QStringLiteral("PieChart"));
    m_lineChart = makeButton("lineChart", 1, QStringLiteral("LineChart"));
    m_barChart = makeButton("barChart", 2, QStringLiteral("BarChart"));
    m_flowChart = makeButton("flowChart", 3, QStringLiteral("FlowChart"));
    m_mindMap = makeButton("mindMap", 4, QStringLiteral("MindMap"));

    auto *textColumn = new QVBoxLayout();
    textColumn->setObjectName(QStringLiteral("verticalLayout_3"));
    // The expanding spacer takes the spare height above the small button and pushes it to the
    // bottom of the row.
    textColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_buttonText = new CustomWidget(this);
    m_buttonText->setObjectName(QStringLiteral("buttonText"));
    m_buttonText->setIconPaths(iconPath("Handwriting"));
    textColumn->addWidget(m_buttonText);
    m_gridLayout->addLayout(textColumn, 0, 5);

    // This spacer and the one in column 9 take up spare width, which keeps the start and clear
    // buttons apart from the chart buttons on one side and the close button on the other.
    m_gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 6);
    m_startRecognition = makeButton("startRecognition", 7, QStringLiteral("StartReco"));
    m_buttonClear = makeButton("buttonClear", 8, QStringLiteral("Clear"));
    m_gridLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 9);

    auto *closeColumn = new QVBoxLayout();
    closeColumn->setObjectName(QStringLiteral("verticalLayout"));
    const QMargins margins = closeColumn->contentsMargins();
    closeColumn->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
    m_buttonClose = new CustomWidget(this);
    m_buttonClose->setObjectName(QStringLiteral("buttonClose"));
    m_buttonClose->setIconPaths(iconPath("Close"));
    closeColumn->addWidget(m_buttonClose);
    m_gridLayout->addLayout(closeColumn, 0, 10);
}

CustomWidget *ModernAnnoscriptDialog::makeButton(const char *name, int column, const QString &iconName)
{
    auto *button = new CustomWidget(this);
    button->setObjectName(QLatin1String(name));
    // An icon name of PieChart gives the pair PieChart.png and PieChartActive.png; a new button
    // needs both images in the icon folder.
    button->setIconPaths(iconFolder + iconName + QStringLiteral(".png"),
                         iconFolder + iconName + QStringLiteral("Active.png"));
    m_gridLayout->addWidget(button, 0, column);
    return button;
}

QList<CustomWidget *> ModernAnnoscriptDialog::chartButtons() const
{
    // The order must match chartTools in setAnnoscript, which pairs the two by index. It differs
    // from the order on screen, where the line chart comes before the bar chart.
    return {m_pieChart, m_barChart, m_lineChart, m_flowChart, m_mindMap};
}

void ModernAnnoscriptDialog::checkedTool()
{
    auto *clicked = qobject_cast<CustomWidget *>(sender());
    if (!clicked)
        return;
    // The buttons exclude each other only through this loop; clicking the checked one leaves it
    // checked.
    for (CustomWidget *button : chartButtons())
        button->setChecked(button == clicked);
    // The flow chart and the mind map read no numbers: their titles need no text-entry switch.
    m_buttonText->setVisible(clicked != m_flowChart && clicked != m_mindMap);
    // A change of chart leaves text-entry mode, so the next strokes are read as numbers again.
    // switchTextMode toggles, hence the check first.
    if (m_buttonText->isChecked())
        switchTextMode();
    setAnnoscript();
}

void ModernAnnoscriptDialog::setAnnoscript()
{
    ToolSelection *tools = ToolSelection::instance();
    // Going from one chart tool to another must not overwrite the remembered tool, or closing the
    // panel would return to a chart tool.
    if (ToolSelection::toolGroup(tools->currentTool()) != ToolSelection::T_ANNOSCRIPT)
        m_rememberedTool = tools->currentTool();
    static const int chartTools[] = {
        ToolSelection::T_ANNOSCRIPT_PIE_CHART, ToolSelection::T_ANNOSCRIPT_BAR_CHART,
        ToolSelection::T_ANNOSCRIPT_LINE_CHART, ToolSelection::T_ANNOSCRIPT_FLOW_CHART,
        ToolSelection::T_ANNOSCRIPT_MIND_MAP};
    const QList<CustomWidget *> buttons = chartButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons.at(i)->isChecked()) {
            tools->setCurrentTool(chartTools[i]);
            return;
        }
    }
}

void ModernAnnoscriptDialog::startRecognition()
{
    // Without a current recogniser the click does nothing. buildChart is virtual, so the chart
    // kind decides what is built.
    if (AnnoscriptRecognizer *recognizer = Annoscript::instance()->currentRecognizer())
        recognizer->buildChart();
}

void ModernAnnoscriptDialog::clearRequest()
{
    if (AnnoscriptRecognizer *recognizer = Annoscript::instance()->currentRecognizer())
        recognizer->clear();
}

void ModernAnnoscriptDialog::closeRequest()
{
    // Gives back the tool that setAnnoscript remembered, so the pen or whatever was in use works
    // again once the panel is hidden.
    ToolSelection::instance()->setCurrentTool(m_rememberedTool);
    hideWidget();
}

void ModernAnnoscriptDialog::switchTextMode()
{
    ToolSelection *tools = ToolSelection::instance();
    // Only the shared mode is changed here; the look of the button follows in
    // annoscriptTextModeChanged. A mode set elsewhere, as by the recogniser's setTextEntryMode,
    // reaches the button by the same signal.
    tools->setAnnoscriptTextEditActive(!tools->isAnnoscriptTextEditActive());
}

void ModernAnnoscriptDialog::annoscriptTextModeChanged(bool active)
{
    m_buttonText->setChecked(active);
}

void ModernAnnoscriptDialog::updateScale()
{
    setScale(Settings::instance()->uiScale());
}

void ModernAnnoscriptDialog::setScale(double scale)
{
    // Four zeros mean that nothing is recorded yet. Scaling always starts from these first values,
    // so repeated changes don't add up: a left margin of 20 becomes 30 at 1.5 and is 20 again at
    // 1.
    if (m_savedLeft == 0 && m_savedTop == 0 && m_savedRight == 0 && m_savedBottom == 0) {
        const QMargins margins = m_gridLayout->contentsMargins();
        m_savedLeft = margins.left();
        m_savedTop = margins.top();
        m_savedRight = margins.right();
        m_savedBottom = margins.bottom();
        m_savedSpacing = m_gridLayout->horizontalSpacing();
    }
    m_gridLayout->setContentsMargins(int(m_savedLeft * scale), int(m_savedTop * scale),
                                     int(m_savedRight * scale), int(m_savedBottom * scale));
    m_gridLayout->setHorizontalSpacing(int(m_savedSpacing * scale));
    // Sizes are cut to whole pixels: at 1.25 the panel is 837 by 106 and a chart button 81 wide.
    const QSize size(int(DesignWidth * scale), int(DesignHeight * scale));
    resize(size);
    setNativeSize(size);
    const int chart = int(ChartButtonSide * scale);
    for (CustomWidget *button : chartButtons())
        button->setFixedWidgetSize(chart, chart);
    m_startRecognition->setFixedWidgetSize(chart, chart);
    m_buttonClear->setFixedWidgetSize(chart, chart);
    const int text = int(TextButtonSide * scale);
    m_buttonText->setFixedWidgetSize(text, text);
    const int close = int(CloseButtonSide * scale);
    m_buttonClose->setFixedWidgetSize(close, close);
}
