#pragma once

#include <QColor>
#include <QImage>

namespace PageColour {

// The share of the picture's pixels, sampled every fourth in each direction, that show the
// colour (each channel within 12); 0 for no picture.
double share(const QImage &image, const QColor &colour);

} // namespace PageColour
