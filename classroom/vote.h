#pragma once

#include <QDateTime>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector>

// One student's answers to a vote: one per question by index, empty when the student did not
// confirm. The date is in UTC.
struct AnswerRecord
{
    QString peerId;
    QStringList answers;
    QDateTime date;
    bool closed = false;
};

// A classroom vote: title, duration, questions with their possible answers, and the answers
// received. A plain copyable value that crosses threads in queued signals. A question with two
// or more possible answers is multiple-choice, any other an open one.
class Vote
{
public:
    // Milliseconds; -1 after clearing.
    int timeout() const { return m_timeout; }
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }
    // The id of the current run; empty while the vote does not run.
    QString id() const { return m_id; }
    void setId(const QString &id) { m_id = id; }
    bool isIdEmpty() const { return m_id.isEmpty(); }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QStringList questions() const { return m_questions; }
    void setQuestions(const QStringList &questions) { m_questions = questions; }
    QList<QStringList> possibleAnswersList() const { return m_possibleAnswers; }
    void setPossibleAnswersList(const QList<QStringList> &answers) { m_possibleAnswers = answers; }
    QHash<QString, QString> peerNames() const { return m_peerNames; }
    QVector<AnswerRecord> answers() const { return m_answers; }

    // ---- definition
    void setQuestion(const QString &text, const QStringList &possibleAnswers);
    QStringList possibleAnswers(const QString &question) const;
    bool isMultipleChoice(const QString &question) const;

    // ---- answers
    void setAnswer(const QString &peerId, const QString &peerName, const QStringList &answers,
                   const QDateTime &date, bool closed);
    int answerCount() const { return m_answers.size(); }
    int openAnswerCount() const;
    // The first record of the peer, or an empty one.
    AnswerRecord answerRecord(const QString &peerId) const;
    bool hasAnswerRecord(const QString &peerId) const;
    QStringList answersOfPeer(const QString &peerId) const;
    // A null string unless the peer's first record holds an answer for the question.
    QString answerOfPeer(const QString &peerId, const QString &question) const;
    bool hasAnswered(const QString &peerId) const;
    // Answer text to the peers that gave it, in record order; a non-empty filter keeps only its peers.
    QHash<QString, QStringList> peersByAnswer(const QString &question, const QStringList &peerFilter) const;

    // ---- run and reset
    void endRun();
    void clear();
    void clearDefinition();
    void clearAnswers() { m_answers.clear(); }

    bool isEmpty() const
    {
        return m_questions.isEmpty() && m_possibleAnswers.isEmpty() && m_answers.isEmpty();
    }
    bool isValid() const;

    // The text of a ".vote" file.
    QString toXml(bool includeAnswers) const;
    // Replaces the whole vote; false (and the vote cleared) when an answer lacks its peer or
    // its text, or when the text declares a document type.
    bool fromXml(const QString &xml);

private:
    int m_timeout = -1;
    QString m_id;
    QString m_name;
    QStringList m_questions;
    QList<QStringList> m_possibleAnswers;
    QHash<QString, QString> m_peerNames;
    QVector<AnswerRecord> m_answers;
};

Q_DECLARE_METATYPE(Vote)
