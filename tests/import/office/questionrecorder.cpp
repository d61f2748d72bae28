/*
 * Routes posted messages and questions into this object's lists and answers each question at once
 * with the current answer.
 */
#include "questionrecorder.h"

#include "app/services/usermessage.h"

QuestionRecorder::QuestionRecorder(bool answer) : m_answer(answer)
{
    UserMessage::setHandler([this](const QString &text, bool) { messages.append(text); });
    UserMessage::setQuestionHandler([this](const UserMessage::Question &question) {
        questions.append(question.text);
        askers.append(question.receiver.data());
        UserMessage::answer(question, m_answer);
    });
}

QuestionRecorder::~QuestionRecorder()
{
    // The handlers capture this, so they must go before the object does.
    UserMessage::setHandler({});
    UserMessage::setQuestionHandler({});
}
