#pragma once

#include "app/usermessage.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Shows the user's messages and questions (UserMessage) as message boxes over the main window,
// one box each, without blocking: the standing channel until the message hub takes over by
// installing its own handlers. Installed while it exists; the boxes still open go with it,
// unanswered.
class MessageBoxes : public QObject
{
    Q_OBJECT

public:
    explicit MessageBoxes(QWidget *window);
    ~MessageBoxes() override;

private:
    void showMessage(const QString &text, bool modal);
    void showQuestion(const UserMessage::Question &question);

    QPointer<QWidget> m_window;
    QList<QPointer<QWidget>> m_boxes;
};
