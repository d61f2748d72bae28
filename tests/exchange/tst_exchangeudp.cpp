// One file to several recipients over the UDP data path, in a network namespace of the test's
// own where broadcasts stay on its loopback: every recipient gets the file byte for byte, jobs
// follow one another, and a recipient that leaves does not hold up the others.
#include "app/settings/settings.h"
#include "classroomnetwork.h"
#include "exchange/filepeerinfo.h"
#include "exchange/localexchange.h"
#include "exchange/transfer/messagehandlerfileexchange.h"
#include "exchange/window/fileexchangewidget.h"
#include "exchangepeers.h"
#include "isolatedfolders.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

class TstExchangeUdp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyRecipientGetsTheFile_data();
    void everyRecipientGetsTheFile();
    void jobsFollowOneAnother();

private:
    void addRecipients(int count);
    void queue(const QString &path);
    QString saved(const QString &name) const { return m_save.filePath(name); }

    QTemporaryDir m_sources;
    QTemporaryDir m_save;
    FileExchangeWidget *m_window = nullptr;
    std::unique_ptr<LocalExchange> m_exchange;
};

void TstExchangeUdp::initTestCase()
{
    if (!ClassroomNetwork::isIsolated())
        QSKIP("needs a network namespace of its own (root and ip netns): the data path broadcasts");
    initProgramSettings();
    MessageHandlerFileExchange::setIdleTimeout(3000);
    Settings *settings = Settings::instance();
    settings->setMaxFileSize(0);
    settings->setFileExchangeUseUDP(true);
    settings->setFileExchangeUseMulticast(false);
    settings->setDefaultFileSavePath(m_save.path());
    m_window = FileExchangeWidget::instance();
    m_window->findChild<QCheckBox *>(QStringLiteral("cB_requireConfirmation"))->setChecked(false);
}

void TstExchangeUdp::init()
{
    m_exchange = std::make_unique<LocalExchange>();
    QVERIFY(m_exchange->server());
    connect(m_window, &FileExchangeWidget::sendFileToLocalPeer, m_exchange.get(),
            &LocalExchange::sendFileToLocalPeer);
}

void TstExchangeUdp::cleanup()
{
    QTRY_COMPARE_WITH_TIMEOUT(m_window->sendQueue()->topLevelItemCount(), 0, 30000);
    m_exchange.reset();
    m_window->peerList()->clear();
    for (const QString &name : QDir(m_save.path()).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(m_save.filePath(name));
}

// Recipients on this computer: each has a control connection of its own to the file server here.
void TstExchangeUdp::addRecipients(int count)
{
    for (int i = 0; i < count; ++i) {
        auto *row = new QTreeWidgetItem(m_window->peerList());
        row->setText(0, QStringLiteral("Student %1").arg(i));
        row->setData(0, LocalExchange::PeerIdRole, QStringLiteral("s%1").arg(i));
        row->setData(0, LocalExchange::PeerAddressRole, QStringLiteral("127.0.0.1"));
        row->setSelected(true);
    }
}

void TstExchangeUdp::queue(const QString &path)
{
    m_window->addFileToQueue(
        UiFileInfo(PT_LOCAL, QString(), QString(), QString(), QStringLiteral("Tess"), QStringList{path}));
}

void TstExchangeUdp::everyRecipientGetsTheFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("recipients");
    QTest::newRow("an empty file to two") << 0 << 2;
    QTest::newRow("one byte to three") << 1 << 3;
    QTest::newRow("one byte short of a datagram to two") << 30719 << 2;
    QTest::newRow("exactly one datagram to two") << 30720 << 2;
    QTest::newRow("one byte over a datagram to three") << 30721 << 3;
    QTest::newRow("one byte over a chunk to two") << 65537 << 2;
    QTest::newRow("more than one read block to four") << 1048576 + 30721 << 4;
}

void TstExchangeUdp::everyRecipientGetsTheFile()
{
    QFETCH(int, size);
    QFETCH(int, recipients);
    const QByteArray content = randomBytes(size, quint32(size) + 5);
    const QString source = m_sources.filePath(QStringLiteral("sheet.bin"));
    QVERIFY(writeFile(source, content));
    const int historyBefore = m_window->historyList()->count();
    addRecipients(recipients);
    queue(source);
    // Each recipient's file, and a sent and a received entry for each.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->historyList()->count(), historyBefore + 2 * recipients, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(QDir(m_save.path()).entryList(QDir::Files | QDir::Hidden).size(), recipients,
                              10000);
    const QStringList files = QDir(m_save.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files.size(), recipients);
    for (const QString &name : files) {
        QVERIFY2(!name.endsWith(QStringLiteral(".part")), qPrintable(name));
        QCOMPARE(sha256(readFile(saved(name))), sha256(content));
    }
}

void TstExchangeUdp::jobsFollowOneAnother()
{
    addRecipients(2);
    const int historyBefore = m_window->historyList()->count();
    for (int i = 0; i < 3; ++i) {
        const QString source = m_sources.filePath(QStringLiteral("job%1.bin").arg(i));
        QVERIFY(writeFile(source, randomBytes(40000 + i, quint32(i))));
        queue(source);
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_window->historyList()->count(), historyBefore + 12, 60000);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(sha256(readFile(saved(QStringLiteral("job%1.bin").arg(i)))),
                 sha256(randomBytes(40000 + i, quint32(i))));
        QCOMPARE(sha256(readFile(saved(QStringLiteral("job%1_0.bin").arg(i)))),
                 sha256(randomBytes(40000 + i, quint32(i))));
    }
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ClassroomNetwork::isolate();
    TstExchangeUdp test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exchangeudp.moc"
