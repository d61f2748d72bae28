// A map's element written straight to UTF-8 bytes, the same bytes the XML writer gives for it.
#include "document/bobjectxml.h"

#include "document/propertykeys.h"

#include <QDebug>

#include <algorithm>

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

void appendEscaped(QByteArray &out, const QString &text)
{
    // Six bytes at most for one character ("&quot;"); a surrogate pair gives four for two.
    const int start = out.size();
    out.resize(start + 6 * text.size());
    char *to = out.data() + start;
    const ushort *from = text.utf16();
    const ushort *end = from + text.size();
    while (from != end) {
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
}

} // namespace

void appendMapAsElement(QByteArray &out, QLatin1String element, const BProperties &map, int depth)
{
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
        appendEscaped(out, it.key());
        out += "=\"";
        appendEscaped(out, it.value());
        out += '"';
    }
    out += "/>";
}
