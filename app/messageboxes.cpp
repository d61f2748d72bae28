/*
 * Turns each posted message or question into its own QMessageBox that does not block the caller.
 * The constructor installs two handlers in UserMessage that call back into this object, and the
 * destructor takes them out again. A box deletes itself when closed, so the list of boxes holds
 * guarded pointers that turn null by themselves. An answer travels from the pressed button back
 * through UserMessage::answer.
 */
#include "app/messageboxes.h"

#include <QAbstractButton>
#include <QDebug>
#include <QMessageBox>
#include <QWidget>

MessageBoxes::MessageBoxes(QWidget *window) : QObject(window), m_window(window)
{
    UserMessage::setHandler([this](const QString &text, bool modal) { showMessage(text, modal); });
    UserMessage::setQuestionHandler(
        [this](const UserMessage::Question &question) { showQuestion(question); });
}

// The handlers hold this object's pointer, so they are cleared before anything else goes. Boxes
// already closed have become null in the list, and deleting null does nothing.
MessageBoxes::~MessageBoxes()
{
    UserMessage::setHandler({});
    UserMessage::setQuestionHandler({});
    for (const QPointer<QWidget> &box : qAsConst(m_boxes))
        delete box.data();
}

void MessageBoxes::showMessage(const QString &text, bool modal)
{
    qDebug().noquote() << "MessageBoxes: message:" << text;
    auto *box = new QMessageBox(QMessageBox::Information, tr("Messages"), text, QMessageBox::Close, m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    // Entries of boxes that have since been deleted are null by now. Dropping them on each new box
    // keeps the list from growing for as long as the program runs.
    m_boxes.removeAll(QPointer<QWidget>());
    m_boxes.append(box);
    box->show();
}

void MessageBoxes::showQuestion(const UserMessage::Question &question)
{
    qDebug().noquote() << "MessageBoxes: question:" << question.text;
    auto *box = new QMessageBox(QMessageBox::Question, tr("Messages"), question.text, QMessageBox::NoButton,
                                m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(question.modal ? Qt::ApplicationModal : Qt::NonModal);
    // A question that takes a role brings its own buttons. The others get Ok and Cancel, of which
    // only Ok has the accept role and so answers true.
    if (question.answersWithRole())
        box->setStandardButtons(QMessageBox::StandardButtons(int(question.buttons)));
    else
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    // Only a button answers: a box closed otherwise (the window closing with it) leaves the
    // question unanswered, as the message hub keeps an entry until one of its buttons is pressed.
    connect(box, &QMessageBox::buttonClicked, box, [box, question](QAbstractButton *button) {
        const QDialogButtonBox::ButtonRole role = QDialogButtonBox::ButtonRole(box->buttonRole(button));
        if (question.answersWithRole())
            UserMessage::answer(question, role);
        else
            UserMessage::answer(question, role == QDialogButtonBox::AcceptRole);
    });
    m_boxes.removeAll(QPointer<QWidget>());
    m_boxes.append(box);
    box->show();
}
