// Qt Multimedia's camera painted in a scene; its state changes and errors go to the log.
#include "media/capture/camera/cameraitem.h"

#include <QDebug>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QPainter>
#include <QScreen>
#include <QVideoSurfaceFormat>

namespace {
// QCamera's enums are registered the old way: found by name.
QByteArray enumName(const char *type, int value)
{
    // An unknown enum name gives an invalid QMetaEnum and an unknown value a null key; both fall
    // back to the number, as in "QCamera::7".
    const QMetaObject &meta = QCamera::staticMetaObject;
    const QMetaEnum names = meta.enumerator(meta.indexOfEnumerator(type));
    const char *key = names.isValid() ? names.valueToKey(value) : nullptr;
    return QByteArray("QCamera::") + (key ? QByteArray(key) : QByteArray::number(value));
}
} // namespace

CameraItem::CameraItem() = default;

CameraItem::~CameraItem()
{
    closeCamera();
}

// Closes the earlier camera first, so the item drives one at a time. Signals are connected before
// load() and start() so that the first state changes reach the log too.
void CameraItem::openCamera(const QString &deviceName)
{
    closeCamera();
    // The camera has no parent; closeCamera() is what deletes it.
    m_camera = new QCamera(deviceName.toUtf8());
    connect(m_camera, &QCamera::statusChanged, this, &CameraItem::statusChange);
    connect(m_camera, &QCamera::stateChanged, this, &CameraItem::stateChange);
    connect(m_camera, QOverload<QCamera::Error>::of(&QCamera::error), this, &CameraItem::error);
    m_camera->setCaptureMode(QCamera::CaptureVideo);
    m_camera->setViewfinder(this);
    m_camera->load();
    m_camera->start();
}

void CameraItem::closeCamera()
{
    qDebug() << "-- camera clean up";
    if (!m_camera)
        return;
    m_camera->stop();
    m_camera->unlock();
    m_camera->unload();
    disconnect(m_camera, nullptr, nullptr, nullptr);
    delete m_camera;
    m_camera = nullptr;
}

QList<QPair<QString, QString>> CameraItem::availableCameras()
{
    QList<QPair<QString, QString>> cameras;
    for (const QCameraInfo &camera : QCameraInfo::availableCameras())
        cameras.append({camera.description(), camera.deviceName()});
    return cameras;
}

// A size without area is ignored and the old picture stays. The geometry change has to be
// announced first because boundingRect() follows the image's size.
void CameraItem::blankImage(const QSizeF &size, const QColor &color)
{
    if (size.width() <= 0 || size.height() <= 0)
        return;
    prepareGeometryChange();
    m_image = QImage(size.toSize(), QImage::Format_RGB32);
    m_image.fill(color);
    update();
}

// With a camera mounted at 90 and the screen at 0, a back camera gives 90 and any other position 0
// - 90 + 360 = 270. The last step brings negative results into 0 to 359: back, 0 and 90 give -90,
// hence 270.
int CameraItem::frameRotation(QCamera::Position position, int cameraOrientation, int screenAngle)
{
    const int r = position == QCamera::BackFace ? cameraOrientation - screenAngle
                                                : screenAngle - cameraOrientation + 360;
    return ((r % 360) + 360) % 360;
}

// Only frames in plain memory are accepted, because present() maps them and wraps the bytes in a
// QImage. A format added here needs a QImage counterpart.
QList<QVideoFrame::PixelFormat> CameraItem::supportedPixelFormats(QAbstractVideoBuffer::HandleType type) const
{
    if (type != QAbstractVideoBuffer::NoHandle)
        return {};
    return {QVideoFrame::Format_RGB32, QVideoFrame::Format_ARGB32, QVideoFrame::Format_ARGB32_Premultiplied,
            QVideoFrame::Format_RGB565, QVideoFrame::Format_RGB555};
}

bool CameraItem::start(const QVideoSurfaceFormat &format)
{
    if (!isFormatSupported(format))
        return false;
    m_ready = true;
    QAbstractVideoSurface::start(format);
    prepareGeometryChange();
    return true;
}

// Ending the surface closes the camera as well, so showing it again takes openCamera().
void CameraItem::stop()
{
    QAbstractVideoSurface::stop();
    m_currentFrame = QVideoFrame();
    m_ready = false;
    closeCamera();
}

// Accepting a frame clears m_ready and paint() sets it again, so frames that arrive faster than
// the scene paints are dropped by returning false. The error is set only when the surface is not
// active.
bool CameraItem::present(const QVideoFrame &frame)
{
    if (!m_ready) {
        if (!QAbstractVideoSurface::isActive()) {
            setError(StoppedError);
            qDebug() << "Stop";
        }
        return false;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    const int a = screen ? screen->angleBetween(screen->nativeOrientation(), screen->orientation()) : 0;
    const QCameraInfo info = m_camera ? QCameraInfo(*m_camera) : QCameraInfo();
    const int r = frameRotation(info.position(), info.orientation(), a);
    m_currentFrame = frame;
    m_ready = false;
    if (m_currentFrame.map(QAbstractVideoBuffer::ReadOnly)) {
        // This image only borrows the mapped memory, which is gone after unmap(). The kept picture
        // must therefore own its pixels: copy() ensures that, and a rotation by a non-zero angle
        // makes a new image.
        const QImage wrapped(m_currentFrame.bits(), m_currentFrame.width(), m_currentFrame.height(),
                             m_currentFrame.bytesPerLine(),
                             QVideoFrame::imageFormatFromPixelFormat(m_currentFrame.pixelFormat()));
        prepareGeometryChange();
        m_image = r == 0 ? wrapped.copy() : wrapped.transformed(QTransform().rotate(r));
        m_currentFrame.unmap();
    }
    // Also needed when mapping failed: without a repaint m_ready would stay false and no later
    // frame would be taken.
    update();
    return true;
}

QRectF CameraItem::boundingRect() const
{
    if (!m_image.isNull())
        return QRectF(QPointF(0, 0), m_image.size());
    return QRectF(QPointF(0, 0), surfaceFormat().sizeHint());
}

void CameraItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QTransform before = painter->transform();
    // Flips the picture for bottom-up frames: y is drawn at height - y, so with 480 rows the top
    // row lands at 480 and the last one at the top.
    if (surfaceFormat().scanLineDirection() == QVideoSurfaceFormat::BottomToTop) {
        painter->scale(1, -1);
        painter->translate(0, -boundingRect().height());
    }
    painter->drawImage(boundingRect(), m_image);
    painter->setTransform(before);
    m_ready = true;
}

void CameraItem::statusChange(QCamera::Status status)
{
    qDebug() << "CameraItem - Status changed:" << enumName("Status", status);
}

void CameraItem::stateChange(QCamera::State state)
{
    qDebug() << "CameraItem - State changed:" << enumName("State", state);
}

void CameraItem::error(QCamera::Error value)
{
    qDebug() << "CameraItem - Error:" << enumName("Error", value);
}
