// The web browser over the board: a page served on loopback loads through the typed address, the
// address line paints the load's progress, the page goes onto the board as a picture or as a link
// object that opens it again here, and a proxy that asks for a login brings up the proxy dialog.
#include "boardfixture.h"
#include "localhttpserver.h"
#include "pagecolour.h"

#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "menus/dialogs/proxyauthdialog.h"
#include "tools/presentation/browser/progresslineedit.h"
#include "tools/presentation/browser/webviewwidget.h"
#include "widgets/customdialogheader.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

namespace {

const QColor pageColour(200, 40, 40);

QByteArray lessonPage(const QByteArray &title)
{
    return "<!DOCTYPE html><html><head><title>" + title +
           "</title></head>"
           "<body style=\"margin:0;background:rgb(200,40,40)\"><h1 style=\"color:white\">Fractions</h1>"
           "</body></html>";
}

// The share of pixels of an image that show the page's colour.
double pageShare(const QImage &image)
{
    return PageColour::share(image, pageColour);
}

// An HTTP proxy on loopback that demands a Basic login: without the right one it answers 407,
// with it the page. Requests are bounded; the connection closes after every answer.
class LoginProxy : public QTcpServer
{
public:
    LoginProxy(const QByteArray &user, const QByteArray &password)
        : m_expected("Basic " + (user + ':' + password).toBase64())
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
    }

    int demands = 0;
    int served = 0;
    QByteArray lastLogin;

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (buffer.size() > 64 * 1024) {
            socket->abort();
            return;
        }
        if (!buffer.contains("\r\n\r\n"))
            return;
        QByteArray login;
        for (const QByteArray &line : buffer.split('\n')) {
            if (line.toLower().startsWith("proxy-authorization:"))
                login = line.mid(int(qstrlen("proxy-authorization:"))).trimmed();
        }
        m_buffers.remove(socket);
        lastLogin = login;
        QByteArray answer;
        if (login == m_expected) {
            ++served;
            const QByteArray body = lessonPage("Through the proxy");
            answer = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        } else {
            ++demands;
            answer = "HTTP/1.1 407 Proxy Authentication Required\r\n"
                     "Proxy-Authenticate: Basic realm=\"school\"\r\nContent-Length: 0\r\n"
                     "Connection: close\r\n\r\n";
        }
        socket->write(answer);
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QByteArray m_expected;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace

class TstWebViewWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void progressBand_data();
    void progressBand();
    void statusLineElidesWhatDoesNotFit();
    void loopbackPageGoesOntoTheBoard();
    void proxyLoginOpensTheDialog_data();
    void proxyLoginOpensTheDialog();

private:
    QList<WebViewWidget *> browsers() const;

    QWidget m_main;
    LocalHttpServer m_server;
    LoginProxy m_proxy{"anna", "right"};
};

void TstWebViewWidget::initTestCase()
{
    initProgramSettings();
    m_main.resize(1200, 760);
    Settings::instance()->setMainWindow(&m_main);
    ViewController::instanceWithParent(&m_main);
    m_main.show();
    QVERIFY(m_server.start());
    m_server.setBody(QStringLiteral("/lesson.html"), lessonPage("Lesson"));
    // The engine takes the program's proxy for every host but loopback, which it always reaches
    // directly: the proxy's pages are asked for by a name that resolves nowhere.
    QVERIFY(m_proxy.listen(QHostAddress::LocalHost));
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_proxy.serverPort()));
}

void TstWebViewWidget::cleanupTestCase()
{
    qDeleteAll(browsers());
    QNetworkProxy::setApplicationProxy(QNetworkProxy());
}

