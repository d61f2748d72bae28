/*
 * Fills a board document with random pen strokes and, on request, saves it; write() builds its
 * document through make(), so both give the same strokes.
 */
#include "bench/support/strokedocument.h"

#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/toolselection.h"
#include "files/sorvel/sorvelfile.h"

#include <QRandomGenerator>
#include <QString>

#include <memory>

namespace {
// Counts the starting point, so a stroke has 23 segments; the default 100 pages of 500 strokes
// hold 1,200,000 points.
constexpr int PointsPerStroke = 24;
}

BDocument *StrokeDocument::make() const
{
    auto *document = new BDocument(BDocument::Board);
    document->clear();
    // One generator serves all pages in turn, so changing the strokes per page also changes those
    // of every later page.
    QRandomGenerator generator(5);
    for (int p = 0; p < pages; ++p) {
        BPage *page = document->addPage(QString(), QStringLiteral("Default"));
        for (int s = 0; s < strokesPerPage; ++s) {
            auto *path = new BPath(ToolSelection::T_PEN_PEN);
            QPointF at(generator.bounded(1200.0), generator.bounded(800.0));
            path->startStroke(at);
            for (int i = 1; i < PointsPerStroke; ++i) {
                const QPointF next = at + QPointF(generator.bounded(14.0) - 7, generator.bounded(14.0) - 7);
                path->addPoint(at, next);
                at = next;
            }
            path->endStroke();
            path->finishDrawing();
            page->addObject(path);
        }
    }
    return document;
}

bool StrokeDocument::write(const QString &path) const
{
    // Declared before the writer, so the document outlives the object that points to it.
    std::unique_ptr<BDocument> document(make());
    SorvelFile writer;
    writer.setDocument(document.get());
    return writer.save(path);
}
