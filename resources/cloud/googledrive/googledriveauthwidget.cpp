/*
 * Builds a two-step window in code and turns its buttons into signals; it makes no request and
 * opens no browser itself. One flag, changed through setCodeEntry, decides both what is on screen
 * and what OK means: accepted in the first step, authCodeReceived with the typed text in the
 * second. A click neither hides the window nor moves it on, so the listener has to do both.
 */
#include "resources/cloud/googledrive/googledriveauthwidget.h"

#include "app/settings/settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

GoogleDriveAuthWidget::GoogleDriveAuthWidget(QWidget *parent) : CustomWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("GoogleDriveAuthWidget"));
    resize(400, 101);
    auto *box = new QVBoxLayout(this);
    box->setObjectName(QStringLiteral("verticalLayout"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    box->addWidget(m_message);

    m_authCodeWidget = new QWidget(this);
    m_authCodeWidget->setObjectName(QStringLiteral("authCodeWidget"));
    auto *codeRow = new QHBoxLayout(m_authCodeWidget);
    codeRow->setObjectName(QStringLiteral("horizontalLayout"));
    auto *label = new QLabel(tr("Authorization code"), m_authCodeWidget);
    label->setObjectName(QStringLiteral("labelAuthCode"));
    m_authCode = new QLineEdit(m_authCodeWidget);
    m_authCode->setObjectName(QStringLiteral("authCode"));
    codeRow->addWidget(label);
    codeRow->addWidget(m_authCode);
    box->addWidget(m_authCodeWidget);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("buttonCancel"));
    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("buttonOK"));
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(ok);
    box->addLayout(buttons);
    box->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Ties on_buttonCancel_clicked and on_buttonOK_clicked to the buttons by object name, so it
    // must come after both are named and parented; renaming only one side leaves the button
    // without its slot.
    QMetaObject::connectSlotsByName(this);
    setWindowTitle(tr("Authorization"));
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &GoogleDriveAuthWidget::updateScale);
    setCodeEntry(false);
}

void GoogleDriveAuthWidget::setCodeEntry(bool codeEntry)
{
    m_codeEntry = codeEntry;
    // Cleared on a switch in either direction, so a code typed in an earlier attempt is not sent
    // again.
    m_authCode->clear();
    m_authCodeWidget->setVisible(codeEntry);
    m_message->setText(codeEntry ? tr("Enter the received authorization code.")
                                 : tr("Open the browser to allow the application to use your Google Drive."));
    // The wrapped message and the code row take the height they need.
    resize(qMax(width(), 400), qMax(heightForWidth(qMax(width(), 400)), sizeHint().height()));
}

void GoogleDriveAuthWidget::on_buttonCancel_clicked()
{
    emit cancelled();
}

void GoogleDriveAuthWidget::on_buttonOK_clicked()
{
    // The code goes out without surrounding blanks; an empty field still emits, with an empty
    // string.
    if (m_codeEntry)
        emit authCodeReceived(m_authCode->text().trimmed());
    else
        emit accepted();
}

void GoogleDriveAuthWidget::updateScale() {}
