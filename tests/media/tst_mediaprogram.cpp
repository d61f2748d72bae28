// Media in the real program under an X server, as a teacher presses it: the control bar of a
// playing video seeks and sets the volume, a clip cut short is refused with its reason, the
// screen recorder records what it was asked to, and the OCR window and the board refuse a picture
// too large to read with a message that says so.
#include "ocrpictures.h"
#include "programdriver.h"
#include "testclips.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// The recorder's record button, a red dot.
bool isRecordRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
}

bool isGreen(QRgb pixel)
{
    return qGreen(pixel) > 200 && qRed(pixel) < 60 && qBlue(pixel) < 60;
}

// The bar's own dark background, rgb(24, 25, 29).
bool isBar(QRgb pixel)
{
    return qAbs(qRed(pixel) - 24) <= 4 && qAbs(qGreen(pixel) - 25) <= 4 && qAbs(qBlue(pixel) - 29) <= 4;
}

// A slider's groove and handle: greys between #8f8f8f and #c4c4c4.
bool isSliderGrey(QRgb pixel)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    return qAbs(r - g) <= 6 && qAbs(g - b) <= 6 && r >= 130 && r <= 210;
}

QRect boundsOf(const QImage &shot, const QRect &area, bool (*test)(QRgb))
{
    QRect found;
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (test(shot.pixel(x, y)))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

// The longest run of slider grey on one row of the area: the groove of a slider.
QRect longestGreyRun(const QImage &shot, const QRect &area)
{
    QRect best;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int start = -1;
        for (int x = area.left(); x <= area.right() + 1; ++x) {
            const bool grey = x <= area.right() && isSliderGrey(shot.pixel(x, y));
            if (grey && start < 0)
                start = x;
            if (!grey && start >= 0) {
                if (x - start > best.width())
                    best = QRect(start, y, x - start, 1);
                start = -1;
            }
        }
    }
    return best;
}

// The frames of the file's video, counted by decoding them.
int videoFrames(const QString &path)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                   QStringLiteral("-select_streams"), QStringLiteral("v"), QStringLiteral("-show_entries"),
                   QStringLiteral("stream=nb_read_frames"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
                   path});
    ffprobe.waitForFinished(120000);
    return QString::fromLatin1(ffprobe.readAllStandardOutput()).trimmed().toInt();
}

// Types the path into a file dialog, takes it, and waits until the program logs what follows:
// the name field's completer may take the first Return for itself, and the test's clock starts
// as soon as the line shows.
bool answerFileDialog(ProgramDriver &driver, const QString &title, const QString &path, const QString &logged)
{
    const QString dialog = driver.windowOf(title);
    if (dialog.isEmpty() || !driver.typeTo(dialog, path))
        return false;
    QElapsedTimer clock;
    clock.start();
    qint64 pressed = -2000;
    while (clock.elapsed() < 60000) {
        if (driver.logText().contains(logged))
            return true;
        if (clock.elapsed() - pressed >= 1500 && !driver.windowOf(title, 1).isEmpty()) {
            driver.keyTo(dialog, {QStringLiteral("Return")});
            pressed = clock.elapsed();
        }
        QTest::qWait(20);
    }
    return false;
}

} // namespace

class TstMediaProgram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void seekAndVolumeReachThePlayingVideo();
    void aClipCutShortIsRefusedWithItsReason();
    void theRecorderRecordsWhatItWasAskedFor();
    void aPictureTooLargeIsRefusedAsTooLarge();

private:
    QTemporaryDir m_files;
};

void TstMediaProgram::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    QVERIFY(m_files.isValid());
}

