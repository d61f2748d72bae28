/*
 * Runs the plotter's window: it keeps the current tool, the colours, the shared pen width and the
 * scale, and passes the scale, the cursor and clearing on to the graphics view that does the
 * drawing. The slider's value becomes pixels per unit; a tool button switches the cursor and, for
 * pen and marker, opens the colour picker, whose choice comes back through setPen(). The keypad's
 * formula goes directly to the view, and a failure returns as a notice. The constructor's order
 * matters: the form first, the connections last.
 */
#include "tools/math/functionplot.h"

#include "app/messages/notification.h"
#include "app/settings/settings.h"
#include "tools/math/colorpicker.h"
#include "tools/math/formulawidget.h"
#include "tools/math/functionplotgraphicsview.h"
#include "widgets/customwidget.h"
#include "widgets/widgetscaling.h"

#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>

#include <climits>

namespace {
// Gives 500 / (0.00125 * 6400 + 1) = 500 / 9 pixels per unit, the same figure the constructor sets
// by hand.
constexpr int DefaultSlider = 80;
} // namespace

FunctionPlot::FunctionPlot(QWidget *parent) : QWidget(parent)
{
    buildForm();
    // Runs before the picker and the tool buttons are set. This works because a direct call has no
    // sender, so updateUiScale() skips selectArrow(), which would dereference both.
    updateUiScale();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    auto *scene = new QGraphicsScene(this);
    m_view->setScene(scene);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scene far larger than any view, so that the view never scrolls and shows scene point
    // (0, 0) in its middle.
    scene->setSceneRect(INT_MIN, INT_MIN, 4294967295.0, 4294967295.0);
    m_menuBg->setBackgroundColor(QColor(30, 32, 37));

    m_slider->setStyleSheet(QStringLiteral("QSlider {min-width: 30px}"));
    m_slider->setValue(DefaultSlider);
    // The slider is not connected yet, so its value and the scale are stored here directly.
    m_sliderValue = DefaultSlider;
    m_scale = 500.0 / 9.0;
    m_view->setPlotScale(m_scale);

    m_picker = new ColorPicker(this);
    m_picker->hide();
    m_penColor = 1;
    m_markerColor = 1;
    m_penWidth = 4.0;
    // The array is indexed by the Tool values 0 to 3.
    m_toolButtons[ArrowTool] = button(QStringLiteral("arrowButton"));
    m_toolButtons[PenTool] = button(QStringLiteral("penButton"));
    m_toolButtons[MarkerTool] = button(QStringLiteral("markerButton"));
    m_toolButtons[EraserTool] = button(QStringLiteral("eraserButton"));
    m_currentTool = ArrowTool;
    m_toolButtons[ArrowTool]->setChecked(true);
    m_eraserCursor =
        cachedPixmap(QStringLiteral(":/icons/icons/Tools/Disciplines/FunctionPlot/eraser-cursor.png"));

    m_keypad = new FormulaWidget(this);
    m_keypad->hide();
    // Last, because it connects the picker and the keypad, which exist only from here on.
    connectForm();
}

void FunctionPlot::showPlot()
{
    // This is a window of its own, so setGeometry() takes screen coordinates, which the owner's
    // geometry() gives when the owner is a window too. Without an owner the present size stays.
    if (QWidget *owner = parentWidget())
        setGeometry(owner->geometry());
    m_view->move(0, 0);
    m_view->resize(size());
    m_view->addGrid();

    // A slider already at 80 would send no signal, and one at another value would send it.
    // Blocking the signal and calling setScale() directly makes it run exactly once in both cases.
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(DefaultSlider);
    setScale(DefaultSlider);

    placeToolBar();
    m_view->clearPlot();
    show();
    raise();
}

void FunctionPlot::placeToolBar()
{
    // Centred at the bottom: a bar of 594 by 70 in a window of 1920 by 1080 lands at 663, 1010. It
    // uses the window's size, so the geometry has to be set before.
    m_menuBg->move(int((width() - m_menuBg->width()) / 2.0), height() - m_menuBg->height());
}

// Moving the slider up zooms out: 1 gives 499.38 pixels per unit, 80 gives 55.56, 100 gives 37.04.
void FunctionPlot::setScale(int scale)
{
    m_sliderValue = scale;
    // The added 1 keeps the divisor from falling below 1, so the scale stays above 0 and at most
    // 500.
    m_scale = 500.0 / (0.00125 * double(scale) * double(scale) + 1.0);
    m_view->setPlotScale(m_scale);
}

QColor FunctionPlot::toolColor(int tool) const
{
    if (tool == PenTool)
        return PlotColors::at(m_penColor);
    if (tool == MarkerTool)
        return PlotColors::at(m_markerColor);
    return QColor();
}

void FunctionPlot::hideColorPicker()
{
    m_picker->hide();
}

void FunctionPlot::selectArrow()
{
    selectTool(ArrowTool);
}

void FunctionPlot::selectPen()
{
    selectTool(PenTool);
}

void FunctionPlot::selectMarker()
{
    selectTool(MarkerTool);
}

void FunctionPlot::selectEraser()
{
    selectTool(EraserTool);
}

