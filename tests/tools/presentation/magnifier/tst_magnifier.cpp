// The magnifier: the lens as it opens, its zoom, the drags that move and size it, the lock notice
// and, pixel by pixel, the lens showing the live page under it at the board's zoom times its own.
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/pagebackground.h"
#include "tools/presentation/magnifier/magnifier.h"
#include "tools/presentation/magnifier/magnifierborder.h"
#include "tools/presentation/magnifier/magnifierinfodialog.h"
#include "tools/presentation/magnifier/magnifierview.h"
#include "tools/presentation/magnifier/magnifierwidget.h"
#include "widgets/customsliderwidget.h"

#include <QtTest>

// The board, the window and the magnifier are built once and shared by the tests. Qt Test calls
// init() before each test and each data row, which reopens the lens at its first place and size.
// The zooms and the page are not left to that: a test that changes them puts them back at its end.
class TstMagnifier : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void opensCentredAtItsSize();
    void zoomButtonsStepTheSlider_data();
    void zoomButtonsStepTheSlider();
    void rimSizesAboutTheCentre_data();
    void rimSizesAboutTheCentre();
    void dragInsideMovesTheLens();
    void pressOutsideShowsTheLock_data();
    void pressOutsideShowsTheLock();
    void lensShowsTheBoardScaled();
    void lensShowsThePageBackground_data();
    void lensShowsThePageBackground();

private:
    // Members are destroyed in reverse order, so the window, and the magnifier created inside it,
    // go before the board whose view the lens shows.
    std::unique_ptr<Board> m_board;
    std::unique_ptr<QWidget> m_window;
    Magnifier *m_magnifier = nullptr;
};