// The clip is red for 100 s and green for the 20 s after: only a seek shows green in time.
void TstMediaProgram::seekAndVolumeReachThePlayingVideo()
{
    const QString clip = TestClips::twoColours(m_files.path(), QStringLiteral("seek.avi"), 100,
                                               QStringLiteral("red"), 20, QStringLiteral("lime"));
    QVERIFY(!clip.isEmpty());
    ProgramDriver driver;
    QVERIFY(driver.start(QStringLiteral(LUMORA_PROGRAM),
                         {QStringLiteral("--action"), QStringLiteral("add_file"), clip}));
    QVERIFY(!driver.windowOf(QStringLiteral("^Lumora Teacher \\(")).isEmpty());
    // The clip plays selected, its bar below it.
    QRect video;
    QRect bar;
    QVERIFY(driver.waitForShot(
        [&](const QImage &shot) {
            video = boundsOf(shot, shot.rect(), isRed);
            if (video.width() < 100 || video.height() < 80)
                return false;
            bar = boundsOf(shot, QRect(video.left() - 80, video.bottom(), video.width() + 160, 160), isBar);
            return bar.width() > 150 && bar.height() > 30;
        },
        60000, QStringLiteral("playing")));
    const QImage shot = driver.screenShot(QStringLiteral("bar"));
    const QRect seek = longestGreyRun(shot, QRect(bar.left(), bar.top(), bar.width(), bar.height() / 2));
    const QRect volume =
        longestGreyRun(shot, QRect(bar.left(), bar.center().y(), bar.width(), bar.height() / 2));
    QVERIFY2(seek.width() > 80 && volume.width() > 10, "no sliders on the bar");

    // A press on the seek bar puts the handle under the pointer, and the handle is dragged on a
    // little: to 87 % of the bar, past where the clip turns green and short of its end.
    const int left = bar.left() + 3;
    const int width = seek.right() - left + 1;
    const QPoint press(left + width * 87 / 100, seek.top());
    QVERIFY(driver.drag(press, press + QPoint(2, 0), 4));
    QVERIFY2(driver.waitForShot([&](const QImage &now) { return isGreen(now.pixel(video.center())); }, 30000,
                                QStringLiteral("seeked")),
             "the video did not go where the seek bar was dragged");
    // The object stays selected with its bar.
    QVERIFY(isBar(driver.screenShot(QStringLiteral("still")).pixel(bar.left() + 2, bar.center().y())));

    // The volume stands at 100, its handle at the right end: dragged a little to the left it
    // goes down.
    const QPoint grip = volume.center();
    QVERIFY(driver.drag(grip, grip - QPoint(3, 0), 3));
    QVERIFY(driver.waitForLog(QRegularExpression(QStringLiteral("vo?lume (set )?to: \\d\\d?\\b"))));
    QVERIFY(isBar(driver.screenShot(QStringLiteral("volume")).pixel(bar.left() + 2, bar.center().y())));
    driver.stop();
}

void TstMediaProgram::aClipCutShortIsRefusedWithItsReason()
{
    const QString cut = TestClips::cutShort(m_files.path(), QStringLiteral("cut-short.mp4"));
    QVERIFY(!cut.isEmpty());
    ProgramDriver driver;
    QVERIFY(driver.start(QStringLiteral(LUMORA_PROGRAM),
                         {QStringLiteral("--action"), QStringLiteral("add_file"), cut}));
    QVERIFY(driver.waitForLog(QRegularExpression(
        QStringLiteral("MessageHub: message:.*cut-short\\.mp4 cannot be played on the board: .+"))));
    driver.stop();
}

