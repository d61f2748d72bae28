#pragma once

#include <QHostAddress>
#include <QInputDialog>
#include <QPointer>
#include <QWidget>

class CustomWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The classroom network page of the settings window: the computer's own addresses, and behind
// the panel password the heartbeat's multicast switch, group address and time-to-live. Every
// load and apply locks it again.
class NetworkSettings : public QWidget
{
    Q_OBJECT

public:
    explicit NetworkSettings(QWidget *parent = nullptr);

    void loadSettings();
    void applySettings();
    bool isLocked() const;
    // The address the field holds when it is a valid IPv4 multicast group; null otherwise.
    static QHostAddress multicastGroupFromText(const QString &text);
    // "Your IP address is:" and one line per address of the interfaces that are up.
    static QString addressText();

    QInputDialog *passwordDialog() const { return m_passwordDialog; }
    QLineEdit *groupEdit() const { return m_groupIp; }
    QSpinBox *ttlBox() const { return m_ttl; }
    QGroupBox *multicastBox() const { return m_multicast; }
    QLabel *addressLabel() const { return m_networkAddressLabel; }
    // How the page is unlocked, or that a first password is to be chosen.
    QLabel *lockNote() const { return m_lockNote; }
    // No panel password is set yet: Unlock chooses the first one.
    static bool hasNoPassword();

public slots:
    void unlockSettings();
    void changeAccessPassword();
    void checkPwd();
    void onChengePwd();
    void wrongPasswordInfo();
    void updateScale();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildForm();
    void showPasswordDialog(bool unlock);
    void setLocked(bool locked);
    void showLockNote();

    QWidget *m_lockWidget = nullptr;
    QLabel *m_networkAddressLabel = nullptr;
    QGroupBox *m_multicast = nullptr;
    QLabel *m_groupLabel = nullptr;
    QLineEdit *m_groupIp = nullptr;
    QLabel *m_ttlLabel = nullptr;
    QSpinBox *m_ttl = nullptr;
    QLabel *m_infoLabel = nullptr;
    CustomWidget *m_changePassword = nullptr;
    CustomWidget *m_unlock = nullptr;
    QLabel *m_lockNote = nullptr;
    // The password dialog chooses the first password: accepted, it unlocks the page.
    bool m_choosingFirst = false;
    QPointer<QInputDialog> m_passwordDialog;
};
