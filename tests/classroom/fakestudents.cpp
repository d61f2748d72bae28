/*
 * Composes the messages a student sends and keeps the fake peers that send them to one teacher.
 * connect opens the socket and sends the join text at once, join adds the wait for the
 * acknowledgement, and waitForText searches what a peer has received so far.
 */
#include "fakestudents.h"

#include "testpeer.h"

#include <QElapsedTimer>
#include <QtTest>

namespace ClassroomNetwork {

QByteArray joinText(const QString &id, const QString &password, const QString &teacherId, const QString &name)
{
    // A null name becomes "Name " plus the id, so "s1" gives "Name s1"; an empty but non-null name
    // stays empty.
    return message(QStringLiteral("peerId=\"%1\" peerName=\"%2\" className=\"5A\" classPassword=\"%3\" "
                                  "teacherId=\"%4\" action=\"join\" additonalMessage=\"\"")
                       .arg(id, (name.isNull() ? QStringLiteral("Name ") + id : name).toHtmlEscaped(),
                            password, teacherId));
}

QByteArray answerText(const QString &id, const QString &voteId, const QString &answers)
{
    return message(QStringLiteral("peerId=\"%1\" voteId=\"%2\" action=\"answer\"").arg(id, voteId),
                   QStringLiteral("<answer text=\"%1\"/>").arg(answers.toHtmlEscaped()));
}

QByteArray actionText(const QString &id, const QString &action)
{
    return message(QStringLiteral("peerId=\"%1\" action=\"%2\" additonalMessage=\"\"").arg(id, action));
}

} // namespace ClassroomNetwork

FakePeer *FakeStudents::connect(const QString &id, const QString &name, const QString &password,
                                const QString &teacherId, const QHostAddress &from)
{
    auto student = std::make_unique<FakePeer>();
    const bool connected =
        from.isNull() ? student->connectTo(m_teacher, m_port) : student->connectFrom(from, m_teacher, m_port);
    if (!connected)
        return nullptr;
    student->sendText(ClassroomNetwork::joinText(id, password, teacherId, name));
    // The list owns the peer. The returned pointer stays good as the vector grows, because only
    // the unique_ptr moves.
    m_students.push_back(std::move(student));
    return m_students.back().get();
}

FakePeer *FakeStudents::join(const QString &id, const QString &name, const QString &password,
                             const QString &teacherId, const QHostAddress &from)
{
    FakePeer *student = connect(id, name, password, teacherId, from);
    // Without an acknowledgement the caller gets null, yet the peer stays in the list, connected
    // and counted.
    if (!student || waitForText(student, "action=\"acknowledged\"").isEmpty())
        return nullptr;
    return student;
}

QByteArray waitForText(FakePeer *peer, const QByteArray &part, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // Each pass starts at the oldest text, so a message that came before the call, or was
        // already taken by nextText, matches too.
        for (const QByteArray &text : peer->texts()) {
            if (text.contains(part))
                return text;
        }
        QTest::qWait(20);
    }
    return QByteArray();
}
