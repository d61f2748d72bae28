#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

// Documents whose pages tell each other apart by colour: page n is filled with pageColor(n), so
// a page picture shows which page it is.
namespace PageFixture {
QColor pageColor(int page);
// Writes a PDF of count A4 pages at the path; false when it cannot be written.
bool writePdf(const QString &path, int count);
// The page a picture shows (the table colour most of it has), -1 for none.
int pageShown(const QImage &image);
// A text for the test's failure message: the pages the pictures show.
QString pagesShown(const QList<QImage> &images);
} // namespace PageFixture
