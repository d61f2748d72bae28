#pragma once

#include <QDateTime>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector>

// One student's answers to a vote.
struct AnswerRecord
{
    QString peerId;
    QStringList answers;
    QDateTime date;
    bool closed = false;
};

// A classroom vote: title, duration, questions with their possible answers, and the answers
// received. A plain copyable value that crosses threads in queued signals.
class Vote
{
public:
    int timeout() const { return m_timeout; }
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }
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

    void setQuestion(const QString &text, const QStringList &possibleAnswers);
    QStringList possibleAnswers(const QString &question) const;
    void setAnswer(const QString &peerId, const QString &peerName, const QStringList &answers,
                   const QDateTime &date, bool closed);
    int answerCount() const { return m_answers.size(); }

    void clear();
    bool isEmpty() const
    {
        return m_questions.isEmpty() && m_possibleAnswers.isEmpty() && m_answers.isEmpty();
    }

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
