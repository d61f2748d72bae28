#pragma once

#include <QString>
#include <QStringList>

class BMultimedia;

namespace ShareFixture {

// ffmpeg's options for a share of its test pattern (320 x 240) instead of a grab of the screen:
// what the share sends is then known to the test.
QString patternOptions();
// The test pattern's colour bars in the frame, not the viewer's blue placeholder nor black.
bool showsPattern(const BMultimedia &viewer);
// Whether the frame's centre shows the viewer's placeholder.
bool showsPlaceholder(const BMultimedia &viewer);

} // namespace ShareFixture
