#pragma once

#include <QString>

// The engine's hOCR markup as the results view and the text objects show it.
namespace OcrMarkup {
// The markup with a line break between two lines of one paragraph: a line is an inline element
// of hOCR, and rich text would run the lines of a paragraph into one.
QString withLineBreaks(const QString &hocr);
} // namespace OcrMarkup
