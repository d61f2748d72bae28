/*
 * Compares a coarse grid of an image's pixels with one colour and returns the matching fraction; a
 * null image gives 0 before a pixel is read.
 */
#include "pagecolour.h"

#include <QtGlobal>

double PageColour::share(const QImage &image, const QColor &colour)
{
    if (image.isNull())
        return 0;
    int hits = 0;
    int total = 0;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            const QColor c = image.pixelColor(x, y);
            ++total;
            if (qAbs(c.red() - colour.red()) < 12 && qAbs(c.green() - colour.green()) < 12 &&
                qAbs(c.blue() - colour.blue()) < 12)
                ++hits;
        }
    }
    return total ? double(hits) / total : 0;
}
