#pragma once

#include "widgets/customwidget.h"

class CustomDialogHeader;
class QLabel;

// A message box in the kit's style: a title bar, a wrapped text and a yes button (and, when asked
// for, a no button), answered synchronously through a local event loop. Closing it answers no.
class CustomMessageBox : public CustomWidget
{
    Q_OBJECT

public:
    // A non-modal box that waits for its answer; true for yes.
    static bool askQuestion(const QString &title, const QString &text, bool withNoButton,
                            QWidget *parent = nullptr);
    // The same, application-modal.
    static bool askQuestionModal(const QString &title, const QString &text, bool withNoButton,
                                 QWidget *parent = nullptr);
    // A box with the yes button only.
    static bool showMessage(const QString &title, const QString &text, QWidget *parent = nullptr);

    CustomMessageBox(const QString &title, const QString &text, bool withNoButton, QWidget *parent = nullptr);

    bool result() const { return m_result; }
    bool isAnswered() const { return m_answered; }
    CustomDialogHeader *header() const { return m_header; }
    QLabel *label() const { return m_label; }
    CustomWidget *buttonsRow() const { return m_buttonsRow; }
    CustomWidget *yesButton() const { return m_yesButton; }
    CustomWidget *noButton() const { return m_noButton; }
    // Shows the box and runs a local event loop until it is answered; logs and returns the answer.
    bool waitForAnswer();

signals:
    void finished();

public slots:
    void buttonClicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    static bool ask(const QString &title, const QString &text, bool withNoButton, QWidget *parent,
                    bool modal);

    bool m_result = false;
    bool m_answered = false;
    CustomDialogHeader *m_header;
    QLabel *m_label;
    CustomWidget *m_buttonsRow;
    CustomWidget *m_yesButton;
    CustomWidget *m_noButton = nullptr;
};
