#pragma once

#include <QByteArray>
#include <QDialogButtonBox>
#include <QPointer>
#include <QString>

#include <functional>

// The channel through which the program posts a message or a question for the user without
// knowing the window that shows it; the message hub installs itself as the handler. Until one is
// installed, messages go to the log and questions are answered "no" (Cancel), so nothing waits.
namespace UserMessage {
using Handler = std::function<void(const QString &text, bool modal)>;
void setHandler(Handler handler);
void post(const QString &text, bool modal = false);

// A question whose answer arrives later as a call of one of the receiver's slots, named by its
// signature as SLOT() writes it. Without buttons it offers OK and Cancel and the slot takes a
// bool (accepted); with buttons the slot takes the pressed button's QDialogButtonBox::ButtonRole.
struct Question
{
    QString text;
    QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::NoButton;
    QPointer<QObject> receiver;
    QByteArray slot;
    bool modal = true;

    bool answersWithRole() const { return buttons != QDialogButtonBox::NoButton; }
};
using QuestionHandler = std::function<void(const Question &question)>;
void setQuestionHandler(QuestionHandler handler);
void ask(const QString &text, QObject *receiver, const char *slot, bool modal = true);
void ask(const QString &text, QDialogButtonBox::StandardButtons buttons, QObject *receiver, const char *slot,
         bool modal = true);
// Delivers an answer to the question's slot; nothing happens when the receiver has gone.
void answer(const Question &question, bool accepted);
void answer(const Question &question, QDialogButtonBox::ButtonRole role);
} // namespace UserMessage
