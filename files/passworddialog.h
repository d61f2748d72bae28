#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class PasswordDialog;
}

// Asks for the password of an encrypted document.
class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PasswordDialog(QWidget *parent = nullptr);
    ~PasswordDialog() override;

    // Shows the dialog modally; returns the typed password (empty when nothing was typed),
    // or a null string when the dialog was cancelled or closed.
    QString prompt(const QString &text);

private:
    QPoint centrePoint() const;

    Ui::PasswordDialog *ui;
};
