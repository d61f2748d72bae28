#include "hersheytext.h"

#include <QFile>
#include <QHash>
#include <QVector>

namespace HersheyText {
namespace {

struct Glyph
{
    int left = 0;
    int right = 0;
    QList<QList<QPoint>> strokes;
};

// The glyphs by character: the n-th glyph of the file is the character 32 + n. A glyph is its
// vertex count (columns 5 to 7), then pairs of letters whose distance from 'R' are the
// coordinates; the first pair is the left and right edge, " R" lifts the pen. A long glyph runs
// on over the following lines.
QHash<QChar, Glyph> readFont(const QString &path)
{
    QFile file(path);
    QHash<QChar, Glyph> glyphs;
    if (!file.open(QIODevice::ReadOnly))
        return glyphs;
    const QList<QByteArray> lines = file.readAll().split('\n');
    int code = 32;
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (line.size() < 10)
            continue;
        const int vertices = line.mid(5, 3).trimmed().toInt();
        QByteArray data = line.mid(8);
        while (data.size() < 2 * vertices && i + 1 < lines.size())
            data += lines.at(++i);
        Glyph glyph;
        glyph.left = data.at(0) - 'R';
        glyph.right = data.at(1) - 'R';
        QList<QPoint> stroke;
        for (int v = 1; v < vertices; ++v) {
            const char x = data.at(2 * v);
            const char y = data.at(2 * v + 1);
            if (x == ' ' && y == 'R') {
                if (!stroke.isEmpty())
                    glyph.strokes << stroke;
                stroke.clear();
                continue;
            }
            stroke << QPoint(x - 'R', y - 'R');
        }
        if (!stroke.isEmpty())
            glyph.strokes << stroke;
        glyphs.insert(QChar(code++), glyph);
    }
    return glyphs;
}

} // namespace

QString fontFile()
{
    return QStringLiteral("/usr/share/hershey-fonts/futural.jhf");
}

QList<QPainterPath> write(const QString &text, const QPointF &origin, double scale)
{
    static const QHash<QChar, Glyph> font = readFont(fontFile());
    QList<QPainterPath> paths;
    if (font.isEmpty())
        return paths;
    double cursor = origin.x();
    for (const QChar c : text) {
        const Glyph glyph = font.value(c);
        for (const QList<QPoint> &stroke : glyph.strokes) {
            QPainterPath path;
            for (int i = 0; i < stroke.size(); ++i) {
                const QPointF p(cursor + (stroke.at(i).x() - glyph.left) * scale,
                                origin.y() + stroke.at(i).y() * scale);
                if (i == 0)
                    path.moveTo(p);
                else
                    path.lineTo(p);
            }
            paths << path;
        }
        cursor += (glyph.right - glyph.left) * scale;
    }
    return paths;
}

} // namespace HersheyText
