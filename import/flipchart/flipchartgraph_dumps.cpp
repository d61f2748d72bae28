// The two diagnostic dumps written next to the extracted entries after every import.
#include "import/flipchart/flipchartgraph.h"

#include <QFile>
#include <QTextStream>

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

void FlipchartGraph::writeDot(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&file);
    out << "digraph G{\n";
    for (auto it = m_vertices.constBegin(); it != m_vertices.constEnd(); ++it)
        out << quoted(it.value()->label(it.key())) << '\n';
    for (const auto &node : m_edges) {
        const FlipchartVertexPtr from = vertex(node.first);
        if (!from)
            continue;
        for (quint32 id : node.second.out) {
            if (const FlipchartVertexPtr to = vertex(id))
                out << quoted(from->label(node.first)) << " -> " << quoted(to->label(id)) << ";\n";
        }
    }
    out << "}\n";
}

void FlipchartGraph::writeSegments(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&file);
    for (auto it = m_vertices.constBegin(); it != m_vertices.constEnd(); ++it) {
        out << quoted(it.value()->label(it.key())) << '\n';
        for (const auto &segment : it.value()->segments()) {
            const quint32 tag = quint32(segment.first);
            const bool negated = segment.second < 0;
            // the absolute value of a negated position, also for the lowest one
            const quint64 position = negated ? quint64(0) - quint64(segment.second) : quint64(segment.second);
            out << '\t' << (negated ? ">> 0x" : "0x") << QString::number(tag, 16) << " -> 0x"
                << QString::number(position, 16) << "\t\t[" << tag << " -> " << position << "]\n";
        }
    }
}
