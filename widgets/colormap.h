#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVector>

// An ordered list of rows of colours, read from a colour-map text file (one row per line,
// colours separated by ";", each "R,G,B"), or the built-in default map.
class ColorMap
{
public:
    using Row = QList<QColor>;

    explicit ColorMap(const QString &path = QString());

    const QList<Row> &rows() const { return m_rows; }
    QList<Row> &rows() { return m_rows; }

    static QVector<QColor> basicColorList();
    static QVector<QColor> themeColorList();
    static const QList<Row> &defaultColorMap();

private:
    void readColorMap(const QString &path);
    bool parse(const QString &text);

    QList<Row> m_rows;
};
