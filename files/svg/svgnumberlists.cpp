// Lists of numbers in attributes (transforms, dash arrays, point lists) read with SVG's grammar.
#include "files/svg/svgattributes.h"

#include <QDebug>

namespace Svg {
namespace {

bool isListSeparator(QChar c)
{
    return c.isSpace() || c == QLatin1Char(',');
}

// The end of the number that starts at from, or from when none does.
int numberEnd(const QString &text, int from)
{
    const int size = text.size();
    int i = from;
    if (i < size && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    bool digits = false;
    while (i < size && text.at(i).isDigit()) {
        ++i;
        digits = true;
    }
    if (i < size && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < size && text.at(i).isDigit()) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return from;
    // an exponent needs a digit: "2em" is two of a unit
    if (i < size && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        int e = i + 1;
        if (e < size && (text.at(e) == QLatin1Char('-') || text.at(e) == QLatin1Char('+')))
            ++e;
        if (e < size && text.at(e).isDigit()) {
            i = e;
            while (i < size && text.at(i).isDigit())
                ++i;
        }
    }
    // a unit or a per cent sign belongs to the number
    while (i < size && (text.at(i).isLetter() || text.at(i) == QLatin1Char('%')))
        ++i;
    return i;
}

} // namespace

QStringList numberTokens(const QString &text)
{
    QStringList tokens;
    const int size = text.size();
    int i = 0;
    while (i < size) {
        while (i < size && isListSeparator(text.at(i)))
            ++i;
        if (i >= size)
            break;
        int end = numberEnd(text, i);
        if (end == i) {
            // no number: the text up to the next separator stands as one entry
            while (end < size && !isListSeparator(text.at(end)))
                ++end;
        }
        tokens.append(text.mid(i, end - i));
        i = end;
    }
    return tokens;
}

QVector<QPointF> pointList(const QString &text)
{
    const QStringList tokens = numberTokens(text);
    QVector<QPointF> points;
    points.reserve(tokens.size() / 2);
    // drawn up to what is no number, as SVG has it
    int read = 0;
    while (read < tokens.size() && numberEnd(tokens.at(read), 0) == tokens.at(read).size())
        ++read;
    for (int i = 0; i + 1 < read; i += 2)
        points.append(QPointF(number(tokens.at(i)), number(tokens.at(i + 1))));
    if (read < tokens.size() || read % 2 == 1)
        qWarning() << "Wrong data for putPointsFromString or bad seperators given";
    return points;
}

} // namespace Svg
