#include "files/sorvel/sorvelfile.h"

#include "document/bdocument.h"
#include "document/bpage.h"
#include "sorveltesttools.h"
#include "testmain.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace SorvelTest;

// A program killed with SIGKILL in the middle of a save leaves the previous file readable.
class TstSorvelKill : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void killDuringSaveKeepsThePreviousFile_data();
    void killDuringSaveKeepsThePreviousFile();

private:
    QScopedPointer<QTemporaryDir> m_folder;
    QString m_media;
};

void TstSorvelKill::initTestCase()
{
    initProgramSettings();
    m_folder.reset(new QTemporaryDir(isolatedRoot() + QStringLiteral("/kill-XXXXXX")));
    QVERIFY(m_folder->isValid());
    // A medium that keeps every save busy for a good part of a second.
    QVector<quint32> noise(10 * 1000 * 1000);
    QRandomGenerator(9).fillRange(noise.data(), noise.size());
    m_media = m_folder->filePath(QStringLiteral("lecture.mp4"));
    QVERIFY(
        writeFile(m_media, QByteArray(reinterpret_cast<const char *>(noise.constData()), noise.size() * 4)));
}

void TstSorvelKill::killDuringSaveKeepsThePreviousFile_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("a plain document") << QString();
    QTest::newRow("an encrypted document") << QStringLiteral("kill-me-not");
}

void TstSorvelKill::killDuringSaveKeepsThePreviousFile()
{
    QFETCH(QString, password);
    const QString path = m_folder->filePath(password.isEmpty() ? QStringLiteral("plain.sorvel")
                                                               : QStringLiteral("locked.sorvel"));
    QRandomGenerator *random = QRandomGenerator::global();
    int killedMidSave = 0;
    for (int round = 0; round < 3; ++round) {
        QProcess saver;
        saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The sanitized run saves with the sanitized library as well.
        const QString program = QStringLiteral(SAVE_LOOP_PROGRAM) +
                                (TestMain::sanitized() ? QStringLiteral("_sanitized") : QString());
        saver.start(program, {path, password, m_media});
        QVERIFY(saver.waitForStarted(10000));
        // The first complete save gives the file that must survive.
        QByteArray output;
        QElapsedTimer waited;
        waited.start();
        while (!output.contains("saved 0") && waited.elapsed() < 60000) {
            saver.waitForReadyRead(1000);
            output += saver.readAllStandardOutput();
        }
        QVERIFY2(output.contains("saved 0"), output.constData());
        QTest::qWait(int(random->bounded(20, 700)));
        saver.kill(); // SIGKILL
        QVERIFY(saver.waitForFinished(10000));
        output += saver.readAllStandardOutput();
        const QList<QByteArray> lines = output.trimmed().split('\n');
        if (lines.last().startsWith("saving"))
            ++killedMidSave;

        BDocument document(BDocument::Board);
        SorvelFile reader;
        reader.setDocument(&document);
        QSignalSpy loaded(&reader, &IOPages::loaded);
        QSignalSpy errors(&reader, &IOPages::loadError);
        reader.load(path, password);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(document.pageCount(), 10);
        QCOMPARE(document.page(9)->objects().size(), 50);
        QCOMPARE(readFile(reader.mediaFolder() + QStringLiteral("/lecture.mp4")).size(), 40 * 1000 * 1000);
    }
    // The saves take nearly all of the loop's time, so the kills fall inside them.
    QVERIFY(killedMidSave > 0);
}

QTEST_MAIN(TstSorvelKill)
#include "tst_sorvelkill.moc"
