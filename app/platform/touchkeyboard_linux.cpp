/*
 * Shows, hides and queries the desktop's on-screen keyboard over the D-Bus session bus. The three
 * Platform functions first go through keyboardRunning(), so messages are sent only after the
 * service was found registered; opening alone goes on to start the program when it was not. The
 * calls block the caller until an answer or the timeout, and failures end as false or a debug
 * line. No state is kept between calls.
 */
#include "app/platform/touchkeyboard.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDebug>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {
const char kService[] = "org.onboard.Onboard";
const char kPath[] = "/org/onboard/Onboard/Keyboard";
const char kInterface[] = "org.onboard.Onboard.Keyboard";
// A keyboard that does not answer must not freeze the board.
const int kCallTimeoutMs = 2000;

// Without a session bus nothing is asked: libdbus would otherwise try to start one itself.
bool hasSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    // With no address set, the socket in the runtime folder counts as a bus: for /run/user/1000
    // that is /run/user/1000/bus.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFile::exists(runtime + QStringLiteral("/bus"));
}

bool keyboardRunning()
{
    // This must come before sessionBus(), which is what makes the connection.
    if (!hasSessionBus())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    // A failed query yields false here, so an unanswered bus counts as no keyboard.
    return bus.interface()->isServiceRegistered(QLatin1String(kService)).value();
}

// Plain messages with a timeout: an interface object would first introspect, without one.
QDBusMessage ask(const QString &interface, const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath), interface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        qDebug() << "Platform: the touch keyboard refused" << method << reply.errorMessage();
    return reply;
}

bool callKeyboard(const char *method)
{
    // A timeout comes back as an error message, not a reply, and so gives false.
    return ask(QLatin1String(kInterface), QLatin1String(method)).type() == QDBusMessage::ReplyMessage;
}
} // namespace

bool Platform::openTouchKeyboard()
{
    if (keyboardRunning())
        return callKeyboard("Show");
    const QString program = QStandardPaths::findExecutable(QStringLiteral("onboard"));
    if (program.isEmpty()) {
        qDebug() << "Platform: no system touch keyboard to open";
        return false;
    }
    // Onboard shows itself when it starts.
    if (!QProcess::startDetached(program, {})) {
        qDebug() << "Platform: the touch keyboard did not start:" << program;
        return false;
    }
    // True means only that the process was launched; its window may not be up yet.
    return true;
}

void Platform::closeTouchKeyboard()
{
    // With no keyboard running there is nothing to hide, and none is started for it.
    if (keyboardRunning())
        callKeyboard("Hide");
}

bool Platform::isTouchKeyboardVisible()
{
    if (!keyboardRunning())
        return false;
    const QDBusMessage reply = ask(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                   {QLatin1String(kInterface), QStringLiteral("Visible")});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // Properties.Get wraps its result in a D-Bus variant, which has to be unwrapped before the
    // boolean can be read.
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}
