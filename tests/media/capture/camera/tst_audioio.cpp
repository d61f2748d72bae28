// The audio loop-back without sound devices: what start, reading and a device error leave.
#include "media/capture/camera/audioio.h"

#include <QAudioDeviceInfo>
#include <QTest>

// Calls AudioIO directly and checks its format, its running state and its debug messages. The
// slots that need an AudioIO build their own, so no state passes from one to the next. Real
// devices matter in two slots only, and both ask Qt at run time, so they also hold on a machine
// without a microphone.
class TstAudioIO : public QObject
{
    Q_OBJECT
private slots:
    void formatAtConstruction();
    void emptyInputOnlyLogs();
    void nothingToReadWithoutInput();
    void stopLeavesNoDevices();
    void inputDevicesHaveNames();
};

void TstAudioIO::formatAtConstruction()
{
    AudioIO loop;
    const QAudioFormat format = loop.format();
    QCOMPARE(format.sampleRate(), 44100);
    QCOMPARE(format.channelCount(), 2);
    QCOMPARE(format.sampleSize(), 16);
    QCOMPARE(format.codec(), QStringLiteral("audio/pcm"));
    QCOMPARE(format.sampleType(), QAudioFormat::SignedInt);
    QCOMPARE(format.byteOrder(), QAudioFormat::LittleEndian);
}

void TstAudioIO::emptyInputOnlyLogs()
{
    AudioIO loop;
    // QDebug prints a QString in quotes, so two empty names show as two pairs. The test fails if
    // this exact message never comes.
    QTest::ignoreMessage(QtDebugMsg, "Audio start: \"\" \"\"");
    loop.start(QString(), QString());
    QVERIFY(!loop.isRunning());
}

void TstAudioIO::nothingToReadWithoutInput()
{
    AudioIO loop;
    QTest::ignoreMessage(QtDebugMsg, "Input null!");
    loop.readInputData();
    QVERIFY(!loop.isRunning());
}

void TstAudioIO::stopLeavesNoDevices()
{
    AudioIO loop;
    const QStringList inputs = AudioIO::availableInputDevices();
    // Without an input device the first stop meets an object that was never started, and it must
    // end in the same state.
    if (!inputs.isEmpty())
        loop.start(inputs.first(), QString());
    loop.stop();
    QVERIFY(!loop.isRunning());
    // Stopping twice is harmless.
    loop.stop();
    QVERIFY(!loop.isRunning());
}

void TstAudioIO::inputDevicesHaveNames()
{
    // Qt may list a device without a name. Only named ones count here, and equal names count
    // twice, so the list may not merge them.
    int named = 0;
    for (const QAudioDeviceInfo &device : QAudioDeviceInfo::availableDevices(QAudio::AudioInput))
        named += device.deviceName().isEmpty() ? 0 : 1;
    QCOMPARE(AudioIO::availableInputDevices().size(), named);
    for (const QString &name : AudioIO::availableInputDevices())
        QVERIFY(!name.isEmpty());
}

QTEST_MAIN(TstAudioIO)
#include "tst_audioio.moc"
