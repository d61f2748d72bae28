#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;
class QRect;

// Documents whose pages tell each other apart by colour: page n is filled with pageColor(n), so
// a page picture shows which page it is.
namespace PageFixture {
QColor pageColor(int page);
// Writes a PDF of count A4 pages at the path, page n drawn by drawPage over the page's area (at
// 72 dots per inch); false when it cannot be written.
bool writePdfPages(const QString &path, int count,
                   const std::function<void(QPainter &painter, const QRect &area, int page)> &drawPage);
// Writes a PDF of count A4 pages at the path; false when it cannot be written.
bool writePdf(const QString &path, int count);
// A one-page PDF whose encryption dictionary asks for a password nobody gave (a hand-made file:
// the reader checks the password before anything else).
bool writeLockedPdf(const QString &path);
// A PNG picture of page n as a renderer would write it.
bool writePagePicture(const QString &path, int page, const QSize &size);
// The page a picture shows (the table colour most of it has), -1 for none.
int pageShown(const QImage &image);
// A text for the test's failure message: the pages the pictures show.
QString pagesShown(const QList<QImage> &images);
// An HTML text of count pages, page n holding a large number n in pageColor(n).
QByteArray html(int count);
// A word-processing package (.docx) of count such pages, written with the program's own
// package writer; false when it cannot be written.
bool writeDocx(const QString &path, int count);
} // namespace PageFixture
