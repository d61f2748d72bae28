#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// A stretch of pages.xml that can be read apart from the rest. The first is the head: everything
// before the first page element under the root. Each later one is a run of whole elements under the
// root, read with the head in front of it, so that the reader stands where it would stand in the
// whole text.
struct SorvelPagesPiece
{
    int index = 0;
    QByteArray bytes;       // the head (for pieces after it), then the piece's own text
    int headBytes = 0;      // where its own text starts in bytes
    int headElements = 0;   // start tags of the head, read again in front of it and skipped
    qint64 linesBefore = 0; // line breaks in the own texts of the pieces between the head and it
    bool last = false;      // its text runs to the end of pages.xml
    QString refusal;        // why the text stops here unread (an element beyond the bounds)
};

// How often c stands in data: found rather than counted byte by byte, for a byte that stands
// rarely (line breaks and brackets in a text of long elements).
qint64 occurrences(char c, const char *data, int size);

// Cuts pages.xml into pieces as it is inflated. It knows no more of XML than where tags start and
// end (quoted values skipped whole), which is enough to cut only between elements under the root.
// From a comment, a CDATA section, a document type or a processing instruction on (other than
// the declaration at the start), it cuts no more: the rest is one piece, read as one text is.
// Text that stays uncut past the bound of one element ends the reading with a refusal.
class SorvelPagesSplitter
{
public:
    // pieceBytes: the own text after which a piece is cut at the next element under the root.
    explicit SorvelPagesSplitter(int pieceBytes) : m_pieceBytes(pieceBytes) {}

    // Takes the next inflated bytes; appends the pieces they complete to out.
    void add(const char *data, qint64 size, std::vector<SorvelPagesPiece> &out);
    // The text has ended: what is left becomes the last piece.
    void finish(std::vector<SorvelPagesPiece> &out);
    // The text grew beyond the bound of one element: the last piece says so, the rest is unread.
    bool refused() const { return m_refused; }

private:
    bool scan(bool ended);
    void cut(int at, bool last, std::vector<SorvelPagesPiece> &out);

    const int m_pieceBytes;
    QByteArray m_pending; // text not yet in a piece, from m_begin on
    int m_begin = 0;
    int m_scan = 0;       // how far m_pending has been looked at
    int m_cut = -1;       // where scan() found a cut
    bool m_inTag = false; // within a start tag
    char m_quote = 0;     // within one of its quoted values
    int m_depth = 0;
    bool m_headDone = false;
    bool m_noMoreCuts = false;
    bool m_atStart = true;
    int m_headElements = 0;
    QByteArray m_head;
    qint64 m_lines = 0;
    int m_pieces = 0;
    bool m_refused = false;
};
