#pragma once

#include <QAbstractVideoSurface>
#include <QCamera>
#include <QCameraInfo>
#include <QGraphicsItem>
#include <QImage>
#include <QPair>
#include <QVideoFrame>

// A camera's live picture in a graphics scene through Qt Multimedia: the viewfinder surface of a
// QCamera and the item that paints its latest frame. A frame is taken only after the previous
// one was painted.
class CameraItem : public QAbstractVideoSurface, public QGraphicsItem
{
    Q_OBJECT
public:
    CameraItem();
    ~CameraItem() override;

    void openCamera(const QString &deviceName);
    void closeCamera();
    static QList<QPair<QString, QString>> availableCameras();
    void blankImage(const QSizeF &size, const QColor &color);
    QImage currentImage() const { return m_image; }
    // Degrees a frame is turned by, from where the camera faces, how it is mounted and the
    // screen's angle between its native and its current orientation.
    static int frameRotation(QCamera::Position position, int cameraOrientation, int screenAngle);

    QList<QVideoFrame::PixelFormat> supportedPixelFormats(
        QAbstractVideoBuffer::HandleType type = QAbstractVideoBuffer::NoHandle) const override;
    bool start(const QVideoSurfaceFormat &format) override;
    void stop() override;
    bool present(const QVideoFrame &frame) override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void fitOnCamChange();

private slots:
    void statusChange(QCamera::Status status);
    void stateChange(QCamera::State state);
    void error(QCamera::Error value);

private:
    QCamera *m_camera = nullptr;
    QImage m_image;
    QVideoFrame m_currentFrame;
    bool m_ready = false;
};
