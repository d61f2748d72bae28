// FunctionPlot: the window's child widgets as its form lays them out, and their connections.
#include "tools/math/functionplot.h"

#include "app/settings/settings.h"
#include "tools/math/colorpicker.h"
#include "tools/math/formulawidget.h"
#include "tools/math/functionplotgraphicsview.h"
#include "widgets/customwidget.h"

#include <QGraphicsScene>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSlider>

namespace {
const QString IconFolder = QStringLiteral(":/icons/icons/Tools/Disciplines/FunctionPlot/");
} // namespace

// Creates the child widgets only; the connections wait for connectForm(), as the picker and the
// keypad do not exist yet. The geometries are first values: showPlot() refits the view and places
// the bar, and updateUiScale() sets the bar's size.
void FunctionPlot::buildForm()
{
    setObjectName(QStringLiteral("FunctionPlot"));
    resize(977, 517);
    setWindowTitle(tr("Function Plot"));

    // Created first, so that the siblings made later, the bar and the slider, lie above it.
    m_view = new FunctionPlotGraphicsView(this);
    m_view->setObjectName(QStringLiteral("view"));
    m_view->setGeometry(0, 0, 981, 521);

    m_menuBg = new CustomWidget(this);
    m_menuBg->setObjectName(QStringLiteral("menuBg"));
    m_menuBg->setGeometry(-20, 440, 1001, 89);
    auto *grid = new QGridLayout(m_menuBg);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    // Without a parent until the grid takes it below, which is why addButton() gives each button
    // its parent itself.
    m_barLayout = new QHBoxLayout();
    m_barLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_barLayout->setSpacing(6);
    m_barLayout->setSizeConstraint(QLayout::SetMaximumSize);
    const QMargins margins = m_barLayout->contentsMargins();
    // Left and right margins stay as they were. The top margin of 10 is read back in
    // updateUiScale() for the bar's height.
    m_barLayout->setContentsMargins(margins.left(), 10, margins.right(), 0);
    // This stretch and its twin after the last button keep the row centred.
    m_barLayout->addStretch(1);
    // The order of these calls is the order on the bar, from left to right. The names are looked
    // up again in the constructor and in connectForm(), and the factor 9 in updateUiScale() counts
    // on eight buttons.
    addButton(QStringLiteral("arrowButton"), QStringLiteral("Select.png"));
    addButton(QStringLiteral("penButton"), QStringLiteral("Pen.png"));
    addButton(QStringLiteral("markerButton"), QStringLiteral("Highlighter.png"));
    addButton(QStringLiteral("eraserButton"), QStringLiteral("Eraser.png"));
    addButton(QStringLiteral("clearButton"), QStringLiteral("Clear.png"));
    addButton(QStringLiteral("formulaButton"), QStringLiteral("Formula.png"));
    addButton(QStringLiteral("screenshotButton"), QStringLiteral("ScreenCapture.png"));
    addButton(QStringLiteral("closeButton"), QStringLiteral("Close.png"));
    m_barLayout->addStretch(1);
    grid->addLayout(m_barLayout, 0, 0);

    m_slider = new QSlider(Qt::Vertical, this);
    m_slider->setObjectName(QStringLiteral("scaleSlider"));
    m_slider->setGeometry(10, 20, 19, 261);
    // Set before the constructor's setValue(), which is clamped to the range in force.
    m_slider->setRange(1, 100);
    // Not inverted, so the largest value is at the top of the vertical slider.
    m_slider->setInvertedAppearance(false);
    m_slider->setTickPosition(QSlider::NoTicks);
}

// Puts the button in the layout and in m_buttons; the list is what button() searches and what
// updateUiScale() scales.
CustomWidget *FunctionPlot::addButton(const QString &name, const QString &icon)
{
    auto *button = new CustomWidget(m_menuBg);
    button->setObjectName(name);
    button->setFixedWidgetSize(60, 60);
    m_barLayout->addWidget(button);
    m_buttons.append(button);
    button->setIconPaths(IconFolder + icon);
    button->setBackgroundColors(Qt::white, QColor(23, 136, 248));
    return button;
}

// Returns the first exact match. The callers here use the result without a check, so a renamed
// button must be renamed in each lookup too.
CustomWidget *FunctionPlot::button(const QString &name) const
{
    for (CustomWidget *button : m_buttons) {
        if (button->objectName() == name)
            return button;
    }
    return nullptr;
}

void FunctionPlot::connectForm()
{
    connect(m_slider, &QSlider::valueChanged, this, &FunctionPlot::setScale);
    connect(m_picker, &ColorPicker::penChanged, this, &FunctionPlot::setPen);
    // The formula goes straight to the view; the plotter hears of it only through the two error
    // signals below.
    connect(m_keypad, &FormulaWidget::formulaCreated, m_view, &FunctionPlotGraphicsView::createPlot);
    connect(m_view, &FunctionPlotGraphicsView::plotCreationError, this, &FunctionPlot::formulaFailed);
    connect(m_view, &FunctionPlotGraphicsView::plotEvaluationError, this, &FunctionPlot::formulaFailed);
    connect(button(QStringLiteral("arrowButton")), &CustomWidget::clicked, this, &FunctionPlot::selectArrow);
    connect(button(QStringLiteral("penButton")), &CustomWidget::clicked, this, &FunctionPlot::selectPen);
    connect(button(QStringLiteral("markerButton")), &CustomWidget::clicked, this,
            &FunctionPlot::selectMarker);
    connect(button(QStringLiteral("eraserButton")), &CustomWidget::clicked, this,
            &FunctionPlot::selectEraser);
    connect(button(QStringLiteral("clearButton")), &CustomWidget::clicked, this, &FunctionPlot::clearPlot);
    connect(button(QStringLiteral("screenshotButton")), &CustomWidget::clicked, this,
            &FunctionPlot::createScreenShot);
    connect(button(QStringLiteral("formulaButton")), &CustomWidget::clicked, this,
            &FunctionPlot::createFormula);
    CustomWidget *close = button(QStringLiteral("closeButton"));
    connect(close, &CustomWidget::clicked, this, &QWidget::hide);
    // The keypad needs its own connection, because Qt does not pass hide() on to children that are
    // windows themselves.
    connect(close, &CustomWidget::clicked, m_keypad, &QWidget::hide);
    // Connected directly to the slot, so sender() in there is the Settings object; this is how it
    // tells a scale change from the constructor's call.
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &FunctionPlot::updateUiScale);
}
