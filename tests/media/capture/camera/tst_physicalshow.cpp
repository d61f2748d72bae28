// The document camera window: no camera where Qt lists none, and a clip made by ffmpeg standing
// for a camera: its frames in the preview, a grabbed frame for the board, and recordings in both
// profiles read back with ffprobe.
#include "isolatedfolders.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "media/capture/camera/cameraplayer.h"
#include "media/capture/camera/physicalshowclassic.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Tests the document camera window on its own, without a board: its signals are watched with spies
// and its user messages are collected in a list. A clip with picture and tone stands for the
// camera, offered through a replaced camera list, and a replaced file prompt returns the name a
// test has chosen. Recordings are checked from outside, by reading the finished file with ffprobe
// into Stream values. Each test first calls useClip, except the one for a machine without a
// camera, and waits for a frame before it grabs or records.
struct Stream
{
    QString codec;
    QSize size;
    // ffprobe's fraction as text, such as "20/1", compared without converting it.
    QString rate;
};

// Maps "video" and "audio" to the stream of that kind; a second stream of the same kind would
// replace the first. If ffprobe fails, its output does not parse and the map stays empty, so
// lookups give an empty Stream and the caller's comparisons fail.
QMap<QString, Stream> probe(const QString &path)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                   QStringLiteral("stream=codec_type,codec_name,width,height,r_frame_rate"),
                   QStringLiteral("-of"), QStringLiteral("json"), path});
    ffprobe.waitForFinished(60000);
    QMap<QString, Stream> streams;
    const QJsonArray all = QJsonDocument::fromJson(ffprobe.readAllStandardOutput())
                               .object()
                               .value(QStringLiteral("streams"))
                               .toArray();
    for (const QJsonValue &value : all) {
        const QJsonObject s = value.toObject();
        // An audio stream has no width or height, so its size becomes 0 by 0.
        streams.insert(
            s.value(QStringLiteral("codec_type")).toString(),
            {s.value(QStringLiteral("codec_name")).toString(),
             QSize(s.value(QStringLiteral("width")).toInt(), s.value(QStringLiteral("height")).toInt()),
             s.value(QStringLiteral("r_frame_rate")).toString()});
    }
    return streams;
}

} // namespace

class TstPhysicalShow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void noCameraWhereQtListsNone();
    void previewShowsTheClip();
    void grabbedFrameGoesToTheBoard();
    void recordsEachProfile_data();
    void recordsEachProfile();
    void unsafeFileNameIsRefused_data();
    void unsafeFileNameIsRefused();

private:
    // Finds a widget by its object name, so renaming one in the window breaks these tests. A debug
    // build stops here on an unknown name or a wrong type.
    template <class T> T *child(const char *name) const
    {
        T *found = m_window->findChild<T *>(QLatin1String(name));
        Q_ASSERT(found);
        return found;
    }
    void useClip();

    QTemporaryDir m_dir;
    QString m_clip;
    // What the file prompt returns. The prompt reads it when it is called, so a test may set it
    // after init, up to the click on record.
    QString m_answer;
    // Texts the window reported to the user, filled by the handler from initTestCase and emptied
    // before each test.
    QStringList m_messages;
    PhysicalShowClassic *m_window = nullptr;
};

void TstPhysicalShow::initTestCase()
{
    initProgramSettings();
    // Installed once for the whole run. It keeps the text and ignores the flag, so a test can
    // compare what was said.
    UserMessage::setHandler([this](const QString &text, bool) { m_messages << text; });
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        QSKIP("ffmpeg is needed");
    m_clip = m_dir.filePath(QStringLiteral("clip.avi"));
    QProcess ffmpeg;
    // Two generated inputs, a moving test picture and a 440 Hz tone, give four seconds of video
    // with sound. The tone matters: the recordings must hold an audio stream although no
    // microphone is used.
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-hide_banner",
                                            "-loglevel",
                                            "error",
                                            "-f",
                                            "lavfi",
                                            "-i",
                                            "testsrc=size=320x240:rate=25",
                                            "-f",
                                            "lavfi",
                                            "-i",
                                            "sine=frequency=440:sample_rate=44100",
                                            "-t",
                                            "4",
                                            "-c:v",
                                            "mpeg4",
                                            "-q:v",
                                            "2",
                                            "-c:a",
                                            "mp2",
                                            m_clip});
    QVERIFY(ffmpeg.waitForFinished(60000));
    QCOMPARE(ffmpeg.exitCode(), 0);
}

