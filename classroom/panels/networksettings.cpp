/*
 * Shows the computer's addresses and lets the multicast values be edited once the page is
 * unlocked. Values travel from MulticastSettings into the fields in loadSettings and back in
 * applySettings, and both end by locking the page. One password dialog, created on first use,
 * serves two purposes: checking a password to unlock and taking a new one. Its signals are rewired
 * at each opening, and m_choosingFirst tells the slot for a new password whether the page should
 * open afterwards. The note and the unlock button's text are refreshed whenever the lock or the
 * password changes.
 */
#include "classroom/panels/networksettings.h"

#include "app/services/usermessage.h"
#include "app/settings/multicastsettings.h"
#include "app/settings/settings.h"
#include "widgets/customwidget.h"
#include "widgets/keyboard/keyboard.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

namespace {
// The keyboard icon beside a focused field: 40 pixels, 5 below the field.
constexpr int KeyboardIconRoom = 48;

const QString GroupToolTip = QStringLiteral(
    "<html><head/><body><p><span style=\" font-weight:600;\">Multicast group adress.</span></p>"
    "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">"
    "<tr><td>224.0.0.0 to 224.0.0.255</td><td>Reserved for well-known multicast addresses.</td></tr>"
    "<tr><td>224.0.1.0 to 238.255.255.255</td><td>Globally scoped (Internet-wide) multicast "
    "addresses.</td></tr>"
    "<tr><td>239.0.0.0 to 239.255.255.255</td><td>Locally scoped multicast addresses: use these.</td></tr>"
    "</table></body></html>");

// The size given here lasts only until updateScale, which the constructor calls after building the
// form.
CustomWidget *makeButton(QWidget *parent, const QString &name, const QString &text, int width)
{
    auto *button = new CustomWidget(parent);
    button->setObjectName(name);
    button->setFixedWidgetSize(width, 30);
    button->setText(text, Qt::AlignCenter);
    button->setTextColor(Qt::white);
    button->setBorder(true, Qt::black, 1);
    button->setBackgroundColors(QColor(38, 41, 47), QColor(2, 180, 254));
    return button;
}

// Qt does not accept a pixel size of zero or less, and a small scale can truncate to 0, so 1 is
// the lowest size.
void setPixelSize(QWidget *widget, int pixels)
{
    QFont font = widget->font();
    font.setPixelSize(qMax(1, pixels));
    widget->setFont(font);
}
} // namespace

NetworkSettings::NetworkSettings(QWidget *parent) : QWidget(parent)
{
    buildForm();
    // This needs the finished form, because it enables and disables widgets made in buildForm and
    // writes the note.
    setLocked(true);
    connect(m_unlock, &CustomWidget::pressed, this, &NetworkSettings::unlockSettings);
    connect(m_changePassword, &CustomWidget::pressed, this, &NetworkSettings::changeAccessPassword);
    // The signal connected below reports later scale changes only, so the first scaling is done by
    // hand.
    updateScale();
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &NetworkSettings::updateScale);
}

