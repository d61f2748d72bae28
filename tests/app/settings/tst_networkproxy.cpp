/*
 * Sends real HTTP requests through a small proxy on loopback to check where the credentials for it
 * come from: the settings store first, then a dialog. Each data row stores an address, a port and
 * credentials, applies them, and hands a network manager to the proxy handler. A timer plays the
 * user, filling in and closing the dialog when one appears. Settings is shared by all rows, so
 * each row sets all four values again before applying them. A last test checks that a configured
 * address is used even when the environment names another proxy.
 */
#include "app/settings/networkproxyhandler.h"
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "menus/dialogs/proxyauthdialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

namespace {

// An HTTP proxy on loopback that wants Basic credentials and answers every request itself.
class LoopbackProxy : public QTcpServer
{
public:
    explicit LoopbackProxy(const QByteArray &user, const QByteArray &password)
        : m_expected("Proxy-Authorization: Basic " + (user + ':' + password).toBase64())
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Several connections can be waiting when the signal arrives, so the loop takes them
            // all.
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }
    int requests = 0;

private:
    void answer(QTcpSocket *socket)
    {
        // A request may arrive in pieces, so the bytes are collected per socket until the blank
        // line that ends the headers. The requests here are plain GETs, with no body to wait for.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        ++requests;
        const bool authorised = buffer.contains(m_expected);
        // The client may repeat its request on the same connection. Emptying the buffer makes each
        // request count on its own headers alone.
        buffer.clear();
        if (authorised) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        } else {
            // The zero length tells the client that the answer is complete, so it can retry
            // without waiting for the connection to close.
            socket->write("HTTP/1.1 407 Proxy Authentication Required\r\n"
                          "Proxy-Authenticate: Basic realm=\"school\"\r\nContent-Length: 0\r\n\r\n");
        }
    }
    QByteArray m_expected;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace

class TstNetworkProxy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void credentials_data();
    void credentials();
    void configuredAddressWinsOverSystemProxy();

private:
    IsolatedFolders m_folders;
};

void TstNetworkProxy::initTestCase()
{
    m_folders.apply();
    Settings::instance();
}

void TstNetworkProxy::credentials_data()
{
    QTest::addColumn<QString>("storedUser");
    QTest::addColumn<QString>("storedPassword");
    QTest::addColumn<QString>("dialogAnswer"); // "" none expected, "ok" right values, "cancel"
    QTest::addColumn<int>("dialogsShown");
    QTest::addColumn<bool>("succeeds");

    QTest::newRow("stored credentials answer without a dialog") << "anna"
                                                                << "right"
                                                                << "" << 0 << true;
    // The stored password is tried and refused first; only then does the dialog open. It must not
    // open again once the right values are entered.
    QTest::newRow("refused stored credentials open the dialog once") << "anna"
                                                                     << "wrong"
                                                                     << "ok" << 1 << true;
    QTest::newRow("no stored user asks at once") << ""
                                                 << ""
                                                 << "ok" << 1 << true;
    QTest::newRow("a cancelled dialog fails the request") << "anna"
                                                          << "wrong"
                                                          << "cancel" << 1 << false;
}

void TstNetworkProxy::credentials()
{
    QFETCH(QString, storedUser);
    QFETCH(QString, storedPassword);
    QFETCH(QString, dialogAnswer);
    QFETCH(int, dialogsShown);
    QFETCH(bool, succeeds);

    LoopbackProxy proxy("anna", "right");
    // The system picks a free port, so the proxy has to be listening before serverPort() is read
    // below.
    QVERIFY(proxy.listen(QHostAddress::LocalHost));

    Settings *settings = Settings::instance();
    settings->setProxyAddress(QStringLiteral("127.0.0.1"));
    settings->setProxyPort(QString::number(proxy.serverPort()));
    settings->setProxyUserName(storedUser);
    settings->setProxyPassword(storedPassword);
    // Called after the four setters, so that the complete set of values is what gets applied.
    settings->applyProxySettings();

    int shown = 0;
    QTimer watcher;
    watcher.setInterval(20);
    // A modal dialog runs its own event loop, in which this timer still fires, so the test can
    // answer while the request is waiting. Ticks without a visible dialog do nothing. The click
    // closes the dialog, so each one is counted once.
    connect(&watcher, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<ProxyAuthDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        ++shown;
        // The right values are typed in even when the answer is to cancel, so that case also shows
        // that they are discarded.
        dialog->nameEdit()->setText(QStringLiteral("anna"));
        dialog->passwordEdit()->setText(QStringLiteral("right"));
        if (dialogAnswer == QLatin1String("ok"))
            dialog->okButton()->click();
        else
            dialog->cancelButton()->click();
    });
    watcher.start();

    QNetworkAccessManager manager;
    settings->proxyHandler()->applyTo(&manager);
    settings->proxyHandler()->applyTo(&manager); // a second apply must not double the prompts
    // Names under .invalid never resolve, so an answer can only have come through the proxy.
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(QStringLiteral("http://lesson.invalid/page"))));
    // The request runs from the event loop, so finished cannot be missed between get() and this
    // line.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(10000));

    QCOMPARE(shown, dialogsShown);
    QCOMPARE(reply->error() == QNetworkReply::NoError, succeeds);
    if (succeeds)
        QCOMPARE(reply->readAll(), QByteArray("ok"));
    else
        QCOMPARE(reply->error(), QNetworkReply::ProxyAuthenticationRequiredError);
    if (dialogAnswer == QLatin1String("cancel")) {
        // Cancelling must leave the stored credentials as they were, even though they were
        // refused.
        QCOMPARE(settings->proxyUserName(), storedUser);
        QCOMPARE(settings->proxyPassword(), storedPassword);
    }
    reply->deleteLater();
}

void TstNetworkProxy::configuredAddressWinsOverSystemProxy()
{
    // Qt can read its system proxy from this variable. It names a different address and port from
    // those configured, so the checks below can tell which one was used.
    qputenv("http_proxy", "http://127.0.0.9:3128");
    Settings *settings = Settings::instance();
    settings->setProxyAddress(QStringLiteral("127.0.0.1"));
    settings->setProxyPort(QStringLiteral("8080"));
    MessageCapture capture;
    settings->applyProxySettings();
    QVERIFY(!capture.contains(QStringLiteral("Applicable system proxy detected: ")));

    QNetworkAccessManager manager;
    settings->proxyHandler()->applyTo(&manager);
    QCOMPARE(manager.proxy().hostName(), QStringLiteral("127.0.0.1"));
    QCOMPARE(manager.proxy().port(), quint16(8080));
    qunsetenv("http_proxy");
}

// The dialog is a widget, so a full QApplication is needed.
QTEST_MAIN(TstNetworkProxy)
#include "tst_networkproxy.moc"