void TstPhysicalShow::init()
{
    m_messages.clear();
    m_window = new PhysicalShowClassic;
    // Takes the place of the file dialog, which would wait for a user.
    m_window->setFilePrompt(
        [this](QWidget *, const QString &, const QString &, const QString &) { return m_answer; });
    // Without a working player no test could see a frame, so each one ends here instead of waiting
    // for its timeouts.
    QVERIFY(m_window->player()->isAvailable());
}

void TstPhysicalShow::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

// Offers the clip as the only camera and opens the window. The lister has to be set before
// showAndRefresh, which reads the list.
void TstPhysicalShow::useClip()
{
    m_window->setCameraLister([this] {
        return PhysicalShowClassic::CameraList{{QStringLiteral("Test clip"), m_clip}};
    });
    m_window->showAndRefresh();
}

void TstPhysicalShow::noCameraWhereQtListsNone()
{
    // This test keeps the window's own camera list, so it only holds where Qt finds no camera.
    if (!PhysicalShowClassic::cameraDevices().isEmpty())
        QSKIP("this machine has a camera");
    m_window->showAndRefresh();
    auto *camera = child<QComboBox>("cB_Camera");
    // The single entry is the notice itself, so a count of 1 does not mean that there is a camera.
    QCOMPARE(camera->count(), 1);
    QCOMPARE(camera->itemText(0), QStringLiteral("No camera detected!"));
    // QVERIFY2 prints the name, which tells which of the buttons was enabled.
    for (const char *name : {"tB_RecordVideo", "tB_Mute", "tB_CaptureScreen"})
        QVERIFY2(!child<QToolButton>(name)->isEnabled(), name);
    QVERIFY(!child<QComboBox>("cB_Resolution")->isEnabled());
    // The sound devices differ between machines, so the entry is looked up from the end: "Mute"
    // comes last.
    QCOMPARE(child<QComboBox>("cB_AudioInput")->itemText(child<QComboBox>("cB_AudioInput")->count() - 1),
             QStringLiteral("Mute"));
    QSignalSpy screens(m_window, &PhysicalShowClassic::screens);
    // The capture button is disabled, so the slot is called by name. With no frame to grab it must
    // not emit.
    QMetaObject::invokeMethod(m_window, "insertScreens");
    QCOMPARE(screens.count(), 0);
}

// testsrc paints colour bars: the preview's frame is of the capture size and not one colour.
void TstPhysicalShow::previewShowsTheClip()
{
    useClip();
    QCOMPARE(child<QComboBox>("cB_Camera")->currentText(), QStringLiteral("Test clip"));
    QVERIFY(child<QToolButton>("tB_RecordVideo")->isEnabled());
    // currentFrame stays null until the player has delivered its first picture.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->player()->currentFrame().isNull(), 30000);
    const QImage frame = m_window->player()->currentFrame();
    QCOMPARE(frame.size(), QSize(320, 240));
    // Compares two points of the same row, 280 pixels apart. The frame is fetched again at each
    // try, so a plain first picture only delays the test.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->player()->currentFrame().pixel(20, 20) !=
                                 m_window->player()->currentFrame().pixel(300, 20),
                             30000);
}

void TstPhysicalShow::grabbedFrameGoesToTheBoard()
{
    useClip();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->player()->currentFrame().isNull(), 30000);
    QSignalSpy screens(m_window, &PhysicalShowClassic::screens);
    child<QToolButton>("tB_CaptureScreen")->click();
    // The signal has to come during the click; nothing waits for it here.
    QCOMPARE(screens.count(), 1);
    // The images travel as a list inside a QVariant, and a single grab gives a list of one.
    const auto images = screens.first().first().value<QList<QImage>>();
    QCOMPARE(images.size(), 1);
    QCOMPARE(images.first().size(), QSize(320, 240));
}

void TstPhysicalShow::recordsEachProfile_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<double>("fps");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("audio");
    // The name has no extension, so the window has to add the profile's: "lesson" is saved as
    // "lesson.mp4".
    QTest::newRow("MP4: h264 at 20 fps with mp2") << 0 << 20.0 << "lesson"
                                                  << "lesson.mp4"
                                                  << "h264"
                                                  << "20/1"
                                                  << "mp2";
    // The name already ends in .ogv and must not get the extension twice.
    QTest::newRow("OGV: theora at 15 fps with vorbis") << 1 << 15.0 << "lesson.ogv"
                                                       << "lesson.ogv"
                                                       << "theora"
                                                       << "15/1"
                                                       << "vorbis";
}

