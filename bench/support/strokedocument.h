#pragma once

class BDocument;
class QString;

// A lesson of handwriting: pages of pen strokes, each a scribble of 24 points a few pixels apart
// somewhere in 1200 x 800, from a fixed seed so that every run reads the same strokes.
struct StrokeDocument
{
    int pages = 100;
    int strokesPerPage = 500;

    // A new board document holding the strokes; the caller owns it.
    BDocument *make() const;
    // Writes the document to path as a native document; false when it could not be written.
    bool write(const QString &path) const;
};