QList<WebViewWidget *> TstWebViewWidget::browsers() const
{
    return m_main.findChildren<WebViewWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

void TstWebViewWidget::progressBand_data()
{
    // Where on the line (a fraction of its width) the band is dark, and where the line shows
    // through: the band rises over a tenth of the width to the load front and fades to the end.
    QTest::addColumn<int>("percent");
    QTest::addColumn<QList<double>>("dark");
    QTest::addColumn<QList<double>>("clear");
    QTest::newRow("5 percent is dark from the left edge to the front")
        << 5 << QList<double>{0.02, 0.05} << QList<double>{0.97};
    QTest::newRow("50 percent rises just before the front and fades out")
        << 50 << QList<double>{0.49, 0.55} << QList<double>{0.2, 0.38, 0.98};
    QTest::newRow("100 percent removes the band") << 100 << QList<double>{} << QList<double>{0.05, 0.5, 0.95};
}

void TstWebViewWidget::progressBand()
{
    QFETCH(int, percent);
    QFETCH(QList<double>, dark);
    QFETCH(QList<double>, clear);
    ProgressLineEdit line;
    line.resize(400, 30);
    QCOMPARE(line.progress(), 1.0);
    line.setProgress(percent);
    QCOMPARE(line.progress(), percent / 100.0);
    const QImage image = line.grab().toImage();
    const int y = image.height() / 2;
    for (double at : dark)
        QVERIFY2(image.pixelColor(int(at * image.width()), y).lightness() < 90,
                 qPrintable(QString::number(at)));
    for (double at : clear)
        QVERIFY2(image.pixelColor(int(at * image.width()), y).lightness() > 200,
                 qPrintable(QString::number(at)));
}

void TstWebViewWidget::statusLineElidesWhatDoesNotFit()
{
    WebViewWidget browser;
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    QLabel *status = browser.statusLabel();
    const QString longText = QStringLiteral("Loaded: http://127.0.0.1/") + QString(400, QLatin1Char('a'));
    browser.setStatusMessage(longText);
    QCOMPARE(status->toolTip(), longText);
    QCOMPARE(status->text(),
             QFontMetrics(status->font()).elidedText(longText, Qt::ElideRight, status->width()));
    QVERIFY(status->text().endsWith(QChar(0x2026)));
    browser.setStatusMessage(QStringLiteral("Loaded: http://127.0.0.1/"));
    QCOMPARE(status->text(), QStringLiteral("Loaded: http://127.0.0.1/"));
    QCOMPARE(status->toolTip(), QString());
    browser.setTitle(QStringLiteral("Fractions"));
    QCOMPARE(browser.header()->titleLabel()->text(), QStringLiteral("Web Browser - Fractions"));
}

void TstWebViewWidget::loopbackPageGoesOntoTheBoard()
{
    Board board(QSize(800, 600));
    ViewController *controller = board.controller;
    BPage *page = board.page();

    // Two requests, two windows; closing one deletes it.
    const int before = browsers().size();
    emit ToolSelection::instance()->showWebView(QString());
    emit ToolSelection::instance()->showWebView(QString());
    QCOMPARE(browsers().size(), before + 2);
    QPointer<WebViewWidget> spare = browsers().last();
    spare->close();
    QTRY_VERIFY(!spare);
    WebViewWidget *browser = browsers().last();
    QTRY_VERIFY(browser->isVisible());
    QCOMPARE(browser->header()->titleLabel()->text(), QStringLiteral("Web Browser"));

    // Nothing loaded: neither a picture nor a link, and an empty address says so.
    auto *shot = browser->findChild<QToolButton *>(QStringLiteral("tB_TakeShoot"));
    auto *link = browser->findChild<QToolButton *>(QStringLiteral("tB_AddLinkToDocument"));
    QVERIFY(shot && link);
    const int objects = page->objects().size();
    shot->click();
    link->click();
    QCOMPARE(page->objects().size(), objects);
    ProgressLineEdit *address = browser->urlEdit();
    QTest::keyClick(address, Qt::Key_Return);
    QCOMPARE(browser->statusLabel()->text(), QStringLiteral("Error, url is empty"));

    // Each progress report moves the band; the line is clear again when the load is done.
    QList<int> reports;
    bool bandSeen = false;
    bool progressFollows = true;
    connect(browser->webView(), &QWebEngineView::loadProgress, this, [&](int percent) {
        reports.append(percent);
        progressFollows = progressFollows && address->progress() == percent / 100.0;
        if (percent < 100) {
            const QImage line = address->grab().toImage();
            bandSeen =
                bandSeen ||
                line.pixelColor(qMax(3, line.width() * percent / 100 - 2), line.height() / 2).lightness() <
                    90;
        }
    });
    QSignalSpy loaded(browser->webView(), &QWebEngineView::loadFinished);

    // A host without a scheme becomes an http address.
    const QString url = m_server.url(QStringLiteral("/lesson.html"));
    QVERIFY(url.startsWith(QLatin1String("http://")));
    address->setFocus();
    QTest::keyClicks(address, url.mid(int(qstrlen("http://"))));
    QTest::keyClick(address, Qt::Key_Return);
    QCOMPARE(browser->statusLabel()->text(), QStringLiteral("Opening: %1").arg(url));
    QVERIFY(loaded.wait(60000));
    QCOMPARE(loaded.first().at(0).toBool(), true);
    QCOMPARE(m_server.requests(QStringLiteral("/lesson.html")), 1);
    QCOMPARE(address->text(), url);
    // The view takes the new address at once, so its "Loaded" comes before the "Opening" line.
    QCOMPARE(browser->statusLabel()->text(), QStringLiteral("Opening: %1").arg(url));
    QVERIFY(!reports.isEmpty());
    QCOMPARE(reports.last(), 100);
    QVERIFY(progressFollows);
    QCOMPARE(address->progress(), 1.0);
    QVERIFY2(reports.first() == 100 || bandSeen, "a report below 100 % painted no band");

    // The picture: the view's size at the page origin, alone in the selection, showing the page.
    QTRY_VERIFY_WITH_TIMEOUT(pageShare(browser->webView()->grab().toImage()) > 0.5, 30000);
    shot->click();
    QCOMPARE(page->objects().size(), objects + 1);
    auto *picture = dynamic_cast<BImage *>(page->objects().last());
    QVERIFY(picture);
    QCOMPARE(picture->contentRect(), QRectF(QPointF(0, 0), QSizeF(browser->webView()->size())));
    QCOMPARE(controller->selection()->selectedObjects(), BObjectList({picture}));
    QVERIFY2(pageShare(picture->toImage()) > 0.5, "the picture does not show the page");

    // The link: the link picture with its top-left at the viewport's centre, pointing back here.
    link->click();
    QCOMPARE(page->objects().size(), objects + 2);
    auto *linkObject = dynamic_cast<BImage *>(page->objects().last());
    QVERIFY(linkObject);
    QCOMPARE(linkObject->hyperlink(), QStringLiteral("i") + url);
    const QRect viewport = board.view->viewport()->rect();
    QCOMPARE(linkObject->contentRect().topLeft(),
             QPointF((viewport.left() + viewport.right()) / 2, (viewport.top() + viewport.bottom()) / 2));
    QVERIFY(!linkObject->toImage().isNull());

    // Following the link opens another browser on the address.
    const int open = browsers().size();
    controller->itemHyperLinkClicked(linkObject->hyperlink(),
                                     Selection::hyperlinkType(linkObject->hyperlink()));
    QCOMPARE(browsers().size(), open + 1);
    WebViewWidget *reopened = browsers().last();
    QVERIFY(reopened != browser);
    QTRY_COMPARE_WITH_TIMEOUT(reopened->urlEdit()->text(), url, 30000);
    QCOMPARE(reopened->statusLabel()->text(), QStringLiteral("Loaded: %1").arg(url));
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requests(QStringLiteral("/lesson.html")), 2, 30000);
    reopened->close();
    browser->close();
}

