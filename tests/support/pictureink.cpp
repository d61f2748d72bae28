/*
 * Looks up the inked pixels of each picture in the other, once each way, and sets the unmatched
 * ones against the ink of both. The two passes are what tell missing ink from extra ink.
 */
#include "pictureink.h"

#include <QImage>

namespace {

bool ink(QRgb pixel)
{
    return qRed(pixel) < 230 || qGreen(pixel) < 230 || qBlue(pixel) < 230;
}

bool alike(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 80 && qAbs(qGreen(a) - qGreen(b)) < 80 && qAbs(qBlue(a) - qBlue(b)) < 80;
}

int unmatchedInk(const QImage &from, const QImage &in, int *inkCount)
{
    int unmatched = 0;
    *inkCount = 0;
    for (int y = 0; y < from.height(); ++y) {
        for (int x = 0; x < from.width(); ++x) {
            const QRgb pixel = from.pixel(x, y);
            if (!ink(pixel))
                continue;
            ++*inkCount;
            bool found = false;
            for (int dy = -2; dy <= 2 && !found; ++dy) {
                for (int dx = -2; dx <= 2 && !found; ++dx) {
                    const QPoint at(x + dx, y + dy);
                    // The bounds are tested first because pixel() needs a point inside the
                    // picture; this also lets pictures of different sizes be compared.
                    found = in.rect().contains(at) && alike(pixel, in.pixel(at));
                }
            }
            unmatched += found ? 0 : 1;
        }
    }
    return unmatched;
}

} // namespace

namespace PictureInk {

double differingShare(const QImage &expected, const QImage &actual, QString *why)
{
    const QImage a = expected.convertToFormat(QImage::Format_ARGB32);
    const QImage b = actual.convertToFormat(QImage::Format_ARGB32);
    int expectedInk = 0, actualInk = 0;
    const int missing = unmatchedInk(a, b, &expectedInk);
    const int extra = unmatchedInk(b, a, &actualInk);
    if (why) {
        *why = QStringLiteral("%1 of %2 inked pixels differ (%3 missing, %4 extra)")
                   .arg(missing + extra)
                   .arg(expectedInk + actualInk)
                   .arg(missing)
                   .arg(extra);
    }
    // With 100 inked pixels in each picture, 5 missing and 3 extra, the share is 8 / 200 = 0.04.
    // Two blank pictures are answered first, as they would divide by zero.
    return expectedInk + actualInk == 0 ? 0 : double(missing + extra) / double(expectedInk + actualInk);
}

} // namespace PictureInk
