#pragma once

#include "widgets/customwidget.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The "Authorization" window of the Drive sign-in: first it offers to open the consent page in
// the browser, then it takes the code the provider showed there.
class GoogleDriveAuthWidget : public CustomWidget
{
    Q_OBJECT
public:
    explicit GoogleDriveAuthWidget(QWidget *parent = nullptr);

    void setCodeEntry(bool codeEntry);
    bool codeEntry() const { return m_codeEntry; }

signals:
    void cancelled();
    void accepted();
    void authCodeReceived(const QString &code);

private slots:
    void on_buttonCancel_clicked();
    void on_buttonOK_clicked();
    void updateScale();

private:
    QLabel *m_message;
    QWidget *m_authCodeWidget;
    QLineEdit *m_authCode;
    bool m_codeEntry = false;
};
