// The screen recorder window on a 1920 x 1080 screen: its frame rate default, the coupled sizes,
// the file name, the clock through a real recording and the messages of a failed start.
#include "isolatedfolders.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "media/capture/recorder/screencamera.h"
#include "media/capture/recorder/screencamerarecorder.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

// init() builds a fresh window for each test and cleanup() deletes it. The file prompt is answered
// from m_answer and the messages land in m_messages, so a click on the record button runs through
// without a dialog waiting for a person.
class TstScreenCamera : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void defaultFrameRate_data();
    void defaultFrameRate();
    void sizesStayCoupled_data();
    void sizesStayCoupled();
    void profileChoosesTheFrameRateControl_data();
    void profileChoosesTheFrameRateControl();
    void bareNameGetsTheExtension_data();
    void bareNameGetsTheExtension();
    void emptyAnswerRecordsNothing();
    void clockFollowsARecording();
    void selectedRectangleBecomesTheSource_data();
    void selectedRectangleBecomesTheSource();
    void soundChoiceIsASourceThatRecords_data();
    void soundChoiceIsASourceThatRecords();

private:
    template <class T> T *child(const char *name) const
    {
        T *found = m_camera->findChild<T *>(QLatin1String(name));
        Q_ASSERT(found);
        return found;
    }
    void clickRecord();
    void makeWindow(ScreenCameraRecorder *recorder = nullptr);

    QWidget m_main;
    ScreenCamera *m_camera = nullptr;
    QTemporaryDir m_dir;
    QStringList m_messages;
    QStringList m_filters;
    // What the prompt returns; left empty it acts like a cancelled dialog.
    QString m_answer;
};

void TstScreenCamera::initTestCase()
{
    initProgramSettings();
    // The expected sizes, such as the full source of 1920 x 1080, hold for this screen alone. A
    // failure here makes Qt Test leave out the tests that follow.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
    m_main.resize(800, 600);
    Settings::instance()->setMainWindow(&m_main);
    m_main.show();
    UserMessage::setHandler([this](const QString &text, bool) { m_messages << text; });
}

void TstScreenCamera::makeWindow(ScreenCameraRecorder *recorder)
{
    // A test may call this again after init() to get another recorder or another stored rate, so
    // the earlier window goes first. On the first call the pointer is null and the delete does
    // nothing.
    delete m_camera;
    m_camera = recorder ? new ScreenCamera(recorder, &m_main) : new ScreenCamera(&m_main);
    // The answer is read when the prompt is called, so a test can fill m_answer after the window
    // exists.
    m_camera->setFilePrompt([this](QWidget *, const QString &, const QString &, const QString &filter) {
        m_filters << filter;
        return m_answer;
    });
    m_camera->showRecorder();
}

void TstScreenCamera::init()
{
    m_messages.clear();
    m_filters.clear();
    m_answer.clear();
    // Stored before the window is made, because a new window takes its frame rate from here.
    Settings::instance()->setScreenCameraFPS(24.0);
    makeWindow();
}

void TstScreenCamera::cleanup()
{
    delete m_camera;
    m_camera = nullptr;
}

void TstScreenCamera::clickRecord()
{
    auto *record = child<CustomWidget>("bRecord");
    // The first click starts a recording and the next one stops it. The prompt answers within the
    // click, so a test can check the outcome right after it.
    QTest::mouseClick(record, Qt::LeftButton, Qt::NoModifier, record->rect().center());
}

void TstScreenCamera::defaultFrameRate_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<int>("spin");
    // The spin box holds whole numbers and drops the fraction: 29.97 gives 29 and 23.976 gives 23,
    // not 24. The list keeps the decimals.
    QTest::newRow("29.97 is listed") << 29.97 << "29.97" << 29;
    QTest::newRow("23.976 formats as 23.98 and matches none") << 23.976 << "23.976" << 23;
    QTest::newRow("24 drops its .00") << 24.0 << "24" << 24;
    QTest::newRow("60 is listed, the box stops at 30") << 60.0 << "60" << 30;
}

void TstScreenCamera::defaultFrameRate()
{
    QFETCH(double, stored);
    QFETCH(QString, listed);
    QFETCH(int, spin);
    Settings::instance()->setScreenCameraFPS(stored);
    makeWindow();
    QCOMPARE(child<QComboBox>("cB_FPS")->currentText(), listed);
    QCOMPARE(child<QSpinBox>("sB_FPS")->value(), spin);
}

