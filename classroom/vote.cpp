#include "classroom/vote.h"

void Vote::setQuestion(const QString &text, const QStringList &possibleAnswers)
{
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
    return index >= 0 && index < m_possibleAnswers.size() ? m_possibleAnswers.at(index) : QStringList();
}

void Vote::setAnswer(const QString &peerId, const QString &peerName, const QStringList &answers,
                     const QDateTime &date, bool closed)
{
    m_peerNames.insert(peerId, peerName);
    m_answers.append(AnswerRecord{peerId, answers, date, closed});
}

void Vote::clear()
{
    m_timeout = -1;
    m_id.clear();
    m_name.clear();
    m_questions.clear();
    m_possibleAnswers.clear();
    m_peerNames.clear();
    m_answers.clear();
}
