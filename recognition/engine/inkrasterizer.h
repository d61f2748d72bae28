#pragma once

#include "recognition/engine/inkengine.h"

#include <QImage>

// Draws strokes into a grey picture normalised for a text engine: the ink scaled to a letter
// height the engine reads best, a round pen of a fixed share of that height, and a white
// margin. Whatever the strokes' own size, the picture stays within its bounds.
namespace InkRasterizer {

struct Style
{
    int letterHeight = 56;    // pixels from the top to the bottom of the written line
    double penShare = 0.07;   // pen width as a share of the letter height
    double marginShare = 0.5; // white margin on every side, as a share of the letter height
    int maxWidth = 6000;      // a longer line is drawn smaller
};

QImage render(const QList<InkStroke> &strokes, const Style &style = Style());

} // namespace InkRasterizer