void TstScreenCamera::sizesStayCoupled_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("typed");
    QTest::addColumn<QSize>("input");
    QTest::addColumn<QSize>("output");
    QTest::addColumn<int>("outWidthMaximum");
    // Typed sizes go up to a multiple of 8: 1001 / 8 is 125.125, so 126 * 8 = 1008. The other side
    // follows the source's shape and is not rounded again: 1008 * 1080 / 1920 = 567. In the next
    // row 500 becomes 63 * 8 = 504, and 504 * 1920 / 1080 = 896.
    QTest::newRow("output width 1001 becomes 1008, the height follows")
        << "sB_outWidth" << 1001 << QSize(1920, 1080) << QSize(1008, 567) << 4096;
    QTest::newRow("output height 500 becomes 504, the width follows")
        << "sB_outHeight" << 500 << QSize(1920, 1080) << QSize(896, 504) << 4096;
    // 1000 is 125 * 8 already. It becomes the maximum of the output width, which pulls that value
    // down from 1920, while both heights stay at 1080.
    QTest::newRow("source width 1000 stays and caps the output width")
        << "sB_inWidth" << 1000 << QSize(1000, 1080) << QSize(1000, 1080) << 1000;
    QTest::newRow("source height 1001 becomes 1008")
        << "sB_inHeight" << 1001 << QSize(1920, 1008) << QSize(1920, 1008) << 4096;
}

void TstScreenCamera::sizesStayCoupled()
{
    QFETCH(QString, box);
    QFETCH(int, typed);
    QFETCH(QSize, input);
    QFETCH(QSize, output);
    QFETCH(int, outWidthMaximum);
    auto *edited = m_camera->findChild<QSpinBox *>(box);
    QVERIFY(edited);
    edited->setValue(typed);
    // setValue() does not send editingFinished, which comes when a person presses Enter or leaves
    // the box. Sent by hand, it lets the window react as it would to a typed size.
    emit edited->editingFinished();
    QCOMPARE(QSize(child<QSpinBox>("sB_inWidth")->value(), child<QSpinBox>("sB_inHeight")->value()), input);
    QCOMPARE(QSize(child<QSpinBox>("sB_outWidth")->value(), child<QSpinBox>("sB_outHeight")->value()),
             output);
    QCOMPARE(child<QSpinBox>("sB_outWidth")->maximum(), outWidthMaximum);
}

void TstScreenCamera::profileChoosesTheFrameRateControl_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<bool>("list");
    QTest::addColumn<QString>("fps");
    // The number is the index in cB_Profiles. The test sets the list to 29.97 while the spin box
    // still holds the 24 from init(), so the text tells which control was read.
    QTest::newRow("WMV takes the spin box") << 0 << false << "24";
    QTest::newRow("MPEG 2 takes the list") << 1 << true << "29.97";
    QTest::newRow("AVI takes the list") << 2 << true << "29.97";
}

void TstScreenCamera::profileChoosesTheFrameRateControl()
{
    QFETCH(int, profile);
    QFETCH(bool, list);
    QFETCH(QString, fps);
    child<CustomWidget>("bOptions")->setChecked(true);
    // A widget counts as visible only when its parents are, so the options have to be open before
    // isVisible() can tell the two controls apart.
    m_camera->toggleOptions(true);
    child<QComboBox>("cB_FPS")->setCurrentText(QStringLiteral("29.97"));
    child<QComboBox>("cB_Profiles")->setCurrentIndex(profile);
    QCOMPARE(child<QComboBox>("cB_FPS")->isVisible(), list);
    QCOMPARE(child<QSpinBox>("sB_FPS")->isVisible(), !list);
    QCOMPARE(m_camera->frameRateText(), fps);
}

// Without ffmpeg the start fails at once: the name is still completed and the teacher is told.
void TstScreenCamera::bareNameGetsTheExtension_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("filter");
    QTest::newRow("WMV") << 0 << "lesson"
                         << "lesson.wmv"
                         << "WMV (*.wmv);;All files (*.*)";
    QTest::newRow("MPEG 2") << 1 << "lesson"
                            << "lesson.mpeg"
                            << "MPEG (*.mpeg);;All files (*.*)";
    QTest::newRow("AVI") << 2 << "lesson"
                         << "lesson.avi"
                         << "AVI (*.avi);;All files (*.*)";
    QTest::newRow("a typed suffix stays") << 0 << "lesson.mkv"
                                          << "lesson.mkv"
                                          << "WMV (*.wmv);;All files (*.*)";
}