void NetworkSettings::buildForm()
{
    setObjectName(QStringLiteral("NetworkSettings"));
    setWindowTitle(QStringLiteral("Form"));
    resize(467, 370);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_3"));
    outer->setSpacing(5);
    outer->setContentsMargins(10, 10, 10, 20);

    // Everything the password guards is a child of this widget, so disabling it disables the
    // fields and the change button together. The unlock button and the note belong to the page
    // itself and stay usable while it is locked. A new guarded control must be placed in here.
    m_lockWidget = new QWidget(this);
    m_lockWidget->setObjectName(QStringLiteral("lockWidget"));
    auto *locked = new QVBoxLayout(m_lockWidget);
    locked->setObjectName(QStringLiteral("verticalLayout_2"));
    QMargins margins = locked->contentsMargins();
    margins.setLeft(0);
    margins.setBottom(0);
    locked->setContentsMargins(margins);
    m_networkAddressLabel = new QLabel(m_lockWidget);
    m_networkAddressLabel->setObjectName(QStringLiteral("networkAddressLabel"));
    // Interface names come from the system: text, never markup.
    m_networkAddressLabel->setTextFormat(Qt::PlainText);
    m_networkAddressLabel->setFont(QFont(QStringLiteral("Sans"), 11));
    locked->addWidget(m_networkAddressLabel);

    m_multicast = new QGroupBox(tr("Use multicasting (uncheck to use broadcast)"), m_lockWidget);
    m_multicast->setObjectName(QStringLiteral("gB_MultiCast_Settings"));
    m_multicast->setFlat(true);
    m_multicast->setCheckable(true);
    m_multicast->setFont(QFont(QStringLiteral("Source Sans Pro"), 12));
    auto *multicastLayout = new QVBoxLayout(m_multicast);
    multicastLayout->setObjectName(QStringLiteral("verticalLayout"));
    auto *groupRow = new QHBoxLayout;
    m_groupLabel = new QLabel(tr("Multicast group ip"), m_multicast);
    m_groupLabel->setObjectName(QStringLiteral("l_GroupIp"));
    groupRow->addWidget(m_groupLabel);
    m_groupIp = new QLineEdit(m_multicast);
    m_groupIp->setObjectName(QStringLiteral("lE_groupIP"));
    m_groupIp->setClearButtonEnabled(true);
    // Four numbers of up to three digits; a mask would pad a short number with blanks the
    // reader sees inside the address.
    m_groupIp->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{1,3}(\\.\\d{1,3}){3}")), m_groupIp));
    m_groupIp->setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhNoPredictiveText);
    m_groupIp->setToolTip(GroupToolTip);
    groupRow->addWidget(m_groupIp);
    multicastLayout->addLayout(groupRow);
    auto *ttlRow = new QHBoxLayout;
    m_ttlLabel = new QLabel(tr("TTL:"), m_multicast);
    m_ttlLabel->setObjectName(QStringLiteral("l_TTL"));
    ttlRow->addWidget(m_ttlLabel);
    m_ttl = new QSpinBox(m_multicast);
    m_ttl->setObjectName(QStringLiteral("sB_TTL"));
    // The time-to-live field of an IPv4 packet is eight bits wide, hence 255 as the top. The box
    // clamps what loadSettings gives it: a value of 300 shows as 255, and applying then stores
    // 255.
    m_ttl->setRange(0, 255);
    m_ttl->setValue(1);
    m_ttl->setToolTip(tr("Multicast packet time to live"));
    ttlRow->addWidget(m_ttl);
    ttlRow->addStretch();
    multicastLayout->addLayout(ttlRow);
    locked->addWidget(m_multicast);
    // The expanding spacer takes the spare height and so keeps the note and the change button at
    // the bottom.
    locked->addSpacerItem(new QSpacerItem(20, 161, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_infoLabel =
        new QLabel(tr("Note:\nChanges made to network settings require application restart."), m_lockWidget);
    m_infoLabel->setObjectName(QStringLiteral("infoLabel"));
    m_infoLabel->setFont(QFont(QStringLiteral("Source Sans Pro"), 11));
    m_infoLabel->setWordWrap(true);
    locked->addWidget(m_infoLabel);
    auto *changeRow = new QHBoxLayout;
    m_changePassword = makeButton(m_lockWidget, QStringLiteral("pB_changePwd"), tr("Change Password"), 150);
    changeRow->addWidget(m_changePassword);
    changeRow->addStretch();
    locked->addLayout(changeRow);
    outer->addWidget(m_lockWidget);

    auto *unlockRow = new QHBoxLayout;
    m_unlock = makeButton(this, QStringLiteral("pB_Unlock"), tr("Unlock"), 120);
    unlockRow->addWidget(m_unlock);
    unlockRow->addStretch();
    outer->addLayout(unlockRow);
    m_lockNote = new QLabel(this);
    m_lockNote->setObjectName(QStringLiteral("lockNote"));
    m_lockNote->setTextFormat(Qt::PlainText);
    m_lockNote->setWordWrap(true);
    m_lockNote->setFont(QFont(QStringLiteral("Source Sans Pro"), 11));
    outer->addWidget(m_lockNote);
    outer->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

bool NetworkSettings::isLocked() const
{
    // The lock has no flag of its own: the enabled state of the guarded widget is the lock. Qt
    // also reports a widget as disabled while one of its parents is, so the page then counts as
    // locked too.
    return !m_lockWidget->isEnabled();
}

void NetworkSettings::setLocked(bool locked)
{
    // The state changes before the note is written, because showLockNote asks isLocked. The unlock
    // button is the mirror image of the guarded widget, so it can be pressed only while the page
    // is locked.
    m_lockWidget->setEnabled(!locked);
    m_unlock->setEnabled(locked);
    showLockNote();
}

bool NetworkSettings::hasNoPassword()
{
    return Settings::instance()->networkWidgetPwd().isEmpty();
}

// No password is built in: until one is set the page says how it is chosen, after that how it
// is unlocked.
void NetworkSettings::showLockNote()
{
    // The button's text depends on the password alone. The note looks at the lock first, and only
    // for a locked page does it distinguish between a password still to be chosen and one to be
    // typed.
    const bool first = hasNoPassword();
    m_unlock->setText(first ? tr("Set Password") : tr("Unlock"), Qt::AlignCenter);
    if (!isLocked())
        m_lockNote->setText(tr("Unlocked until the settings are applied or loaded again."));
    else if (first)
        m_lockNote->setText(tr("These settings are guarded by a panel password, and none is set yet. "
                               "Press Set Password to choose it: the page opens, and from then on "
                               "Unlock asks for it."));
    else
        m_lockNote->setText(tr("These settings are guarded by the panel password: press Unlock and "
                               "type it."));
}

// ---- the values

void NetworkSettings::loadSettings()
{
    // The fields are overwritten with the current values, so edits that were not applied are lost.
    // Setting them from code works while they are disabled.
    const MulticastSettings *multicast = MulticastSettings::instance();
    m_multicast->setChecked(multicast->isMulticasting());
    m_groupIp->setText(multicast->groupAddress().toString());
    m_ttl->setValue(multicast->ttl());
    setLocked(true);
}

QHostAddress NetworkSettings::multicastGroupFromText(const QString &text)
{
    // Read as four decimal numbers: the field pads them, and a leading zero is no octal here.
    const QStringList parts = text.split(QLatin1Char('.'));
    // Exactly four parts are required: "239.0.0" splits into three and an empty field into one,
    // and both give the null address that applySettings takes to mean no usable group.
    if (parts.size() != 4)
        return QHostAddress();
    quint32 value = 0;
    for (const QString &part : parts) {
        bool ok = false;
        const uint number = part.trimmed().toUInt(&ok, 10);
        if (!ok || number > 255)
            return QHostAddress();
        value = (value << 8) | number;
    }
    const QHostAddress address(value);
    return address.isMulticast() ? address : QHostAddress();
}

void NetworkSettings::applySettings()
{
    // A locked page writes nothing. As applying locks the page, a second call straight after the
    // first has no effect.
    if (isLocked())
        return;
    MulticastSettings *multicast = MulticastSettings::instance();
    multicast->setMulticasting(m_multicast->isChecked());
    // An emptied or mistyped field keeps the group the heartbeats use now.
    const QHostAddress group = multicastGroupFromText(m_groupIp->text());
    if (!group.isNull())
        multicast->setGroupAddress(group);
    else
        m_groupIp->setText(multicast->groupAddress().toString());
    multicast->setTtl(m_ttl->value());
    setLocked(true);
}

// ---- the panel password

void NetworkSettings::unlockSettings()
{
    // Whoever opens the page first on an installation that set none chooses the password.
    m_choosingFirst = hasNoPassword();
    // With no password set this passes false, so the dialog asks for a new password and its
    // acceptance goes to onChengePwd, which opens the page. Otherwise it goes to checkPwd.
    showPasswordDialog(!m_choosingFirst);
}

void NetworkSettings::changeAccessPassword()
{
    // A first choice that was cancelled leaves the flag set. Clearing it keeps a plain password
    // change from unlocking the page.
    m_choosingFirst = false;
    showPasswordDialog(false);
}

void NetworkSettings::showPasswordDialog(bool unlock)
{
    // The dialog, its style and its registration with the keyboard are set up once and kept for
    // later openings. The page is its parent and deletes it.
    if (!m_passwordDialog) {
        m_passwordDialog = new QInputDialog(this);
        m_passwordDialog->setObjectName(QStringLiteral("passwordDialog"));
        m_passwordDialog->setInputMode(QInputDialog::TextInput);
        m_passwordDialog->setTextEchoMode(QLineEdit::Password);
        // The settings page paints its widgets see-through; the dialog is a window of its own and
        // brings its own colours, so that its text stands on a background.
        m_passwordDialog->setStyleSheet(
            QStringLiteral("QInputDialog { background-color: rgb(255, 255, 255); }"
                           "QLabel { color: rgb(38, 41, 47); }"
                           "QLineEdit { background-color: rgb(255, 255, 255); color: rgb(0, 0, 0); "
                           "border: 1px solid rgb(120, 120, 120); padding: 2px; }"
                           "QPushButton { background-color: rgb(38, 41, 47); color: rgb(255, 255, 255); "
                           "border: 1px solid rgb(0, 0, 0); padding: 4px 14px; }"
                           "QPushButton:pressed { background-color: rgb(2, 180, 254); }"));
        Keyboard::instance()->addToMonitor(m_passwordDialog, true);
    }
    if (unlock) {
        // The wiring of the other purpose has to go first. If it stayed, a password typed to
        // unlock the page would also be taken as the new one. The unique connections keep repeated
        // openings from running a slot several times.
        disconnect(m_passwordDialog, &QDialog::accepted, this, &NetworkSettings::onChengePwd);
        connect(m_passwordDialog, &QDialog::accepted, this, &NetworkSettings::checkPwd, Qt::UniqueConnection);
        connect(m_passwordDialog, &QDialog::rejected, this, &NetworkSettings::checkPwd, Qt::UniqueConnection);
        m_passwordDialog->setWindowTitle(tr("Type password to access settings"));
        m_passwordDialog->setLabelText(tr("Panel password:"));
    } else {
        disconnect(m_passwordDialog, &QDialog::accepted, this, &NetworkSettings::checkPwd);
        disconnect(m_passwordDialog, &QDialog::rejected, this, &NetworkSettings::checkPwd);
        connect(m_passwordDialog, &QDialog::accepted, this, &NetworkSettings::onChengePwd,
                Qt::UniqueConnection);
        m_passwordDialog->setWindowTitle(tr("Type new password"));
        m_passwordDialog->setLabelText(tr("New password:"));
    }
    m_passwordDialog->setTextValue(QString());
    // The dialog is shown without blocking, so this method returns at once and the answer arrives
    // later through the slots connected above.
    m_passwordDialog->setModal(false);
    m_passwordDialog->show();
    // The keyboard icon shows below the field's right end, where Cancel would stand: the buttons
    // keep below it. The dialog lays out its buttons once it is shown.
    if (auto *buttons = m_passwordDialog->findChild<QDialogButtonBox *>())
        buttons->setContentsMargins(0, KeyboardIconRoom, 0, 0);
}

void NetworkSettings::checkPwd()
{
    // This slot can be called before a dialog exists. The text is then empty and the method
    // returns, so the pointer is valid wherever it is used below.
    const QString typed = m_passwordDialog ? m_passwordDialog->textValue() : QString();
    if (typed.isEmpty())
        return;
    if (Settings::instance()->networkWidgetPwdMatches(typed))
        setLocked(false);
    else
        wrongPasswordInfo();
    // What was typed is not kept in the dialog once it has been checked.
    m_passwordDialog->setTextValue(QString());
}

void NetworkSettings::onChengePwd()
{
    const QString typed = m_passwordDialog ? m_passwordDialog->textValue() : QString();
    if (typed.isEmpty())
        return;
    // The password must be stored before hasNoPassword is asked below, since that reads it back
    // from the settings.
    Settings::instance()->setNetworkWidgetPwd(typed);
    m_passwordDialog->setTextValue(QString());
    // The exchange resets the flag whatever the outcome, so it counts for one acceptance. The page
    // opens only if a first password was being chosen and the settings now really hold one; after
    // a later change the lock stays as it was.
    if (std::exchange(m_choosingFirst, false) && !hasNoPassword())
        setLocked(false);
    // After a change without unlocking, nothing else refreshes the note and the button's text.
    showLockNote();
}

void NetworkSettings::wrongPasswordInfo()
{
    UserMessage::post(tr("Warning! Provided password is wrong."), true);
}

// ---- shown and hidden

QString NetworkSettings::addressText()
{
    QStringList lines;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        // Interfaces that are down, not running or loopback are skipped; of the others only IPv4
        // addresses are listed.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.protocol() != QAbstractSocket::IPv4Protocol ||
                address == QHostAddress(QHostAddress::LocalHost))
                continue;
            lines.append(interface.humanReadableName() + QStringLiteral(" : ") + address.toString());
        }
    }
    return tr("Your IP address is:\n%1").arg(lines.join(QLatin1Char('\n')));
}

