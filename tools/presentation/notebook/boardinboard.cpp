// The board-in-board panel: its parts, its layout, the slide and the pull on its handle.
#include "tools/presentation/notebook/boardinboard.h"

#include "app/settings/settings.h"
#include "document/boardcontroller.h"
#include "document/bpage.h"
#include "document/pagebackground.h"
#include "document/toolselection.h"
#include "tools/presentation/notebook/boardinboardview.h"

#include <QDebug>
#include <QEvent>
#include <QFileDialog>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPixmap>
#include <QVariantAnimation>

#include <cmath>

namespace {

const QString folder = QStringLiteral(":/icons/icons/SessionTools/PresentationTools/BoardInBoard/");

// At UI scale 1: the tool bar's height and the handle's size. Collapsed, the handle and the whole
// tool bar show: cut to part of its height, the bar's buttons were cut in half.
constexpr int toolBarHeight = 52;
constexpr int handleWidth = 62;
constexpr int handleHeight = 77;

} // namespace

BoardInBoard::BoardInBoard(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("BoardInBoard"));
    // The filter tells the panel when its parent is resized, so that eventFilter() can lay it out
    // again. reparent() moves it to the new parent under the same condition.
    if (Settings::instance()->startWindowed() && parent)
        parent->installEventFilter(this);

    m_toolBar = new BoardInBoardEdge(this);
    m_toolBar->setBackgroundImagePaths(folder + QStringLiteral("boardEdge.png"), QString(),
                                       Qt::IgnoreAspectRatio);

    m_handle = new CustomWidget(this);
    m_handle->setObjectName(QStringLiteral("boardInBoardHandle"));
    m_handle->setBackgroundImagePaths(folder + QStringLiteral("boardHolt.png"), QString(),
                                      Qt::IgnoreAspectRatio);
    m_handle->setBackgroundColor(QColor(255, 255, 255, 5));
    // Presses on the handle reach the panel, which drags itself.
    m_handle->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_slide = new QVariantAnimation(this);
    // Made before the view, whose constructor shows it. The page gets no parent here, so the
    // destructor has to delete it.
    m_page = new BPage(QString());
    m_view = new BoardInBoardView(m_page, this);
    m_view->setObjectName(QStringLiteral("boardInBoardView"));

    // The notebook's tools are its own; the board's roam tool does not pan it.
    disconnect(ToolSelection::instance(), &ToolSelection::currentToolChanged, m_view,
               &GraphicsView::setPanMode);

    m_view->setCursor(Qt::CrossCursor);
    m_view->setTransformationAnchor(QGraphicsView::NoAnchor);
    m_view->setResizeAnchor(QGraphicsView::NoAnchor);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A fixed scene rectangle from -2147483648 to 2147483647 on both axes keeps Qt from deriving
    // one from the items, which would change as the notebook fills.
    m_view->setSceneRect(-2147483648.0, -2147483648.0, 4294967295.0, 4294967295.0);

    // No gradient: the background's own, whose spread and modes are set (Qt's default gradient
    // leaves them undefined).
    PageBackground background;
    background.color = QColor();
    background.pixmap = QPixmap(folder + QStringLiteral("boardBg.png"));
    background.pixmapPath = folder + QStringLiteral("boardBg.png");
    background.placement = qint16(BgType::STRETCHED_FORCED);
    m_view->setBackground(background);

    connect(m_slide, &QVariantAnimation::valueChanged, this, &BoardInBoard::animationUpdate);
    connect(m_slide, &QVariantAnimation::finished, this, &BoardInBoard::animationFinished);
    connect(m_toolBar, &BoardInBoardEdge::changedTool, this, &BoardInBoard::onChangedTool);
    connect(m_toolBar, &BoardInBoardEdge::hideBoardInBoard, this, &BoardInBoard::hideBoardInBoard);
    connect(m_toolBar, &BoardInBoardEdge::clearNotebook, this, &BoardInBoard::clearNotebook);
    connect(m_toolBar, &BoardInBoardEdge::saveImage, this, &BoardInBoard::saveImage);
    connect(m_toolBar, &BoardInBoardEdge::saveNotebook, this, &BoardInBoard::saveNotebook);
    connect(m_toolBar, &BoardInBoardEdge::loadNotebook, this, &BoardInBoard::loadNotebook);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &BoardInBoard::restartBoardInBoard);

    m_askFile = [](QWidget *owner, const QString &title, const QString &proposed, const QString &filter,
                   bool save) {
        return save ? QFileDialog::getSaveFileName(owner, title, proposed, filter)
                    : QFileDialog::getOpenFileName(owner, title, proposed, filter);
    };
    // Starts hidden, matching m_hidden. showBoardInBoard() clears that flag, and until then
    // reparent() moves the panel without showing it.
    hide();
}

