// A map's element written straight to UTF-8 bytes, the same bytes the XML writer gives for it.
#include "document/bobjectxml.h"

#include "document/propertykeys.h"

#include <QDebug>

#include <algorithm>
#include <limits>

namespace {

// Puts one character of an attribute value at `to`, escaped as the XML writer escapes it; returns
// the position after it. Control characters other than tab, line feed and return, and U+FFFE and
// U+FFFF, are left out as the writer leaves them out; a lone surrogate becomes '?'.
char *putEscaped(char *to, const ushort *&from, const ushort *end)
{
    const ushort c = *from++;
    if (c < 0x80) {
        switch (c) {
        case '<':
            return std::copy_n("&lt;", 4, to);
        case '>':
            return std::copy_n("&gt;", 4, to);
        case '&':
            return std::copy_n("&amp;", 5, to);
        case '"':
            return std::copy_n("&quot;", 6, to);
        case '\t':
            return std::copy_n("&#9;", 4, to);
        case '\n':
            return std::copy_n("&#10;", 5, to);
        case '\r':
            return std::copy_n("&#13;", 5, to);
        default:
            if (c >= 0x20)
                *to++ = char(c);
            return to;
        }
    }
    if (c < 0x800) {
        *to++ = char(0xc0 | (c >> 6));
        *to++ = char(0x80 | (c & 0x3f));
        return to;
    }
    if (QChar::isHighSurrogate(c) && from != end && QChar::isLowSurrogate(*from)) {
        const uint u = QChar::surrogateToUcs4(c, *from++);
        *to++ = char(0xf0 | (u >> 18));
        *to++ = char(0x80 | ((u >> 12) & 0x3f));
        *to++ = char(0x80 | ((u >> 6) & 0x3f));
        *to++ = char(0x80 | (u & 0x3f));
        return to;
    }
    if (QChar::isSurrogate(c)) {
        *to++ = '?';
        return to;
    }
    if (c >= 0xfffe)
        return to;
    *to++ = char(0xe0 | (c >> 12));
    *to++ = char(0x80 | ((c >> 6) & 0x3f));
    *to++ = char(0x80 | (c & 0x3f));
    return to;
}

// Appends the text escaped; false once out holds more than limit bytes, which stays below what a
// byte array holds by a few slices. The text goes in slices, so that the room taken ahead for
// the longest escapes stays small whatever its length (a picture's base64 is hundreds of millions
// of characters).
bool appendEscaped(QByteArray &out, const QString &text, qint64 limit)
{
    constexpr qint64 SliceChars = 1 << 20;
    const ushort *from = text.utf16();
    const ushort *end = from + text.size();
    while (from != end) {
        const ushort *sliceEnd = from + qMin<qint64>(end - from, SliceChars);
        // Six bytes at most for one character ("&quot;"); a surrogate pair gives four for two.
        const qint64 start = out.size();
        out.resize(int(start + 6 * (sliceEnd - from) + 6));
        char *to = out.data() + start;
        while (from < sliceEnd) {
            // base64 and numbers, most of a save, are copied as they are
            const ushort c = *from;
            if (c < 0x80 && c >= 0x20 && c != '<' && c != '>' && c != '&' && c != '"') {
                *to++ = char(c);
                ++from;
            } else {
                to = putEscaped(to, from, end);
            }
        }
        out.resize(int(to - out.constData()));
        if (out.size() > limit)
            return false;
    }
    return true;
}

} // namespace

bool appendMapAsElement(QByteArray &out, QLatin1String element, const BProperties &map, int depth)
{
    const int before = out.size();
    const qint64 limit =
        qMin<qint64>(before + MapElement::MaxBytes, std::numeric_limits<int>::max() - (qint64(8) << 20));
    out += '\n';
    for (int i = 0; i < depth; ++i)
        out += "    ";
    out += '<';
    out += element;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!isXmlAttributeName(it.key())) {
            qWarning() << "BObject: key" << it.key() << "of" << map.value(Keys::ObjectId)
                       << "cannot be stored";
            continue;
        }
        out += ' ';
        // a name that passed the check holds no character to escape
        appendEscaped(out, it.key(), limit);
        out += "=\"";
        if (!appendEscaped(out, it.value(), limit) || out.size() > limit) {
            qWarning() << "BObject: element of" << map.value(Keys::ObjectId) << "would take more than"
                       << MapElement::MaxBytes << "bytes, not written";
            out.resize(before);
            return false;
        }
        out += '"';
    }
    out += "/>";
    return true;
}
