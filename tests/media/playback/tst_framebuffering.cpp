// The viewer of a shared screen is double buffered: while libvlc writes one frame the board
// paints the last whole one, so no painted frame is made of two. The stream here alternates solid
// red and solid green frames; a painted frame holding both colours would be a torn one.
#include "testclips.h"

#include "isolatedfolders.h"
#include "media/screenshare/screensharewidget.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

enum class Shown { Other, Red, Green, Torn };

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 150 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

bool isGreen(QRgb pixel)
{
    return qGreen(pixel) > 150 && qRed(pixel) < 90 && qBlue(pixel) < 90;
}

// The colour of a painted frame, looked at on a grid that covers it whole.
Shown shownColour(const QImage &painted)
{
    bool red = false;
    bool green = false;
    for (int row = 0; row < 24; ++row) {
        for (int column = 0; column < 32; ++column) {
            const QRgb pixel =
                painted.pixel(column * (painted.width() - 1) / 31, row * (painted.height() - 1) / 23);
            red = red || isRed(pixel);
            green = green || isGreen(pixel);
        }
    }
    if (red && green)
        return Shown::Torn;
    return red ? Shown::Red : green ? Shown::Green : Shown::Other;
}

} // namespace

class TstFrameBuffering : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void paintedFramesAreWhole_data();
    void paintedFramesAreWhole();

private:
    QTemporaryDir m_folder;
};

void TstFrameBuffering::initTestCase()
{
    initProgramSettings();
    QVERIFY(m_folder.isValid());
}

void TstFrameBuffering::paintedFramesAreWhole_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("rate");
    QTest::newRow("a small share at 25 frames a second") << QSize(320, 240) << 25;
    QTest::newRow("a wide share at 50 frames a second") << QSize(1280, 720) << 50;
}

void TstFrameBuffering::paintedFramesAreWhole()
{
    QFETCH(QSize, size);
    QFETCH(int, rate);
    const QString clip = TestClips::alternating(m_folder.path(), size, rate, 8);
    QVERIFY2(!clip.isEmpty(), "ffmpeg could not make the stream");

    ScreenShareWidget viewer;
    QVERIFY(viewer.openMedia(QUrl::fromLocalFile(clip).toString(), false));

    // Paint as the board does, as often as the event loop lets us, until the colour has changed
    // many times: frames keep arriving, and each one painted is red or green, never both.
    QImage canvas;
    Shown last = Shown::Other;
    int changes = 0;
    int painted = 0;
    int torn = 0;
    const bool arrived = QTest::qWaitFor(
        [&] {
            const QSize frame = viewer.frameSize();
            if (frame.isEmpty())
                return false;
            if (canvas.size() != frame)
                canvas = QImage(frame, QImage::Format_RGB32);
            QPainter painter(&canvas);
            QStyleOptionGraphicsItem option;
            viewer.paint(&painter, &option, nullptr);
            painter.end();
            ++painted;
            const Shown shown = shownColour(canvas);
            if (shown == Shown::Torn)
                ++torn;
            if ((shown == Shown::Red || shown == Shown::Green) && shown != last) {
                last = shown;
                ++changes;
            }
            return changes >= 40 || torn > 0;
        },
        60000);
    QCOMPARE(torn, 0);
    QVERIFY2(arrived, qPrintable(QStringLiteral("%1 colour changes in %2 paints").arg(changes).arg(painted)));
    // The viewer shows the stream at its own size once libvlc knows it.
    QCOMPARE(viewer.frameSize(), size);
}

QTEST_MAIN(TstFrameBuffering)
#include "tst_framebuffering.moc"
