/*
 * Covers the parent with an overlay and runs the lens on it, together with two round buttons, an
 * option bar for the zoom and a notice for presses elsewhere. setSourceView names the board view
 * the lens follows; showMagnifier then sizes everything, attaches the current page and refreshes
 * the lens. Each later drag of the frame comes back as its resized signal, which makes
 * updateButtonsPos bring the buttons along. m_appliedScale, set by updateScale, is the factor the
 * placement code works with.
 */
#include "tools/presentation/magnifier/magnifier.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bpage.h"
#include "tools/presentation/magnifier/magnifierborder.h"
#include "tools/presentation/magnifier/magnifierinfodialog.h"
#include "tools/presentation/magnifier/magnifierview.h"
#include "tools/presentation/magnifier/magnifierwidget.h"
#include "widgets/customsliderwidget.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>

namespace {

const QString folder = QStringLiteral(":/icons/icons/SessionTools/PresentationTools/Magnifier/");

} // namespace

Magnifier::Magnifier(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("magnifier"));
    // Practically invisible, yet it takes every press that misses the lens and its buttons.
    setBackgroundColor(QColor(0, 0, 0, 5));
    setCloseOnCtrlW(true);

    m_border = new MagnifierBorder(this);
    // The frame emits this from its drag handling only, so the slot does not run before the
    // buttons it moves have been created.
    connect(m_border, &MagnifierBorder::resized, this, &Magnifier::updateButtonsPos);

    m_closeButton = makeRoundButton(folder + QStringLiteral("Close.png"));
    m_closeButton->setObjectName(QStringLiteral("magnifierClose"));
    connect(m_closeButton, &CustomWidget::clicked, this, &QWidget::close);
    m_optionsButton = makeRoundButton(folder + QStringLiteral("MagnifyOptions.png"));
    m_optionsButton->setObjectName(QStringLiteral("magnifierOptions"));
    connect(m_optionsButton, &CustomWidget::clicked, this, &Magnifier::settingsClicked);

    m_optionBar = new CustomWidget(this);
    m_optionBar->setObjectName(QStringLiteral("magnifierOptionBar"));
    m_optionBar->setGeometry(0, 0, 300, 44);
    m_optionBar->setBackgroundImagePaths(folder + QStringLiteral("MagnifierOptionBar.png"), QString());
    m_optionBar->setAutoHide(true);
    m_optionBar->hide();
    auto *layout = new QHBoxLayout(m_optionBar);
    layout->setContentsMargins(15, 7, 15, 7);
    layout->setSpacing(5);

    m_zoomInButton = new CustomWidget(m_optionBar);
    m_zoomInButton->setFixedSize(30, 30);
    m_zoomInButton->setIconPaths(folder + QStringLiteral("MagnifierIn.png"));
    m_zoomOutButton = new CustomWidget(m_optionBar);
    m_zoomOutButton->setFixedSize(30, 30);
    m_zoomOutButton->setIconPaths(folder + QStringLiteral("MagnifierOut.png"));
    m_zoomSlider = new CustomSliderWidget(m_optionBar, CustomSliderWidget::SS_MAGNIFIER);
    // The slider counts in tenths: 10 to 50 stands for a zoom of 1.0 to 5.0.
    m_zoomSlider->setRange(10, 50);
    // Set before valueChanged is connected, so the lens is not told of this value and keeps its
    // own initial zoom until the slider changes.
    m_zoomSlider->setValue(20);
    layout->addWidget(m_zoomOutButton);
    layout->addWidget(m_zoomSlider);
    layout->addWidget(m_zoomInButton);
    connect(m_zoomInButton, &CustomWidget::clicked, m_zoomSlider, &CustomSliderWidget::stepUp);
    connect(m_zoomOutButton, &CustomWidget::clicked, m_zoomSlider, &CustomSliderWidget::stepDown);
    connect(m_zoomSlider, &CustomSliderWidget::valueChanged, m_border, &MagnifierBorder::setCurrentScale);

    m_infoDialog = new MagnifierInfoDialog(this);
    m_infoDialog->hide();

    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &Magnifier::updateScale);
    // Has to come after all the children are created, because it resizes them without a null
    // check.
    updateScale();
    hide();
}

CustomWidget *Magnifier::makeRoundButton(const QString &icon)
{
    auto *button = new CustomWidget(this);
    // The size at scale 1; updateScale sets the scaled one.
    button->setGeometry(0, 0, 40, 40);
    button->setIconPaths(icon);
    button->setBackgroundColors(QColor(30, 32, 37), QColor(2, 180, 254));
    button->setCircleShape(true);
    return button;
}

void Magnifier::setSourceView(GraphicsView *view)
{
    m_border->lensWidget()->setSourceView(view);
}

