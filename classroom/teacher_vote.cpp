// The teacher's votes: sending one, collecting the answers, ending it.
#include "classroom/teacher.h"

#include "app/services/codecs.h"
#include "classroom/classroomxml.h"
#include "classroom/xmlproperties.h"
#include "document/propertykeys.h"

#include <QDateTime>
#include <QDebug>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

QString Teacher::buildVoteXml() const
{
    QString text;
    QXmlStreamWriter writer(&text);
    ClassroomXml::prepareXmlWriter(writer);
    ClassroomXml::writePeerIdAttribute(writer, id());
    writer.writeAttribute(Keys::VoteId, m_vote.id());
    writer.writeAttribute(Keys::VoteName, m_vote.name());
    // In milliseconds, the same number that startVote gives to its timer: 30000 is half a minute.
    writer.writeAttribute(Keys::Timeout, QString::number(m_vote.timeout()));
    writer.writeAttribute(Keys::Action, Keys::Vote);
    const QStringList questions = m_vote.questions();
    for (const QString &question : questions) {
        writer.writeStartElement(Keys::Question);
        writer.writeAttribute(Keys::Text, question);
        // All choices of a question share one attribute, joined by the separator that parseXmlVote
        // uses to split the answers coming back.
        writer.writeAttribute(Keys::PossibleAnswers, m_vote.possibleAnswers(question).join(Keys::Separator));
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return text;
}

// Names the vote by its id only, so it must be built while m_vote still has the id of the run
// being ended.
QString Teacher::buildVoteEndXml() const
{
    QString text;
    QXmlStreamWriter writer(&text);
    ClassroomXml::prepareXmlWriter(writer);
    ClassroomXml::writePeerIdAttribute(writer, id());
    writer.writeAttribute(Keys::VoteId, m_vote.id());
    writer.writeAttribute(Keys::Action, Keys::VoteEnd);
    writer.writeEndElement();
    writer.writeEndDocument();
    return text;
}

// The previous vote is gone even when the new text cannot be read and false comes back. Stopping
// the timer keeps the old time limit from ending the vote loaded here.
bool Teacher::setVoteXml(QString voteXml)
{
    m_vote.clear();
    m_voteRunning = false;
    m_voteTimer.stop();
    const bool read = m_vote.fromXml(voteXml);
    if (read)
        emit voteParsed(m_vote);
    return read;
}

void Teacher::clearVoteAnswers()
{
    m_vote.clearAnswers();
}

void Teacher::startVote(Vote vote)
{
    // The test is on the vote's id, not on m_voteRunning: a vote that already has an id is not
    // started.
    if (!m_vote.isIdEmpty()) {
        qDebug() << "Can't start a new vote when one is already running";
        return;
    }
    m_vote.clearAnswers();
    endVote(true);
    // An empty argument, the default, starts the vote already held in m_vote, such as one read by
    // setVoteXml.
    if (!vote.isEmpty())
        m_vote = vote;
    m_voteRunning = true;
    // The id must exist before buildVoteXml() writes it: onVoteAnswers accepts only answers that
    // carry the same, non-empty id.
    if (m_vote.isIdEmpty())
        m_vote.setId(generateUniqueId(6));
    // A negative timeout counts as 0, and 0 ends the vote on the next turn of the event loop.
    m_voteTimer.start(qMax(0, m_vote.timeout()));
    gateKeeper().sendMessage(MessageKind::Vote, buildVoteXml());
    emit voteStateChanged(true);
}

// The set makes several records of one student count once. With two open records from one student
// and a closed one from another, the result is 1.
int Teacher::currentAnswerCount() const
{
    const QHash<QString, PeerData> students = gateKeeper().students();
    QSet<QString> answered;
    for (const AnswerRecord &record : m_vote.answers()) {
        if (!record.closed && students.contains(record.peerId))
            answered.insert(record.peerId);
    }
    return answered.size();
}

void Teacher::endVote(bool silent)
{
    // Measured before endRun() touches the answers. In a class without students 0 equals 0, which
    // counts as all answered, so no end message is sent.
    const bool allAnswered = gateKeeper().students().size() == currentAnswerCount();
    if (m_voteRunning) {
        m_voteTimer.stop();
        if (!silent) {
            qDebug() << (allAnswered ? "All students have voted"
                                     : "Voting ended (the time limit was reached or vote cancelled)");
        }
        // Sent only if an answer is missing; when everyone has voted, no student is still being
        // waited for.
        if (!allAnswered) {
            const QString message = buildVoteEndXml();
            qDebug().noquote() << "Sending vote cancel message to peers." << message;
            gateKeeper().sendMessage(MessageKind::Vote, message);
        }
        m_voteRunning = false;
        m_vote.endRun();
        if (!silent)
            emit votingFinished(m_vote);
    }
    // Emitted even if no vote was running, so receivers can get false twice in a row.
    emit voteStateChanged(m_voteRunning);
}

void Teacher::parseXmlVote(QXmlStreamReader &reader, const QXmlStreamAttributes &attributes,
                           const XmlProperties &properties)
{
    if (properties.action != Keys::Answer || reader.name() != Keys::Answer)
        return;
    qDebug().noquote() << "\n\nIncoming answers to vote\n" << ClassroomXml::forLog(properties.rawMessage);
    // Empty parts are kept so that positions hold: if the second of three answers is blank, the
    // third still has index 2.
    const QStringList answers =
        attributes.value(Keys::Text).toString().split(Keys::Separator, Qt::KeepEmptyParts);
    onVoteAnswers(answers, properties.voteId, properties.peerId);
}

void Teacher::onVoteAnswers(const QStringList &answers, const QString &voteId, const QString &senderId)
{
    // Answers to another vote are dropped, as are those from senders who are not in the class. The
    // name stored comes from the student list, not from the message.
    if (!m_vote.isIdEmpty() && m_vote.id() == voteId) {
        const QHash<QString, PeerData> students = gateKeeper().students();
        if (students.contains(senderId)) {
            const QString studentName = students.value(senderId).name();
            m_vote.setAnswer(senderId, studentName, answers, QDateTime::currentDateTimeUtc(), false);
            emit voteReceived(senderId, studentName, voteId, answers);
        }
        // The last missing answer ends the vote ahead of the timer: with three students, the third
        // one to answer makes 3 equal 3.
        if (m_voteRunning && students.size() == currentAnswerCount())
            endVote(false);
    }
    emit voteStateChanged(m_voteRunning);
}