// With the sound source it chose itself the recorder makes a file as long as the recording ran.
void TstMediaProgram::theRecorderRecordsWhatItWasAskedFor()
{
    ProgramDriver driver;
    QVERIFY(
        driver.start(QStringLiteral(LUMORA_PROGRAM), {QStringLiteral("--action"), QStringLiteral("miniTool"),
                                                      QStringLiteral("screenCamera")}));
    QVERIFY(!driver.windowOf(QStringLiteral("^ScreenCamera$")).isEmpty());
    const QRect window = driver.windowGeometry(QStringLiteral("^ScreenCamera$"));
    QRect record;
    QVERIFY(driver.waitForShot(
        [&](const QImage &shot) {
            record = boundsOf(shot, window, isRecordRed);
            return record.width() > 8;
        },
        30000, QStringLiteral("recorder")));
    QVERIFY(driver.click(record.center()));
    const QString path = m_files.filePath(QStringLiteral("lesson.wmv"));
    QVERIFY(answerFileDialog(driver, QStringLiteral("^Save File$"), path,
                             QStringLiteral("ScreenCameraRecorder: recording")));
    QElapsedTimer asked;
    asked.start();
    QTRY_VERIFY_WITH_TIMEOUT(asked.elapsed() >= 6000, 30000);
    QVERIFY(driver.click(record.center()));
    const double seconds = asked.elapsed() / 1000.0;
    // ffmpeg has finished the file once the recorder has read its last words.
    QVERIFY(driver.waitForLog(
        QRegularExpression(QStringLiteral("ScreenCameraRecorder: recording\\n(.*\\n)*[^\\n]*FFMPEG path:"))));
    driver.stop();

    const QString log = driver.logText();
    // The default source is one that records, or none: the recording used what was chosen.
    const QRegularExpression chosen(QStringLiteral("recording with \"([^\"]+)\""));
    const QRegularExpressionMatch source = chosen.match(log);
    QVERIFY(source.hasMatch());
    const QRegularExpression command(QStringLiteral("FFMPEG command: [^\\n]*"));
    const QString line = command.match(log).captured(0);
    if (source.captured(1) == QLatin1String("none"))
        QVERIFY2(!line.contains(QStringLiteral("alsa")), qPrintable(line));
    else
        QVERIFY2(line.contains(QStringLiteral("-i ") + source.captured(1)), qPrintable(line));
    QVERIFY2(!log.contains(QStringLiteral("Recording error")), qPrintable(log.right(2000)));

    // What a player shows: the frames at the recording's rate.
    const QRegularExpressionMatch rate = QRegularExpression(QStringLiteral("-framerate (\\d+)")).match(line);
    QVERIFY(rate.hasMatch());
    const double length = double(videoFrames(path)) / rate.captured(1).toInt();
    qInfo() << length << "s in the file," << seconds << "s recorded";
    // The program's clock and the test's differ by the time a log line takes to be read.
    QVERIFY2(qAbs(length - seconds) <= 0.3,
             qPrintable(QStringLiteral("%1 s in the file for %2 s").arg(length).arg(seconds)));
}

// 20000 x 20000 pixels take a megabyte as a file and 1.6 GB decoded: both the board and the OCR
// window judge the picture by its header and say that it is too large.
void TstMediaProgram::aPictureTooLargeIsRefusedAsTooLarge()
{
    const QString picture = m_files.filePath(QStringLiteral("huge.png"));
    QVERIFY(OcrPictures::writeBlankPng(picture, QSize(20000, 20000)));
    ProgramDriver driver;
    QVERIFY(
        driver.start(QStringLiteral(LUMORA_PROGRAM),
                     {QStringLiteral("--action"), QStringLiteral("add_file"), picture,
                      QStringLiteral("--action"), QStringLiteral("widgetTool"), QStringLiteral("imageOcr")}));
    QVERIFY(driver.waitForLog(QRegularExpression(
        QStringLiteral("MessageHub: message:.*huge\\.png is too large: 20000 x 20000 pixels"))));
    QVERIFY(!driver.logText().contains(QStringLiteral("huge.png is empty, damaged")));

    // The window's open button, the first of its tool column.
    QVERIFY(!driver.windowOf(QStringLiteral("^Form$")).isEmpty());
    const QRect window = driver.windowGeometry(QStringLiteral("^Form$"));
    QVERIFY(driver.click(window.topLeft() + QPoint(22, 76)));
    QVERIFY(
        answerFileDialog(driver, QStringLiteral("^Open Image$"), picture, QStringLiteral("ImageOcrWidget:")));
    QVERIFY(driver.waitForLog(QRegularExpression(
        QStringLiteral("ImageOcrWidget: The picture [^\\n]*huge\\.png is too large: 20000 x 20000 pixels"))));
    QVERIFY(driver.isRunning());
    driver.stop();
}

QTEST_MAIN(TstMediaProgram)
#include "tst_mediaprogram.moc"
