#pragma once

#include <QDialog>

class CustomDialogHeader;
class QLineEdit;
class QPushButton;

// Asks for the credentials of an authenticating proxy. It only collects them: on "Ok" they go to the
// settings store in memory, which decides how they are kept.
class ProxyAuthDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ProxyAuthDialog(QWidget *parent = nullptr);

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *passwordEdit() const { return m_password; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    CustomDialogHeader *header() const { return m_header; }

public slots:
    void ok();
    void closeWindow();

private:
    void clearFields();

    CustomDialogHeader *m_header;
    QLineEdit *m_name;
    QLineEdit *m_password;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
