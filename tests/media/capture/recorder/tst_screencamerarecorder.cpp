// The ffmpeg child process on a real X server: recordings in each offered format read back with
// ffprobe, the messages of a start that cannot happen, and the device listing.
#include "media/capture/recorder/screencamerarecorder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What ffprobe reads from a file: container, video codec and size, audio codec, duration in s.
struct Probe
{
    QString container;
    QString video;
    QSize size;
    QString audio;
    // Stays 0 when ffprobe names no duration; the texts above stay empty in the same way, so a
    // file without sound has an empty audio codec.
    double duration = 0;
};

Probe probe(const QString &path)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                   QStringLiteral("stream=codec_type,codec_name,width,height:format=format_name,duration"),
                   QStringLiteral("-of"), QStringLiteral("json"), path});
    ffprobe.waitForFinished(60000);
    // When ffprobe fails or prints nothing the object is empty, and the caller's comparisons fail
    // instead of this function.
    const QJsonObject root = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
    Probe result;
    result.container =
        root.value(QStringLiteral("format")).toObject().value(QStringLiteral("format_name")).toString();
    result.duration = root.value(QStringLiteral("format"))
                          .toObject()
                          .value(QStringLiteral("duration"))
                          .toString()
                          .toDouble();
    // A stream that is not video counts as sound, and of two streams of one kind the later one
    // wins. That suits files with one picture and at most one sound stream.
    for (const QJsonValue &value : root.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        if (stream.value(QStringLiteral("codec_type")).toString() == QLatin1String("video")) {
            result.video = stream.value(QStringLiteral("codec_name")).toString();
            result.size = QSize(stream.value(QStringLiteral("width")).toInt(),
                                stream.value(QStringLiteral("height")).toInt());
        } else {
            result.audio = stream.value(QStringLiteral("codec_name")).toString();
        }
    }
    return result;
}

// The frames of the file's video, counted by decoding them.
int videoFrames(const QString &path)
{
    QProcess ffprobe;
    // Counting by decoding does not rely on what the file says about itself, but takes longer,
    // hence the larger limit. csv=p=0 leaves the bare number on the line; when there is none,
    // toInt() gives 0 and the caller's check fails.
    ffprobe.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                   QStringLiteral("-select_streams"), QStringLiteral("v"), QStringLiteral("-show_entries"),
                   QStringLiteral("stream=nb_read_frames"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
                   path});
    ffprobe.waitForFinished(120000);
    return QString::fromLatin1(ffprobe.readAllStandardOutput()).trimmed().toInt();
}

// The length of the file's sound stream in seconds.
double probeAudioSeconds(const QString &path)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                   QStringLiteral("a"), QStringLiteral("-show_entries"), QStringLiteral("stream=duration"),
                   QStringLiteral("-of"), QStringLiteral("csv=p=0"), path});
    ffprobe.waitForFinished(60000);
    return QString::fromLatin1(ffprobe.readAllStandardOutput()).trimmed().toDouble();
}

// Stands in for the program's crash handler.
class CrashNotice : public QObject
{
    Q_OBJECT
signals:
    // setCrashNotifier() receives this signal as SIGNAL() text, so a new name or new parameters
    // would break the connection when the program runs, not when it is compiled.
    void crashDetected();
};

} // namespace

// Each test makes its own recorder and watches its signals; what the tests share is the folder.
// Some use the installed ffmpeg, others a shell script or a path without a program, given to the
// constructor.
class TstScreenCameraRecorder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void recordsEachFormat_data();
    void recordsEachFormat();
    void recordingHoldsAllItWasAskedFor_data();
    void recordingHoldsAllItWasAskedFor();
    void failuresCarryFfmpegsOwnReason_data();
    void failuresCarryFfmpegsOwnReason();
    void listsTheSoundSources();
    void missingFfmpeg();
    void programGoneBeforeStart();
    void previousFileCannotBeRemoved();
    void noDisplayIsReported();
    void audioThatIsNoDeviceAddsNoSound();
    void stopWithNothingRunning();
    void aCrashStopsTheRecording();

private:
    QTemporaryDir m_dir;
};

void TstScreenCameraRecorder::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A skip in initTestCase() leaves out the whole class, the tests with a script in place of
    // ffmpeg too.
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
        QSKIP("ffmpeg and ffprobe are needed");
}