namespace {

// Colour follows the scene position slowly, so a scaled, smoothed copy keeps it.
QImage positionPicture(const QSize &size)
{
    // Red encodes x and green encodes y, one colour step for every 4 pixels: (400, 80) becomes
    // (100, 20, 90). The pattern repeats only after 1024 pixels, so in a picture up to 1000 wide a
    // colour belongs to one small area.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x / 4) % 256, (y / 4) % 256, 90));
    return image;
}

bool near(QRgb a, QRgb b)
{
    // A tolerance of 6 colour steps is about 24 picture pixels in x or y: enough for smoothing and
    // rounding, yet a lens showing a clearly different place fails.
    return std::abs(qRed(a) - qRed(b)) <= 6 && std::abs(qGreen(a) - qGreen(b)) <= 6 &&
           std::abs(qBlue(a) - qBlue(b)) <= 6;
}

void mouse(QWidget *widget, QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons)
{
    // A move is caused by no button, so the button still held is passed separately in buttons.
    QMouseEvent event(type, at, widget->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

void TstMagnifier::initTestCase()
{
    // The tests compare exact pixel positions, so the interface scale is fixed before any widget
    // is built.
    Settings::instance()->setUiScale(1.0);
    m_board = std::make_unique<Board>(QSize(1000, 800));
    auto *picture = new BImage;
    picture->setPixmap(QPointF(0, 0), QPixmap::fromImage(positionPicture(QSize(1000, 1000))));
    m_board->page()->addObject(picture);
    m_window = std::make_unique<QWidget>();
    m_window->resize(1600, 1000);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_magnifier = new Magnifier(m_window.get());
    m_magnifier->setSourceView(m_board->view);
}

void TstMagnifier::init()
{
    m_magnifier->showMagnifier();
    QVERIFY(m_magnifier->isVisible());
}

void TstMagnifier::opensCentredAtItsSize()
{
    QCOMPARE(m_magnifier->geometry(), QRect(0, 0, 1600, 1000));
    QCOMPARE(m_magnifier->backgroundColor(), QColor(0, 0, 0, 5));
    MagnifierBorder *border = m_magnifier->border();
    // The frame is centred in the 1600 by 1000 window: (1600 - 400) / 2 = 600 and (1000 - 400) / 2
    // = 300. The lens inside is inset by 15 on each side, which leaves 370.
    QCOMPARE(border->geometry(), QRect(600, 300, 400, 400));
    QCOMPARE(border->lensWidget()->geometry(), QRect(15, 15, 370, 370));
    QCOMPARE(border->lensWidget()->zoom(), 2.0);
    QCOMPARE(m_magnifier->zoomSlider()->value(), 20);
    // The buttons stand 9 pixels right of the frame: 600 + 400 + 9 = 1009. The zoom bar keeps the
    // same gap from its button, 1009 + 40 + 9 = 1058.
    QCOMPARE(m_magnifier->closeButton()->geometry(), QRect(1009, 449, 40, 40));
    QCOMPARE(m_magnifier->optionsButton()->geometry(), QRect(1009, 509, 40, 40));
    QVERIFY(!m_magnifier->optionBar()->isVisible());
    QVERIFY(!m_magnifier->infoDialog()->isVisible());
    // The options button opens the zoom bar beside itself, and closes it again.
    emit m_magnifier->optionsButton()->clicked();
    QVERIFY(m_magnifier->optionBar()->isVisible());
    QCOMPARE(m_magnifier->optionBar()->geometry(), QRect(1058, 507, 300, 44));
    emit m_magnifier->optionsButton()->clicked();
    // The bar does not have to vanish at once, so the check runs the event loop until it does or
    // the time limit passes.
    QTRY_VERIFY(!m_magnifier->optionBar()->isVisible());
    // Closing hides it; reopening centres and sizes the lens again.
    border->move(10, 10);
    emit m_magnifier->closeButton()->clicked();
    QVERIFY(!m_magnifier->isVisible());
    m_magnifier->showMagnifier();
    QCOMPARE(border->geometry(), QRect(600, 300, 400, 400));
}

void TstMagnifier::zoomButtonsStepTheSlider_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("in");
    QTest::addColumn<int>("value");
    // A click moves the slider by 4, held between 10 and 50: 48 + 4 stops at 50 and 12 - 4 stops
    // at 10. The lens zoom is a tenth of the slider's value.
    QTest::newRow("in from 20") << 20 << true << 24;
    QTest::newRow("out from 20") << 20 << false << 16;
    QTest::newRow("in stops at 50") << 48 << true << 50;
    QTest::newRow("in at 50 stays") << 50 << true << 50;
    QTest::newRow("out stops at 10") << 12 << false << 10;
    QTest::newRow("out at 10 stays") << 10 << false << 10;
}

void TstMagnifier::zoomButtonsStepTheSlider()
{
    QFETCH(int, start);
    QFETCH(bool, in);
    QFETCH(int, value);
    CustomSliderWidget *slider = m_magnifier->zoomSlider();
    // The slider and the lens are both set, so that they start from the same zoom whatever one
    // passes on to the other.
    slider->setValue(start);
    m_magnifier->border()->setCurrentScale(start);
    emit(in ? m_magnifier->zoomInButton() : m_magnifier->zoomOutButton())->clicked();
    QCOMPARE(slider->value(), value);
    QCOMPARE(m_magnifier->border()->lensWidget()->zoom(), value / 10.0);
    // Back to a zoom of 2.0, which the tests of the lens picture count on.
    slider->setValue(20);
    m_magnifier->border()->setCurrentScale(20);
}

void TstMagnifier::rimSizesAboutTheCentre_data()
{
    // The side is twice the pointer's distance from the centre, within limits. 250 pixels give
    // 500; 1590 - 799 = 791 would give 1582 and stops at the window's height of 1000; 820 - 799 =
    // 21 stops at the least radius of 100, a side of 200.
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("side");
    // The press is on the ring's right edge, 193 px from the centre (799, 499).
    QTest::newRow("outwards") << QPoint(799 + 250, 499) << 500;
    QTest::newRow("no larger than the window's smaller side") << QPoint(1590, 499) << 1000;
    QTest::newRow("no smaller than the least radius") << QPoint(820, 499) << 200;
}

void TstMagnifier::rimSizesAboutTheCentre()
{
    QFETCH(QPoint, to);
    QFETCH(int, side);
    MagnifierBorder *border = m_magnifier->border();
    const QPoint centre = border->geometry().center();
    // Events carry positions relative to the frame, so window points have the frame's position
    // subtracted: (992, 499) becomes (392, 199).
    const QPoint press = QPoint(centre.x() + 193, centre.y()) - border->pos();
    mouse(border, QEvent::MouseButtonPress, press, Qt::LeftButton);
    QVERIFY(border->isResizing());
    mouse(border, QEvent::MouseMove, to - border->pos(), Qt::LeftButton);
    // The frame's corner has moved with the resize, so its position is read again; the offset used
    // for the move would now point elsewhere.
    mouse(border, QEvent::MouseButtonRelease, to - border->pos(), Qt::NoButton);
    QCOMPARE(border->width(), side);
    QCOMPARE(border->height(), side);
    // The corners are the centre less r and plus r - 1: the centre moves by a pixel at most.
    QVERIFY((border->geometry().center() - centre).manhattanLength() <= 2);
    QCOMPARE(border->lensWidget()->width(), side - 30);
}

void TstMagnifier::dragInsideMovesTheLens()
{
    MagnifierBorder *border = m_magnifier->border();
    // A press on a corner of the frame square, outside the ring, moves as well.
    mouse(border, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    QVERIFY(!border->isResizing());
    // The frame follows the pointer's travel, not its position: (32, -18) less (2, 2) is (30,
    // -20), which takes the frame from (600, 300) to (630, 280). The buttons beside it shift by
    // the same amount.
    mouse(border, QEvent::MouseMove, QPoint(32, -18), Qt::LeftButton);
    QCOMPARE(border->pos(), QPoint(630, 280));
    QCOMPARE(m_magnifier->closeButton()->pos(), QPoint(1039, 429));
    // A drag in the lens travels view, content, frame.
    QWidget *lens = m_magnifier->border()->lensWidget()->lensView()->viewport();
    // A graphics view receives its mouse input through the viewport, so the drag is sent there. It
    // travels (-10, 40) from where the first drag left the frame.
    mouse(lens, QEvent::MouseButtonPress, QPoint(185, 185), Qt::LeftButton);
    mouse(lens, QEvent::MouseMove, QPoint(175, 225), Qt::LeftButton);
    QCOMPARE(border->pos(), QPoint(620, 320));
}

void TstMagnifier::pressOutsideShowsTheLock_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QPoint>("notice");
    QTest::newRow("on the overlay") << QPoint(100, 100) << true << QPoint(100, 100);
    // The notice normally opens at the press. Here it is pulled back to stay inside the window,
    // leaving 1600 - 1321 = 279 by 1000 - 921 = 79 pixels to the corner.
    QTest::newRow("near the bottom right corner") << QPoint(1500, 980) << true << QPoint(1321, 921);
    QTest::newRow("on the lens frame") << QPoint(610, 500) << false << QPoint();
    QTest::newRow("on the close button") << QPoint(1020, 460) << false << QPoint();
}

void TstMagnifier::pressOutsideShowsTheLock()
{
    QFETCH(QPoint, at);
    QFETCH(bool, shown);
    QFETCH(QPoint, notice);
    MagnifierInfoDialog *info = m_magnifier->infoDialog();
    // The notice may still be open or fading from the row before. A press during the animation is
    // ignored, so both must be over before this row starts.
    info->hideWidget();
    QTRY_VERIFY(!info->isVisible() && !info->isAnimationRunning());
    // The press goes to the overlay itself in every row, even at a point on the frame or the close
    // button, so the overlay has to tell these places apart by position.
    mouse(m_magnifier, QEvent::MouseButtonPress, at, Qt::LeftButton);
    QCOMPARE(info->isVisible(), shown);
    if (shown) {
        QCOMPARE(info->pos(), notice);
        // A second press while it fades in is ignored.
        QVERIFY(info->isAnimationRunning());
        mouse(m_magnifier, QEvent::MouseButtonPress, QPoint(300, 300), Qt::LeftButton);
        QCOMPARE(info->pos(), notice);
        QTRY_VERIFY(!info->isAnimationRunning());
    }
    QCOMPARE(MagnifierInfoDialog::lockText(),
             QStringLiteral("The area has been locked,\nclose the magnifier to unlock"));
}

void TstMagnifier::lensShowsTheBoardScaled()
{
    m_board->view->applyZoom(1.5);
    MagnifierWidget *lens = m_magnifier->border()->lensWidget();
    lens->updateView();
    MagnifierView *view = lens->lensView();
    // The board's 1.5 times the lens's own 2.0.
    QCOMPARE(view->transform().m11(), 3.0);
    QCOMPARE(view->transform().m22(), 3.0);
    const QPoint c = view->viewport()->rect().center();
    // The lens centre shows the board point under it.
    const QPointF shown = view->mapToScene(c);
    const QPoint under = m_board->view->viewport()->mapFromGlobal(lens->mapToGlobal(lens->rect().center()));
    const QPointF board = m_board->view->mapToScene(under);
    QVERIFY2(std::abs(shown.x() - board.x()) <= 1 && std::abs(shown.y() - board.y()) <= 1,
             qPrintable(QStringLiteral("lens %1,%2 board %3,%4")
                            .arg(shown.x())
                            .arg(shown.y())
                            .arg(board.x())
                            .arg(board.y())));
    // Pixel by pixel: d from the lens centre is d / 2 from the same point on the board.
    const QImage lensPicture = view->viewport()->grab().toImage();
    const QImage boardPicture = m_board->view->viewport()->grab().toImage();
    // The board pixel that shows the same scene point as the lens centre; the samples below are
    // taken around it.
    const QPoint b = m_board->view->mapFromScene(shown);
    for (const QPoint &d :
         {QPoint(0, 0), QPoint(60, 0), QPoint(0, -80), QPoint(-100, 40), QPoint(120, 120)}) {
        const QPoint inLens = c + d;
        // The lens magnifies the board's picture twice, so (60, 0) in the lens is (30, 0) on the
        // board. The offsets are even, so halving them loses nothing.
        const QPoint onBoard = b + d / 2;
        QVERIFY2(near(lensPicture.pixel(inLens), boardPicture.pixel(onBoard)),
                 qPrintable(QStringLiteral("at %1,%2: lens %3 board %4")
                                .arg(d.x())
                                .arg(d.y())
                                .arg(QColor(lensPicture.pixel(inLens)).name(),
                                     QColor(boardPicture.pixel(onBoard)).name())));
    }
    m_board->view->applyZoom(1.0);
}

void TstMagnifier::lensShowsThePageBackground_data()
{
    QTest::addColumn<int>("placement");
    QTest::addColumn<bool>("picture");
    QTest::newRow("a colour") << int(BgType::TILED) << false;
    QTest::newRow("a centred picture") << int(BgType::CENTER) << true;
    QTest::newRow("a tiled picture") << int(BgType::TILED) << true;
}

void TstMagnifier::lensShowsThePageBackground()
{
    QFETCH(int, placement);
    QFETCH(bool, picture);
    // A page of its own, without objects: only its background shows.
    BPage *page = m_board->document->addPage(QString(), QStringLiteral("Default"));
    PageBackground background;
    background.color = picture ? QColor() : QColor(30, 160, 90);
    if (picture)
        background.pixmap = QPixmap::fromImage(positionPicture(QSize(300, 200)));
    background.placement = qint16(placement);
    page->setBackground(background);
    BPage *before = m_board->controller->page();
    m_board->controller->setPage(page);
    // The lens was opened by init() on the former page; opening it again makes it take up the new
    // page's scene.
    m_magnifier->showMagnifier();
    MagnifierView *view = m_magnifier->border()->lensWidget()->lensView();
    QCOMPARE(view->scene(), static_cast<QGraphicsScene *>(page));
    const QPoint c = view->viewport()->rect().center();
    const QPointF shown = view->mapToScene(c);
    const QImage lensPicture = view->viewport()->grab().toImage();
    const QImage source = positionPicture(QSize(300, 200));
    // Tiles of the picture's size from the scene origin; a centred picture centred on the board's
    // visible area.
    const QPointF centre = view->sourceArea().center();
    // The pixel centre of a 300 by 200 picture is (149, 99), as QRect counts it, so the top left
    // corner lies that far before the centre. Tiles start at the scene origin instead.
    const QPointF corner =
        placement == int(BgType::CENTER) ? QPointF(centre.x() - 149, centre.y() - 99) : QPointF();
    for (const QPoint &d : {QPoint(0, 0), QPoint(40, 0), QPoint(0, -60), QPoint(-90, 30)}) {
        const QRgb inLens = lensPicture.pixel(c + d);
        QRgb expected = qRgb(30, 160, 90);
        if (picture) {
            // The board is at zoom 1.0 here and the lens at 2.0, so an offset in lens pixels is
            // half as long in the scene.
            const QPointF at = shown + QPointF(d) / 2 - corner;
            // Floor, not a plain cast: -0.5 belongs to pixel -1, while a cast would round it
            // towards zero.
            const QPoint pixel(int(std::floor(at.x())), int(std::floor(at.y())));
            // The remainder keeps the sign of a negative number in C++, so the size is added and
            // the remainder taken again: -1 becomes 299 in a tile 300 wide.
            const QPoint inPicture =
                placement == int(BgType::CENTER)
                    ? pixel
                    : QPoint(((pixel.x() % 300) + 300) % 300, ((pixel.y() % 200) + 200) % 200);
            // Only a centred picture can be missed, since tiles cover the plane; a sample beside
            // it has no picture pixel to compare with.
            if (!source.rect().contains(inPicture))
                continue;
            expected = source.pixel(inPicture);
        }
        QVERIFY2(near(inLens, expected),
                 qPrintable(QStringLiteral("at %1,%2: lens %3 expected %4")
                                .arg(d.x())
                                .arg(d.y())
                                .arg(QColor(inLens).name(), QColor(expected).name())));
    }
    m_board->controller->setPage(before);
}

QTEST_MAIN(TstMagnifier)
#include "tst_magnifier.moc"
