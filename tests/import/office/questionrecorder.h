#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

// Stands in for the message hub while installed: records what was posted and asked, and answers
// every question with the given answer.
class QuestionRecorder
{
public:
    explicit QuestionRecorder(bool answer = true);
    ~QuestionRecorder();

    void setAnswer(bool answer) { m_answer = answer; }
    QStringList messages;
    QStringList questions;
    // The object each question names as its asker, in the order asked.
    QList<const QObject *> askers;

private:
    bool m_answer;
};
