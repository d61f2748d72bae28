#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The picture the OCR window works on, bounded as the board bounds its pictures: a file is judged
// by its header before it is decoded, a picture beyond the board's bounds is refused, and one
// larger than recognition needs is read smaller.
namespace OcrPicture {

// Text is read well at 300 dpi, and a page at 600 dpi holds 35 megapixels. The window keeps its
// picture twice (to recognise and to show) and the engine makes a copy of its own: at 64
// megapixels that is about 770 MB.
constexpr qint64 MaxPixels = 64000000;

// The size a picture of this size is worked on at: its own, or scaled into MaxPixels.
QSize workingSize(const QSize &ownSize);

struct Read
{
    QImage image;    // null when refused
    QString refusal; // why nothing was read
    QString note;    // set when the picture is read smaller than it is
};

Read fromFile(const QString &path);
// A picture handed over whole (the board's image): scaled into MaxPixels when larger.
Read fromImage(const QImage &image);

} // namespace OcrPicture
