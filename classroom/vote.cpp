/*
 * Keeps a vote's definition in two lists matched by index, questions and possible answers, and
 * appends received answers as records whose own lists use the same question index. Lookups turn a
 * question's text into its index and read the other lists there, so reordering questions would
 * misattribute the answers already stored. Peer lookups scan the records from the front. Ending a
 * run keeps the records, while a full clear drops them.
 */
#include "classroom/vote.h"

#include <QDebug>

void Vote::setQuestion(const QString &text, const QStringList &possibleAnswers)
{
    // A text already present keeps its index and only gets new possible answers, so answers
    // recorded at that index still belong to it.
    const int index = m_questions.indexOf(text);
    if (index >= 0 && index < m_possibleAnswers.size()) {
        m_possibleAnswers[index] = possibleAnswers;
        return;
    }
    m_questions.append(text);
    m_possibleAnswers.append(possibleAnswers);
}

QStringList Vote::possibleAnswers(const QString &question) const
{
    const int index = m_questions.indexOf(question);
    // The two lists can also be set separately, so a question may have no entry at its index; it
    // then counts as having no possible answers.
    return index >= 0 && index < m_possibleAnswers.size() ? m_possibleAnswers.at(index) : QStringList();
}

bool Vote::isMultipleChoice(const QString &question) const
{
    if (!m_questions.contains(question)) {
        qDebug().noquote() << "Question not found: " + question;
        return false;
    }
    return possibleAnswers(question).size() >= 2;
}

void Vote::setAnswer(const QString &peerId, const QString &peerName, const QStringList &answers,
                     const QDateTime &date, bool closed)
{
    // A later name replaces the peer's earlier one, but the record is appended even if the peer
    // already has one.
    m_peerNames.insert(peerId, peerName);
    m_answers.append(AnswerRecord{peerId, answers, date, closed});
}

int Vote::openAnswerCount() const
{
    int count = 0;
    for (const AnswerRecord &record : m_answers) {
        if (!record.closed)
            ++count;
    }
    return count;
}

AnswerRecord Vote::answerRecord(const QString &peerId) const
{
    for (const AnswerRecord &record : m_answers) {
        if (record.peerId == peerId)
            return record;
    }
    return AnswerRecord();
}

bool Vote::hasAnswerRecord(const QString &peerId) const
{
    for (const AnswerRecord &record : m_answers) {
        if (record.peerId == peerId)
            return true;
    }
    return false;
}

QStringList Vote::answersOfPeer(const QString &peerId) const
{
    if (peerId.isEmpty())
        return QStringList();
    return answerRecord(peerId).answers;
}

QString Vote::answerOfPeer(const QString &peerId, const QString &question) const
{
    const int index = m_questions.indexOf(question);
    if (index < 0 || !hasAnswerRecord(peerId))
        return QString();
    const QStringList answers = answerRecord(peerId).answers;
    // A record may hold fewer answers than there are questions: with two answers, the question at
    // index 2 gets a null string.
    return index < answers.size() ? answers.at(index) : QString();
}

// A record alone is not enough: answers of "" and "B" count as answered, two empty ones do not.
bool Vote::hasAnswered(const QString &peerId) const
{
    for (const QString &answer : answerRecord(peerId).answers) {
        if (!answer.isEmpty())
            return true;
    }
    return false;
}

QHash<QString, QStringList> Vote::peersByAnswer(const QString &question, const QStringList &peerFilter) const
{
    QHash<QString, QStringList> groups;
    const int index = m_questions.indexOf(question);
    if (index < 0)
        return groups;
    for (const AnswerRecord &record : m_answers) {
        if (!record.peerId.isEmpty() && !peerFilter.isEmpty() && !peerFilter.contains(record.peerId))
            continue;
        // Peers whose record is too short for this question are grouped under the empty text,
        // together with those who left it empty.
        const QString answer = index < record.answers.size() ? record.answers.at(index) : QString();
        groups[answer].append(record.peerId);
    }
    return groups;
}

void Vote::endRun()
{
    // An empty id marks the vote as not running; closing the records as well brings
    // openAnswerCount() to 0.
    m_id.clear();
    for (AnswerRecord &record : m_answers)
        record.closed = true;
}

void Vote::clear()
{
    clearDefinition();
    m_peerNames.clear();
    m_answers.clear();
}

void Vote::clearDefinition()
{
    m_timeout = -1;
    m_id.clear();
    m_name.clear();
    m_questions.clear();
    m_possibleAnswers.clear();
}

bool Vote::isValid() const
{
    qDebug() << Q_FUNC_INFO;
    if (isEmpty()) {
        qDebug() << "Vote is null";
        return false;
    }
    // This also rejects a cleared vote, whose timeout is -1.
    if (m_timeout <= 0) {
        qDebug() << "Timeout is too short:" << m_timeout;
        return false;
    }
    // Qt compares a null and an empty string as equal, so this finds both.
    if (m_questions.contains(QString())) {
        qDebug() << "A question is empty";
        return false;
    }
    return true;
}
