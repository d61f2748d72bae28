/*
 * Shrinks a caption's font pixel by pixel, measuring the text again at each size, until it fits.
 */
#include "widgets/captionfit.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

int captionPixelSize(const QFont &font, const QString &text, int pixels, int room)
{
    QFont sized = font;
    // QFont accepts only pixel sizes above zero.
    pixels = qMax(1, pixels);
    sized.setPixelSize(pixels);
    while (pixels > 1 && QFontMetrics(sized).horizontalAdvance(text) > room) {
        --pixels;
        sized.setPixelSize(pixels);
    }
    return pixels;
}
