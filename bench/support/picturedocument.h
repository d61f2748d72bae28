#pragma once

#include <QString>

// A lesson of photographs: pages each holding one picture of camera size (an encoded JPEG of
// colour fields with grain, which compresses no further, about 2 MB) under a few dozen strokes,
// written as a native document. 88 pages make about 190 MB.
struct PictureDocument
{
    int pages = 88;
    int strokesPerPage = 40;

    // Writes the document to path; false when a picture or the document could not be written.
    bool write(const QString &path) const;
};
