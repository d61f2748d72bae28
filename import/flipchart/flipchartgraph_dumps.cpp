// The two diagnostic dumps written next to the extracted entries after every import.
#include "import/flipchart/flipchartgraph.h"

#include <QByteArray>
#include <QFile>

namespace {

// The dumps have a line per vertex, edge and record of the file (millions for a page of many
// objects): the lines go through a buffer of bytes, written in large pieces.
class DumpLines
{
public:
    explicit DumpLines(QFile &file) : m_file(file) { m_bytes.reserve(2 * PieceBytes); }
    ~DumpLines() { m_file.write(m_bytes); }
    DumpLines(const DumpLines &) = delete;
    DumpLines &operator=(const DumpLines &) = delete;

    DumpLines &operator<<(const QByteArray &bytes) { return append(bytes.constData(), bytes.size()); }
    DumpLines &operator<<(const char *text) { return append(text, int(qstrlen(text))); }
    // A number in the base, lower case, without leading zeros, made without a text of its own.
    DumpLines &number(quint64 value, int base)
    {
        char digits[24];
        int at = int(sizeof(digits));
        do {
            digits[--at] = "0123456789abcdef"[value % quint64(base)];
            value /= quint64(base);
        } while (value != 0);
        return append(digits + at, int(sizeof(digits)) - at);
    }

    // The vertex's label (FlipchartVertex::label) in quotes, made without a text of its own: the
    // dumps write one for every vertex and every edge.
    DumpLines &label(const FlipchartVertex &vertex, quint32 storedId)
    {
        append("\"", 1);
        number(storedId, 10);
        append(".", 1);
        const QString suffix = vertex.suffix();
        bool plain = true;
        for (const QChar c : suffix)
            plain = plain && c.unicode() < 0x80;
        if (plain) {
            for (const QChar c : suffix) {
                const char byte = char(c.unicode());
                append(&byte, 1);
            }
        } else {
            *this << suffix.toUtf8();
        }
        append("(", 1);
        const qint16 kind = vertex.kind();
        if (kind < 0)
            append("-", 1);
        number(quint64(kind < 0 ? -qint32(kind) : qint32(kind)), 10);
        return append(")\"", 2);
    }

private:
    DumpLines &append(const char *data, int size)
    {
        m_bytes.append(data, size);
        if (m_bytes.size() >= PieceBytes) {
            m_file.write(m_bytes);
            m_bytes.resize(0);
        }
        return *this;
    }

    static constexpr int PieceBytes = 1 << 20;
    QFile &m_file;
    QByteArray m_bytes;
};

} // namespace

void FlipchartGraph::writeDot(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    DumpLines out(file);
    out << "digraph G{\n";
    for (auto it = m_vertices.constBegin(); it != m_vertices.constEnd(); ++it)
        out.label(*it.value(), it.key()) << "\n";
    for (const auto &node : m_edges) {
        const FlipchartVertexPtr from = vertex(node.first);
        if (!from)
            continue;
        for (quint32 id : node.second.out) {
            if (const FlipchartVertexPtr to = vertex(id)) {
                out.label(*from, node.first) << " -> ";
                out.label(*to, id) << ";\n";
            }
        }
    }
    out << "}\n";
}

void FlipchartGraph::writeSegments(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    DumpLines out(file);
    for (auto it = m_vertices.constBegin(); it != m_vertices.constEnd(); ++it) {
        out.label(*it.value(), it.key()) << "\n";
        for (const auto &segment : it.value()->segments()) {
            const quint32 tag = quint32(segment.first);
            const bool negated = segment.second < 0;
            // the absolute value of a negated position, also for the lowest one
            const quint64 position = negated ? quint64(0) - quint64(segment.second) : quint64(segment.second);
            out << (negated ? "\t>> 0x" : "\t0x");
            out.number(tag, 16) << " -> 0x";
            out.number(position, 16) << "\t\t[";
            out.number(tag, 10) << " -> ";
            out.number(position, 10) << "]\n";
        }
    }
}