void NetworkSettings::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The list is read anew at each showing, because addresses can change while the page is
    // hidden.
    m_networkAddressLabel->setText(addressText());
}

void NetworkSettings::hideEvent(QHideEvent *event)
{
    // The dialog is a window of its own and would stay on the screen after the page has gone.
    if (m_passwordDialog && m_passwordDialog->isVisible())
        m_passwordDialog->close();
    QWidget::hideEvent(event);
}

void NetworkSettings::updateScale()
{
    // Sizes are computed from fixed base values, not from the current ones, so repeated calls do
    // not add up. At a scale of 1.5 the change button becomes 300 by 48.
    const double scale = Settings::instance()->uiScale();
    m_changePassword->setFixedWidgetSize(int(200 * scale), int(32 * scale));
    m_unlock->setFixedWidgetSize(int(150 * scale), int(32 * scale));
    m_ttl->setMinimumSize(int(50 * scale), int(26 * scale));
    // The casts give the list a single element type, without which the loop would not compile.
    for (QWidget *widget : {static_cast<QWidget *>(m_multicast), static_cast<QWidget *>(m_groupLabel),
                            static_cast<QWidget *>(m_ttlLabel), static_cast<QWidget *>(m_groupIp)})
        setPixelSize(widget, int(18 * scale));
    // The buttons take their text size through a setter of their own, so the lower limit of 1 is
    // repeated here.
    m_changePassword->setTextPixelSize(qMax(1, int(15 * scale)));
    m_unlock->setTextPixelSize(qMax(1, int(15 * scale)));
    setPixelSize(m_infoLabel, int(15 * scale));
    setPixelSize(m_networkAddressLabel, int(15 * scale));
}