void TstScreenCameraRecorder::recordsEachFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("audio");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("audioCodec");
    QTest::addColumn<bool>("timed");
    QTest::newRow("mpeg: mpeg1video in MPEG-PS") << "rec.mpeg"
                                                 << ""
                                                 << "mpeg"
                                                 << "mpeg1video"
                                                 << "" << true;
    QTest::newRow("wmv: msmpeg4v3 in ASF") << "rec.wmv"
                                           << ""
                                           << "asf"
                                           << "msmpeg4v3"
                                           << "" << true;
    QTest::newRow("avi: mpeg4 in AVI") << "rec.avi"
                                       << ""
                                       << "avi"
                                       << "mpeg4"
                                       << "" << true;
    // ALSA opens after the file: the sound's start lag is ALSA's, not the recorder's.
    QTest::newRow("mpeg with the null sound source") << "sound.mpeg"
                                                     << "null"
                                                     << "mpeg"
                                                     << "mpeg1video"
                                                     << "mp2" << false;
}

void TstScreenCameraRecorder::recordsEachFormat()
{
    QFETCH(QString, name);
    QFETCH(QString, audio);
    QFETCH(QString, container);
    QFETCH(QString, video);
    QFETCH(QString, audioCodec);
    QFETCH(bool, timed);
    ScreenCameraRecorder recorder;
    QVERIFY(recorder.isFfmpegAvailable());
    if (!audio.isEmpty() && !recorder.getAudioDevices().contains(audio))
        QSKIP("no such sound source here");
    // The spies come before start(), which can send stopped and an error before it returns, as
    // missingFfmpeg() shows.
    QSignalSpy started(&recorder, &ScreenCameraRecorder::started);
    QSignalSpy stopped(&recorder, &ScreenCameraRecorder::stopped);
    QSignalSpy errors(&recorder, &ScreenCameraRecorder::ffmpegError);
    const QString path = m_dir.filePath(name);
    recorder.start(path, QSize(640, 480), QSize(640, 480), audio, QStringLiteral("24"), 0, 0);
    // wait() counts signals from now on, so started has to come from the event loop after start()
    // has returned.
    QVERIFY(started.wait(30000));
    QVERIFY(recorder.isRunning());
    // ffmpeg makes the file once its input is open and the first frames come: the recorded time
    // runs from there.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path), 30000);
    QElapsedTimer recorded;
    recorded.start();
    // The condition is polled with the event loop running, so the recorder still handles its
    // process during the three seconds; a plain sleep would hold that up.
    QTRY_VERIFY_WITH_TIMEOUT(recorded.elapsed() >= 3000, 10000);
    recorder.stop();
    // Read right after stop() and before the wait, so the time ffmpeg takes to finish the file is
    // not counted.
    const double seconds = recorded.elapsed() / 1000.0;
    QVERIFY(stopped.wait(30000));
    QCOMPARE(started.count(), 1);
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(errors.count(), 0);
    QVERIFY(!recorder.isRunning());

    const Probe file = probe(path);
    QCOMPARE(file.container, container);
    QCOMPARE(file.video, video);
    QCOMPARE(file.size, QSize(640, 480));
    QCOMPARE(file.audio, audioCodec);
    qInfo() << name << file.duration << "s in the file," << seconds << "s recorded";
    QVERIFY(file.duration > 0.5);
    if (!timed)
        return;
    // A fifth either way: after 3.0 s of recording the file may hold from 2.4 to 3.6 s.
    QVERIFY2(qAbs(file.duration - seconds) <= 0.2 * seconds,
             qPrintable(QStringLiteral("%1 s in the file, %2 s recorded").arg(file.duration).arg(seconds)));
}

// The teacher's clock runs from the moment ffmpeg records to the stop: the file holds every frame
// of that time, with or without sound, at the end too.
void TstScreenCameraRecorder::recordingHoldsAllItWasAskedFor_data()
{
    QTest::addColumn<QString>("audio");
    QTest::newRow("no sound") << "";
    QTest::newRow("the null sound source") << "null";
}

