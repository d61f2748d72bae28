// Giving a relayed message the relaying peer's id and name.
#include "classroom/classroomxml.h"

#include "document/propertykeys.h"

#include <QXmlStreamReader>

namespace ClassroomXml {

namespace {
// Works in one pass, so the "&" of a reference just written is not escaped again. Line breaks and
// tabs become character references because a parser turns raw ones in an attribute value into
// spaces. The apostrophe can stay, since withRootSender puts values in double quotes.
QString escapedAttribute(const QString &value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&':
            escaped += QLatin1String("&amp;");
            break;
        case '<':
            escaped += QLatin1String("&lt;");
            break;
        case '>':
            escaped += QLatin1String("&gt;");
            break;
        case '"':
            escaped += QLatin1String("&quot;");
            break;
        case '\n':
            escaped += QLatin1String("&#10;");
            break;
        case '\r':
            escaped += QLatin1String("&#13;");
            break;
        case '\t':
            escaped += QLatin1String("&#9;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}
} // namespace

// Rebuilds the root's start tag only and copies the text before and after it unchanged. The id and
// name are replaced where the tag has them and are not added where it lacks them. The result is
// empty for a document type, another root, or text that ends or fails before a root is found.
QString withRootSender(const QString &message, const QString &peerId, const QString &peerName)
{
    QXmlStreamReader reader(message);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.tokenType() == QXmlStreamReader::DTD)
            return QString();
        if (!reader.isStartElement())
            continue;
        if (reader.name() != Keys::Lumora)
            return QString();
        // Attribute values hold no raw "<", so the last one before the tag's end opens the tag.
        const int end = int(reader.characterOffset());
        const int start = message.lastIndexOf(QLatin1Char('<'), end - 1);
        if (start < 0)
            return QString();
        // The reader reports a self-closing tag as a start and an end element, so its form has to
        // be read from the text; written as an open tag, the root would never be closed.
        const bool selfClosing = message.midRef(start, end - start).trimmed().endsWith(QLatin1String("/>"));
        QString tag = QStringLiteral("<") + reader.qualifiedName().toString();
        for (const QXmlStreamAttribute &attribute : reader.attributes()) {
            QString value = attribute.value().toString();
            if (attribute.qualifiedName() == Keys::PeerId)
                value = peerId;
            else if (attribute.qualifiedName() == Keys::PeerName)
                value = peerName;
            // Both places are filled by one arg call, so a "%1" inside a value is left alone;
            // chained calls would replace it.
            tag += QStringLiteral(" %1=\"%2\"")
                       .arg(attribute.qualifiedName().toString(), escapedAttribute(value));
        }
        tag += selfClosing ? QStringLiteral("/>") : QStringLiteral(">");
        return message.left(start) + tag + message.mid(end);
    }
    return QString();
}

} // namespace ClassroomXml
