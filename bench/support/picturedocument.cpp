/*
 * Builds a board document page by page, each with a generated JPEG under random pen strokes, and
 * saves it in the native format. The generators have fixed seeds, so the same settings give the
 * same pixels and strokes in every run.
 */
#include "bench/support/picturedocument.h"

#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/toolselection.h"
#include "files/sorvel/sorvelfile.h"

#include <QDebug>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// A photograph-like picture: smooth colour fields with grain, which JPEG cannot shrink much.
QString writePhoto(const QTemporaryDir &folder, int index)
{
    const QString path = folder.filePath(QStringLiteral("photo-%1.jpg").arg(index));
    QImage image(2600, 1700, QImage::Format_RGB32);
    // Seeded by the page, so no two photos share their grain.
    QRandomGenerator random(quint32(index + 1));
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random.bounded(40));
            // The mask wraps a channel at 256, which turns the slopes into repeating bands. For x
            // = 700, index = 2 and grain = 10, red is 100 + 26 + 10 = 136.
            line[x] =
                qRgb((x / 7 + index * 13 + grain) & 255, (y / 5 + grain) & 255, ((x + y) / 9 + grain) & 255);
        }
    }
    return image.save(path, "JPEG", 85) ? path : QString();
}

void addStrokes(BPage *page, int count, QRandomGenerator &random)
{
    for (int s = 0; s < count; ++s) {
        auto *path = new BPath(ToolSelection::T_PEN_PEN);
        QPointF at(random.bounded(1800.0), random.bounded(1000.0));
        path->startStroke(at);
        // The start counts as the first of 24 points, so 23 segments follow, each moving up to 7
        // units either way on both axes.
        for (int i = 1; i < 24; ++i) {
            const QPointF next = at + QPointF(random.bounded(14.0) - 7, random.bounded(14.0) - 7);
            path->addPoint(at, next);
            at = next;
        }
        path->endStroke();
        path->finishDrawing();
        page->addObject(path);
    }
}

} // namespace

bool PictureDocument::write(const QString &path) const
{
    // Declared before the document, so the photo files are removed only after the document is
    // gone.
    QTemporaryDir photos;
    BDocument document(BDocument::Board);
    document.clear();
    QRandomGenerator random(11);
    for (int p = 0; p < pages; ++p) {
        BPage *page = document.addPage(QString(), QStringLiteral("Default"));
        auto *image = new BImage;
        const QString photo = writePhoto(photos, p);
        if (photo.isEmpty() || !image->loadImage(QPointF(40, 40), photo, false)) {
            qWarning() << "PictureDocument: photo" << p << "could not be made";
            // The page has not been given the image yet, so it is still this function's to delete.
            delete image;
            return false;
        }
        // Half of 2600 x 1700 in both directions, so the photo keeps its proportions.
        image->scaleToRect(QSizeF(1300, 850));
        page->addObject(image);
        addStrokes(page, strokesPerPage, random);
    }
    SorvelFile format;
    format.setDocument(&document);
    return format.save(path);
}
