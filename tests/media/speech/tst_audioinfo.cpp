/*
 * Feeds hand-made PCM blocks to an AudioInfo sink by calling write() directly, so no sound device
 * takes part. The format tests check which full-scale value a sample format gets and how a block's
 * peak becomes a level in percent. The gathering tests look at what collects in buffer() and what
 * leaves through dataToRecognition: in automatic mode voice opens an utterance and ten quiet
 * blocks in a row close it, while manual mode keeps every block. The mode is set first, then
 * start() is called, then blocks are written.
 */
#include "media/speech/audioinfo.h"
#include "speechfixture.h"

#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

#include <cstring>

namespace {

// The defaults give 16 kHz little-endian mono; with 16-bit samples that is 32000 bytes a second,
// which the block and buffer sizes further down rely on.
QAudioFormat format(int sampleSize, QAudioFormat::SampleType type,
                    QAudioFormat::Endian order = QAudioFormat::LittleEndian, int channels = 1)
{
    QAudioFormat f;
    f.setSampleRate(16000);
    f.setChannelCount(channels);
    f.setSampleSize(sampleSize);
    f.setCodec(QStringLiteral("audio/pcm"));
    f.setByteOrder(order);
    f.setSampleType(type);
    return f;
}

QAudioFormat captureFormat()
{
    return format(16, QAudioFormat::SignedInt);
}

// A started capture sink in automatic mode, with the utterances it hands on.
struct AutomaticSink
{
    AutomaticSink() : sink(captureFormat()), chunks(&sink, &AudioInfo::dataToRecognition)
    {
        sink.setIsAutoRecognition(true);
        sink.start();
    }
    // Must stay declared before the spy: members are built in declaration order, and the spy
    // connects to this object in its constructor.
    AudioInfo sink;
    QSignalSpy chunks;
};

} // namespace

// The sink measures each block's level and gathers speech into chunks.
class TstAudioInfo : public QObject
{
    Q_OBJECT

private slots:
    void maxAmplitude_data();
    void maxAmplitude();
    void level_data();
    void level();
    void unknownFormatKeepsLevel();
    void automaticSilenceBeforeVoiceIsDropped();
    void automaticUtteranceEndsWithTenthSilentBlock();
    void automaticVoiceResumedGoesOn();
    void manualKeepsEverything();
    void readsNothing();
};

void TstAudioInfo::maxAmplitude_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QAudioFormat::SampleType>("type");
    QTest::addColumn<quint32>("max");
    QTest::newRow("8-bit signed") << 8 << QAudioFormat::SignedInt << quint32(127);
    QTest::newRow("8-bit unsigned") << 8 << QAudioFormat::UnSignedInt << quint32(255);
    QTest::newRow("16-bit signed") << 16 << QAudioFormat::SignedInt << quint32(32767);
    QTest::newRow("16-bit unsigned") << 16 << QAudioFormat::UnSignedInt << quint32(65535);
    QTest::newRow("32-bit signed") << 32 << QAudioFormat::SignedInt << quint32(2147483647);
    // Float samples share the signed 32-bit maximum, so a sample of 0.5 has to be scaled up to it
    // before the percentage is taken.
    QTest::newRow("32-bit float") << 32 << QAudioFormat::Float << quint32(2147483647);
    QTest::newRow("32-bit unsigned") << 32 << QAudioFormat::UnSignedInt << quint32(4294967295U);
    // A maximum of 0 marks a format the sink cannot measure.
    QTest::newRow("16-bit float is unknown") << 16 << QAudioFormat::Float << quint32(0);
    QTest::newRow("24-bit is unknown") << 24 << QAudioFormat::SignedInt << quint32(0);
}

void TstAudioInfo::maxAmplitude()
{
    QFETCH(int, size);
    QFETCH(QAudioFormat::SampleType, type);
    QFETCH(quint32, max);
    AudioInfo sink(format(size, type));
    QCOMPARE(sink.maxAmplitude(), max);
}

