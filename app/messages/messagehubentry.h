#pragma once

#include <QDialogButtonBox>
#include <QFrame>

class QAbstractButton;
class QLabel;

// One posted message of the hub: the time, the text and a row of standard buttons. It answers
// once, when a button is pressed, and then leaves the list.
class MessageHubEntry : public QFrame
{
    Q_OBJECT

public:
    explicit MessageHubEntry(QWidget *parent = nullptr);

    void setButtons(QDialogButtonBox::StandardButtons buttons);
    void setText(const QString &text);
    QString text() const;
    void setModal(bool modal);
    bool isModal() const { return m_modal; }
    // Answered entries wait only for their deletion.
    bool isAnswered() const { return m_answered; }
    void setTextColor(const QColor &color);
    QDialogButtonBox *buttonBox() const { return m_buttonBox; }
    QString timeText() const;

public slots:
    void on_buttonBox_clicked(QAbstractButton *button);
    void updateScale();

signals:
    void finished(bool accepted);
    void finished(QDialogButtonBox::ButtonRole role);

protected:
    bool event(QEvent *event) override;

private:
    void keepWholeText();

    QLabel *m_textLabel;
    QLabel *m_timeLabel;
    QDialogButtonBox *m_buttonBox;
    QString m_text;
    bool m_modal = false;
    bool m_answered = false;
};
