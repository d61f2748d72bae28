/*
 * Cuts an XML text that arrives in blocks into a head and runs of whole elements, with a small
 * state machine over the bytes instead of a parser. add() appends a block to m_pending and lets
 * scan() go on from m_scan; for each place scan() finds, cut() hands over the text from m_begin up
 * to it. Tag, quote and depth are kept in members, so a tag may be split over two blocks. finish()
 * has to follow the last add(), because it sends out the text still waiting as the last piece.
 */
#include "files/sorvel/sorvelpagessplitter.h"

#include "files/xmlbounds.h"

#include <QCoreApplication>

#include <cstring>

namespace {

// The byte after a matched name has to be one of these, or "pages" would pass for "page".
bool isNameEnd(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

// Where terminator starts in data from at on, or -1.
int find(const QByteArray &data, int at, const char *terminator)
{
    const size_t length = std::strlen(terminator);
    // at may equal the size but not pass it: the difference becomes unsigned and would wrap to a
    // huge length.
    const void *found = memmem(data.constData() + at, size_t(data.size() - at), terminator, length);
    return found ? int(static_cast<const char *>(found) - data.constData()) : -1;
}

} // namespace

qint64 occurrences(char c, const char *data, int size)
{
    qint64 count = 0;
    const char *end = data + size;
    while (const void *found = std::memchr(data, c, size_t(end - data))) {
        ++count;
        data = static_cast<const char *>(found) + 1;
    }
    return count;
}

void SorvelPagesSplitter::add(const char *data, qint64 size, std::vector<SorvelPagesPiece> &out)
{
    if (m_refused)
        return;
    // what was cut goes once per block, not once per piece
    if (m_begin > 0) {
        m_pending.remove(0, m_begin);
        // Positions count from the front of m_pending, so this one moves along: with 500 bytes
        // removed, 620 becomes 120.
        m_scan -= m_begin;
        m_begin = 0;
    }
    m_pending.append(data, int(size));
    while (!m_noMoreCuts && scan(false))
        cut(m_cut, false, out);
    // the text not yet cut holds the element under way, what went before it in its piece and
    // the rest of the block read
    if (m_pending.size() - m_begin > XmlBounds::MaxElementBytes + m_pieceBytes + size) {
        // From here on add() and finish() return at once, so the refusal stays the last piece.
        m_refused = true;
        SorvelPagesPiece piece;
        piece.index = m_pieces++;
        piece.last = true;
        piece.refusal = QCoreApplication::translate("SorvelPagesSplitter", "an element of more than %1 MB")
                            .arg(XmlBounds::MaxElementBytes >> 20);
        m_pending.clear();
        m_begin = 0;
        out.push_back(std::move(piece));
    }
}

void SorvelPagesSplitter::finish(std::vector<SorvelPagesPiece> &out)
{
    if (m_refused)
        return;
    while (!m_noMoreCuts && scan(true))
        cut(m_cut, false, out);
    cut(m_pending.size(), true, out);
}

// Looks on from m_scan; true at a place to cut (m_cut), false when it needs more text.
bool SorvelPagesSplitter::scan(bool ended)
{
    const char *d = m_pending.constData();
    const int size = m_pending.size();
    while (m_scan < size) {
        if (m_quote) {
            const void *close = std::memchr(d + m_scan, m_quote, size_t(size - m_scan));
            if (!close) {
                m_scan = size;
                return false;
            }
            m_scan = int(static_cast<const char *>(close) - d) + 1;
            m_quote = 0;
            continue;
        }
        if (m_inTag) {
            int j = m_scan;
            while (j < size && d[j] != '>' && d[j] != '"' && d[j] != '\'')
                ++j;
            if (j == size) {
                m_scan = size;
                return false;
            }
            if (d[j] == '>') {
                // A tag that ends in "/>" opens nothing, so the depth stays. d[j - 1] exists even
                // when the tag began in an earlier block, since its '<' is still held in
                // m_pending.
                if (d[j - 1] != '/')
                    ++m_depth;
                m_inTag = false;
            } else {
                m_quote = d[j];
            }
            m_scan = j + 1;
            continue;
        }
        const void *open = std::memchr(d + m_scan, '<', size_t(size - m_scan));
        if (!open) {
            m_scan = size;
            return false;
        }
        const int at = int(static_cast<const char *>(open) - d);
        // m_scan waits on the '<', so a return for lack of text makes the next call read this tag
        // again from its start.
        m_scan = at;
        // Nine bytes hold the longest opening compared below, "<![CDATA[". Once the text has
        // ended, fewer are accepted, as no more will come.
        if (at + 9 > size && !ended)
            return false; // the tag's first bytes are not here yet
        const char next = at + 1 < size ? d[at + 1] : 0;
        if (next == '?' || (next == '!' && (std::strncmp(d + at, "<!--", 4) == 0 ||
                                            std::strncmp(d + at, "<![CDATA[", 9) == 0))) {
            // skipped whole: no cut falls into it
            const char *terminator = next == '?' ? "?>" : d[at + 2] == '-' ? "-->" : "]]>";
            const int end = find(m_pending, at + 2, terminator);
            if (end < 0) {
                if (ended)
                    m_noMoreCuts = true;
                return false;
            }
            m_scan = end + int(std::strlen(terminator));
            continue;
        }
        if (next == '!') {
            m_noMoreCuts = true; // a document type: its declarations are beyond this reading
            return false;
        }
        if (next == '/') {
            const void *close = std::memchr(d + at, '>', size_t(size - at));
            if (!close)
                return false;
            --m_depth;
            m_scan = int(static_cast<const char *>(close) - d) + 1;
            continue;
        }
        if (m_depth == 1) {
            // The first page element under the root ends the head, however short the head is.
            if (!m_headDone && at + 5 < size && std::strncmp(d + at + 1, "page", 4) == 0 &&
                isNameEnd(d[at + 5])) {
                m_headDone = true;
                m_cut = at;
                return true;
            }
            // Right after a cut, at equals m_begin and the length is 0, so the same '<' is not cut
            // twice; this needs m_pieceBytes above 0. With 1000 and elements of 600 bytes, the cut
            // comes after two of them, at 1200.
            if (m_headDone && at - m_begin >= m_pieceBytes) {
                m_cut = at;
                return true;
            }
        }
        // The root's start tag counts too: one empty element between it and the first page gives
        // 2.
        if (!m_headDone)
            ++m_headElements;
        m_inTag = true;
        m_scan = at + 1;
    }
    return false;
}

void SorvelPagesSplitter::cut(int at, bool last, std::vector<SorvelPagesPiece> &out)
{
    SorvelPagesPiece piece;
    piece.index = m_pieces++;
    piece.last = last;
    const char *own = m_pending.constData() + m_begin;
    const int ownBytes = at - m_begin;
    // Without a page element the first cut is the one from finish(), and this piece is the whole
    // text.
    if (piece.index == 0) {
        piece.bytes = QByteArray(own, ownBytes);
        m_head = piece.bytes;
    } else {
        piece.bytes.reserve(m_head.size() + ownBytes);
        piece.bytes.append(m_head);
        piece.bytes.append(own, ownBytes);
        piece.headBytes = m_head.size();
        piece.headElements = m_headElements;
        piece.linesBefore = m_lines;
        // Added after linesBefore was taken: with 40 breaks in piece 1 and 25 in piece 2, piece 3
        // gets 65.
        m_lines += occurrences('\n', own, ownBytes);
    }
    m_begin = at;
    out.push_back(std::move(piece));
}
