#pragma once

#include <QString>

class QImage;

// Pictures compared as a user looks at them: ink (any pixel not near white) of one with no ink of
// like colour within two pixels in the other. Edges drawn a pixel apart and glyphs of one font
// shaped a little differently count as the same.
namespace PictureInk {

// The share of the inked pixels of both pictures that have no like ink near them in the other
// (0 for two blank pictures); why, when given, says how many differ and which way.
double differingShare(const QImage &expected, const QImage &actual, QString *why = nullptr);

} // namespace PictureInk
