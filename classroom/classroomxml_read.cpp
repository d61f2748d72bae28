// Reading the header and the payloads of classroom messages.
#include "classroom/classroomxml.h"

#include "classroom/xmlproperties.h"
#include "document/propertykeys.h"

#include <QRegularExpression>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

namespace ClassroomXml {

namespace {
// Tests for presence, not for content: an attribute given as "" overwrites the field, an absent
// one leaves it as it was.
void readText(const QXmlStreamAttributes &attributes, QLatin1String name, QString &field)
{
    if (attributes.hasAttribute(name))
        field = attributes.value(name).toString();
}

// Each kind of quote is matched to its own closing mark, so an apostrophe inside a double-quoted
// value does not end the match early.
const QRegularExpression &passwordAttribute()
{
    // Peers may quote with either mark and space around the equals sign.
    static const QRegularExpression pattern(QStringLiteral("classPassword\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
    return pattern;
}
} // namespace

void readHeader(const QXmlStreamAttributes &attributes, XmlProperties &properties)
{
    readText(attributes, Keys::PeerId, properties.peerId);
    readText(attributes, Keys::PeerName, properties.peerName);
    readText(attributes, Keys::ClassName, properties.className);
    readText(attributes, Keys::ClassPassword, properties.classPassword);
    readText(attributes, Keys::Update, properties.update);
    readText(attributes, Keys::Action, properties.action);
    readText(attributes, Keys::VoteId, properties.voteId);
    readText(attributes, Keys::VoteName, properties.voteName);
    readText(attributes, Keys::Value, properties.value);
    readText(attributes, Keys::AdditonalMessage, properties.additonalMessage);
    readText(attributes, Keys::TeacherId, properties.teacherId);
    // toInt gives 0 for text that is no number, so a malformed timeout reads as 0 and not as
    // absent.
    if (attributes.hasAttribute(Keys::Timeout))
        properties.timeout = attributes.value(Keys::Timeout).toInt();
    if (attributes.hasAttribute(Keys::Heartbeat))
        properties.heartbeat = attributes.value(Keys::Heartbeat) == Keys::One;
}

// The current token is looked at before the reader moves on, so a caller already standing on a
// wanted element does not lose it. The list is flat and in document order. atEnd is also true
// after a parse error, so a broken message yields the maps read up to that point.
BPropertiesList readDocumentUpdate(QXmlStreamReader &reader)
{
    BPropertiesList maps;
    for (; !reader.atEnd(); reader.readNext()) {
        if (!reader.isStartElement())
            continue;
        const QStringRef name = reader.name();
        if (name != Keys::Page && name != Keys::BObject && name != Keys::Message)
            continue;
        BProperties map;
        // Marks the map as a page even if the element has no attributes; writeUpdateElements knows
        // page maps by this key.
        if (name == Keys::Page)
            map.insert(Keys::Page, Keys::One);
        for (const QXmlStreamAttribute &attribute : reader.attributes())
            map.insert(attribute.name().toString(), attribute.value().toString());
        maps.append(map);
    }
    return maps;
}

// Unlike readDocumentUpdate this moves on before it looks, so the "animation" start tag the reader
// stands on is passed over. The outer loop finds the "animationSteps" element, the inner one
// gathers its steps, and the end tag of "animation" stops the reading there.
BPropertiesList readAnimationSteps(QXmlStreamReader &reader)
{
    BPropertiesList steps;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == Keys::Animation)
            break;
        if (reader.name() != Keys::AnimationSteps || reader.isEndElement())
            continue;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isEndElement() && reader.name() == Keys::AnimationSteps)
                break;
            // Text and end tags have no attributes, so this one test skips them along with
            // elements that carry none.
            const QXmlStreamAttributes attributes = reader.attributes();
            if (attributes.isEmpty())
                continue;
            BProperties step;
            for (const QXmlStreamAttribute &attribute : attributes)
                step.insert(attribute.name().toString(), attribute.value().toString());
            steps.append(step);
        }
    }
    return steps;
}

QString redactedForLog(const QString &text)
{
    QString redacted = text;
    return redacted.replace(passwordAttribute(), QStringLiteral("classPassword=\"\""));
}

QByteArray redactedForLog(const QByteArray &text)
{
    // The byte search spares messages without a password the conversion to UTF-16 and back.
    if (!text.contains("classPassword"))
        return text;
    return redactedForLog(QString::fromUtf8(text)).toUtf8();
}

// With the default of 400 characters at most 1600 bytes are converted: a UTF-8 character takes up
// to four bytes, so that is enough to fill the limit before redaction.
QString forLog(const QByteArray &message, int characters)
{
    // Cut before converting: a message may be hundreds of megabytes.
    const int kept = qMin(message.size(), characters * 4);
    QString text = redactedForLog(QString::fromUtf8(message.constData(), kept));
    // A password value that the cut left open is not matched above: the text stops before it.
    const int last = text.lastIndexOf(QStringLiteral("classPassword"));
    // A value already emptied by redactedForLog still matches the pattern and stays; only one
    // without its closing mark is cut off.
    if (last >= 0 && !passwordAttribute().match(text, last).hasMatch())
        text.truncate(last);
    if (text.size() <= characters && kept == message.size())
        return text;
    text.truncate(characters);
    return text + QStringLiteral(" ... (%1 bytes)").arg(message.size());
}

} // namespace ClassroomXml
