#pragma once

#include <QImage>
#include <QString>

// The main window's first frame shows dozens of drawn icons; decoding them one by one on the GUI
// thread is a good part of the start-up. The preload decodes the small pictures of the resources
// on worker threads while the window is built, and cachedPixmap takes them from here.
namespace PixmapPreload {

// Starts decoding the PNGs under the root of at most that many pixels (icons, not page
// backgrounds), on workers: the tree is listed there too. Given a remembered list, only the
// pictures it names are decoded (the last start's first frame asked for those, a few dozen of the
// resources' thousands); when it is missing nothing is decoded ahead. finish() writes it again.
void start(const QString &root = QStringLiteral(":/"), int largestArea = 1024 * 1024,
           const QString &rememberedList = QString());
// The decoded picture of that path (waiting if it is being decoded, decoding it here if it has
// not been started); false when the path is not preloaded.
bool take(const QString &path, QImage *image);
// Drops what nobody asked for, once the first frame is painted; waits for the workers. With a
// remembered list, the paths asked for since start() are written to it for the next start.
void finish();

// The longest remembered list read; lines past it are ignored.
constexpr int RememberedMost = 1024;

} // namespace PixmapPreload
