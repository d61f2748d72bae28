/*
 * Runs the recording path from the capture device to the decoded text. The setup writes the speech
 * to a raw file and an ALSA configuration that presents the file as a microphone. STTAudioInput
 * then records from it into its AudioInfo sink, and stopping passes the recording on to the
 * recogniser. The last test drives the same path through the buttons of STTWidget. The device must
 * be configured before it is listed or selected, and the model set before an input or a panel is
 * built.
 */
#include "isolatedfolders.h"
#include "media/speech/audioinfo.h"
#include "media/speech/stt.h"
#include "media/speech/sttaudioinput.h"
#include "media/speech/sttwidget.h"
#include "speechfixture.h"
#include "widgets/customcombobox.h"

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString kMicrophone = QStringLiteral("filemic");

} // namespace

// Recording through the platform's audio capture: the microphone is an ALSA device of the test's
// own that plays a file of spoken words followed by silence.
class TstSttCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void deviceNamesAreExact_data();
    void deviceNamesAreExact();
    void manualRecordingIsDecoded();
    void panelButtonReadsStartStopStart();

private:
    QString m_speechFile;
};

void TstSttCapture::initTestCase()
{
    initProgramSettings();
    const QByteArray speech = SpeechFixture::helloWorld();
    QVERIFY2(!speech.isEmpty(), "espeak-ng and ffmpeg render the spoken fixture");
    // The isolated home is where ALSA looks for the user's devices.
    const QString home = QDir::homePath();
    m_speechFile = home + QStringLiteral("/speech.raw");
    // The trailing silence lets a recording run on past the last word, so stopping a little late
    // adds nothing to the text.
    QVERIFY(writeFile(m_speechFile, speech + SpeechFixture::silence(20000)));
    // ALSA's file plugin takes its input from infile and sends playback to the null device. The
    // hint block is what makes the device appear in the list of names.
    const QByteArray config =
        "pcm." + kMicrophone.toLatin1() +
        " {\n type file\n slave.pcm \"null\"\n file \"/dev/null\"\n infile \"" + m_speechFile.toUtf8() +
        "\"\n format \"raw\"\n hint {\n  show on\n  description \"Test microphone\"\n }\n}\n";
    QVERIFY(writeFile(home + QStringLiteral("/.asoundrc"), config));
    QVERIFY2(STTAudioInput::availableDevices().contains(kMicrophone), "ALSA lists the test's microphone");
    STT::setModel(SpeechFixture::smallModel());
}

void TstSttCapture::cleanupTestCase()
{
    STT::setModel({});
}

void TstSttCapture::deviceNamesAreExact_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::newRow("exact name") << kMicrophone << true;
    QTest::newRow("other letter case") << kMicrophone.toUpper() << false;
    // An empty name is refused; it does not stand for a default device.
    QTest::newRow("empty") << QString() << false;
}

void TstSttCapture::deviceNamesAreExact()
{
    QFETCH(QString, name);
    QFETCH(bool, found);
    STTAudioInput input;
    QCOMPARE(input.selectDevice(name), found);
}

void TstSttCapture::manualRecordingIsDecoded()
{
    STTAudioInput input;
    QVERIFY(input.isReady());
    QVERIFY(input.selectDevice(kMicrophone));
    QSignalSpy texts(&input, &STTAudioInput::textFound);
    QSignalSpy levels(&input, &STTAudioInput::audioValueChanged);
    // The sink already exists before recording starts, so the spy can be attached in time for the
    // chunk sent on stopping.
    QSignalSpy chunks(input.sink(), &AudioInfo::dataToRecognition);
    input.startManual();
    QVERIFY(input.isRecording());
    const int spoken = SpeechFixture::helloWorld().size();
    // Manual mode does not end by itself, so the test waits until the buffer holds at least as
    // many bytes as the speech.
    QTRY_VERIFY_WITH_TIMEOUT(input.sink()->buffer().size() >= spoken, 60000);
    input.stopRecording();
    QVERIFY(!input.isRecording());
    // The chunk is sent within stopRecording(), so it can be checked without waiting; the text
    // follows later from the recogniser's thread.
    QCOMPARE(chunks.count(), 1);
    // Only the beginning is compared, since an unknown amount of silence has been recorded after
    // the words.
    QVERIFY(chunks.at(0).at(0).toByteArray().startsWith(SpeechFixture::helloWorld()));
    QVERIFY(!levels.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(texts.count(), 1, 60000);
    QCOMPARE(texts.at(0).at(0).toString(), QStringLiteral("hello world"));
}

void TstSttCapture::panelButtonReadsStartStopStart()
{
    STTWidget panel;
    // The buttons stay disabled until the model has loaded.
    QTRY_COMPARE_WITH_TIMEOUT(panel.findChild<QLabel *>(QStringLiteral("statusText"))->text(),
                              QStringLiteral("Ready"), 60000);
    panel.findChild<CustomComboBox *>(QStringLiteral("cbDevices"))->setCurrentItem(kMicrophone);
    auto *start = panel.findChild<CustomWidget *>(QStringLiteral("startButton"));
    auto *talk = panel.findChild<CustomWidget *>(QStringLiteral("talkButton"));
    QVERIFY(start->isEnabled());
    QSignalSpy added(&panel, &STTWidget::addTextToScene);
    QCOMPARE(start->text(), QStringLiteral("Start"));
    QTest::mouseClick(start, Qt::LeftButton);
    QVERIFY(start->isChecked());
    QCOMPARE(start->text(), QStringLiteral("Stop"));
    // While one mode records, the button of the other is locked.
    QVERIFY(!talk->isEnabled());
    QVERIFY(panel.audioInput()->isRecording());
    // Makes sure that there is some sound to hand on when the recording stops.
    QTRY_VERIFY_WITH_TIMEOUT(panel.audioInput()->sink()->buffer().size() > 0, 60000);
    QTest::mouseClick(start, Qt::LeftButton);
    QVERIFY(!start->isChecked());
    QCOMPARE(start->text(), QStringLiteral("Start"));
    QVERIFY(talk->isEnabled());
    QVERIFY(!panel.audioInput()->isRecording());
    // Whatever was recorded is decoded; the panel hands on only non-empty texts.
    QTRY_VERIFY_WITH_TIMEOUT(panel.state() == STTWidget::Ready, 60000);
    // The recording may be too short to hold a word, so no text at all is also a pass, and the
    // loop then checks nothing.
    for (const QList<QVariant> &text : added)
        QVERIFY(!text.at(0).toString().isEmpty());
}

QTEST_MAIN(TstSttCapture)
#include "tst_sttcapture.moc"
