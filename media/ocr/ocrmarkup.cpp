#include "media/ocr/ocrmarkup.h"

#include <QRegularExpression>

namespace {

// The kinds of line the engine writes: plain lines, and those it takes for headings, captions
// and floating text.
const QRegularExpression &lineStart()
{
    static const QRegularExpression start(
        QStringLiteral("<span\\s+class=['\"](?:ocr_line|ocr_header|ocr_caption|ocr_textfloat)['\"]"));
    return start;
}

// Just past the "</span>" that closes the element opened before from; -1 when it is not closed.
int closingSpanEnd(const QString &markup, int from)
{
    const QLatin1String open("<span");
    const QLatin1String close("</span>");
    int depth = 1;
    int at = from;
    while (depth > 0) {
        const int nextOpen = markup.indexOf(open, at);
        const int nextClose = markup.indexOf(close, at);
        if (nextClose < 0)
            return -1;
        if (nextOpen >= 0 && nextOpen < nextClose) {
            ++depth;
            at = nextOpen + open.size();
        } else {
            --depth;
            at = nextClose + close.size();
        }
    }
    return at;
}

// Whether the next element after from, past white space, is another line.
bool lineFollows(const QString &markup, int from)
{
    int at = from;
    while (at < markup.size() && markup.at(at).isSpace())
        ++at;
    const QRegularExpressionMatch next = lineStart().match(markup, at, QRegularExpression::NormalMatch,
                                                           QRegularExpression::AnchoredMatchOption);
    return next.hasMatch();
}

} // namespace

namespace OcrMarkup {

QString withLineBreaks(const QString &hocr)
{
    QString marked;
    marked.reserve(hocr.size() + hocr.size() / 20);
    int copied = 0;
    QRegularExpressionMatch line = lineStart().match(hocr);
    while (line.hasMatch()) {
        const int end = closingSpanEnd(hocr, line.capturedEnd());
        if (end < 0)
            break;
        marked += hocr.midRef(copied, end - copied);
        copied = end;
        if (lineFollows(hocr, end))
            marked += QLatin1String("<br/>");
        line = lineStart().match(hocr, end);
    }
    marked += hocr.midRef(copied);
    return marked;
}

} // namespace OcrMarkup
