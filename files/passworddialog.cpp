#include "files/passworddialog.h"

#include "ui_passworddialog.h"

#include "app/settings/settings.h"

PasswordDialog::PasswordDialog(QWidget *parent) : QDialog(parent), ui(new Ui::PasswordDialog)
{
    ui->setupUi(this);
    setWindowTitle(tr("Password Protection?"));
    if (!parent)
        setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
}

PasswordDialog::~PasswordDialog()
{
    delete ui;
}

QPoint PasswordDialog::centrePoint() const
{
    if (const QWidget *owner = parentWidget())
        return QPoint(int(owner->x() + owner->width() / 2.0), int(owner->y() + owner->height() / 2.0));
    // Without a parent: the screen that shows the main window.
    const QRect screen = Settings::instance()->currentScreenGeometry();
    return QPoint(int(screen.x() + screen.width() / 2.0), int(screen.y() + screen.height() / 2.0));
}

QString PasswordDialog::prompt(const QString &text)
{
    ui->label->setText(text);
    ui->lineEdit->clear();
    const QPoint centre = centrePoint();
    move(centre.x() - int(width() / 2.0), centre.y() - int(height() / 2.0));
    if (exec() != QDialog::Accepted)
        return QString();
    const QString password = ui->lineEdit->text();
    // OK with nothing typed is an empty password, never the null string of Cancel.
    return password.isNull() ? QStringLiteral("") : password;
}