// The page is no child of the panel: its objects go with it, before the view that shows them.
BoardInBoard::~BoardInBoard()
{
    // The view is a child and still lives here: the base class destroys it only after this body
    // has run.
    if (m_view)
        m_view->clearContent();
    delete m_page;
}

double BoardInBoard::scale() const
{
    return Settings::instance()->uiScale();
}

QWidget *BoardInBoard::area() const
{
    return parentWidget();
}

// The panel hangs from the top of the board that no bar covers (below the classic bar, or the
// modern menu docked at the top), in the parent's coordinates; from the parent's top elsewhere.
int BoardInBoard::hangingTop() const
{
    QWidget *parent = area();
    BoardController *board = BoardController::mainController();
    const QGraphicsView *view = board ? board->boardView() : nullptr;
    // mapTo() needs the parent to be an ancestor of the view. In desktop mode, or with the view in
    // another window, the panel therefore hangs from 0.
    if (!parent || !view || Settings::instance()->isDesktopMode() || !parent->isAncestorOf(view))
        return 0;
    const QRectF free = board->freeBoardRect();
    if (free.isEmpty())
        return 0;
    return qMax(0, view->mapTo(parent, free.topLeft().toPoint()).y());
}

void BoardInBoard::updateLayout()
{
    QWidget *parent = area();
    if (!parent)
        return;
    const double s = scale();
    const int W = parent->width();
    const int H = parent->height();
    const int w = int(0.9 * W);
    const int h = int(0.8 * H);
    // This is the collapsed place: only the handle and the tool bar reach below the hanging top.
    // With a parent of 1920 x 1080, scale 1 and a hanging top of 0, the panel is 1728 x 864 at x =
    // 96, y = 129 - 864 = -735. A layout while the panel is pulled down therefore puts it back up.
    setGeometry(int(0.05 * W), hangingTop() + int((handleHeight + toolBarHeight) * s - 0.8 * H), w, h);

    const int bar = int(toolBarHeight * s);
    m_toolBar->setGeometry(0, int(h - handleHeight * s - toolBarHeight * s), w, bar);
    m_toolBar->setScale(s);

    const int handleW = int(std::lround(handleWidth * s));
    const int handleH = int(std::lround(handleHeight * s));
    // QRect::bottom() is the last row inside the rectangle, so the handle overlaps the bar by one
    // row and no gap opens between them. In the example the bar covers rows 735 to 786 and the
    // handle begins at 786.
    m_handle->setGeometry(int(0.5 * w - handleWidth / 2.0 * s), m_toolBar->geometry().bottom(), handleW,
                          handleH);

    // The view takes the rest above the bar: 864 - 129 = 735 rows, all of them above the parent's
    // top while the panel is collapsed there.
    m_view->setGeometry(0, 0, w, int(h - (handleHeight + toolBarHeight) * s));
    m_view->viewport()->update();

    updateMask();
}

// Presses beside the handle reach the board behind the panel; what of the panel lies above the
// top it hangs from is cut away, so that a bar there stays seen and pressed.
void BoardInBoard::updateMask()
{
    // Keeps a move event that comes before the constructor has made all three parts from using a
    // null pointer.
    if (!m_view || !m_toolBar || !m_handle)
        return;
    QRegion mask(m_view->geometry());
    mask += m_toolBar->geometry();
    mask += m_handle->geometry();
    // In panel coordinates, the row where the hanging top lies. With a hanging top of 40 the
    // collapsed panel is at y = -695, so rows 0 to 734, the whole view, are cut. Pulled fully down
    // it is at y = 40, the result is 0 and nothing is cut.
    const int top = hangingTop() - y();
    if (top > 0)
        mask &= QRegion(0, top, width(), qMax(0, height() - top));
    setMask(mask);
}

void BoardInBoard::moveEvent(QMoveEvent *event)
{
    CustomWidget::moveEvent(event);
    // The cut depends on y(), so each step of a slide or a drag has to renew the mask.
    updateMask();
}

void BoardInBoard::showAndSlide()
{
    // Laid out before it is shown, so that the panel appears in its collapsed place for the
    // current parent size and scale.
    updateLayout();
    showWidget(false, true);
    raise();
    startAnimation();
}

void BoardInBoard::showBoardInBoard()
{
    m_hidden = false;
    showAndSlide();
}

void BoardInBoard::hideBoardInBoard()
{
    // Set before startAnimation(), which returns at once if a slide is already running. That slide
    // then finds the flag at its end and closes the panel.
    m_closing = true;
    m_hidden = true;
    startAnimation();
}

