/*
 * Plays out a password-guessing run against a live teacher, on a clock the run itself moves. A
 * fixed set of slots each hold one connection; a slot sends one guess, waits for its answer, then
 * is emptied and refilled with the next guess. The main loop first lets the sockets settle until
 * every guess sent is accounted for. It then either reads the answers that came or, if there are
 * none, advances the clock to the next due answer and has the teacher give it.
 */
#include "passwordguessers.h"

#include "app/settings/settings.h"
#include "classroom/teacher.h"
#include "classroomnetwork.h"
#include "fakestudents.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>
#include <vector>

namespace {
constexpr int WaitMs = 20000;

// Runs the event loop until the condition holds; woken by the sockets, and by a ticker.
template <typename Condition> bool waitFor(Condition condition)
{
    // Without the ticker, WaitForMoreEvents could block with no event coming, and the time limit
    // would not be looked at.
    QTimer ticker;
    ticker.start(5);
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < WaitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // Objects given to deleteLater() are not freed by processEvents() when no event loop is
        // running, so their deletion is forced here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return condition();
}

struct Guesser
{
    std::unique_ptr<FakePeer> peer;
    int guess = -1;
};
} // namespace

GuessingRun guessPasswords(Teacher &teacher, qint64 &clockMs, int guesses, int computers, int connections)
{
    GuessingRun run;
    std::vector<Guesser> open(static_cast<size_t>(connections));
    int sent = 0;
    // The running number picks everything about a guess: with 3 computers, number 7 comes from
    // computer(2) as "g7" with the password "0007". On a failed connection the number is not used
    // up.
    const auto start = [&](Guesser &slot) {
        slot.peer = std::make_unique<FakePeer>();
        slot.guess = sent;
        if (!slot.peer->connectFrom(ClassroomNetwork::computer(1 + sent % computers),
                                    QHostAddress(QHostAddress::LocalHost), Settings::instance()->tcpPort()))
            return false;
        slot.peer->sendText(ClassroomNetwork::joinText(
            QStringLiteral("g%1").arg(sent), QStringLiteral("%1").arg(sent, 4, 10, QLatin1Char('0')),
            teacher.id()));
        ++sent;
        // The class accepts its connections as they come.
        QCoreApplication::processEvents();
        return true;
    };
    for (Guesser &slot : open) {
        if (sent < guesses && !start(slot)) {
            run.error = QStringLiteral("a guesser could not connect");
            return run;
        }
    }
    // Counts answers that have arrived but are not yet in run.answered; a slot is emptied as it is
    // counted there, so no answer counts twice.
    const auto heard = [&] {
        int count = 0;
        for (const Guesser &slot : open)
            count += slot.peer && !slot.peer->texts().isEmpty() ? 1 : 0;
        return count;
    };
    // For 30 guesses the average starts at the 10th answer and covers the remaining 20.
    const int steady = guesses / 3;
    qint64 steadyFrom = 0;
    while (run.answered < guesses) {
        // Every guess sent is either waiting for its answer or has heard it.
        if (!waitFor([&] { return teacher.waitingJoins() + run.answered + heard() == sent; })) {
            run.error = QStringLiteral("%1 waiting and %2 answered of %3 sent")
                            .arg(teacher.waitingJoins())
                            .arg(run.answered + heard())
                            .arg(sent);
            return run;
        }
        if (heard() == 0) {
            const qint64 wait = teacher.msUntilNextJoinAnswer();
            if (wait < 0) {
                run.error = QStringLiteral("guesses wait, but no answer is due");
                return run;
            }
            // The clock must move before the teacher is asked to answer, since the answer falls
            // due only at the new time.
            clockMs += wait;
            teacher.answerWaitingJoins();
            continue;
        }
        for (Guesser &slot : open) {
            if (!slot.peer || slot.peer->texts().isEmpty())
                continue;
            const QByteArray answer = slot.peer->texts().first();
            if (answer.contains("action=\"acknowledged\""))
                run.rightAtMs = clockMs;
            else if (!answer.contains("action=\"rejected\""))
                run.error = QStringLiteral("an answer that is neither: ") + QString::fromUtf8(answer);
            if (++run.answered == steady)
                steadyFrom = clockMs;
            // Once all guesses are sent the slot stays empty, and both loops over the slots pass
            // it by.
            slot.peer.reset();
            if (sent < guesses && !start(slot)) {
                run.error = QStringLiteral("a guesser could not connect");
                return run;
            }
        }
        if (!run.error.isEmpty())
            return run;
    }
    // qMax keeps the division valid when no guesses were asked for.
    run.msPerGuess = (clockMs - steadyFrom) / qMax(1, guesses - steady);
    return run;
}
