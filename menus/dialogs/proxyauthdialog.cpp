/*
 * Asks for a proxy user name and password and hands them to Settings. The proxy handler reaches
 * the dialog through a callback registered during static initialisation, and learns from its
 * result only whether the user confirmed. The credentials themselves travel through Settings, so
 * ok() stores them before it ends the dialog. Both ok() and closeWindow() empty the fields on the
 * way out.
 */
#include "menus/dialogs/proxyauthdialog.h"

#include "app/settings/networkproxyhandler.h"
#include "app/settings/settings.h"
#include "widgets/customdialogheader.h"
#include "widgets/keyboard/keyboard.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
// The proxy handler sits below the dialogs; it asks through the dialog registered here.
const bool proxyauthdialogRegistration = [] {
    // Only the callback is stored at this point; Settings and the dialog are not touched until the
    // handler asks, since widgets cannot be created before the application object exists. The
    // constant exists just to make this initialiser run.
    NetworkProxyHandler::setLoginAsker([] {
        // The dialog lives on the stack and exec() blocks until it is answered. Its fields are
        // gone when the callback returns, so the caller has to take the credentials from Settings.
        ProxyAuthDialog dialog(Settings::instance()->mainWidget());
        return dialog.exec() == QDialog::Accepted;
    });
    return true;
}();
} // namespace

ProxyAuthDialog::ProxyAuthDialog(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ProxyAuthDialog"));
    setAttribute(Qt::WA_AlwaysStackOnTop);
    setWindowTitle(tr("Proxy authentication"));
    resize(406, 199);
    // The selector goes by object name, so the border and background do not spread to the child
    // widgets. It must match the name set above.
    setStyleSheet(QStringLiteral("QWidget#ProxyAuthDialog {\n\tbackground-color: rgb(236,240,241);\n"
                                 "\tborder: 2px solid  rgb(38,41,47);\n}"));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_header = new CustomDialogHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setMinimumHeight(40);
    m_header->setTitle(tr("Proxy authentication"));
    m_header->setMoveTarget(true, this);
    verticalLayout->addWidget(m_header);

    auto *widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    verticalLayout->addWidget(widget, 1);
    auto *verticalLayout2 = new QVBoxLayout(widget);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));

    auto *formLayout = new QFormLayout();
    formLayout->setObjectName(QStringLiteral("formLayout"));
    auto *label = new QLabel(tr("User name:"), widget);
    label->setObjectName(QStringLiteral("label"));
    m_name = new QLineEdit(widget);
    m_name->setObjectName(QStringLiteral("lE_Name"));
    auto *label2 = new QLabel(tr("Password:"), widget);
    label2->setObjectName(QStringLiteral("label_2"));
    m_password = new QLineEdit(widget);
    m_password->setObjectName(QStringLiteral("lE_pwd"));
    m_password->setEchoMode(QLineEdit::Password);
    formLayout->addRow(label, m_name);
    formLayout->addRow(label2, m_password);
    verticalLayout2->addLayout(formLayout);
    // The expanding spacer takes the spare height and keeps the buttons at the bottom.
    verticalLayout2->addItem(new QSpacerItem(20, 53, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ok = new QPushButton(tr("Ok"), widget);
    m_ok->setObjectName(QStringLiteral("pB_Ok"));
    m_cancel = new QPushButton(tr("Cancel"), widget);
    m_cancel->setObjectName(QStringLiteral("pB_Cancel"));
    horizontalLayout->addWidget(m_ok);
    horizontalLayout->addWidget(m_cancel);
    verticalLayout2->addLayout(horizontalLayout);

    connect(m_ok, &QPushButton::clicked, this, &ProxyAuthDialog::ok);
    connect(m_cancel, &QPushButton::clicked, this, &ProxyAuthDialog::closeWindow);
    connect(m_header, &CustomDialogHeader::hideWidgetRequest, this, &ProxyAuthDialog::closeWindow);
    Keyboard::instance()->addToMonitor(this, true);
}

// The texts must be copied before clearFields() wipes them. accept() comes last because it ends
// exec() with the result that the callback turns into true.
void ProxyAuthDialog::ok()
{
    Settings *settings = Settings::instance();
    settings->setProxyUserName(m_name->text());
    settings->setProxyPassword(m_password->text());
    clearFields();
    accept();
}

// Used by Cancel and by the header's close request. Settings keeps whatever it held, and the
// callback returns false.
void ProxyAuthDialog::closeWindow()
{
    clearFields();
    reject();
}

void ProxyAuthDialog::clearFields()
{
    m_name->clear();
    m_password->clear();
}
