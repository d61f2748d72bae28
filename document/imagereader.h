#pragma once

#include <QImage>
#include <QObject>
#include <QRunnable>
#include <QSize>
#include <QString>

// Decodes one picture file on the global thread pool. The result arrives through image() as a
// queued call; whoever started the reader deletes it once the image has arrived.
class ImageReader : public QObject, public QRunnable
{
    Q_OBJECT
public:
    // A size with a side below 1 keeps the picture at its own size.
    ImageReader(const QString &path, const QSize &size);
    ~ImageReader() override;

    void run() override;
    QString path() const { return _path; }
    // Why the image that arrived is null, when the picture was too large to read; empty else.
    QString failure() const { return _failure; }

signals:
    void image(const QImage &image);
    void error(const QString &msg);

private:
    QImage readSvg();
    QImage readRaster();

    QString _path;
    QSize _size;
    QString _failure;
};
