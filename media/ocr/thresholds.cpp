/*
 * Rewrites a 32-bit picture in place, pixel by pixel, from its grey values. The fixed thresholds
 * share eachPixel and differ in the rule they hand it, while the adaptive one first sums the whole
 * picture so that each pixel can be compared with its surroundings. Null pictures and other depths
 * are left untouched.
 */
#include "media/ocr/thresholds.h"

#include <QImage>

#include <algorithm>
#include <vector>

namespace {

constexpr QRgb Black = 0xFF000000u;
constexpr QRgb White = 0xFFFFFFFFu;

QRgb greyPixel(int value)
{
    // The product repeats the grey value in red, green and blue: 0x80 gives 0xFF808080 with the
    // opaque alpha.
    return 0xFF000000u + static_cast<QRgb>(value) * 0x010101u;
}

// Every pixel of a 32-bit picture through the rule, which maps a grey value to a pixel.
template <class Rule> void eachPixel(QImage &image, Rule rule)
{
    if (image.isNull() || image.depth() != 32)
        return;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = rule(qGray(line[x]));
    }
}

} // namespace

void thresholdBinary(QImage &image, int threshold, bool inverted)
{
    // A grey equal to the threshold counts as not above it: with threshold 128, a grey of 128
    // turns black, or white when inverted.
    eachPixel(image, [&](int g) { return (g > threshold) != inverted ? White : Black; });
}

void thresholdTruncate(QImage &image, int threshold)
{
    eachPixel(image, [&](int g) { return greyPixel(g > threshold ? threshold : g); });
}

void thresholdToZero(QImage &image, int threshold, bool inverted)
{
    if (inverted)
        eachPixel(image, [&](int g) { return g > threshold ? greyPixel(g) : Black; });
    else
        eachPixel(image, [&](int g) { return g > threshold ? Black : greyPixel(g); });
}

void thresholdAdaptive(QImage &image, double sensitivity, int windowValue)
{
    if (image.isNull() || image.depth() != 32 || windowValue <= 0)
        return;
    const int w = image.width();
    const int h = image.height();
    const int r = w / windowValue;
    // Each entry holds the grey sum of the rectangle from the top left corner to that pixel, so a
    // window's sum later takes four lookups whatever its size. Large pictures may wrap the 32-bit
    // sums; the unsigned subtraction still comes out right while the window's own sum fits.
    std::vector<quint32> integral(static_cast<size_t>(w) * h);
    auto at = [&](int x, int y) -> quint32 & { return integral[static_cast<size_t>(y) * w + x]; };
    for (int x = 0; x < w; ++x) {
        quint32 column = 0;
        for (int y = 0; y < h; ++y) {
            column += qGray(reinterpret_cast<const QRgb *>(image.constScanLine(y))[x]);
            at(x, y) = x == 0 ? column : at(x - 1, y) + column;
        }
    }
    for (int x = 0; x < w; ++x) {
        const int x1 = std::max(x - r, 0);
        const int x2 = std::min(x + r, w - 1);
        for (int y = 0; y < h; ++y) {
            const int y1 = std::max(y - r, 0);
            const int y2 = std::min(y + r, h - 1);
            // The subtraction leaves out column x1 and row y1, and the count does the same.
            const int count = (x2 - x1) * (y2 - y1);
            const double sum = at(x2, y2) - at(x2, y1) - at(x1, y2) + at(x1, y1);
            auto *pixel = reinterpret_cast<QRgb *>(image.scanLine(y)) + x;
            // Comparing products avoids dividing by count: with sensitivity 0.15 and a mean of
            // 200, greys below 170 turn black.
            const int g = qGray(*pixel);
            *pixel = sum * (1.0 - sensitivity) > static_cast<double>(g) * count ? Black : White;
        }
    }
}
