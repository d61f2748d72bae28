// The vote XML: the text of a ".vote" file and of a vote object on a page.
#include "classroom/vote.h"

#include "document/propertykeys.h"

#include <QCoreApplication>
#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {
QString peerDisplayName(const QHash<QString, QString> &names, const QString &peerId, int position)
{
    // An unknown id and a stored empty name both give an empty string here, so both get the
    // numbered name, such as "Student 3" for position 3.
    const QString name = names.value(peerId);
    return name.isEmpty() ? QCoreApplication::translate("Vote", "Student %1").arg(position) : name;
}

// Read as UTC directly: a wall time read as local time first may not exist (daylight saving).
QDateTime utcFromText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    // Exactly one space must part date and time; a second one gives three parts and so an invalid
    // date.
    if (parts.size() != 2)
        return QDateTime();
    return QDateTime(QDate::fromString(parts.at(0), QStringLiteral("yyyy-MM-dd")),
                     QTime::fromString(parts.at(1), QStringLiteral("hh:mm:ss")), Qt::UTC);
}

QStringList splitList(const QStringRef &text)
{
    // Empty parts are kept because position ties an answer to its question: dropping the gap in
    // "A", "", "C" would move C from index 2 to 1. An empty text gives one empty entry, not an
    // empty list, which still counts as fewer than two possible answers.
    return text.toString().split(Keys::Separator, Qt::KeepEmptyParts);
}
} // namespace

// Question order is what gives answers their meaning on reading, so both are written in list
// order. The run id and the closed flags are not written.
QString Vote::toXml(bool includeAnswers) const
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument();
    writer.writeStartElement(Keys::Vote);
    writer.writeAttribute(Keys::VoteName, m_name);
    writer.writeAttribute(Keys::Timeout, QString::number(m_timeout));
    for (const QString &question : m_questions) {
        writer.writeStartElement(Keys::Question);
        writer.writeAttribute(Keys::Text, question);
        writer.writeAttribute(Keys::PossibleAnswers, possibleAnswers(question).join(Keys::Separator));
        writer.writeEndElement();
    }
    if (includeAnswers) {
        int position = 0;
        for (const AnswerRecord &record : m_answers) {
            writer.writeStartElement(Keys::Answer);
            writer.writeAttribute(Keys::PeerId, record.peerId);
            writer.writeAttribute(Keys::PeerName, peerDisplayName(m_peerNames, record.peerId, position));
            // utcFromText() takes the text as UTC, so a date held in another zone has to be
            // converted before it is written.
            writer.writeAttribute(Keys::Date, record.date.toUTC().toString(Keys::DateTimeFormat));
            writer.writeAttribute(Keys::Text, record.answers.join(Keys::Separator));
            writer.writeEndElement();
            ++position;
        }
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return text;
}

// Goes through the start elements in one pass, wherever they are nested, and skips names it does
// not know. The vote is cleared first, so an absent attribute leaves the cleared value, and again
// on each refusal, so no half-read vote remains.
bool Vote::fromXml(const QString &xml)
{
    clear();
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.tokenType() == QXmlStreamReader::DTD) {
            // Entities could make a small file expand without bound.
            qDebug() << "Vote: a document type declaration is not accepted";
            clear();
            return false;
        }
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == Keys::Vote) {
            if (attributes.hasAttribute(Keys::VoteName))
                m_name = attributes.value(Keys::VoteName).toString();
            // Text that is not a number becomes 0 and a missing attribute leaves -1; isValid()
            // rejects both.
            if (attributes.hasAttribute(Keys::Timeout))
                m_timeout = attributes.value(Keys::Timeout).toInt();
        } else if (reader.name() == Keys::Question) {
            // Appended directly rather than through setQuestion(), which would merge a repeated
            // text into one entry and shift the index of the questions after it.
            m_questions.append(attributes.value(Keys::Text).toString());
            m_possibleAnswers.append(attributes.hasAttribute(Keys::PossibleAnswers)
                                         ? splitList(attributes.value(Keys::PossibleAnswers))
                                         : QStringList());
        } else if (reader.name() == Keys::Answer) {
            if (!attributes.hasAttribute(Keys::PeerId)) {
                qDebug() << "Loading peer ID failed";
                clear();
                return false;
            }
            // Only presence is tested: an empty text is accepted and means one empty answer.
            if (!attributes.hasAttribute(Keys::Text)) {
                qDebug() << "Loading peer answer failed";
                clear();
                return false;
            }
            // The current time stands in only for a missing date; one that is present but
            // unreadable gives an invalid date instead.
            QDateTime date = QDateTime::currentDateTimeUtc();
            if (attributes.hasAttribute(Keys::Date))
                date = utcFromText(attributes.value(Keys::Date).toString());
            // Records are read as closed, so openAnswerCount() does not count them. A missing peer
            // name is stored empty, and toXml() then writes the numbered name in its place.
            setAnswer(attributes.value(Keys::PeerId).toString(), attributes.value(Keys::PeerName).toString(),
                      splitList(attributes.value(Keys::Text)), date, true);
        }
    }
    return true;
}
