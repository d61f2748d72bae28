/*
 * Runs a stream reader over the whole text, counting open elements, and returns at the first one
 * past MaxDepth.
 */
#include "files/xmlbounds.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

QString XmlBounds::tooDeep(qint64 line)
{
    return QCoreApplication::translate("XmlBounds", "elements nested deeper than %1 levels at line %2")
        .arg(MaxDepth)
        .arg(line);
}

QString XmlBounds::problem(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // The root counts as 1, so 64 nested elements pass and the 65th is reported.
            if (++depth > MaxDepth)
                return tooDeep(reader.lineNumber());
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return QString();
}
