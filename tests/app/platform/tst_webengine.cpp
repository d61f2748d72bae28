// Whether a page view may be made: the web engine's sandbox cannot start for the root user.
#include "app/platform/webengine.h"

#include <QTest>

#include <unistd.h>

// Each row puts its two values into the environment, asks webEngineCanStart() once, restores what
// was there and only then compares. The environment belongs to the whole process, so nothing of
// one row may reach the next.
class TstWebEngine : public QObject
{
    Q_OBJECT

private slots:
    void theSandboxDecides_data()
    {
        QTest::addColumn<QByteArray>("disable"); // QTWEBENGINE_DISABLE_SANDBOX, empty: unset
        QTest::addColumn<QByteArray>("flags");   // QTWEBENGINE_CHROMIUM_FLAGS, empty: unset
        QTest::addColumn<bool>("asRoot");        // what a root user gets; any other user: true
        QTest::newRow("nothing set") << QByteArray() << QByteArray() << false;
        QTest::newRow("the sandbox left off") << QByteArray("1") << QByteArray() << true;
        QTest::newRow("the sandbox asked for") << QByteArray("0") << QByteArray() << false;
        QTest::newRow("no sandbox among the engine's flags")
            << QByteArray() << QByteArray("--disable-gpu --no-sandbox") << true;
        QTest::newRow("other flags only") << QByteArray() << QByteArray("--disable-gpu") << false;
    }

    void theSandboxDecides()
    {
        QFETCH(QByteArray, disable);
        QFETCH(QByteArray, flags);
        QFETCH(bool, asRoot);
        const QByteArray keptDisable = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        const QByteArray keptFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        // An empty value in a row stands for an unset variable, which is not the same as one set
        // to an empty text.
        disable.isEmpty() ? qunsetenv("QTWEBENGINE_DISABLE_SANDBOX")
                          : qputenv("QTWEBENGINE_DISABLE_SANDBOX", disable);
        flags.isEmpty() ? qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS")
                        : qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
        const bool canStart = Platform::webEngineCanStart();
        // qgetenv() gives a null array for an unset variable and an empty one for a variable set
        // to nothing, so isNull() restores either case as it was. Restoring comes before QCOMPARE,
        // which leaves the function when it fails.
        keptDisable.isNull() ? qunsetenv("QTWEBENGINE_DISABLE_SANDBOX")
                             : qputenv("QTWEBENGINE_DISABLE_SANDBOX", keptDisable);
        keptFlags.isNull() ? qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS")
                           : qputenv("QTWEBENGINE_CHROMIUM_FLAGS", keptFlags);
        // For "nothing set" root must get false, while a user with id 1000 must get true, as in
        // every other row.
        QCOMPARE(canStart, ::geteuid() == 0 ? asRoot : true);
    }
};

QTEST_GUILESS_MAIN(TstWebEngine)
#include "tst_webengine.moc"