void TstAudioInfo::level_data()
{
    QTest::addColumn<QAudioFormat>("fmt");
    QTest::addColumn<QByteArray>("samples");
    QTest::addColumn<int>("level");
    // Writes the bytes in little-endian order whatever the host uses, so they match the declared
    // format.
    const auto le16 = [](std::initializer_list<qint16> values) {
        QByteArray bytes;
        for (qint16 v : values) {
            char b[2];
            qToLittleEndian<qint16>(v, b);
            bytes.append(b, 2);
        }
        return bytes;
    };
    // The peak counts, not the average, and the sign is dropped. The magnitude 32768 is one above
    // the maximum of 32767, yet the level must stay at 100.
    QTest::newRow("most negative 16-bit sample is full scale")
        << captureFormat() << le16({0, -32768, 5}) << 100;
    QTest::newRow("16384 is half") << captureFormat() << le16({16384, -100}) << 50;
    QTest::newRow("negative half") << captureFormat() << le16({-16384}) << 50;
    // The percentage is cut down, not rounded: 328 * 100 / 32767 is just above 1, and 327 * 100 /
    // 32767 is about 0.998, which gives 0.
    QTest::newRow("328 is one percent") << captureFormat() << le16({328}) << 1;
    QTest::newRow("327 is below one percent") << captureFormat() << le16({327}) << 0;
    QTest::newRow("silence") << captureFormat() << le16({0, 0, 0}) << 0;
    QTest::newRow("odd trailing byte ignored") << captureFormat() << le16({100}) + QByteArray(1, '\x7f') << 0;
    QByteArray big(2, '\0');
    // -16384 is stored as the bytes C0 00. Read in the wrong order they would be 192, which is
    // level 0, so the expected 50 proves the byte order is honoured.
    qToBigEndian<qint16>(-16384, big.data());
    QTest::newRow("16-bit big-endian")
        << format(16, QAudioFormat::SignedInt, QAudioFormat::BigEndian) << big << 50;
    // Unsigned samples are measured from zero, not from their midpoint.
    QTest::newRow("8-bit unsigned byte")
        << format(8, QAudioFormat::UnSignedInt) << QByteArray(1, char(255)) << 100;
    QTest::newRow("8-bit signed most negative")
        << format(8, QAudioFormat::SignedInt) << QByteArray(1, char(-128)) << 100;
    // The loud sample belongs to the second channel; looking at the first alone would give 0.
    QTest::newRow("stereo walks both channels")
        << format(16, QAudioFormat::SignedInt, QAudioFormat::LittleEndian, 2) << le16({0, 16384}) << 50;
    float half = -0.5f;
    QByteArray f(4, '\0');
    std::memcpy(f.data(), &half, 4);
    QTest::newRow("32-bit float half") << format(32, QAudioFormat::Float) << f << 50;
    QByteArray u32(4, '\0');
    qToLittleEndian<quint32>(4294967295U, u32.data());
    QTest::newRow("32-bit unsigned full") << format(32, QAudioFormat::UnSignedInt) << u32 << 100;
}

void TstAudioInfo::level()
{
    QFETCH(QAudioFormat, fmt);
    QFETCH(QByteArray, samples);
    QFETCH(int, level);
    AudioInfo sink(fmt);
    sink.start();
    QSignalSpy updates(&sink, &AudioInfo::update);
    // The whole block counts as taken, even the odd trailing byte that forms no sample.
    QCOMPARE(sink.write(samples), qint64(samples.size()));
    QCOMPARE(sink.level(), level);
    // One write gives one update, also when the level is 0.
    QCOMPARE(updates.count(), 1);
    QCOMPARE(updates.at(0).at(0).toInt(), level);
}

void TstAudioInfo::unknownFormatKeepsLevel()
{
    AudioInfo sink(format(24, QAudioFormat::SignedInt));
    sink.start();
    // Ten 24-bit samples close to full scale. With no known maximum there is nothing to divide by,
    // so the level keeps its initial 0.
    sink.write(QByteArray(30, char(0x7f)));
    QCOMPARE(sink.level(), 0);
}

