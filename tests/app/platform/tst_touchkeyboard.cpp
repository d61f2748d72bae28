// The desktop's touch keyboard over D-Bus, against a stand-in for it on a bus of the test's own:
// shown, hidden and asked whether it is up; absent, or not answering, it counts as hidden.
#include "app/platform/touchkeyboard.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// Speaks what the program asks of the keyboard: Show, Hide, ToggleVisible and Visible.
class FakeOnboard : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.onboard.Onboard.Keyboard")
    Q_PROPERTY(bool Visible READ visible)
public:
    bool visible() const { return m_visible; }
    // Atomic because the slots count on the service thread while the test reads on its own.
    QAtomicInt shows;
    QAtomicInt hides;
    // Takes calls and never answers them, as a keyboard that hangs.
    QAtomicInt silent;

public slots:
    void Show()
    {
        // A delayed reply tells Qt to send no answer when the slot returns, so the caller waits
        // until its own timeout. Leaving before the count keeps shows untouched.
        if (silent.loadAcquire()) {
            setDelayedReply(true);
            return;
        }
        shows.ref();
        m_visible = true;
    }
    void Hide()
    {
        hides.ref();
        m_visible = false;
    }
    void ToggleVisible() { m_visible = !m_visible; }

private:
    bool m_visible = false;
};

class TstTouchKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void withoutABusNothingIsAsked();
    void absentKeyboardIsHidden();
    void showsAndHides();
    void keyboardThatDoesNotAnswerCountsAsHidden();

private:
    bool startBus();
    void serve();

    QProcess m_daemon;
    // Empty until startBus() has read it from the daemon, so it also tells whether the bus is
    // already up.
    QString m_address;
    QThread m_serviceThread;
    // Null until serve() has run. It lives on m_serviceThread and must be deleted there.
    FakeOnboard *m_onboard = nullptr;
    QTemporaryDir m_runtime;
};

void TstTouchKeyboard::initTestCase()
{
    // Without the address variable the D-Bus library may still look for a bus in the runtime
    // folder, so that points to an empty folder too. Otherwise the tests could reach the keyboard
    // of the real desktop.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
}

void TstTouchKeyboard::cleanupTestCase()
{
    if (m_onboard) {
        QDBusConnection::disconnectFromBus(QStringLiteral("onboard"));
        // The deletion is left to the object's own thread, so it has to be posted before that
        // thread is stopped for good.
        m_onboard->deleteLater();
    }
    m_serviceThread.quit();
    // A QThread must not be destroyed while it still runs, so the end is awaited here.
    m_serviceThread.wait();
    m_daemon.kill();
    m_daemon.waitForFinished();
}

bool TstTouchKeyboard::startBus()
{
    if (!m_address.isEmpty())
        return true;
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return false;
    // With --nofork the daemon stays the child that m_daemon can kill later; --print-address=1
    // writes its address to standard output, where startBus() reads it.
    m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                            QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(10000))
        return false;
    // A line already buffered is taken at once; otherwise each try waits up to 100 ms for more
    // output, for about 20 seconds in all.
    if (!QTest::qWaitFor(
            [&] {
                return m_daemon.canReadLine() || (m_daemon.waitForReadyRead(100) && m_daemon.canReadLine());
            },
            20000))
        return false;
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    // Set before the test asks for sessionBus(), so that this connection goes to the private
    // daemon.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toLocal8Bit());
    return !m_address.isEmpty();
}

// The stand-in answers on a thread of its own: the program's calls block until they are answered.
void TstTouchKeyboard::serve()
{
    // It has no parent, because an object with a parent cannot be moved to another thread.
    m_onboard = new FakeOnboard;
    m_serviceThread.start();
    m_onboard->moveToThread(&m_serviceThread);
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("onboard"));
    QVERIFY(bus.isConnected());
    QVERIFY(bus.registerObject(QStringLiteral("/org/onboard/Onboard/Keyboard"), m_onboard,
                               QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    // The name comes last: whoever sees it on the bus finds the object already registered.
    QVERIFY(bus.registerService(QStringLiteral("org.onboard.Onboard")));
}

void TstTouchKeyboard::withoutABusNothingIsAsked()
{
    QVERIFY(!Platform::isTouchKeyboardVisible());
    Platform::closeTouchKeyboard();
    if (!QStandardPaths::findExecutable(QStringLiteral("onboard")).isEmpty())
        QSKIP("onboard is installed here: opening starts it");
    QVERIFY(!Platform::openTouchKeyboard());
}

void TstTouchKeyboard::absentKeyboardIsHidden()
{
    QVERIFY(startBus());
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    QVERIFY(!Platform::isTouchKeyboardVisible());
    if (!QStandardPaths::findExecutable(QStringLiteral("onboard")).isEmpty())
        QSKIP("onboard is installed here: opening starts it");
    QVERIFY(!Platform::openTouchKeyboard());
}

void TstTouchKeyboard::showsAndHides()
{
    QVERIFY(startBus());
    serve();
    QTRY_VERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QStringLiteral("org.onboard.Onboard")));
    QVERIFY(!Platform::isTouchKeyboardVisible());
    QVERIFY(Platform::openTouchKeyboard());
    // Compared without retrying, so Show must have been carried out by the time
    // openTouchKeyboard() returns.
    QCOMPARE(m_onboard->shows.loadAcquire(), 1);
    QVERIFY(Platform::isTouchKeyboardVisible());
    Platform::closeTouchKeyboard();
    QCOMPARE(m_onboard->hides.loadAcquire(), 1);
    QVERIFY(!Platform::isTouchKeyboardVisible());
}

void TstTouchKeyboard::keyboardThatDoesNotAnswerCountsAsHidden()
{
    QVERIFY(m_onboard);
    m_onboard->silent.storeRelease(1);
    // The call gives up after its timeout instead of freezing the board.
    QVERIFY(!Platform::openTouchKeyboard());
    // Still the one call of showsAndHides(): the silent Show returns before it counts.
    QCOMPARE(m_onboard->shows.loadAcquire(), 1);
    QVERIFY(!Platform::isTouchKeyboardVisible());
}

QTEST_GUILESS_MAIN(TstTouchKeyboard)
#include "tst_touchkeyboard.moc"
