/*
 * Hands rendered speech, silence and empty data to an STT recogniser and checks the signals that
 * come back from its worker thread. The model is static state chosen through STT::setModel(), so
 * it is set before a recogniser is built and reset after each test. addData() queues a chunk; the
 * worker then reports status true, a detectedText for each chunk with words in it, and status
 * false. The tests wait for that closing status before they count texts, because only then is the
 * pass over.
 */
#include "isolatedfolders.h"
#include "media/speech/stt.h"
#include "speechfixture.h"

#include <QSignalSpy>
#include <QtTest>

// The recogniser decodes each chunk as one utterance on its own thread.
class TstStt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void decodesChunk_data();
    void decodesChunk();
    void missingModelIsNotReady();
    void silenceRenewsDecoder();
    void emptyChunkDoesNothing();
    void queuedChunksShareOnePass();
    void sameSpeechIsReadAlikeEveryTime();
};

void TstStt::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so missing tools show up once and not
    // as a series of wrong texts.
    QVERIFY2(!SpeechFixture::helloWorld().isEmpty(), "espeak-ng and ffmpeg render the spoken fixture");
}

void TstStt::cleanup()
{
    // The chosen model outlives the recogniser, so without this it would carry over into the next
    // test.
    STT::setModel({});
}

void TstStt::decodesChunk_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<int>("samples");
    const QByteArray hello = SpeechFixture::helloWorld();
    QTest::newRow("hello world") << hello << hello.size() / 2;
    // A sample takes two bytes, so n + 1 bytes still give n / 2 samples, while the logged data
    // size keeps the extra byte.
    QTest::newRow("odd byte count drops the last byte") << hello + QByteArray(1, '\x7f') << hello.size() / 2;
}

void TstStt::decodesChunk()
{
    QFETCH(QByteArray, chunk);
    QFETCH(int, samples);
    STT::setModel(SpeechFixture::smallModel());
    STT stt;
    QVERIFY(stt.isReady());
    QSignalSpy texts(&stt, &STT::detectedText);
    QSignalSpy status(&stt, &STT::sttStatusChanged);
    MessageCapture log;
    stt.addData(chunk);
    // Waiting runs the event loop, which delivers what the worker emitted. The second status is
    // the false that ends the pass.
    QTRY_COMPARE_WITH_TIMEOUT(status.count(), 2, 60000);
    QCOMPARE(status.at(0).at(0).toBool(), true);
    QCOMPARE(status.at(1).at(0).toBool(), false);
    QCOMPARE(texts.count(), 1);
    QCOMPARE(texts.at(0).at(0).toString(), QStringLiteral("hello world"));
    QVERIFY(log.contains(QStringLiteral("Sample size: %1 data size: %2").arg(samples).arg(chunk.size())));
    QVERIFY(log.contains(QStringLiteral("Detected: \"hello world\" detectId1")));
}

void TstStt::missingModelIsNotReady()
{
    STT::setModel(SpeechFixture::missingModel());
    STT stt;
    QVERIFY(!stt.isReady());
    QSignalSpy texts(&stt, &STT::detectedText);
    QSignalSpy status(&stt, &STT::sttStatusChanged);
    MessageCapture log;
    // Even without a model the status goes on and off again, so a listener is not left waiting;
    // the chunk just never reaches the decoder.
    stt.addData(SpeechFixture::helloWorld());
    QTRY_COMPARE_WITH_TIMEOUT(status.count(), 2, 60000);
    QCOMPARE(texts.count(), 0);
    QVERIFY(!log.contains(QStringLiteral("Sample size:")));
}