void TstScreenCameraRecorder::recordingHoldsAllItWasAskedFor()
{
    QFETCH(QString, audio);
    ScreenCameraRecorder recorder;
    if (!audio.isEmpty() && !recorder.getAudioDevices().contains(audio))
        QSKIP("no such sound source here");
    QSignalSpy started(&recorder, &ScreenCameraRecorder::started);
    QSignalSpy stopped(&recorder, &ScreenCameraRecorder::stopped);
    QSignalSpy errors(&recorder, &ScreenCameraRecorder::ffmpegError);
    const QString path = m_dir.filePath(QStringLiteral("eight.mpeg"));
    const int fps = 24;
    recorder.start(path, QSize(640, 480), QSize(640, 480), audio, QString::number(fps), 0, 0);
    QVERIFY(started.wait(30000));
    QElapsedTimer asked;
    // The time starts at the started signal, not at the first sight of the file as in
    // recordsEachFormat(), so frames missing at the beginning would show.
    asked.start();
    QTRY_VERIFY_WITH_TIMEOUT(asked.elapsed() >= 8000, 30000);
    recorder.stop();
    const double seconds = asked.elapsed() / 1000.0;
    QVERIFY(stopped.wait(30000));
    QCOMPARE(errors.count(), 0);
    const int frames = videoFrames(path);
    // The length comes from the counted frames and not from the duration in the file: 192 frames
    // at 24 a second are 8.0 s.
    const double length = double(frames) / fps;
    qInfo() << frames << "frames," << length << "s in the file," << seconds << "s asked for";
    // One frame is 1 / 24 s, about 0.042 s. For 8.02 s asked for, 192 frames (8.000 s) pass, while
    // 191 (7.958 s) are 0.062 s short and fail.
    QVERIFY2(qAbs(length - seconds) <= 1.0 / fps,
             qPrintable(QStringLiteral("%1 frames, %2 s for %3 s").arg(frames).arg(length).arg(seconds)));
    if (audio.isEmpty())
        return;
    // ALSA starts its source a little after the picture: that much of the start may be silent.
    const double sound = probeAudioSeconds(path);
    // For 8.02 s the sound may last from 7.77 s to about 8.06 s: it may miss a quarter of a second
    // but run over by no more than a frame.
    QVERIFY2(sound >= seconds - 0.25 && sound <= seconds + 1.0 / fps,
             qPrintable(QStringLiteral("%1 s of sound for %2 s").arg(sound).arg(seconds)));
}

void TstScreenCameraRecorder::failuresCarryFfmpegsOwnReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fps");
    QTest::addColumn<QString>("audio");
    // Tells whether started is expected before the failure. The encoder refuses after the recorder
    // has reported its start, while a sound source that does not open ends the attempt before
    // that.
    QTest::addColumn<bool>("recordingBegan");
    QTest::addColumn<QString>("reason");
    // MPEG-1 and MPEG-2 allow a fixed set of frame rates; 24 is one of them and 15 is not.
    QTest::newRow("an encoder that refuses the frame rate")
        << "rate.mpeg"
        << "15"
        << "" << true << "MPEG-1/2 does not support 15/1 fps";
    QTest::newRow("a listed sound source that does not open")
        << "sound.avi"
        << "24"
        << "nosuchcard" << false << "cannot open audio device nosuchcard";
}

void TstScreenCameraRecorder::failuresCarryFfmpegsOwnReason()
{
    QFETCH(QString, name);
    QFETCH(QString, fps);
    QFETCH(QString, audio);
    QFETCH(bool, recordingBegan);
    QFETCH(QString, reason);
    // The real ffmpeg, whose listing of sound sources names one more that cannot be opened.
    const QString program = m_dir.filePath(QStringLiteral("listing-ffmpeg"));
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // With -sources as second argument the script prints one made-up source. For other calls exec
    // puts the real ffmpeg in the place of the shell, in the same process, so the recorder's input
    // and signals reach ffmpeg itself, and "$@" passes the arguments on unchanged.
    script.write(
        "#!/bin/sh\nif [ \"$2\" = \"-sources\" ]; then\n"
        "printf 'Auto-detected sources for alsa:\\n  nosuchcard [A card that is not there] (none)\\n'\n"
        "exit 0\nfi\nexec " +
        QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).toUtf8() + " \"$@\"\n");
    // Linux refuses to run a file that is still open for writing, and the execute permission below
    // is needed as well.
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ScreenCameraRecorder recorder(program, nullptr);
    // The source has to be listed, because a name outside the list adds no sound to the arguments,
    // as audioThatIsNoDeviceAddsNoSound() checks, and ffmpeg would then have nothing to refuse.
    QVERIFY(recorder.getAudioDevices().contains(QStringLiteral("nosuchcard")));
    QCOMPARE(recorder.defaultAudioDevice(), QString());
    QSignalSpy started(&recorder, &ScreenCameraRecorder::started);
    QSignalSpy stopped(&recorder, &ScreenCameraRecorder::stopped);
    QSignalSpy errors(&recorder, &ScreenCameraRecorder::ffmpegError);
    recorder.start(m_dir.filePath(name), QSize(320, 240), QSize(320, 240), audio, fps, 0, 0);
    QVERIFY(stopped.wait(30000));
    // stopped comes before the error, which may still be on its way here.
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 30000);
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(started.count(), recordingBegan ? 1 : 0);
    const QString message = errors.first().first().toString();
    QVERIFY2(message.contains(reason), qPrintable(message));
    QVERIFY(!recorder.isRunning());
}

