/*
 * Builds the debug line of a peer record, with type and role as their numbers and the time in ISO
 * form; an unset timestamp leaves its place empty.
 */
#include "classroom/peerdata.h"

QString PeerData::toString() const
{
    return QStringLiteral("ID: ") + m_id + QStringLiteral(", name: ") + m_name + QStringLiteral(", type: ") +
           QString::number(int(m_type)) + QStringLiteral(", role: ") + QString::number(int(m_role)) +
           QStringLiteral(", class name: ") + m_className + QStringLiteral(", timestamp: ") +
           m_timestamp.toString(Qt::ISODate) + QStringLiteral(", teacher ID: ") + m_teacherId +
           QStringLiteral(", manually added: ") + QString::number(m_manuallyAdded ? 1 : 0);
}
