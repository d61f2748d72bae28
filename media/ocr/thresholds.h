#pragma once

class QImage;

// Filters that clean a 32-bit picture in place before recognition; each turns every pixel into
// its grey value and then into black and white or a clipped grey.
void thresholdBinary(QImage &image, int threshold, bool inverted);
void thresholdTruncate(QImage &image, int threshold);
void thresholdToZero(QImage &image, int threshold, bool inverted);
// Bradley and Roth: black where a pixel is darker than the mean of its window by the
// sensitivity; the window's half width is the picture's width divided by the window value.
void thresholdAdaptive(QImage &image, double sensitivity, int windowValue);