void Magnifier::showMagnifier()
{
    QWidget *parent = parentWidget();
    // Lets eventFilter see the parent's resizes. Showing the magnifier again does not stack up
    // filters, as Qt keeps one entry per filter object.
    if (Settings::instance()->startWindowed() && parent)
        parent->installEventFilter(this);
    if (parent)
        setGeometry(parent->rect());
    showWidget(false, true);
    raise();

    const int H = parent ? parent->height() : height();
    // Only the height counts: 1000 px at scale 1 gives a lens frame of 400 x 400.
    const int side = int(H * 0.4 * m_appliedScale);
    m_border->resize(side, side);
    m_border->move(int(width() * 0.5 - m_border->width() * 0.5),
                   int(height() * 0.5 - m_border->height() * 0.5));
    // Follows the resize, because the radius of the mask is half the lens width.
    m_border->updateLensMask();

    MagnifierWidget *lens = m_border->lensWidget();
    // The page is attached before updateView, which then centres the lens on the matching spot;
    // with no current page this step is skipped.
    if (BPage *page = ViewController::instance()->page())
        page->showInView(lens->lensView());
    lens->updateView();
    updateButtonsPos();
}

// Puts the buttons to the right of the frame, one above and one below its middle line. At scale 1,
// a 400 px frame at (760, 340) has its right edge at 1159 and its centre at y 539, so both go to x
// 1169, the close button to y 489 and the options button to y 549.
void Magnifier::updateButtonsPos()
{
    const QRect g = m_border->geometry();
    const double s = m_appliedScale;
    const QPoint centre = g.center();
    m_closeButton->move(int(g.right() + 10 * s), int(centre.y() - 10 * s - m_closeButton->height()));
    m_optionsButton->move(int(g.right() + 10 * s), int(centre.y() + 10 * s));
}

void Magnifier::settingsClicked()
{
    if (m_optionBar->isVisible()) {
        m_optionBar->hideWidget();
        return;
    }
    // Worked out at each opening, since the lens may have been dragged meanwhile. At scale 1 the
    // bar is 44 px high and the button 40, so 2 px upwards lines up their middles.
    m_optionBar->move(int(m_optionsButton->geometry().right() + 10 * m_appliedScale),
                      m_optionsButton->y() - 2);
    m_optionBar->showWidget(false, true);
}

void Magnifier::updateScale()
{
    const double s = Settings::instance()->uiScale();
    m_appliedScale = s;
    m_closeButton->resize(int(40 * s), int(40 * s));
    m_optionsButton->resize(int(40 * s), int(40 * s));
    m_optionBar->setGeometry(0, 0, int(300 * s), int(44 * s));
    m_zoomInButton->setFixedSize(int(30 * s), int(30 * s));
    m_zoomOutButton->setFixedSize(int(30 * s), int(30 * s));
    // Changes the ring and the smallest radius but not the frame's own size, which showMagnifier
    // sets from the scale when it next runs.
    m_border->setBorderScale(s);
    updateButtonsPos();
}

void Magnifier::mousePressEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton)
        return;
    const QPoint at = event->pos();
    // These are bounding rectangles, so a press in a corner beside the round lens also counts as
    // on it and brings up no notice.
    if (m_border->geometry().contains(at) || m_closeButton->geometry().contains(at) ||
        m_optionsButton->geometry().contains(at) ||
        (m_optionBar->isVisible() && m_optionBar->geometry().contains(at)))
        return;
    // While the notice is fading, another press does not make it jump.
    if (m_infoDialog->isAnimationRunning())
        return;
    // The notice opens with its top left corner at the press and is pushed back at the right and
    // bottom edges. On a 1000 px wide overlay, a press at x 900 would end a 280 px notice at 1179,
    // so it moves left to start at 721.
    QRect notice(at, m_infoDialog->size());
    if (notice.bottom() > height())
        notice.moveBottom(height());
    if (notice.right() > width())
        notice.moveRight(width());
    m_infoDialog->move(notice.topLeft());
    m_infoDialog->showWidget(false, true);
}

bool Magnifier::eventFilter(QObject *watched, QEvent *event)
{
    // The base class result is returned unchanged, so refreshing the lens does not swallow the
    // parent's resize.
    const bool handled = CustomWidget::eventFilter(watched, event);
    if (event->type() == QEvent::Resize)
        m_border->lensWidget()->updateView();
    return handled;
}

void Magnifier::closeEvent(QCloseEvent *event)
{
    // Needs no check whether showMagnifier installed the filter, because Qt ignores the removal of
    // one that is not there.
    if (QWidget *parent = parentWidget())
        parent->removeEventFilter(this);
    CustomWidget::closeEvent(event);
}
