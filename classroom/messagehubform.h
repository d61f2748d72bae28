#pragma once

#include "widgets/customwidget.h"

#include <QDialogButtonBox>
#include <QPointer>
#include <QQueue>

class QLabel;
class QPushButton;

// The message hub: messages and questions queue here and are shown one at a time until the
// user answers them; the answer to a question reaches the asking object's slot.
class MessageHubForm : public CustomWidget
{
    Q_OBJECT

public:
    static MessageHubForm *instance();
    static MessageHubForm *instanceWithParent(QWidget *parent);

    void addMessage(const QString &text, bool modal = false);
    // The slot is given as SLOT(name(bool)); it receives true for OK.
    void addQuestion(const QString &text, QObject *receiver, const char *slot, bool modal = false);
    int pendingCount() const { return m_queue.size(); }
    QString currentText() const;
    bool hasUnread() const { return m_unread; }

public slots:
    void onFinished(bool accepted);

signals:
    void newMessageAvailable(bool available);

protected:
    void showEvent(QShowEvent *event) override;

private:
    explicit MessageHubForm(QWidget *parent);

    struct Entry
    {
        QString text;
        bool question = false;
        QPointer<QObject> receiver;
        QByteArray slot;
    };

    void enqueue(const Entry &entry);
    void showHead();
    void setUnread(bool unread);

    QQueue<Entry> m_queue;
    QLabel *m_text;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    bool m_unread = false;
};
