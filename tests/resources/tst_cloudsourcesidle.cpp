// The cloud sources are all made at start, though most sessions never open one: until a source
// goes to the network it holds no network manager, and Google Drive's sign-in panel waits for the
// first sign-in that needs it.
#include "isolatedfolders.h"
#include "localhttpserver.h"
#include "testsource.h"

#include "resources/cloud/classflow/classflowremoteresourcemanager.h"
#include "resources/cloud/dropbox/dropboxremoteresourcemanager.h"
#include "resources/cloud/googledrive/googledriveauthwidget.h"
#include "resources/cloud/googledrive/googledriveremoteresourcemanager.h"
#include "resources/cloud/smart/smartremoteresourcemanager.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Passed through the test data as int, which spares registering the enum as a meta type.
enum Kind { Smart, Dropbox, ClassFlow, GoogleDrive };

std::unique_ptr<RemoteResourceManager> makeSource(int kind)
{
    switch (kind) {
    case Smart:
        return std::make_unique<SMARTRemoteResourceManager>();
    case Dropbox:
        return std::make_unique<DropBoxRemoteResourceManager>();
    case ClassFlow:
        return std::make_unique<ClassFlowRemoteResourceManager>();
    // Google Drive is the default, so that every path returns a source; a kind added to the enum
    // needs its own case above.
    default:
        return std::make_unique<GoogleDriveRemoteResourceManager>();
    }
}

// The managers of the source and of the clients it holds.
int managersOf(RemoteResourceManager *source)
{
    // findChildren goes down the whole tree of QObject children, so a manager counts however deep
    // it sits, but only if it has a parent in that tree. Dropbox's client is searched as well.
    int count = source->findChildren<QNetworkAccessManager *>().size();
    if (auto *dropbox = dynamic_cast<DropBoxRemoteResourceManager *>(source))
        count += dropbox->client()->findChildren<QNetworkAccessManager *>().size();
    return count;
}

int signInPanels()
{
    int count = 0;
    // allWidgets also lists widgets that are hidden or have no parent, so a panel that was made
    // but never shown is still counted.
    for (QWidget *widget : QApplication::allWidgets())
        count += qobject_cast<GoogleDriveAuthWidget *>(widget) ? 1 : 0;
    return count;
}

} // namespace

class TstCloudSourcesIdle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void aSourceNotUsedHoldsNoManager_data();
    void aSourceNotUsedHoldsNoManager();
    void theFirstDownloadMakesOneManager();

private:
    LocalHttpServer m_server;
};

void TstCloudSourcesIdle::initTestCase()
{
    initProgramSettings();
    QVERIFY(m_server.start());
}

void TstCloudSourcesIdle::aSourceNotUsedHoldsNoManager_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("SMART") << int(Smart);
    QTest::newRow("Dropbox") << int(Dropbox);
    QTest::newRow("ClassFlow") << int(ClassFlow);
    QTest::newRow("Google Drive") << int(GoogleDrive);
}

void TstCloudSourcesIdle::aSourceNotUsedHoldsNoManager()
{
    QFETCH(int, kind);
    const std::unique_ptr<RemoteResourceManager> source = makeSource(kind);
    // Nothing but the constructor has run at this point, so a manager found here would have been
    // made at start.
    QCOMPARE(managersOf(source.get()), 0);
    // Has to come before the call of panel() below, which makes the panel when there is none yet.
    QCOMPARE(signInPanels(), 0);
    if (auto *drive = dynamic_cast<GoogleDriveRemoteResourceManager *>(source.get())) {
        // Asked for, the panel is made once and stays the same.
        GoogleDriveAuthWidget *panel = drive->panel();
        QVERIFY(panel);
        QVERIFY(!panel->isVisible());
        QCOMPARE(drive->panel(), panel);
        QCOMPARE(signInPanels(), 1);
    }
}

// TestSource downloads through the base class's engine, so this checks what the sources inherit:
// the manager appears with the first download and is reused by the second.
void TstCloudSourcesIdle::theFirstDownloadMakesOneManager()
{
    m_server.setBody(QStringLiteral("/files/one.bin"), QByteArray(1000, 'x'));
    m_server.setBody(QStringLiteral("/files/two.bin"), QByteArray(2000, 'y'));
    TestSource source;
    QCOMPARE(managersOf(&source), 0);
    QSignalSpy complete(&source, &RemoteResourceManager::downloadComplete);
    source.downloadFile(m_server.url(QStringLiteral("/files/one.bin")));
    QVERIFY(complete.wait(10000));
    QCOMPARE(managersOf(&source), 1);
    source.downloadFile(m_server.url(QStringLiteral("/files/two.bin")));
    // Counts the signals of both downloads, so it waits until the second one is complete as well.
    QTRY_COMPARE_WITH_TIMEOUT(complete.size(), 2, 10000);
    // Still 1 after two downloads; a manager made per download would give 2 here.
    QCOMPARE(managersOf(&source), 1);
}

// The sign-in panel is a widget and needs a QApplication, so the guiless variant of this macro
// would not do.
QTEST_MAIN(TstCloudSourcesIdle)
#include "tst_cloudsourcesidle.moc"