void TstScreenCameraRecorder::listsTheSoundSources()
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-hide_banner"), QStringLiteral("-sources"), QStringLiteral("alsa")});
    QVERIFY(ffmpeg.waitForFinished(60000));
    const QString listing = QString::fromLocal8Bit(ffmpeg.readAllStandardOutput());
    ScreenCameraRecorder recorder;
    // A listing line reads like "  null [Discard all samples] (none)". The space before the name
    // and the " [" after it make a whole name match, not the tail of a longer one. A machine
    // without sources passes too.
    for (const QString &device : recorder.getAudioDevices())
        QVERIFY2(listing.contains(QLatin1Char(' ') + device + QStringLiteral(" [")), qPrintable(device));
    QStringList sorted = recorder.getAudioDevices();
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(recorder.getAudioDevices(), sorted);
}

void TstScreenCameraRecorder::missingFfmpeg()
{
    ScreenCameraRecorder recorder(m_dir.filePath(QStringLiteral("no-such-ffmpeg")), nullptr);
    QVERIFY(!recorder.isFfmpegAvailable());
    QVERIFY(recorder.getAudioDevices().isEmpty());
    // Both signals write to one list, which shows their order; two spies would only give the
    // counts.
    QStringList order;
    connect(&recorder, &ScreenCameraRecorder::stopped, this,
            [&order] { order << QStringLiteral("stopped"); });
    connect(&recorder, &ScreenCameraRecorder::ffmpegError, this,
            [&order](const QString &text) { order << text; });
    const QString missing =
        QStringLiteral("FFMPEG cannot be found\nPlease reinstall the appliaction to fix the problem");
    recorder.start(m_dir.filePath(QStringLiteral("x.avi")), QSize(64, 64), QSize(64, 64), QString());
    // Compared without waiting: with no program, stopped and then the message are sent inside
    // start().
    QCOMPARE(order, QStringList({QStringLiteral("stopped"), missing}));
    order.clear();
    recorder.stop();
    QCOMPARE(order, QStringList{missing});
    order.clear();
    recorder.updateAudioDevices();
    QCOMPARE(order, QStringList{missing});
}

// The program was there when the recorder was made, and is gone when the teacher records.
void TstScreenCameraRecorder::programGoneBeforeStart()
{
    const QString program = m_dir.filePath(QStringLiteral("fake-ffmpeg"));
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexit 0\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ScreenCameraRecorder recorder(program, nullptr);
    QVERIFY(recorder.isFfmpegAvailable());
    // The recorder has already found the program, so the failure is expected from the launch
    // itself, with another message than in missingFfmpeg().
    QVERIFY(QFile::remove(program));
    QSignalSpy stopped(&recorder, &ScreenCameraRecorder::stopped);
    QSignalSpy errors(&recorder, &ScreenCameraRecorder::ffmpegError);
    QSignalSpy started(&recorder, &ScreenCameraRecorder::started);
    recorder.start(m_dir.filePath(QStringLiteral("gone.avi")), QSize(64, 64), QSize(64, 64), QString());
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 30000);
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(started.count(), 0);
    QVERIFY(errors.first().first().toString().startsWith(QStringLiteral("Unable to start ffmpeg: ")));
    QVERIFY(errors.first().first().toString().size() > QStringLiteral("Unable to start ffmpeg: ").size());
}

// A folder where the file should be cannot be removed to make room.
void TstScreenCameraRecorder::previousFileCannotBeRemoved()
{
    const QString path = m_dir.filePath(QStringLiteral("busy.avi"));
    // The folder takes the name of the recording and has a folder inside, so it cannot be removed
    // the way an earlier video would be.
    QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    ScreenCameraRecorder recorder;
    QStringList order;
    connect(&recorder, &ScreenCameraRecorder::stopped, this,
            [&order] { order << QStringLiteral("stopped"); });
    connect(&recorder, &ScreenCameraRecorder::ffmpegError, this,
            [&order](const QString &text) { order << text; });
    recorder.start(path, QSize(64, 64), QSize(64, 64), QString());
    QCOMPARE(order,
             QStringList({QStringLiteral("stopped"),
                          QStringLiteral("Error: unable to remove previouse video:\n%1\nAccess is denied or "
                                         "file is still used.")
                              .arg(path)}));
    // No arguments were kept, so the start ended before ffmpeg was launched.
    QVERIFY(recorder.lastArguments().isEmpty());
    QVERIFY(QFileInfo(path).isDir());
}