void TstScreenCamera::bareNameGetsTheExtension()
{
    QFETCH(int, profile);
    QFETCH(QString, answer);
    QFETCH(QString, path);
    QFETCH(QString, filter);
    // An empty program path stands for a missing ffmpeg. The start fails within the click, so the
    // checks below need no waiting.
    makeWindow(new ScreenCameraRecorder(QString(), nullptr));
    child<QComboBox>("cB_Profiles")->setCurrentIndex(profile);
    m_answer = m_dir.filePath(answer);
    clickRecord();
    QCOMPARE(m_filters, QStringList{filter});
    QCOMPARE(m_camera->lastRecordingPath(), m_dir.filePath(path));
    // The window puts "Recording error. " before the recorder's own text.
    QCOMPARE(m_messages,
             QStringList{QStringLiteral("Recording error. FFMPEG cannot be found\nPlease reinstall the "
                                        "appliaction to fix the problem")});
    QVERIFY(!child<CustomWidget>("bRecord")->isChecked());
    QCOMPARE(child<QLabel>("l_ElapsedTime")->text(), QStringLiteral("00:00:00"));
}

void TstScreenCamera::emptyAnswerRecordsNothing()
{
    clickRecord();
    // The window did ask, so it was the empty answer that kept the recording from starting.
    QCOMPARE(m_filters.size(), 1);
    QVERIFY(!child<CustomWidget>("bRecord")->isChecked());
    QVERIFY(m_camera->lastRecordingPath().isEmpty());
    QVERIFY(!m_camera->recorder()->isRunning());
    QCOMPARE(child<QLabel>("l_ElapsedTime")->text(), QStringLiteral("00:00:00"));
    QVERIFY(!child<CustomWidget>("bPlay")->isEnabled());
}

