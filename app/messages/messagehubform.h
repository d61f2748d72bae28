#pragma once

#include "widgets/customwidget.h"

#include <QDialogButtonBox>
#include <QList>

class CustomDialogHeader;
class MessageHubEntry;
class QScrollArea;
class QVBoxLayout;

// The one window where any part of the program posts a message or a question for the user,
// newest on top. An asking object names one of its slots ("1continueX(bool)" answers with the
// accepted flag, any other signature with the pressed button's role); the answer goes there.
// A question whose asker is a widget in a shown window opens centred over that window (kept on
// the screen). While it exists it is the program's UserMessage channel.
class MessageHubForm : public CustomWidget
{
    Q_OBJECT

public:
    static MessageHubForm *instance();
    static MessageHubForm *instanceWithParent(QWidget *parent);
    // Gives the UserMessage channel back to the log.
    ~MessageHubForm() override;

    // The entries waiting for an answer, newest first.
    QList<MessageHubEntry *> entries() const;
    bool isModalMode() const { return windowModality() == Qt::ApplicationModal; }
    CustomDialogHeader *header() const { return m_header; }

public slots:
    void addMessage(QString message, bool isModal = false);
    void addMessage(QString message, bool isModal, QDialogButtonBox::StandardButtons buttons,
                    QWidget *caller = nullptr, const char *slot = nullptr);
    void addQuestion(QString message);
    void addQuestion(QString message, bool isModal);
    void addQuestion(QString message, QWidget *caller, const char *slot, bool isModal = true);
    void onFinished(bool result);
    void updateScale();

signals:
    void newMessageAvailable(bool available);
    void messageFinished(bool result);

private:
    explicit MessageHubForm(QWidget *parent);
    void placeOver(const QObject *asker);
    MessageHubEntry *post(const QString &message, bool isModal, QDialogButtonBox::StandardButtons buttons);
    void installAsUserMessageChannel();
    void setModalMode(bool modal);

    CustomDialogHeader *m_header;
    QScrollArea *m_scrollArea;
    QVBoxLayout *m_listLayout;
};
