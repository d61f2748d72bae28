/*
 * Passes each message or question to the handler in force, or falls back on the log when there is
 * none. Both forms of ask() fill a Question and hand it to dispatch(). The reply comes back
 * through answer(), which turns the stored slot text into a method name and calls it on the
 * receiver.
 */
#include "app/services/usermessage.h"

#include <QDebug>
#include <QMetaObject>

namespace UserMessage {

static Handler &handler()
{
    // Built on first use, so a handler can be set even while other statics are still being
    // constructed. It starts empty, which post() tests for.
    static Handler h;
    return h;
}

static QuestionHandler &questionHandler()
{
    static QuestionHandler h;
    return h;
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

void post(const QString &text, bool modal)
{
    if (handler()) {
        handler()(text, modal);
        return;
    }
    qWarning().noquote() << "UserMessage:" << text;
}

void setQuestionHandler(QuestionHandler h)
{
    questionHandler() = std::move(h);
}

static void dispatch(const Question &question)
{
    if (questionHandler()) {
        questionHandler()(question);
        return;
    }
    // This answer is given at once, so the receiver's slot runs before ask() returns.
    qWarning().noquote() << "UserMessage: nobody to ask:" << question.text;
    if (question.answersWithRole())
        answer(question, QDialogButtonBox::RejectRole);
    else
        answer(question, false);
}

void ask(const QString &text, QObject *receiver, const char *slot, bool modal)
{
    Question question;
    question.text = text;
    question.receiver = receiver;
    question.slot = slot;
    question.modal = modal;
    dispatch(question);
}

void ask(const QString &text, QDialogButtonBox::StandardButtons buttons, QObject *receiver, const char *slot,
         bool modal)
{
    Question question;
    question.text = text;
    // Passing NoButton here makes answersWithRole() false, and the slot is then called with a
    // bool.
    question.buttons = buttons;
    question.receiver = receiver;
    question.slot = slot;
    question.modal = modal;
    dispatch(question);
}

// SLOT() puts a code digit before the signature; the method name ends at the parenthesis.
static QByteArray methodName(const QByteArray &slot)
{
    // invokeMethod() wants the bare name: "1done(bool)" becomes "done(bool)" and then "done". A
    // name without digit or parenthesis passes unchanged.
    QByteArray name = slot;
    if (!name.isEmpty() && name.at(0) >= '0' && name.at(0) <= '9')
        name.remove(0, 1);
    const int paren = name.indexOf('(');
    return paren < 0 ? name : name.left(paren);
}

void answer(const Question &question, bool accepted)
{
    // The QPointer clears itself when the receiver is destroyed, so a late answer ends here.
    if (!question.receiver)
        return;
    const QByteArray name = methodName(question.slot);
    // The direct call runs the slot in the caller's thread before answer() returns. The lookup
    // goes by name and argument type and fails if the slot takes no bool.
    if (!QMetaObject::invokeMethod(question.receiver, name.constData(), Qt::DirectConnection,
                                   Q_ARG(bool, accepted)))
        qWarning() << "UserMessage: no answer slot" << question.slot;
}

void answer(const Question &question, QDialogButtonBox::ButtonRole role)
{
    if (!question.receiver)
        return;
    const QByteArray name = methodName(question.slot);
    if (!QMetaObject::invokeMethod(question.receiver, name.constData(), Qt::DirectConnection,
                                   Q_ARG(QDialogButtonBox::ButtonRole, role)))
        qWarning() << "UserMessage: no answer slot" << question.slot;
}

} // namespace UserMessage
