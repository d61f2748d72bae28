// The camera preview item fed with frames made here: formats it takes, frames it drops until the
// last one is painted, its placeholder and how it turns frames.
#include "media/capture/camera/cameraitem.h"

#include <QPainter>
#include <QTest>
#include <QVideoSurfaceFormat>

// Drives CameraItem, which is both a video surface and a graphics item, without a camera or a
// scene. Frames go in through start and present as a player would deliver them, and come out
// through currentImage and paint. The order matters: start has to accept a format before present
// takes a frame, and a paint has to follow before present takes the next one. Placeholder and
// rotation are checked apart from that path.
class TstCameraItem : public QObject
{
    Q_OBJECT
private slots:
    void formats_data();
    void formats();
    void frameWaitsForThePaint();
    void frameBeforeStartIsRefused();
    void blankImage_data();
    void blankImage();
    void rotation_data();
    void rotation();
};

void TstCameraItem::formats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("taken");
    QTest::newRow("RGB32") << int(QVideoFrame::Format_RGB32) << true;
    QTest::newRow("ARGB32 premultiplied") << int(QVideoFrame::Format_ARGB32_Premultiplied) << true;
    QTest::newRow("RGB555") << int(QVideoFrame::Format_RGB555) << true;
    // Planar YUV has no matching QImage format, so start has to turn it down and the surface stays
    // inactive.
    QTest::newRow("YUV420P") << int(QVideoFrame::Format_YUV420P) << false;
}

void TstCameraItem::formats()
{
    QFETCH(int, format);
    QFETCH(bool, taken);
    CameraItem item;
    QCOMPARE(item.start(QVideoSurfaceFormat(QSize(8, 6), QVideoFrame::PixelFormat(format))), taken);
    // QGraphicsItem has an isActive of its own, so the call must name the surface base.
    QCOMPARE(item.QAbstractVideoSurface::isActive(), taken);
    // No pixel formats are offered for OpenGL textures, so a producer has to hand over frames in
    // memory.
    QVERIFY(item.supportedPixelFormats(QAbstractVideoBuffer::GLTextureHandle).isEmpty());
}

void TstCameraItem::frameWaitsForThePaint()
{
    CameraItem item;
    QVERIFY(item.start(QVideoSurfaceFormat(QSize(8, 6), QVideoFrame::Format_RGB32)));
    // The rectangle already follows the format given to start, before a frame has arrived.
    QCOMPARE(item.boundingRect(), QRectF(0, 0, 8, 6));
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(8, 6, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QVERIFY(item.present(QVideoFrame(red)));
    // The image changes as soon as present accepts the frame; paint only draws it.
    QCOMPARE(item.currentImage().pixelColor(3, 3), QColor(Qt::red));
    // Not painted yet: the next frame is dropped.
    QVERIFY(!item.present(QVideoFrame(blue)));
    QCOMPARE(item.currentImage().pixelColor(3, 3), QColor(Qt::red));
    QImage canvas(8, 6, QImage::Format_RGB32);
    QPainter painter(&canvas);
    // Painting frees the item for the next frame. It has to work with neither a style option nor a
    // widget.
    item.paint(&painter, nullptr, nullptr);
    painter.end();
    QCOMPARE(canvas.pixelColor(3, 3), QColor(Qt::red));
    QVERIFY(item.present(QVideoFrame(blue)));
    QCOMPARE(item.currentImage().pixelColor(3, 3), QColor(Qt::blue));
}

void TstCameraItem::frameBeforeStartIsRefused()
{
    CameraItem item;
    QImage frame(4, 4, QImage::Format_RGB32);
    frame.fill(Qt::green);
    // A frame before start is refused with StoppedError and leaves no image behind.
    QVERIFY(!item.present(QVideoFrame(frame)));
    QCOMPARE(item.QAbstractVideoSurface::error(), QAbstractVideoSurface::StoppedError);
    QVERIFY(item.currentImage().isNull());
}

void TstCameraItem::blankImage_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QSize>("image");
    QTest::newRow("a size fills the picture") << QSizeF(320, 240) << QSize(320, 240);
    QTest::newRow("zero width leaves it") << QSizeF(0, 240) << QSize(16, 9);
    QTest::newRow("negative height leaves it") << QSizeF(320, -1) << QSize(16, 9);
}

void TstCameraItem::blankImage()
{
    QFETCH(QSizeF, size);
    QFETCH(QSize, image);
    CameraItem item;
    // A valid 16 by 9 picture goes in first, so that an ignored second call can be told apart from
    // one that cleared the image.
    item.blankImage(QSizeF(16, 9), Qt::white);
    item.blankImage(size, Qt::black);
    QCOMPARE(item.currentImage().size(), image);
    QCOMPARE(item.boundingRect(), QRectF(QPointF(0, 0), QSizeF(image)));
}

void TstCameraItem::rotation_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("mounted");
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("degrees");
    // A front camera turns the other way: 360 - 90 = 270, where the back camera at the same
    // mounting gives 90.
    QTest::newRow("front camera at 90, native screen") << int(QCamera::FrontFace) << 90 << 0 << 270;
    QTest::newRow("back camera at 90, native screen") << int(QCamera::BackFace) << 90 << 0 << 90;
    QTest::newRow("unspecified camera, native screen") << int(QCamera::UnspecifiedPosition) << 0 << 0 << 0;
    // The screen's turn is taken off the back camera's mounting: 0 - 90 = -90, which is 270 within
    // a full circle.
    QTest::newRow("back camera at 0, screen turned 90") << int(QCamera::BackFace) << 0 << 90 << 270;
}

void TstCameraItem::rotation()
{
    QFETCH(int, position);
    QFETCH(int, mounted);
    QFETCH(int, screen);
    QFETCH(int, degrees);
    QCOMPARE(CameraItem::frameRotation(QCamera::Position(position), mounted, screen), degrees);
}

QTEST_MAIN(TstCameraItem)
#include "tst_cameraitem.moc"
