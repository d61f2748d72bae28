/*
 * Keeps a package's id, address and bytes beside the timer that asks for the resend. The signal
 * carries just the id, so a receiver that needs the address or data has to get them from the
 * entry.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>

class QTimer;

// One binary package waiting to be sent again: asks for its resend once a second until it is
// deleted.
class BinaryPackageEntry : public QObject
{
    Q_OBJECT

public:
    static constexpr int ResendIntervalMs = 1000;

    BinaryPackageEntry(qint64 packageId, const QHostAddress &address, const QByteArray &data,
                       QObject *parent = nullptr);
    ~BinaryPackageEntry() override;

    qint64 packageId() const { return m_packageId; }
    // A new id is used from the next tick on.
    void setPackageId(qint64 id) { m_packageId = id; }
    QHostAddress address() const { return m_address; }
    void setAddress(const QHostAddress &address) { m_address = address; }
    bool flag() const { return m_flag; }
    void setFlag(bool flag) { m_flag = flag; }
    QByteArray data() const { return m_data; }
    void setData(const QByteArray &data) { m_data = data; }

public slots:
    void timeout();

signals:
    void resendPackage(qint64 packageId);

private:
    qint64 m_packageId;
    QHostAddress m_address;
    // Stored for the users of the class; it does not stop the resends.
    bool m_flag = false;
    QByteArray m_data;
    QTimer *m_timer;
};
