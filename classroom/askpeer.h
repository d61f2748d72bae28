#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace PeerQuestion {

// Runs the question in the peer's own thread, where its tables are written, and waits for the
// answer; a peer of this thread, or one whose thread does not run, is asked at once.
template <typename Result, typename Peer, typename Question>
Result ask(Peer *peer, Question question, Result fallback)
{
    if (!peer)
        return fallback;
    QThread *thread = peer->thread();
    if (!thread || !thread->isRunning() || thread == QThread::currentThread())
        return question(peer);
    Result answer = fallback;
    QMetaObject::invokeMethod(
        peer, [&answer, peer, question] { answer = question(peer); }, Qt::BlockingQueuedConnection);
    return answer;
}

} // namespace PeerQuestion
