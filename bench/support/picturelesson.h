#pragma once

#include <QString>

// A lesson as the import of a PDF at 150 dpi leaves it: pages of one picture each, an A4 page of
// a title and thirty lines of text (1240 x 1754 pixels, PNG, about 100 KB; 8.7 MB decoded),
// written as a native document.
struct PictureLesson
{
    int pages = 100;

    // Writes the document to path; false when a picture or the document could not be written.
    bool write(const QString &path) const;
};
