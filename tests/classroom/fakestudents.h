#pragma once

#include "classroomnetwork.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace ClassroomNetwork {
// Messages as a student's program writes them.
QByteArray joinText(const QString &id, const QString &password, const QString &teacherId,
                    const QString &name = QString());
QByteArray answerText(const QString &id, const QString &voteId, const QString &answers);
// A header action without children: "needHelp", "readyToPresent", "leave" and their kin.
QByteArray actionText(const QString &id, const QString &action);
} // namespace ClassroomNetwork

// Students of a teacher's class, each a fake peer on a real connection to the class port.
class FakeStudents
{
public:
    FakeStudents(const QHostAddress &teacher, quint16 port) : m_teacher(teacher), m_port(port) {}

    // Connects (from the local address when one is given) and asks to join; null when the
    // connection failed.
    FakePeer *connect(const QString &id, const QString &name, const QString &password,
                      const QString &teacherId, const QHostAddress &from = QHostAddress());
    // Connects, asks to join and waits for the acknowledgement.
    FakePeer *join(const QString &id, const QString &name, const QString &password, const QString &teacherId,
                   const QHostAddress &from = QHostAddress());
    FakePeer *at(int index) const { return m_students.at(size_t(index)).get(); }
    int count() const { return int(m_students.size()); }

private:
    QHostAddress m_teacher;
    quint16 m_port;
    std::vector<std::unique_ptr<FakePeer>> m_students;
};

// Waits until the peer received a message holding the part, up to the bound; the message or empty.
QByteArray waitForText(FakePeer *peer, const QByteArray &part, int timeoutMs = 20000);
