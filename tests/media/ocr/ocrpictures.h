#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// Pictures of printed text for the recognition tests, drawn in DejaVu Sans on white.
namespace OcrPictures {
// 600 x 200, "Hello World" in 40 px type in the box (20, 20, 560, 60), left and vertically centred.
QImage helloWorld();
// 600 x 400, one line of two words near the top and one near the bottom, far apart.
QImage twoLines();
// 600 x 260, three lines of one paragraph in 40 px type: "Hello World", "Good Morning", "Open The Board".
QImage threeLines();
// An A4 page at 300 dpi (2480 x 3508) filled with lines of text.
QImage a4Page();
// Writes a white RGB PNG of that size, row by row: a picture of 20000 x 20000 pixels takes a
// megabyte on disk and no memory to make, and 1.6 GB once decoded. False when it cannot be written.
bool writeBlankPng(const QString &path, const QSize &size);
// The engine's installed language data.
QString dataFolder();
// The words of the hOCR markup with their boxes: "word left top right bottom".
QStringList hocrWords(const QString &hocr);
} // namespace OcrPictures
