#include "files/bdocumentmanager.h"

#include "document/bdocument.h"
#include "document/bpage.h"
#include "sorveltesttools.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace SorvelTest;
using M = BDocumentManager;

// Where OpenSSL offers no cipher (here: a configuration that loads only its null provider), a
// protected document ends with an error instead of asking for a password again and again, and
// nothing is ever written in the clear where a password was asked for.
class TstSorvelNoCipher : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void protectedFileEndsWithAnError();
    void saveWithPasswordFails();

private:
    QScopedPointer<QTemporaryDir> m_folder;
};

void TstSorvelNoCipher::initTestCase()
{
    initProgramSettings();
    m_folder.reset(new QTemporaryDir(isolatedRoot() + QStringLiteral("/nocipher-XXXXXX")));
    QVERIFY(m_folder->isValid());
    // Read by OpenSSL when it first starts, which is later than this.
    const QString config = m_folder->filePath(QStringLiteral("openssl.cnf"));
    QVERIFY(writeFile(config, "openssl_conf = openssl_init\n[openssl_init]\nproviders = provider_sect\n"
                              "[provider_sect]\nnull = null_sect\n[null_sect]\nactivate = 1\n"));
    qputenv("OPENSSL_CONF", config.toLocal8Bit());
}

void TstSorvelNoCipher::protectedFileEndsWithAnError()
{
    BDocumentManager manager(nullptr);
    int prompts = 0;
    manager.setPasswordPrompt([&](const QString &) {
        ++prompts;
        return prompts < 5 ? QStringLiteral("pw") : QString();
    });
    QSignalSpy errors(&manager, &M::loadError);
    QSignalSpy loaded(&manager, &M::fileLoaded);
    manager.load(QStringLiteral(TEST_DATA_DIR "/sorvel-encrypted-pw.sorvel"), M::SorvelFormat, true);
    QCOMPARE(prompts, 0);
    QCOMPARE(errors.count(), 1);
    QVERIFY(errors.at(0).at(0).toString().contains(QStringLiteral("encryption is not available")));
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(manager.currentDocument()->pageCount(), 1);
}

void TstSorvelNoCipher::saveWithPasswordFails()
{
    BDocumentManager manager(nullptr);
    manager.currentDocument()->page(0)->addText(QRectF(0, 0, 50, 20), QStringLiteral("<p>secret</p>"),
                                                QStringLiteral("t1"));
    QSignalSpy errors(&manager, &M::loadError);
    QSignalSpy saved(&manager, &M::fileSaved);
    const QString path = m_folder->filePath(QStringLiteral("locked.sorvel"));
    QVERIFY(!manager.save(path, M::SorvelFormat, QStringLiteral("pw")));
    QCOMPARE(saved.count(), 0);
    QCOMPARE(errors.count(), 1);
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(manager.save(path, M::SorvelFormat, QString()));
    QCOMPARE(saved.count(), 1);
}

QTEST_MAIN(TstSorvelNoCipher)
#include "tst_sorvelnocipher.moc"