void TstAudioInfo::automaticSilenceBeforeVoiceIsDropped()
{
    AutomaticSink automatic;
    AudioInfo &sink = automatic.sink;
    QSignalSpy &chunks = automatic.chunks;
    // 327 is the sample value that level_data rates just below one percent, so no block here opens
    // an utterance.
    for (int i = 0; i < 20; ++i)
        sink.write(SpeechFixture::block(327));
    QVERIFY(sink.buffer().isEmpty());
    QCOMPARE(chunks.count(), 0);
}

void TstAudioInfo::automaticUtteranceEndsWithTenthSilentBlock()
{
    AutomaticSink automatic;
    AudioInfo &sink = automatic.sink;
    QSignalSpy &chunks = automatic.chunks;
    const QByteArray voice = SpeechFixture::block(8000);
    const QByteArray quiet = SpeechFixture::block(10);
    sink.write(voice);
    for (int i = 0; i < 9; ++i)
        sink.write(quiet);
    QCOMPARE(chunks.count(), 0);
    // Nine quiet blocks are still a pause within the utterance; the tenth ends it, and the chunk
    // goes out during this write.
    sink.write(quiet);
    QCOMPARE(chunks.count(), 1);
    // The closing silence is part of the chunk: one voice block and ten quiet ones.
    QByteArray expected = voice;
    for (int i = 0; i < 10; ++i)
        expected += quiet;
    QCOMPARE(chunks.at(0).at(0).toByteArray(), expected);
    QVERIFY(sink.buffer().isEmpty());
    // Silence after the utterance is not collected.
    sink.write(quiet);
    QVERIFY(sink.buffer().isEmpty());
}

void TstAudioInfo::automaticVoiceResumedGoesOn()
{
    AutomaticSink automatic;
    AudioInfo &sink = automatic.sink;
    QSignalSpy &chunks = automatic.chunks;
    const QByteArray voice = SpeechFixture::block(8000);
    const QByteArray quiet = SpeechFixture::block(10);
    sink.write(voice);
    for (int i = 0; i < 5; ++i)
        sink.write(quiet);
    // Voice starts the count of quiet blocks again. There are 5 + 9 = 14 of them before the check,
    // but no more than nine in a row.
    sink.write(voice);
    for (int i = 0; i < 9; ++i)
        sink.write(quiet);
    QCOMPARE(chunks.count(), 0);
    // 1 + 5 + 1 + 9 = 16 blocks are held; the tenth quiet one then makes the chunk 17 blocks long.
    QCOMPARE(sink.buffer().size(), 16 * voice.size());
    sink.write(quiet);
    QCOMPARE(chunks.count(), 1);
    QCOMPARE(chunks.at(0).at(0).toByteArray().size(), 17 * voice.size());
}

void TstAudioInfo::manualKeepsEverything()
{
    AudioInfo sink(captureFormat());
    sink.setIsAutoRecognition(false);
    sink.start();
    QSignalSpy chunks(&sink, &AudioInfo::dataToRecognition);
    // Three seconds of capture in blocks of 20 ms, silence included.
    for (int i = 0; i < 150; ++i)
        sink.write(i % 2 ? SpeechFixture::block(0) : SpeechFixture::block(5000));
    // 3 seconds * 16000 samples * 2 bytes = 96000, or 640 bytes for each of the 150 blocks.
    QCOMPARE(sink.buffer().size(), 96000);
    QCOMPARE(chunks.count(), 0);
    // Starting again discards the earlier recording.
    sink.start();
    QVERIFY(sink.buffer().isEmpty());
}

void TstAudioInfo::readsNothing()
{
    AudioInfo sink(captureFormat());
    sink.start();
    char buffer[16];
    // Reading reports 0 bytes, not the -1 of a failed read.
    QCOMPARE(sink.read(buffer, sizeof buffer), qint64(0));
}

QTEST_GUILESS_MAIN(TstAudioInfo)
#include "tst_audioinfo.moc"