void TstStt::silenceRenewsDecoder()
{
    STT::setModel(SpeechFixture::smallModel());
    STT stt;
    QSignalSpy texts(&stt, &STT::detectedText);
    QSignalSpy status(&stt, &STT::sttStatusChanged);
    MessageCapture log;
    stt.addData(SpeechFixture::silence(1000));
    QTRY_COMPARE_WITH_TIMEOUT(status.count(), 2, 60000);
    QCOMPARE(texts.count(), 0);
    // No hypothesis is the expected outcome for silence. It is logged and the decoder renewed,
    // which must leave the recogniser ready.
    QVERIFY(log.contains(QStringLiteral("ps_get_hyp error")));
    QVERIFY(stt.isReady());
    // The fresh decoder takes the next chunk as before.
    stt.addData(SpeechFixture::helloWorld());
    // The spy keeps counting: two changes from the silent chunk and two from this one.
    QTRY_COMPARE_WITH_TIMEOUT(status.count(), 4, 60000);
    QCOMPARE(texts.count(), 1);
    QCOMPARE(texts.at(0).at(0).toString(), QStringLiteral("hello world"));
}

void TstStt::emptyChunkDoesNothing()
{
    STT::setModel(SpeechFixture::smallModel());
    STT stt;
    QSignalSpy texts(&stt, &STT::detectedText);
    QSignalSpy status(&stt, &STT::sttStatusChanged);
    MessageCapture log;
    stt.addData(QByteArray());
    // An empty chunk still makes a full pass, but it is dropped before decoding, hence neither log
    // message.
    QTRY_COMPARE_WITH_TIMEOUT(status.count(), 2, 60000);
    QCOMPARE(texts.count(), 0);
    QVERIFY(!log.contains(QStringLiteral("Sample size:")));
    QVERIFY(!log.contains(QStringLiteral("ps_get_hyp error")));
}

void TstStt::queuedChunksShareOnePass()
{
    STT::setModel(SpeechFixture::smallModel());
    STT stt;
    QSignalSpy texts(&stt, &STT::detectedText);
    QSignalSpy status(&stt, &STT::sttStatusChanged);
    const QByteArray hello = SpeechFixture::helloWorld();
    // Emitted from the worker, so the three chunks are queued before the pass can end.
    connect(
        &stt, &STT::sttStatusChanged, &stt,
        [&stt, hello](bool working) {
            // The slot runs for the closing false as well, and the flag keeps it from adding
            // chunks more than once. Being static it lasts for the whole process, which suits a
            // test that runs once.
            static bool added = false;
            if (working && !added) {
                added = true;
                stt.addData(hello);
                stt.addData(hello);
            }
        },
        Qt::DirectConnection);
    stt.addData(hello);
    QTRY_COMPARE_WITH_TIMEOUT(texts.count(), 3, 120000);
    // Three texts between a single true and false: the worker empties its queue before it reports
    // the end. A pass for each chunk would give six changes.
    QTRY_COMPARE_WITH_TIMEOUT(status.count(), 2, 60000);
    QCOMPARE(status.at(0).at(0).toBool(), true);
    QCOMPARE(status.at(1).at(0).toBool(), false);
}

// The decoder command reads the same words right on every run; one recogniser hearing them again
// and again reads them the same each time, its earlier chunks leaving nothing behind.
void TstStt::sameSpeechIsReadAlikeEveryTime()
{
    STT::setModel(SpeechFixture::smallModel());
    STT stt;
    QVERIFY(stt.isReady());
    QSignalSpy texts(&stt, &STT::detectedText);
    QSignalSpy status(&stt, &STT::sttStatusChanged);
    const QByteArray hello = SpeechFixture::helloWorld();
    for (int pass = 1; pass <= 5; ++pass) {
        stt.addData(hello);
        // Waiting inside the loop gives each chunk a pass of its own, with 2, 4, 6, 8 and 10
        // changes in total; otherwise chunks could share one.
        QTRY_COMPARE_WITH_TIMEOUT(status.count(), 2 * pass, 60000);
    }
    QStringList read;
    // qAsConst keeps the range loop from detaching the spy's shared list.
    for (const QList<QVariant> &text : qAsConst(texts))
        read << text.at(0).toString();
    const QStringList right{QStringLiteral("hello world"), QStringLiteral("hello world"),
                            QStringLiteral("hello world"), QStringLiteral("hello world"),
                            QStringLiteral("hello world")};
    QCOMPARE(read, right);
}

QTEST_GUILESS_MAIN(TstStt)
#include "tst_stt.moc"
