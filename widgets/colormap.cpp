/*
 * Supplies the colour rows of a palette, either parsed from a text file or taken from a built-in
 * table. The constructor does all the reading, and when the file can't be opened, is empty or
 * holds a component that is no number, the default rows stand in, so a caller gets no error beyond
 * the debug output. The flat basic and theme lists are separate and don't depend on a loaded map.
 */
#include "widgets/colormap.h"

#include <QDebug>
#include <QFile>

namespace {
// Reads the numbers in threes as red, green and blue. Their count must be a multiple of three, or
// the iterator would step over the end.
QVector<QColor> colorsFrom(std::initializer_list<int> values)
{
    QVector<QColor> colors;
    for (auto it = values.begin(); it != values.end(); it += 3)
        colors.append(QColor(it[0], it[1], it[2]));
    return colors;
}
} // namespace

// Built at the first call and then shared. Objects copy it into m_rows, so changes made through
// rows() don't reach it.
const QList<ColorMap::Row> &ColorMap::defaultColorMap()
{
    static const QList<Row> map = [] {
        const QVector<QColor> all = colorsFrom({
            255, 255, 255, 230, 230, 230, 179, 179, 179, 128, 128, 128, 51,  51,  51,  0,   0,   0,
            255, 10,  10,  204, 51,  153, 255, 0,   102, 255, 51,  153, 235, 153, 235, 130, 130, 130,
            151, 151, 151, 255, 153, 255, 170, 102, 104, 53,  214, 0,   255, 204, 0,   204, 51,  0,
            205, 102, 51,  220, 220, 220, 51,  111, 229, 51,  204, 51,  153, 204, 51,  153, 255, 0,
            255, 153, 153, 255, 102, 102, 255, 102, 51,  153, 0,   0,   51,  204, 153, 51,  204, 102,
            0,   204, 255, 51,  102, 153, 0,   0,   102, 0,   51,  153, 102, 0,   10,  51,  181, 229,
            170, 102, 204, 153, 204, 0,   255, 187, 51,  255, 68,  68,  77,  77,  77,  187, 187, 187,
        });
        QList<Row> rows;
        // Cuts the 42 colours into 6 rows of 7, whatever the line breaks in the table: row 1
        // starts at the eighth colour, 204, 51, 153.
        for (int r = 0; r < 6; ++r)
            rows.append(all.mid(r * 7, 7).toList());
        return rows;
    }();
    return map;
}

// A flat list without rows: 48 numbers give 16 colours.
QVector<QColor> ColorMap::basicColorList()
{
    return colorsFrom({0, 0,   0,   0,   0,   255, 0,   255, 255, 0, 255, 0,   192, 0,   192, 255,
                       0, 0,   255, 255, 0,   255, 255, 255, 0,   0, 128, 0,   128, 128, 0,   128,
                       0, 128, 0,   128, 128, 0,   0,   192, 192, 0, 192, 192, 192, 128, 128, 128});
}

QVector<QColor> ColorMap::themeColorList()
{
    return colorsFrom({255, 255, 255, 0,   0,   0,   255, 0,   0,   0,   255, 0,   0,   0,   255, 204,
                       0,   204, 51,  153, 102, 0,   255, 255, 255, 255, 179, 255, 255, 0,   179, 179,
                       0,   51,  51,  0,   255, 204, 204, 255, 77,  77,  204, 0,   0,   77,  0,   0,
                       242, 242, 242, 216, 216, 216, 110, 110, 110, 66,  66,  66,  224, 224, 209, 153,
                       153, 102, 107, 107, 71,  46,  46,  31,  230, 238, 255, 51,  119, 255, 0,   51,
                       153, 0,   17,  51,  204, 255, 204, 102, 255, 102, 0,   204, 0,   0,   51,  0,
                       255, 204, 128, 255, 173, 34,  255, 153, 0,   102, 61,  0});
}

ColorMap::ColorMap(const QString &path)
{
    readColorMap(path);
}

// Leaves m_rows filled from the file or from the defaults, never from a mix of both.
void ColorMap::readColorMap(const QString &path)
{
    // No path is the normal way to ask for the defaults, so nothing is logged.
    if (path.isEmpty()) {
        m_rows = defaultColorMap();
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug().noquote()
            << QStringLiteral("Unable to open file. Error: %1\nUsing defaults.").arg(file.errorString());
        m_rows = defaultColorMap();
        return;
    }
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    if (text.isEmpty()) {
        qDebug() << "Critical error, colour map is empty, using defaults.";
        m_rows = defaultColorMap();
        return;
    }
    if (!parse(text)) {
        qDebug() << "Critical error reading map, using defaults.";
        // The assignment also discards the rows that parse() had appended before it failed.
        m_rows = defaultColorMap();
    }
}

// Appends one row per non-empty line: "255,0,0;0,0,255" gives a row of red and blue. Returns false
// at the first component that is not a whole number, with the earlier rows still in m_rows.
bool ColorMap::parse(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        Row row;
        const QStringList entries = line.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &entry : entries) {
            // simplified() also strips the carriage return of a Windows line end.
            const QStringList parts = entry.simplified().split(QLatin1Char(','), Qt::SkipEmptyParts);
            if (parts.size() != 3) {
                qDebug() << "Color dont contains 3 components!";
                // Only this entry is dropped, so the colours after it move one place to the left.
                continue;
            }
            bool ok = false;
            const int red = parts.at(0).toInt(&ok, 10);
            if (!ok) {
                qDebug() << "Critical error, unable to convert red component.";
                return false;
            }
            const int green = parts.at(1).toInt(&ok, 10);
            if (!ok) {
                qDebug() << "Critical error, unable to convert green component.";
                return false;
            }
            const int blue = parts.at(2).toInt(&ok, 10);
            if (!ok) {
                qDebug() << "Critical error, unable to convert blue component.";
                return false;
            }
            // Out-of-range components give an invalid colour in that place.
            QColor color;
            // "256,0,0" is therefore no error: it keeps its column with an invalid colour, which
            // ColorPaleteWidget doesn't let the user pick.
            if (red >= 0 && red <= 255 && green >= 0 && green <= 255 && blue >= 0 && blue <= 255)
                color = QColor(red, green, blue, 255);
            row.append(color);
        }
        // A line whose entries were all dropped still adds an empty row.
        m_rows.append(row);
    }
    return true;
}