void TstScreenCamera::clockFollowsARecording()
{
    if (!m_camera->recorder()->isFfmpegAvailable())
        QSKIP("ffmpeg is needed");
    auto *clock = child<QLabel>("l_ElapsedTime");
    QCOMPARE(clock->text(), QStringLiteral("00:00:00"));
    // The source comes first, since a change to it can move the output size. The four values are
    // multiples of 8 and stay as set.
    child<QSpinBox>("sB_inWidth")->setValue(640);
    child<QSpinBox>("sB_inHeight")->setValue(480);
    child<QSpinBox>("sB_outWidth")->setValue(320);
    child<QSpinBox>("sB_outHeight")->setValue(240);
    // Index 0 is "None", so the test does not depend on a sound device.
    child<QComboBox>("cB_Audio")->setCurrentIndex(0);
    m_answer = m_dir.filePath(QStringLiteral("clock"));
    clickRecord();
    QVERIFY(child<CustomWidget>("bRecord")->isChecked());
    QCOMPARE(clock->text(), QStringLiteral("--:--:--"));
    // The long limit allows for a slow start of ffmpeg. The text is polled many times a second, so
    // a value shown for one second is not missed.
    QTRY_COMPARE_WITH_TIMEOUT(clock->text(), QStringLiteral("00:00:01"), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(clock->text(), QStringLiteral("00:00:02"), 30000);
    // Closing is refused while the recording runs.
    m_camera->closeWidget();
    QVERIFY(m_camera->isVisible());
    clickRecord();
    // The button springs back at once, but ffmpeg still has to finish the file. The file and the
    // messages are therefore checked after the process has ended.
    QVERIFY(!child<CustomWidget>("bRecord")->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(!m_camera->recorder()->isRunning(), 30000);
    QCOMPARE(clock->text(), QStringLiteral("00:00:00"));
    QVERIFY(child<CustomWidget>("bPlay")->isEnabled());
    QVERIFY(m_messages.isEmpty());
    const QString path = m_dir.filePath(QStringLiteral("clock.wmv"));
    QCOMPARE(m_camera->lastRecordingPath(), path);
    QVERIFY(QFileInfo(path).size() > 0);
    QVERIFY(m_camera->recorder()->lastArguments().contains(QStringLiteral("320x240")));
    QVERIFY(m_camera->recorder()->lastArguments().contains(QStringLiteral("640x480")));
    m_camera->closeWidget();
    QVERIFY(!m_camera->isVisible());
}

void TstScreenCamera::selectedRectangleBecomesTheSource_data()
{
    QTest::addColumn<QRect>("selected");
    QTest::addColumn<QRect>("source");
    QTest::newRow("a dragged rectangle") << QRect(100, 50, 640, 480) << QRect(100, 50, 640, 480);
    QTest::newRow("zero width changes nothing") << QRect(100, 50, 0, 480) << QRect(0, 0, 1920, 1080);
}

void TstScreenCamera::selectedRectangleBecomesTheSource()
{
    QFETCH(QRect, selected);
    QFETCH(QRect, source);
    m_camera->setSelectedRectangle(selected);
    QCOMPARE(m_camera->sourceRect(), source);
    QCOMPARE(QRect(child<QSpinBox>("sB_inLeft")->value(), child<QSpinBox>("sB_inTop")->value(),
                   child<QSpinBox>("sB_inWidth")->value(), child<QSpinBox>("sB_inHeight")->value()),
             source);
    // A selected rectangle leaves the output alone: a source of 640 x 480 is still written at 1920
    // x 1080, unlike a typed source width, which can lower it.
    QCOMPARE(QSize(child<QSpinBox>("sB_outWidth")->value(), child<QSpinBox>("sB_outHeight")->value()),
             QSize(1920, 1080));
}

// The listing names sources that cannot record here (a sound server that does not run); the
// window offers them all but starts on one that records, or on "None".
void TstScreenCamera::soundChoiceIsASourceThatRecords_data()
{
    QTest::addColumn<QString>("listing");
    QTest::addColumn<QStringList>("recording");
    QTest::addColumn<QString>("chosen");
    // jack is passed over because its trial fails, and null although its trial succeeds, which
    // leaves pulse.
    QTest::newRow("the first listed does not record")
        << "  jack [JACK Audio Connection Kit] (none)\n  null [Discard all samples] (none)\n"
           "  pulse [PulseAudio Sound Server] (none)\n"
        << QStringList{"null", "pulse"} << "pulse";
    QTest::newRow("none records but the null device")
        << "  jack [JACK Audio Connection Kit] (none)\n  null [Discard all samples] (none)\n"
        << QStringList{"null"} << "None";
    // The star marks the system's default, which wins over jack although jack is listed first and
    // records too.
    QTest::newRow("the system's default")
        << "  jack [JACK] (none)\n* sysdefault:CARD=PCH [HDA Intel PCH] (none)\n  pulse [PulseAudio] (none)\n"
        << QStringList{"jack", "sysdefault:CARD=PCH", "pulse"} << "sysdefault:CARD=PCH";
}

void TstScreenCamera::soundChoiceIsASourceThatRecords()
{
    QFETCH(QString, listing);
    QFETCH(QStringList, recording);
    QFETCH(QString, chosen);
    // Lists the sources; a moment of sound from one of them ends well only for those recording.
    const QString program = m_dir.filePath(QStringLiteral("listing-ffmpeg"));
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A call with -sources as its second argument prints the listing, whose last line must end in
    // a newline or the closing LISTING would not stand on its own. Any other call keeps the word
    // after -i as the device. The names are compared with spaces on both sides, so "pulse" does
    // not match a part of a longer name.
    script.write("#!/bin/sh\nif [ \"$2\" = \"-sources\" ]; then\n"
                 "printf 'Auto-detected sources for alsa:\\n'\ncat <<'LISTING'\n" +
                 listing.toUtf8() +
                 "LISTING\nexit 0\nfi\n"
                 "for a in \"$@\"; do if [ \"$prev\" = \"-i\" ]; then device=\"$a\"; fi; prev=\"$a\"; done\n"
                 "case \" " +
                 recording.join(QLatin1Char(' ')).toUtf8() +
                 " \" in *\" $device \"*) exit 0;; esac\n"
                 "echo \"[alsa @ 0x1] [error] cannot open audio device $device\" >&2\nexit 1\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    makeWindow(new ScreenCameraRecorder(program, nullptr));
    auto *audio = child<QComboBox>("cB_Audio");
    QCOMPARE(audio->itemText(0), QStringLiteral("None"));
    // One entry for each line plus "None": three sources give 3 + 1 = 4 entries, the ones that do
    // not record included.
    QCOMPARE(audio->count(), listing.count(QLatin1Char('\n')) + 1);
    QCOMPARE(audio->currentText(), chosen);
}

QTEST_MAIN(TstScreenCamera)
#include "tst_screencamera.moc"
