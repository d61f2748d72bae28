#include "files/sorvel/sorvelpagesplain.h"

#include "document/decodedpath.h"
#include "files/xmlbounds.h"

#include <QVarLengthArray>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <array>
#include <cstring>

namespace {

// More attributes than an element of ours has: the reader finds names given twice in them.
constexpr int MaxAttributes = 128;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The head must read ASCII bytes as ASCII and define nothing that changes what elements say.
bool headIsPlain(const char *d, int size)
{
    int at = 0;
    if (size >= 3 && std::memcmp(d, "\xEF\xBB\xBF", 3) == 0)
        at = 3;
    if (size - at < 2 || d[at] != '<' || d[at + 1] == 0)
        return false; // another byte order mark, or UTF-16 without one
    if (memmem(d, size_t(size), "<!", 2))
        return false; // a document type may define entities and default attributes
    if (size - at < 5 || std::memcmp(d + at, "<?xml", 5) != 0)
        return true;
    const void *close = memmem(d + at, size_t(size - at), "?>", 2);
    if (!close)
        return false;
    const int declarationEnd = int(static_cast<const char *>(close) - d);
    const void *encoding = memmem(d + at, size_t(declarationEnd - at), "encoding", 8);
    if (!encoding)
        return true;
    const QByteArray rest = QByteArray(static_cast<const char *>(encoding) + 8,
                                       declarationEnd - int(static_cast<const char *>(encoding) + 8 - d))
                                .trimmed();
    if (!rest.startsWith('='))
        return false;
    const QByteArray value = rest.mid(1).trimmed();
    return value.size() == 7 && (value.at(0) == '"' || value.at(0) == '\'') && value.at(6) == value.at(0) &&
           qstricmp(value.mid(1, 5).constData(), "UTF-8") == 0;
}

// What a byte is within a quoted value: one that ends the value, or one that only the XML reader
// reads as it should (a reference, a bracket, a byte beyond ASCII, a control byte or a white space
// that a value turns into a space).
enum ValueByte : unsigned char { Stop = 1, DoubleQuote = 2, SingleQuote = 4 };

constexpr std::array<unsigned char, 256> makeValueBytes()
{
    std::array<unsigned char, 256> bytes{};
    for (int c = 0; c < 256; ++c) {
        if (c < 0x20 || c >= 0x80 || c == '<' || c == '&')
            bytes[size_t(c)] = Stop;
    }
    bytes[size_t('"')] = DoubleQuote;
    bytes[size_t('\'')] = SingleQuote;
    return bytes;
}

constexpr std::array<unsigned char, 256> ValueBytes = makeValueBytes();

struct Span
{
    int at;
    int size;
};

struct Scan
{
    const char *d;
    int at;
    int end;

    void skipSpace()
    {
        while (at < end && isSpace(d[at]))
            ++at;
    }
    bool name(Span &span)
    {
        if (at >= end || !isNameStart(d[at]))
            return false;
        span.at = at;
        while (at < end && isNameChar(d[at]))
            ++at;
        span.size = at - span.at;
        return true;
    }
    // A quoted value that reads as its bytes stand.
    bool value(Span &span)
    {
        if (at >= end || (d[at] != '"' && d[at] != '\''))
            return false;
        const char quote = d[at];
        const unsigned char stops = Stop | (quote == '"' ? DoubleQuote : SingleQuote);
        span.at = ++at;
        const auto *bytes = reinterpret_cast<const unsigned char *>(d);
#ifdef __SSE2__
        // sixteen bytes at a time while none of them ends the value or stops the scan
        const __m128i space = _mm_set1_epi8(0x20), bracket = _mm_set1_epi8('<'),
                      reference = _mm_set1_epi8('&'), closing = _mm_set1_epi8(quote);
        while (at + 16 <= end) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + at));
            // bytes beyond ASCII are negative as signed bytes: below a space too
            const __m128i stop =
                _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(v, space), _mm_cmpeq_epi8(v, bracket)),
                             _mm_or_si128(_mm_cmpeq_epi8(v, reference), _mm_cmpeq_epi8(v, closing)));
            if (_mm_movemask_epi8(stop))
                break;
            at += 16;
        }
#endif
        while (at < end && !(ValueBytes[bytes[at]] & stops))
            ++at;
        if (at == end || (ValueBytes[bytes[at]] & Stop))
            return false;
        span.size = at - span.at;
        ++at;
        return true;
    }
    bool is(const Span &span, const char *text) const
    {
        const int size = int(std::strlen(text));
        return span.size == size && std::memcmp(d + span.at, text, size_t(size)) == 0;
    }
    bool same(const Span &a, const Span &b) const
    {
        return a.size == b.size && std::memcmp(d + a.at, d + b.at, size_t(a.size)) == 0;
    }
};