// Shared by the four select slots. The new tool indexes the button array unchecked and must be 0
// to 3; only the old one is tested, since NoTool is -1. Choosing the current tool again leaves its
// button checked and, for pen or marker, reopens the picker.
void FunctionPlot::selectTool(int tool)
{
    m_picker->hide();
    if (m_currentTool >= ArrowTool && m_currentTool <= EraserTool)
        m_toolButtons[m_currentTool]->setChecked(false);
    // Set before the picker is touched, because setPen() gives a colour to whichever tool is
    // current.
    m_currentTool = tool;
    m_toolButtons[tool]->setChecked(true);
    if (tool == ArrowTool) {
        // The explicit QCursor matters: a bare Qt::ArrowCursor would convert to int and choose the
        // overload that draws a pen dot.
        setViewCursor(QCursor(Qt::ArrowCursor));
    } else if (tool == EraserTool) {
        // The hot spot at the top-left corner, where the view's eraser square begins.
        setViewCursor(m_eraserCursor);
    } else {
        const int color = tool == PenTool ? m_penColor : m_markerColor;
        // Directly above the tool bar, as wide as it.
        m_picker->setGeometry(m_menuBg->x(), m_menuBg->y() - m_picker->height(), m_menuBg->width(),
                              m_picker->height());
        m_picker->setColorIndex(color);
        m_picker->setSelection(color, m_penWidth);
        m_picker->show();
        m_picker->raise();
        setViewCursor(color);
    }
}

// One width for the pen and the marker; the colour goes to the tool that is current.
void FunctionPlot::setPen(int color, qreal penWidth)
{
    m_penWidth = penWidth;
    if (m_currentTool == PenTool)
        m_penColor = color;
    else if (m_currentTool == MarkerTool)
        m_markerColor = color;
    setViewCursor(color);
}

// A dot of the pen's width and colour, outlined in white when the colour is black.
void FunctionPlot::setViewCursor(int color)
{
    // Kept to at least 1, as a pixmap of size 0 cannot be painted on.
    const int w = qBound(1, int(m_penWidth), 256);
    QPixmap dot(w, w);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    const QColor fill = PlotColors::at(color);
    painter.setPen(QPen(fill == QColor(Qt::black) ? Qt::white : Qt::black, 1));
    painter.setBrush(fill);
    // A one-pixel outline reaches one pixel beyond the rectangle, so w - 1 keeps the dot inside
    // the pixmap.
    painter.drawEllipse(QRect(0, 0, w - 1, w - 1));
    // The painter has to let go of the pixmap before the cursor is made from it.
    painter.end();
    m_view->setCursor(QCursor(dot, w / 2, w / 2));
}

void FunctionPlot::setViewCursor(QCursor cursor)
{
    m_view->setCursor(cursor);
}

void FunctionPlot::setViewCursor(QPixmap cursor)
{
    m_view->setCursor(QCursor(cursor, 0, 0));
}

// The plot area only: the tool bar and the slider are not part of the view.
void FunctionPlot::createScreenShot()
{
    m_picker->hide();
    QPixmap image = m_view->grab();
    // The signal carries a reference to a local pixmap, so a receiver must use or copy it before
    // its slot returns.
    emit createImage(image);
}

void FunctionPlot::createFormula()
{
    // The keypad is a separate window, hence the plotter's own screen position is added: 1000 by
    // 480 over 1920 by 1080 at the origin gives 460, 300.
    m_keypad->move(int(x() + width() / 2.0 - m_keypad->width() / 2.0),
                   int(y() + height() / 2.0 - m_keypad->height() / 2.0));
    m_keypad->clearFormula();
    m_keypad->setMode(true);
    // After setMode(), because it reads which block is hidden.
    m_keypad->initUiState();
    m_keypad->show();
    m_keypad->raise();
}

void FunctionPlot::clearPlot()
{
    m_view->clearPlot();
}

// Serves both of the view's error signals and reads the reason from the view, so lastError() must
// be set before either is emitted.
void FunctionPlot::formulaFailed()
{
    // Short: a notice shows two lines.
    QString reason = m_view->lastError();
    if (!reason.isEmpty())
        reason[0] = reason.at(0).toUpper();
    Notification::instance()->notify(Notification::Warning, tr("Formula not plotted"),
                                     reason + QLatin1Char('.'));
}

void FunctionPlot::updateUiScale()
{
    Settings *settings = Settings::instance();
    const bool fromSettings = sender() == settings;
    const double factor = fromSettings ? settings->scaleRatio() : settings->uiScale();
    // Outside a layout a scaled slider shrinks to its size hint: it keeps its own length.
    const QSize sliderSize = m_slider->size();
    scaleWidgetTree(m_slider, factor);
    // The length comes from the size read before scaling: 261 at a factor of 1.5 gives 391.
    m_slider->resize(qMax(m_slider->width(), int(sliderSize.width() * factor)),
                     int(sliderSize.height() * factor));
    for (CustomWidget *button : qAsConst(m_buttons))
        scaleWidgetTree(button, factor);
    // Stands for all the buttons, which share one size, and is read after the loop so that the bar
    // fits the scaled size.
    CustomWidget *pen = button(QStringLiteral("penButton"));
    // Eight buttons plus the room of a ninth for the ends: at scale 1 this is 9 * (60 + 6) = 594,
    // while the buttons and their gaps take 522. The height is 10 + 60 = 70.
    m_menuBg->resize(9 * (pen->width() + m_barLayout->spacing()),
                     m_barLayout->contentsMargins().top() + pen->height());
    if (fromSettings)
        selectArrow();
}

void FunctionPlot::mousePressEvent(QMouseEvent *event)
{
    hideColorPicker();
    QWidget::mousePressEvent(event);
}
