#pragma once

#include <QImage>
#include <QString>

// The main window's first frame shows dozens of drawn icons; decoding them one by one on the GUI
// thread is a good part of the start-up. The preload decodes the small pictures of the resources
// on worker threads while the window is built, and cachedPixmap takes them from here.
namespace PixmapPreload {

// Starts decoding every PNG under the resource root of at most that many pixels (icons, not
// page backgrounds).
void start(const QString &root = QStringLiteral(":/"), int largestArea = 1024 * 1024);
// The decoded picture of that path (waiting if it is being decoded, decoding it here if it has
// not been started); false when the path is not preloaded.
bool take(const QString &path, QImage *image);
// Drops what nobody asked for, once the first frame is painted; waits for the workers.
void finish();

} // namespace PixmapPreload