void TstPhysicalShow::recordsEachProfile()
{
    QFETCH(int, profile);
    QFETCH(double, fps);
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(QString, video);
    QFETCH(QString, rate);
    QFETCH(QString, audio);
    useClip();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->player()->currentFrame().isNull(), 30000);
    // The index follows the order of the profiles: 0 is MP4, 1 is OGV.
    child<QComboBox>("cB_Profiles")->setCurrentIndex(profile);
    child<QDoubleSpinBox>("dSB_Fps")->setValue(fps);
    // The clip brings its own sound; any entry but "Mute" records it.
    auto *sound = child<QComboBox>("cB_AudioInput");
    // Inserted in front and then selected, so the choice does not depend on the sound devices of
    // the machine. "Mute" stays the last entry.
    sound->insertItem(0, QStringLiteral("clip sound"));
    sound->setCurrentIndex(0);
    m_answer = m_dir.filePath(name);
    QSignalSpy added(m_window, &PhysicalShowClassic::addVideoToDocument);
    child<QToolButton>("tB_RecordVideo")->click();
    // Recording starts some time after the click, so the state is polled.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isRecording(), 30000);
    // The camera can't be changed while its picture is being recorded.
    QVERIFY(!child<QComboBox>("cB_Camera")->isEnabled());
    // Stopping at two seconds leaves the file long enough for ffprobe and stays within the clip's
    // four.
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>("l_ElapsedTime")->text(), QStringLiteral("00:00:02"), 30000);
    // The same button stops. By the time click returns, the clock is back at zero and the signal
    // has been sent.
    child<QToolButton>("tB_RecordVideo")->click();
    QVERIFY(!m_window->isRecording());
    QCOMPARE(child<QLabel>("l_ElapsedTime")->text(), QStringLiteral("00:00:00"));
    QCOMPARE(added.count(), 1);
    // The signal carries the final path, with the extension the window may have added.
    QCOMPARE(added.first().first().toString(), m_dir.filePath(file));
    QVERIFY(m_messages.isEmpty());

    // Read only after the stop, when the file has been finished.
    const QMap<QString, Stream> streams = probe(m_dir.filePath(file));
    QCOMPARE(streams.value(QStringLiteral("video")).codec, video);
    QCOMPARE(streams.value(QStringLiteral("video")).size, QSize(320, 240));
    // The clip runs at 25 frames a second, so 20/1 or 15/1 shows that the chosen rate reached the
    // encoder.
    QCOMPARE(streams.value(QStringLiteral("video")).rate, rate);
    QCOMPARE(streams.value(QStringLiteral("audio")).codec, audio);
    // The preview comes back after the recording.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->player()->isPlaying(), 30000);
}

// A quote or a brace would end the stream output chain and let the rest of the name add outputs.
void TstPhysicalShow::unsafeFileNameIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("single quote") << "a'}:std{access=file,dst=/tmp/x}.mp4";
    QTest::newRow("double quote") << "a\".mp4";
    QTest::newRow("brace") << "a{b}.mp4";
}

void TstPhysicalShow::unsafeFileNameIsRefused()
{
    QFETCH(QString, name);
    useClip();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->player()->currentFrame().isNull(), 30000);
    m_answer = m_dir.filePath(name);
    QSignalSpy added(m_window, &PhysicalShowClassic::addVideoToDocument);
    auto *record = child<QToolButton>("tB_RecordVideo");
    // The click checks the button at once, so a refusal has to uncheck it again or it would look
    // as if it were recording.
    record->click();
    QVERIFY(!record->isChecked());
    QVERIFY(!m_window->isRecording());
    // Comparing the whole list also proves that the user is told once and not twice.
    QCOMPARE(m_messages, QStringList{QStringLiteral(
                             "The file name may not hold ' \" { or }.\nSelect a different file name.")});
    // No path may remain from a refused name, since it would stand for a recording that does not
    // exist.
    QVERIFY(m_window->outputPath().isEmpty());
    QCOMPARE(added.count(), 0);
    // The files of the other tests, clip.avi, lesson.mp4 and lesson.ogv, have no x in their names
    // and don't disturb this count.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).filter(QStringLiteral("x")).size(), 0);
}

QTEST_MAIN(TstPhysicalShow)
#include "tst_physicalshow.moc"