QXmlStreamAttributes xmlAttributes(const QVector<PlainAttribute> &plain)
{
    QXmlStreamAttributes attributes;
    attributes.reserve(plain.size());
    for (const PlainAttribute &attribute : plain)
        attributes.append(QString(attribute.name()), QString(attribute.value()));
    return attributes;
}

} // namespace

bool parsePlainPagesPiece(const SorvelPagesPiece &piece, const std::atomic<bool> &stop,
                          SorvelPagesParse &parse)
{
    if (piece.index == 0 || piece.last || !piece.refusal.isEmpty() ||
        !headIsPlain(piece.bytes.constData(), piece.headBytes))
        return false;
    Scan scan{piece.bytes.constData(), piece.headBytes, piece.bytes.size()};
    const char *d = scan.d;
    QVector<SorvelPagesItem> items;
    // room for an item per tag at most: grown item by item, the vector would move them again and again
    items.reserve(int(occurrences('<', d + scan.at, scan.end - scan.at)));
    QVarLengthArray<Span, 16> open; // elements of this piece not yet closed
    QVarLengthArray<Span, 32> names, values;
    QVector<PlainAttribute> attributes;
    for (;;) {
        scan.skipSpace();
        if (scan.at == scan.end)
            break;
        if (d[scan.at] != '<' || scan.at + 1 == scan.end)
            return false;
        ++scan.at;
        Span name;
        if (d[scan.at] == '/') {
            ++scan.at;
            if (!scan.name(name) || open.isEmpty() || !scan.same(name, open.back()))
                return false; // the root's end, or a mismatch: told by the reader
            scan.skipSpace();
            if (scan.at == scan.end || d[scan.at] != '>')
                return false;
            ++scan.at;
            open.pop_back();
            continue;
        }
        if (!scan.name(name))
            return false;
        names.clear();
        values.clear();
        bool closed = false;
        for (;;) {
            const int spaceFrom = scan.at;
            scan.skipSpace();
            if (scan.at == scan.end)
                return false;
            if (d[scan.at] == '/') {
                if (scan.at + 1 == scan.end || d[scan.at + 1] != '>')
                    return false;
                scan.at += 2;
                closed = true;
                break;
            }
            if (d[scan.at] == '>') {
                ++scan.at;
                break;
            }
            Span attribute, value;
            if (scan.at == spaceFrom || names.size() == MaxAttributes || !scan.name(attribute) ||
                scan.is(attribute, "xmlns"))
                return false;
            scan.skipSpace();
            if (scan.at == scan.end || d[scan.at] != '=')
                return false;
            ++scan.at;
            scan.skipSpace();
            if (!scan.value(value))
                return false;
            for (const Span &before : names) {
                if (scan.same(before, attribute))
                    return false;
            }
            names.append(attribute);
            values.append(value);
        }
        // the root and this element's ancestors in the piece
        if (1 + open.size() + 1 > XmlBounds::MaxDepth)
            return false;
        if (!closed)
            open.append(name);
        if (stop.load(std::memory_order_relaxed))
            break;
        const bool isPage = scan.is(name, "page");
        const bool isObject = scan.is(name, "BObject");
        // a page's actions are written again whole: here only when they hold nothing
        const bool isActions = scan.is(name, "actions");
        if (isActions && !closed)
            return false;
        if (!isPage && !isObject && !isActions) {
            if (scan.is(name, "metadata") || scan.is(name, "storage") || scan.is(name, "notes"))
                return false;
            continue;
        }
        attributes.resize(names.size());
        for (int i = 0; i < names.size(); ++i) {
            attributes[i].nameText = QLatin1String(d + names[i].at, names[i].size);
            attributes[i].valueText = QLatin1String(d + values[i].at, values[i].size);
        }
        SorvelPagesItem item;
        if (isActions)
            emptyActionsItem(attributes, item);
        else if (isPage)
            pageItem(xmlAttributes(attributes), item);
        else if (DecodedPath::readElement(attributes, item.path))
            item.bytes = valuesBytes(attributes);
        else
            objectItem(xmlAttributes(attributes), item);
        items.append(std::move(item));
    }
    if (!open.isEmpty() && !stop.load(std::memory_order_relaxed))
        return false;
    parse.items = std::move(items);
    parse.end = SorvelPagesParse::Whole;
    return true;
}