void TstScreenCameraRecorder::noDisplayIsReported()
{
    ScreenCameraRecorder recorder;
    QSignalSpy stopped(&recorder, &ScreenCameraRecorder::stopped);
    QSignalSpy errors(&recorder, &ScreenCameraRecorder::ffmpegError);
    const QByteArray display = qgetenv("DISPLAY");
    // The process number picks a display from 40000 to 59999, where no X server is expected;
    // process 123456 gives 123456 % 20000 = 3456 and so ":43456".
    qputenv("DISPLAY", ":" + QByteArray::number(40000 + QCoreApplication::applicationPid() % 20000));
    recorder.start(m_dir.filePath(QStringLiteral("nodisplay.avi")), QSize(64, 64), QSize(64, 64), QString());
    // Put back before the first check, since a failed check leaves the test at once and later
    // tests need the real display.
    qputenv("DISPLAY", display);
    QVERIFY(stopped.wait(30000));
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 30000);
    // The known message, then ffmpeg's own words.
    const QString message = errors.first().first().toString();
    QVERIFY2(message.startsWith(QStringLiteral("Unable to find capture video device..\n")),
             qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("Cannot open display")), qPrintable(message));
}

void TstScreenCameraRecorder::audioThatIsNoDeviceAddsNoSound()
{
    ScreenCameraRecorder recorder;
    RecordingRequest request;
    request.path = QStringLiteral("a.avi");
    request.inputSize = QSize(320, 240);
    request.outputSize = QSize(160, 120);
    // "None" is the window's first choice, the second is empty and the third is not in the list.
    // recordingArguments() is asked directly, so no recording is started.
    for (const QString &audio : {QStringLiteral("None"), QString(), QStringLiteral("no such device")}) {
        request.audio = audio;
        QVERIFY2(!recorder.recordingArguments(request).contains(QStringLiteral("alsa")), qPrintable(audio));
    }
}

void TstScreenCameraRecorder::stopWithNothingRunning()
{
    ScreenCameraRecorder recorder;
    QSignalSpy stopped(&recorder, &ScreenCameraRecorder::stopped);
    QSignalSpy errors(&recorder, &ScreenCameraRecorder::ffmpegError);
    // Has to stand before stop(). It keeps the warning out of the log, and the test fails if the
    // warning does not come.
    QTest::ignoreMessage(QtWarningMsg, "Warning: closing on process that is not running.");
    recorder.stop();
    // ffmpeg is there this time, so unlike in missingFfmpeg() stop() leaves only a warning.
    QCOMPARE(stopped.count(), 0);
    QCOMPARE(errors.count(), 0);
}

// The program going down stops ffmpeg, which still finishes the file it was writing.
void TstScreenCameraRecorder::aCrashStopsTheRecording()
{
    CrashNotice notice;
    ScreenCameraRecorder::setCrashNotifier(&notice, SIGNAL(crashDetected()));
    ScreenCameraRecorder recorder;
    // The recorder took the notifier when it was constructed, so clearing it here does not cut
    // this recorder off; it keeps later recorders from connecting to a notice that is gone.
    ScreenCameraRecorder::setCrashNotifier(nullptr, nullptr);
    QSignalSpy started(&recorder, &ScreenCameraRecorder::started);
    QSignalSpy stopped(&recorder, &ScreenCameraRecorder::stopped);
    const QString path = m_dir.filePath(QStringLiteral("crashed.mpeg"));
    recorder.start(path, QSize(320, 240), QSize(320, 240), QString(), QStringLiteral("24"), 0, 0);
    QVERIFY(started.wait(30000));
    // a second of the screen recorded before the crash
    QElapsedTimer recorded;
    recorded.start();
    QTRY_VERIFY_WITH_TIMEOUT(recorded.elapsed() >= 1000, 30000);
    emit notice.crashDetected();
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.isRunning(), 30000);
    QCOMPARE(stopped.count(), 1);
    // A picture stream that ffprobe can read shows that what was recorded before the crash reached
    // the file.
    QCOMPARE(probe(path).video, QStringLiteral("mpeg1video"));
}

QTEST_MAIN(TstScreenCameraRecorder)
#include "tst_screencamerarecorder.moc"
