#pragma once

class QFont;
class QString;

// The largest pixel size from `pixels` down to 1 at which the text, in the given font, is no
// wider than `room`; 1 when even that is too wide.
int captionPixelSize(const QFont &font, const QString &text, int pixels, int room);
