#pragma once

#include "document/bproperties.h"

#include <QByteArray>
#include <QList>

// Property maps in a form that mutations keep readable: one "key=value" a line, an empty line
// between two maps, \n, \\ and \xHH in a value unescaped. A key written with a "!" at its end
// stands for the key without it, its value the base64 text of the bytes after "=": the binary
// streams of tables, charts, pens and paths, whose base64 text mutations rarely leave valid.
namespace FuzzMaps {

inline QByteArray unescaped(const QByteArray &text)
{
    QByteArray out;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != '\\' || i + 1 >= text.size()) {
            out.append(c);
            continue;
        }
        const char next = text.at(++i);
        if (next == 'n') {
            out.append('\n');
        } else if (next == 'x' && i + 2 < text.size()) {
            out.append(char(text.mid(i + 1, 2).toInt(nullptr, 16)));
            i += 2;
        } else {
            out.append(next);
        }
    }
    return out;
}

inline QByteArray escaped(const QByteArray &bytes)
{
    QByteArray out;
    for (const char c : bytes) {
        const auto u = uchar(c);
        if (c == '\\')
            out.append("\\\\");
        else if (c == '\n')
            out.append("\\n");
        else if (u < 32 || u >= 127)
            out.append("\\x").append(QByteArray::number(u, 16).rightJustified(2, '0'));
        else
            out.append(c);
    }
    return out;
}

// At most maxMaps maps: more only repeat what a few already reach.
inline BPropertiesList read(const QByteArray &bytes, int maxMaps = 64)
{
    BPropertiesList maps;
    BProperties map;
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.isEmpty()) {
            if (!map.isEmpty())
                maps.append(map);
            map.clear();
            if (maps.size() >= maxMaps)
                return maps;
            continue;
        }
        const int equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        QByteArray key = line.left(equals);
        const QByteArray value = line.mid(equals + 1);
        if (key.endsWith('!')) {
            key.chop(1);
            map.insert(QString::fromUtf8(key), QString::fromLatin1(unescaped(value).toBase64()));
        } else {
            map.insert(QString::fromUtf8(key), QString::fromUtf8(unescaped(value)));
        }
    }
    if (!map.isEmpty() && maps.size() < maxMaps)
        maps.append(map);
    return maps;
}

// The text of the maps, a binary stream's value in its "!" form (for seeds written from real
// objects).
inline QByteArray write(const BPropertiesList &maps)
{
    QByteArray out;
    for (const BProperties &map : maps) {
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            const QByteArray value = it.value().toUtf8();
            const QByteArray decoded = QByteArray::fromBase64(value, QByteArray::AbortOnBase64DecodingErrors);
            const bool binary = value.size() >= 8 && !decoded.isEmpty() && decoded.toBase64() == value &&
                                escaped(decoded) != decoded;
            if (binary)
                out += it.key().toUtf8() + "!=" + escaped(decoded) + '\n';
            else
                out += it.key().toUtf8() + '=' + escaped(value) + '\n';
        }
        out += '\n';
    }
    return out;
}

} // namespace FuzzMaps