void TstWebViewWidget::proxyLoginOpensTheDialog_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("loads");
    // Cancelled first: a login the engine once had it would send again unasked.
    QTest::newRow("a cancelled dialog fails the load") << "cancel" << false;
    QTest::newRow("an accepted dialog sends the login typed in it") << "ok" << true;
}

void TstWebViewWidget::proxyLoginOpensTheDialog()
{
    QFETCH(QString, answer);
    QFETCH(bool, loads);
    Settings::instance()->setProxyUserName(QString());
    Settings::instance()->setProxyPassword(QString());
    const int demands = m_proxy.demands;
    const int served = m_proxy.served;

    int dialogs = 0;
    QTimer watcher;
    watcher.setInterval(20);
    connect(&watcher, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<ProxyAuthDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog->property("answered").toBool())
            return;
        dialog->setProperty("answered", true);
        ++dialogs;
        dialog->nameEdit()->setText(QStringLiteral("anna"));
        dialog->passwordEdit()->setText(QStringLiteral("right"));
        if (answer == QLatin1String("ok"))
            dialog->okButton()->click();
        else
            dialog->cancelButton()->click();
    });
    watcher.start();

    emit ToolSelection::instance()->showWebView(
        QStringLiteral("http://lesson-%1.invalid/%2").arg(QCoreApplication::applicationPid()).arg(answer));
    WebViewWidget *browser = browsers().last();
    QSignalSpy loaded(browser->webView(), &QWebEngineView::loadFinished);
    QVERIFY(loaded.wait(60000));
    QCOMPARE(dialogs, 1);
    QVERIFY(m_proxy.demands > demands);
    QCOMPARE(loaded.first().at(0).toBool(), loads);
    QCOMPARE(m_proxy.served - served, loads ? 1 : 0);
    if (loads) {
        QCOMPARE(m_proxy.lastLogin, "Basic " + QByteArray("anna:right").toBase64());
        QCOMPARE(browser->webView()->title(), QStringLiteral("Through the proxy"));
    }
    browser->close();
}

QTEST_MAIN(TstWebViewWidget)
#include "tst_webviewwidget.moc"
