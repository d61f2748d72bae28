#pragma once

#include "board/tamsel.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

// The record of one classroom peer; copied freely between the GUI and peer threads.
// A record whose id is empty means "not found".
class PeerData
{
public:
    PeerData() = default;
    explicit PeerData(const QString &id) : m_id(id) {}

    QString id() const { return m_id; }
    void setId(const QString &id) { m_id = id; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString className() const { return m_className; }
    void setClassName(const QString &name) { m_className = name; }
    QString classPassword() const { return m_classPassword; }
    void setClassPassword(const QString &password) { m_classPassword = password; }
    QDateTime timestamp() const { return m_timestamp; }
    void setTimestamp(const QDateTime &timestamp) { m_timestamp = timestamp; }
    Tamsel::Type type() const { return m_type; }
    void setType(Tamsel::Type type) { m_type = type; }
    Tamsel::Role role() const { return m_role; }
    void setRole(Tamsel::Role role) { m_role = role; }
    QString teacherId() const { return m_teacherId; }
    void setTeacherId(const QString &id) { m_teacherId = id; }
    bool manuallyAdded() const { return m_manuallyAdded; }
    void setManuallyAdded(bool value) { m_manuallyAdded = value; }

    // One-line debug text; the class password is never part of it.
    QString toString() const;

private:
    QString m_id;
    QString m_name;
    QString m_className;
    QString m_classPassword;
    QDateTime m_timestamp;
    Tamsel::Type m_type = Tamsel::NoType;
    Tamsel::Role m_role = Tamsel::Normal;
    QString m_teacherId;
    bool m_manuallyAdded = false;
};

Q_DECLARE_METATYPE(PeerData)