void BoardInBoard::reparent(QWidget *parent)
{
    if (parent == parentWidget())
        return;
    if (QWidget *old = parentWidget())
        old->removeEventFilter(this);
    // setParent() hides the widget and resets its window type. The desktop branch therefore sets
    // its flags afterwards, the other branch gets an ordinary child again, and a panel that was in
    // use must be shown anew below.
    setParent(parent);
    if (Settings::instance()->startWindowed() && parent)
        parent->installEventFilter(this);
    if (Settings::instance()->isDesktopMode()) {
        setAttribute(Qt::WA_TranslucentBackground, true);
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    } else {
        setAttribute(Qt::WA_TranslucentBackground, false);
    }
    if (m_hidden)
        return;
    showAndSlide();
}

void BoardInBoard::restartBoardInBoard()
{
    // A hidden panel needs no layout now: showAndSlide() makes one with the scale of that moment.
    if (isVisible())
        updateLayout();
}

void BoardInBoard::clearNotebook()
{
    m_view->clearContent();
}

void BoardInBoard::onChangedTool(BoardInBoardEdge::Tool tool)
{
    // Select and anchor set no cursor of their own below, so they keep the inherited one.
    m_view->unsetCursor();
    switch (tool) {
    case BoardInBoardEdge::ROAM:
        m_view->setCursor(Qt::OpenHandCursor);
        break;
    case BoardInBoardEdge::PEN:
        m_view->setCursor(Qt::CrossCursor);
        break;
    case BoardInBoardEdge::ERASER: {
        const QPixmap rubber(folder + QStringLiteral("boardRubber.png"));
        // The hot spot is the picture's middle, which matches the eraser square that the view
        // centres on the pointer.
        m_view->setCursor(QCursor(rubber, rubber.width() / 2, rubber.height() / 2));
        break;
    }
    case BoardInBoardEdge::TEXT:
        m_view->setCursor(Qt::IBeamCursor);
        break;
    default:
        break;
    }
    m_view->setTool(tool);
}

// ---- the slide

void BoardInBoard::startAnimation()
{
    if (m_animating)
        return;
    const double s = scale();
    // Set before start(), which can deliver a value before it returns. Until animationFinished()
    // clears it, no second slide starts and a press begins no drag.
    m_animating = true;
    m_slide->setStartValue(y());
    const int top = hangingTop();
    // The same collapsed place as in updateLayout(), worked out from the current height: 0 + (-864
    // + 129) = -735 in the example there.
    m_slide->setEndValue(top + int(-height() + (handleHeight + toolBarHeight) * s));
    m_slide->setDuration(m_closing ? std::abs((y() - top) / 2) : height());
    m_slide->start();
}

void BoardInBoard::animationUpdate(QVariant value)
{
    move(x(), value.toInt());
}

void BoardInBoard::animationFinished()
{
    m_animating = false;
    if (m_closing) {
        // Cleared before the panel closes; left set, it would make the next slide after a
        // reopening close the panel again.
        m_closing = false;
        close();
    }
}

// ---- the pull on the handle

void BoardInBoard::mousePressEvent(QMouseEvent *event)
{
    if (m_animating) {
        CustomWidget::mousePressEvent(event);
        return;
    }
    // The handle is transparent to the mouse and the tool bar ignores its events, so presses on
    // both arrive here in panel coordinates. Presses on the view go to the view.
    if (m_handle->geometry().contains(event->pos()) || m_toolBar->geometry().contains(event->pos())) {
        m_dragging = true;
        // Global coordinates, because the panel moves under the pointer and local ones would shift
        // with it.
        m_lastPointer = event->globalPos();
        return;
    }
    QWidget::mousePressEvent(event);
}

void BoardInBoard::mouseMoveEvent(QMouseEvent *event)
{
    if (m_animating) {
        // A slide that begins during a drag takes over, and the drag does not resume after it.
        m_dragging = false;
        return;
    }
    if (!m_dragging) {
        CustomWidget::mouseMoveEvent(event);
        return;
    }
    const int hanging = hangingTop();
    const int top = y() + event->globalPos().y() - m_lastPointer.y();
    if (top <= hanging) {
        move(x(), top);
        m_lastPointer = event->globalPos();
    } else {
        // The remembered pointer stays at the last accepted point, so the panel rests at its limit
        // until the pointer has come back above that point.
        move(x(), hanging);
    }
}

void BoardInBoard::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        CustomWidget::mouseReleaseEvent(event);
        return;
    }
    mouseRelease();
}

void BoardInBoard::mouseRelease()
{
    m_dragging = false;
    QWidget *parent = area();
    // Let go with its bottom above the parent's middle, the panel slides back up; otherwise it
    // stays where it was left. In a parent 1080 high the middle is 539, so the 864 high panel
    // returns from any y below -324.
    if (parent && geometry().bottom() < parent->rect().center().y())
        startAnimation();
}

bool BoardInBoard::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only watched, not consumed: the base class decides the result, and the parent
    // still handles its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        updateLayout();
    return CustomWidget::eventFilter(watched, event);
}
