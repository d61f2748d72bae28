/*
 * Shows queued messages and questions one at a time in a single shared window. addMessage and
 * addQuestion append to m_queue, showHead displays its head, and a button runs onFinished, which
 * removes the head, passes on the answer and shows the next. The entry on screen thus stays in the
 * queue until it is answered. The unread flag rises when an entry arrives while the window is
 * hidden.
 */
#include "classroom/messagehubform.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Becomes null when the window is destroyed, for instance with its parent, so that the next call
// creates a new one.
QPointer<MessageHubForm> s_hub;
}

MessageHubForm *MessageHubForm::instance()
{
    return instanceWithParent(nullptr);
}

// The parent counts only for the call that creates the window; later calls get the existing one,
// whatever they pass.
MessageHubForm *MessageHubForm::instanceWithParent(QWidget *parent)
{
    if (!s_hub)
        s_hub = new MessageHubForm(parent);
    return s_hub;
}

MessageHubForm::MessageHubForm(QWidget *parent) : CustomWidget(parent)
{
    setObjectName(QStringLiteral("MessageHubForm"));
    if (!parent)
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setBackgroundColor(QColor(236, 240, 241));
    setBorder(true, QColor(66, 71, 82), 2);
    setMinimumSize(360, 140);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    m_text->setStyleSheet(QStringLiteral("QLabel { color : black; }"));
    layout->addWidget(m_text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(tr("OK"), this);
    m_cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { onFinished(true); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { onFinished(false); });
    hide();
    // Fills in the texts for the empty queue, as nothing has been added yet.
    showHead();
}

void MessageHubForm::addMessage(const QString &text, bool modal)
{
    Q_UNUSED(modal)
    Entry entry;
    entry.text = text;
    enqueue(entry);
}

void MessageHubForm::addQuestion(const QString &text, QObject *receiver, const char *slot, bool modal)
{
    Q_UNUSED(modal)
    Entry entry;
    entry.text = text;
    entry.question = true;
    entry.receiver = receiver;
    // SLOT() puts a code digit before the signature; invokeMethod wants the bare name.
    QByteArray name(slot ? slot : "");
    if (!name.isEmpty() && name.at(0) >= '0' && name.at(0) <= '9')
        name.remove(0, 1);
    // SLOT(done(bool)) arrives as "1done(bool)": the digit went above, and cutting at the
    // parenthesis leaves "done". The slot must take one bool, the answer.
    entry.slot = name.left(name.indexOf('('));
    enqueue(entry);
}

void MessageHubForm::enqueue(const Entry &entry)
{
    qDebug().noquote() << "MessageHubForm: message queued:" << entry.text;
    m_queue.enqueue(entry);
    // A size of 1 means the new entry is the head; otherwise an earlier one is still on display
    // and must stay.
    if (m_queue.size() == 1)
        showHead();
    if (!isVisible())
        setUnread(true);
}

QString MessageHubForm::currentText() const
{
    return m_queue.isEmpty() ? QString() : m_queue.head().text;
}

void MessageHubForm::showHead()
{
    if (m_queue.isEmpty()) {
        m_text->setText(tr("No messages."));
        m_ok->setText(tr("Close"));
        m_cancel->hide();
        return;
    }
    const Entry &entry = m_queue.head();
    m_text->setText(entry.text);
    m_ok->setText(entry.question ? tr("OK") : tr("Close"));
    m_cancel->setVisible(entry.question);
}

void MessageHubForm::onFinished(bool accepted)
{
    // With nothing queued the button just closes the window.
    if (m_queue.isEmpty()) {
        hideWidget();
        return;
    }
    const Entry entry = m_queue.dequeue();
    // Queued, so the slot runs later from the receiver's event loop, after this method has moved
    // on to the next entry.
    if (entry.question && entry.receiver && !entry.slot.isEmpty())
        QMetaObject::invokeMethod(entry.receiver, entry.slot.constData(), Qt::QueuedConnection,
                                  Q_ARG(bool, accepted));
    showHead();
    if (m_queue.isEmpty()) {
        hideWidget();
        setUnread(false);
    }
}

void MessageHubForm::setUnread(bool unread)
{
    // The signal goes out only on a real change, so repeated calls do not notify twice.
    if (m_unread == unread)
        return;
    m_unread = unread;
    emit newMessageAvailable(unread);
}

// Showing the window counts as reading, even with several entries still queued.
void MessageHubForm::showEvent(QShowEvent *event)
{
    CustomWidget::showEvent(event);
    setUnread(false);
}
