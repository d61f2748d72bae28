// The program starts without the web engine's OpenGL context: it is created when the first
// browser is made, and the browser's pages still show. Started as the program starts: the
// context is put off before the application exists.
#include "isolatedfolders.h"
#include "pagecolour.h"

#include "app/platform/webengine.h"
#include "tools/presentation/browser/webviewwidget.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

class TstBrowserLateGraphics : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_folders.apply(); }
    void startMakesNoContext();
    void browserShowsItsPage_data();
    void browserShowsItsPage();

private:
    IsolatedFolders m_folders;
};

void TstBrowserLateGraphics::startMakesNoContext()
{
    QOpenGLContext *share = QOpenGLContext::globalShareContext();
    QVERIFY(share);
    QVERIFY(!share->isValid());
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    // Asked again before any browser, it is still the one context put off.
    Platform::deferWebEngineGraphics();
    QCOMPARE(QOpenGLContext::globalShareContext(), share);
}

void TstBrowserLateGraphics::browserShowsItsPage_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::newRow("the first browser creates the context") << QColor(200, 40, 40);
    QTest::newRow("a later browser shares it") << QColor(30, 160, 60);
}

void TstBrowserLateGraphics::browserShowsItsPage()
{
    QFETCH(QColor, colour);
    QOpenGLContext *share = QOpenGLContext::globalShareContext();
    WebViewWidget browser;
    QCOMPARE(QOpenGLContext::globalShareContext(), share);
    QVERIFY(share->isValid());
    browser.resize(800, 600);
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    QSignalSpy loaded(browser.webView(), &QWebEngineView::loadFinished);
    browser.webView()->setHtml(
        QStringLiteral("<html><body style=\"margin:0;background:%1\"></body></html>").arg(colour.name()));
    QVERIFY(loaded.wait(60000));
    QVERIFY(loaded.first().first().toBool());
    QTRY_VERIFY_WITH_TIMEOUT(PageColour::share(browser.webView()->grab().toImage(), colour) > 0.5, 30000);
}

LUMORA_TEST_ENTRY(browserlategraphicsTestMain)
{
    Platform::deferWebEngineGraphics();
    QApplication app(argc, argv);
    TstBrowserLateGraphics test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browserlategraphics.moc"
