// A clip made with ffmpeg plays on a page through libvlc: opening rules, playback control,
// frames reaching the page, the property map and the same clip kept in step on a second board.
#include "testclips.h"

#include "document/bpage.h"
#include "document/mappaths.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "localhttpserver.h"
#include "media/playback/bmultimedia.h"

#include <QApplication>
#include <QFile>
#include <QGraphicsScene>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

class TstBMultimedia : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void openRules_data();
    void openRules();
    void framesReachThePage();
    void controlsPlayback();
    void loopsAtTheEnd();
    void withoutAutoplayWaitsOnFirstFrames();
    void pressedWhileOpening_data();
    void pressedWhileOpening();
    void mapOfObjectWithoutPlayer();
    void mapsDriveThePlayer_data();
    void mapsDriveThePlayer();
    void changedSourceIsOnlyStored();
    void roundTripThroughMapKeepsMediaKeys();
    void secondBoardFollowsInStep();
    void peerMapOpensNoLocalFile();
    void cloneOpensItsOwnPlayer();

private:
    // The 3 s clip by default; the long one where a loop back to the start would race the test.
    std::unique_ptr<BMultimedia> playing(bool autoPlay = true, bool longClip = false);
    QTemporaryDir m_folder;
    QString m_clip;
    QString m_long;
    QString m_tone;
    QString m_stream;
};

void TstBMultimedia::initTestCase()
{
    initProgramSettings();
    QVERIFY(m_folder.isValid());
    m_clip = TestClips::video(m_folder.path());
    m_tone = TestClips::sound(m_folder.path());
    m_long = TestClips::video(m_folder.path(), QStringLiteral("long.avi"), 60);
    // a transport stream plays as it arrives, with no index to fetch from its end
    m_stream = TestClips::video(m_folder.path(), QStringLiteral("long.ts"), 60);
    QVERIFY2(!m_clip.isEmpty() && !m_tone.isEmpty() && !m_long.isEmpty() && !m_stream.isEmpty(),
             "ffmpeg could not make the test clips");
}

std::unique_ptr<BMultimedia> TstBMultimedia::playing(bool autoPlay, bool longClip)
{
    auto media = std::make_unique<BMultimedia>(QStringLiteral("clip1"));
    media->setAutoPlay(autoPlay);
    if (!media->openMedia(longClip ? m_long : m_clip, true))
        return nullptr;
    return media;
}

void TstBMultimedia::openRules_data()
{
    QTest::addColumn<QString>("path"); // %1 the clip, %2 the tone, %3 the folder
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("hint"); // whether the source is said to be local
    const int video = ToolSelection::T_VIDEO_VLC;
    const int sound = ToolSelection::T_AUDIO_VLC;
    const int image = ToolSelection::T_IMAGE;
    QTest::newRow("a video file is a video object") << "%1" << true << "%1" << video << true << true;
    QTest::newRow("a file URL names the file itself") << "file://%1" << true << "%1" << video << true << true;
    QTest::newRow("a wav file is a sound object") << "%2" << true << "%2" << sound << true << true;
    QTest::newRow("an upper-case suffix is no sound suffix")
        << "%3/TONE.WAV" << true << "%3/TONE.WAV" << video << true << true;
    QTest::newRow("a missing file does not open")
        << "%3/gone.avi" << false << "%3/gone.avi" << image << true << true;
    QTest::newRow("an empty source does not open") << "" << false << "" << image << true << true;
    QTest::newRow("an rtsp address is never local")
        << "rtsp://127.0.0.1:1/none" << true << "rtsp://127.0.0.1:1/none" << video << false << true;
    QTest::newRow("a udp address in capitals is never local")
        << "UDP://@127.0.0.1:1" << true << "UDP://@127.0.0.1:1" << video << false << true;
    // A source without a scheme is a file, also when its map says it is no local one.
    QTest::newRow("a path said not to be local is a file") << "%1" << true << "%1" << video << true << false;
    QTest::newRow("a missing path said not to be local does not open")
        << "%3/gone.avi" << false << "%3/gone.avi" << image << true << false;
}

void TstBMultimedia::openRules()
{
    QFETCH(QString, path);
    QFETCH(bool, opens);
    QFETCH(QString, source);
    QFETCH(int, type);
    QFETCH(bool, local);
    QFETCH(bool, hint);
    const QString upper = m_folder.filePath(QStringLiteral("TONE.WAV"));
    if (!QFile::exists(upper))
        QVERIFY(QFile::copy(m_tone, upper));
    const auto fill = [&](QString text) {
        return text.replace(QLatin1String("%1"), m_clip)
            .replace(QLatin1String("%2"), m_tone)
            .replace(QLatin1String("%3"), m_folder.path());
    };
    BMultimedia media;
    QCOMPARE(media.openMedia(fill(path), hint), opens);
    QCOMPARE(media.fileSource(), fill(source));
    QCOMPARE(media.objectType(), type);
    QCOMPARE(media.properties().value(Keys::IsLocal), local ? QStringLiteral("1") : QStringLiteral("0"));
}

void TstBMultimedia::framesReachThePage()
{
    auto media = playing();
    QVERIFY(media);
    QTRY_VERIFY_WITH_TIMEOUT(TestClips::showsPicture(*media), 20000);
    QCOMPARE(media->frameSize(), QSize(160, 120));
    // What the page paints is the frame: render the scene and look at the object's pixels.
    QGraphicsScene scene;
    scene.addItem(media.get());
    QImage page(200, 160, QImage::Format_RGB32);
    page.fill(Qt::black);
    {
        QPainter painter(&page);
        scene.render(&painter, QRectF(0, 0, 200, 160), QRectF(0, 0, 200, 160));
    }
    int lit = 0;
    for (int y = 0; y < 120; y += 5) {
        for (int x = 0; x < 160; x += 5)
            lit += qGray(page.pixel(x, y)) > 40;
    }
    QVERIFY2(lit > 100, qPrintable(QString::number(lit)));
    QCOMPARE(qGray(page.pixel(190, 150)), 0);
    scene.removeItem(media.get());
}

void TstBMultimedia::controlsPlayback()
{
    auto media = playing(true, true);
    QVERIFY(media);
    QTRY_COMPARE_WITH_TIMEOUT(media->mediaState(), 2, 20000);
    QVERIFY(TestClips::waitForTime(*media, 1));
    QTRY_VERIFY_WITH_TIMEOUT(media->durationSeconds() == 60, 20000);
    // pause and play on
    media->pauseToggle();
    QTRY_COMPARE_WITH_TIMEOUT(media->mediaState(), 1, 20000);
    QVERIFY(!media->isPlaying());
    media->pauseToggle();
    QTRY_COMPARE_WITH_TIMEOUT(media->mediaState(), 2, 20000);
    // seek to the middle
    media->seekTo(0.5f);
    QTRY_VERIFY_WITH_TIMEOUT(media->currentTimeMs() >= 29500, 20000);
    // rate and volume; with no sound device libvlc may refuse the volume, which is kept all the same
    media->setRate(2.0);
    QTRY_COMPARE_WITH_TIMEOUT(media->playbackRate(), 2.0f, 20000);
    QCOMPARE(media->properties().value(Keys::PlaybackSpeed), QStringLiteral("2"));
    media->setVolume(40);
    QCOMPARE(media->volume(), 40);
    QCOMPARE(media->properties().value(Keys::MediaVolume), QStringLiteral("40"));
    // stop leaves it paused at the start
    QSignalSpy state(media.get(), &BMultimedia::isPlayState);
    media->stop();
    QCOMPARE(state.count(), 1);
    QCOMPARE(state.first().first().toBool(), false);
    QTRY_COMPARE_WITH_TIMEOUT(media->mediaState(), 1, 20000);
}

void TstBMultimedia::loopsAtTheEnd()
{
    auto media = playing();
    QVERIFY(media);
    QVERIFY(media->isLooping());
    QSignalSpy positions(media.get(), &BMultimedia::currentPos);
    QSignalSpy states(media.get(), &BMultimedia::isPlayState);
    media->setRate(4.0);
    QVERIFY(positions.wait(30000) || positions.count() > 0);
    QCOMPARE(positions.first().first().toFloat(), 0.0f);
    // told stopped, then started again from the beginning
    QTRY_VERIFY_WITH_TIMEOUT(states.count() >= 2, 20000);
    QCOMPARE(states.at(0).first().toBool(), false);
    QCOMPARE(states.at(1).first().toBool(), true);
    QTRY_COMPARE_WITH_TIMEOUT(media->mediaState(), 2, 20000);
}

void TstBMultimedia::withoutAutoplayWaitsOnFirstFrames()
{
    auto media = playing(false);
    QVERIFY(media);
    QTRY_COMPARE_WITH_TIMEOUT(media->mediaState(), 1, 20000);
    QVERIFY(media->currentTimeMs() < 1500);
    QTRY_VERIFY_WITH_TIMEOUT(TestClips::showsPicture(*media), 20000);
    media->pauseToggle();
    QTRY_COMPARE_WITH_TIMEOUT(media->mediaState(), 2, 20000);
}

void TstBMultimedia::pressedWhileOpening_data()
{
    QTest::addColumn<bool>("autoPlay");
    QTest::addColumn<int>("presses");
    QTest::addColumn<bool>("plays");
    // 0: held before its first byte, libvlc still opens it; more: libvlc has started it, with
    // no frame yet.
    QTest::addColumn<int>("heldAfter");
    QTest::newRow("a playing clip paused once waits") << true << 1 << false << 0;
    QTest::newRow("a playing clip paused and resumed plays") << true << 2 << true << 0;
    QTest::newRow("a waiting clip started plays") << false << 1 << true << 0;
    QTest::newRow("a waiting clip started and paused waits") << false << 2 << false << 0;
    QTest::newRow("started, a playing clip paused once waits") << true << 1 << false << 4096;
    QTest::newRow("started, a playing clip paused and resumed plays") << true << 2 << true << 4096;
    QTest::newRow("started, a waiting clip started plays") << false << 1 << true << 4096;
    QTest::newRow("started, a waiting clip started and paused waits") << false << 2 << false << 4096;
}

// The server holds the clip back until the presses are made, so that libvlc is still opening
// it or has no frame of it yet; then the clip trickles in and the clip ends in the state the
// presses asked for.
void TstBMultimedia::pressedWhileOpening()
{
    QFETCH(bool, autoPlay);
    QFETCH(int, presses);
    QFETCH(bool, plays);
    QFETCH(int, heldAfter);
    QFile file(m_stream);
    QVERIFY(file.open(QIODevice::ReadOnly));
    LocalHttpServer server;
    LocalHttpServer::Response response;
    response.body = file.readAll();
    response.headers.insert("Content-Type", "video/mp2t");
    response.headers.insert("Accept-Ranges", "none");
    // Held back at the first request; the player opens the clip again once it knows its size.
    int requests = 0;
    server.setHandler(QStringLiteral("/clip.ts"), [&](const QUrl &) {
        LocalHttpServer::Response answer = response;
        answer.stallAfter = requests++ == 0 ? heldAfter : -1;
        return answer;
    });
    QVERIFY(server.start());

    BMultimedia media(QStringLiteral("slow"));
    media.setAutoPlay(autoPlay);
    QSignalSpy started(&media, &BMultimedia::playerIsPlaying);
    QVERIFY(media.openMedia(server.url(QStringLiteral("/clip.ts")), false));
    QTRY_VERIFY_WITH_TIMEOUT(server.stalledTransfers() > 0, 20000);
    if (heldAfter > 0)
        QTRY_VERIFY_WITH_TIMEOUT(started.count() > 0, 20000);
    QVERIFY(media.currentTimeMs() <= 0);
    QCOMPARE(media.isPlaying(), autoPlay);
    QCOMPARE(media.mediaState(), autoPlay ? 2 : 1);
    QSignalSpy states(&media, &BMultimedia::isPlayState);
    for (int press = 0; press < presses; ++press)
        media.pauseToggle();
    // still opening, it already tells the state it is to take
    QCOMPARE(media.isPlaying(), plays);
    QCOMPARE(media.mediaState(), plays ? 2 : 1);
    QCOMPARE(states.count(), presses);
    QCOMPARE(states.last().first().toBool(), plays);

    server.resumeStalled(16 * 1024);
    QTRY_VERIFY_WITH_TIMEOUT(media.currentTimeMs() > 0, 30000);
    const qint64 firstFrames = media.currentTimeMs();
    if (plays) {
        // a second on from the first frames, where a waiting clip would have stopped
        QTRY_VERIFY_WITH_TIMEOUT(media.currentTimeMs() >= firstFrames + 1000 && media.mediaState() == 2,
                                 30000);
        QVERIFY(media.isPlaying());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(media.mediaState(), 1, 30000);
        QVERIFY(!media.isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(TestClips::showsPicture(media), 20000);
        // and a press now plays it on
        const qint64 paused = media.currentTimeMs();
        media.pauseToggle();
        QTRY_VERIFY_WITH_TIMEOUT(media.currentTimeMs() >= paused + 1000 && media.mediaState() == 2, 30000);
    }
}

void TstBMultimedia::mapOfObjectWithoutPlayer()
{
    BMultimedia media(QStringLiteral("idle"));
    const BProperties map = media.properties();
    QCOMPARE(map.value(Keys::MediaPosition), QStringLiteral("0"));
    QCOMPARE(map.value(Keys::MediaMute), QStringLiteral("0"));
    QCOMPARE(map.value(Keys::MediaState), QStringLiteral("-1"));
    QCOMPARE(map.value(Keys::PlaybackSpeed), QStringLiteral("1"));
    QVERIFY(!media.isPlaying());
    QCOMPARE(media.currentTimeSeconds(), -1);
    // a seek and a stop with nothing to play do nothing
    media.seekTo(0.5f);
    media.close();
    media.stop();
}

void TstBMultimedia::mapsDriveThePlayer_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("pausedFirst");
    QTest::addColumn<int>("expected");
    QTest::newRow("state 1 pauses a playing object") << "1" << false << 1;
    QTest::newRow("state 1 leaves a paused object paused") << "1" << true << 1;
    QTest::newRow("state 2 resumes a paused object") << "2" << true << 2;
    QTest::newRow("state 0 stops the player off the board's thread") << "0" << false << 0;
}

void TstBMultimedia::mapsDriveThePlayer()
{
    QFETCH(QString, state);
    QFETCH(bool, pausedFirst);
    QFETCH(int, expected);
    auto media = playing(true, true);
    QVERIFY(media);
    QTRY_COMPARE_WITH_TIMEOUT(media->mediaState(), 2, 20000);
    QVERIFY(TestClips::waitForTime(*media, 1));
    if (pausedFirst) {
        media->pause();
        QTRY_COMPARE_WITH_TIMEOUT(media->mediaState(), 1, 20000);
    }
    media->setProperties({{Keys::MediaState, state}, {Keys::MediaVolume, QStringLiteral("70")}});
    QTRY_COMPARE_WITH_TIMEOUT(media->mediaState(), expected, 20000);
    QCOMPARE(media->volume(), 70);
    // an absent volume is full volume
    media->setProperties({{Keys::MediaState, QString::number(expected)}});
    QCOMPARE(media->volume(), 100);
}

void TstBMultimedia::changedSourceIsOnlyStored()
{
    auto media = playing(true, true);
    QVERIFY(media);
    QTRY_COMPARE_WITH_TIMEOUT(media->mediaState(), 2, 20000);
    media->setProperties({{Keys::FileSource, m_tone}, {Keys::MediaState, QStringLiteral("1")}});
    QCOMPARE(media->fileSource(), m_tone);
    QCOMPARE(media->objectType(), int(ToolSelection::T_VIDEO_VLC));
    // the other keys are not applied to the player of the old source
    QTest::qWait(0);
    QCOMPARE(media->mediaState(), 2);
}

void TstBMultimedia::roundTripThroughMapKeepsMediaKeys()
{
    auto media = playing();
    QVERIFY(media);
    media->setRate(0.5);
    media->setVolume(30);
    const BProperties map = media->properties();
    BMultimedia copy(QStringLiteral("clip1"));
    copy.setProperties(map);
    const BProperties back = copy.properties();
    for (const QString &key : {QString(Keys::FileSource), QString(Keys::IsLocal), QString(Keys::AutoPlay),
                               QString(Keys::LoopPlayback), QString(Keys::DefaultVolume),
                               QString(Keys::PlaybackSpeed), QString(Keys::ObjectType)})
        QCOMPARE(back.value(key), map.value(key));
    QCOMPARE(copy.rate(), 0.5);
    // an unreadable speed falls back to 1 with a warning
    QTest::ignoreMessage(QtWarningMsg, "Warning, uable to parse video playback speed.");
    copy.setProperties({{Keys::PlaybackSpeed, QStringLiteral("fast")}});
    QCOMPARE(copy.rate(), 1.0);
}

void TstBMultimedia::secondBoardFollowsInStep()
{
    // The teacher's object and the student's, the same clip on two pages; each action's map
    // reaches the student's page as the classroom hands it over.
    BPage teacherPage;
    BPage studentPage;
    auto *teacher = new BMultimedia(QStringLiteral("shared"));
    teacher->setAutoPlay(true);
    QVERIFY(teacher->openMedia(m_long, true));
    teacherPage.addObject(teacher);
    auto *student = new BMultimedia(QStringLiteral("shared"));
    student->setAutoPlay(true);
    QVERIFY(student->openMedia(m_long, true));
    studentPage.addObject(student);
    QTRY_COMPARE_WITH_TIMEOUT(teacher->mediaState(), 2, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(student->mediaState(), 2, 20000);
    const auto send = [&] {
        MapPaths::Scope peer(PathPolicy::NoPaths);
        QCOMPARE(studentPage.applyObjectProperties(teacher->properties()), student);
    };
    teacher->pauseToggle();
    QTRY_COMPARE_WITH_TIMEOUT(teacher->mediaState(), 1, 20000);
    send();
    QTRY_COMPARE_WITH_TIMEOUT(student->mediaState(), 1, 20000);
    teacher->seekTo(0.6f);
    QTRY_VERIFY_WITH_TIMEOUT(teacher->currentTimeMs() >= 35000, 20000);
    send();
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(student->currentTimeMs() - teacher->currentTimeMs()) <= 300, 20000);
    teacher->pauseToggle();
    QTRY_COMPARE_WITH_TIMEOUT(teacher->mediaState(), 2, 20000);
    send();
    QTRY_COMPARE_WITH_TIMEOUT(student->mediaState(), 2, 20000);
}

void TstBMultimedia::peerMapOpensNoLocalFile()
{
    BPage page;
    const BProperties map{{Keys::ObjectId, QStringLiteral("fromPeer")},
                          {Keys::ObjectType, QStringLiteral("T_VIDEO_VLC")},
                          {Keys::FileSource, m_clip}};
    {
        MapPaths::Scope peer(PathPolicy::NoPaths);
        auto *media = dynamic_cast<BMultimedia *>(page.applyObjectProperties(map));
        QVERIFY(media);
        QCOMPARE(media->mediaState(), -1);
        // no black box: a picture says where the clip plays
        QImage shown(media->contentRect().size().toSize(), QImage::Format_RGB32);
        QVERIFY(!shown.isNull());
        shown.fill(Qt::black);
        QPainter painter(&shown);
        media->paint(&painter, nullptr, nullptr);
        painter.end();
        QCOMPARE(shown.pixelColor(2, 2), QColor(38, 41, 47));
        int light = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                light += qGray(shown.pixel(x, y)) > 200 ? 1 : 0;
        }
        QVERIFY2(light > 50, "the picture holds no text");
        // the teacher's next map changes its state, not the picture
        media->setProperties({{Keys::MediaState, QStringLiteral("1")}});
        QCOMPARE(media->frameSize(), shown.size());
        // Nor does a copy of it (found by fuzzing: the copy opened the file).
        std::unique_ptr<BObject> copy(media->clone());
        auto *clone = dynamic_cast<BMultimedia *>(copy.get());
        QVERIFY(clone);
        QCOMPARE(clone->fileSource(), m_clip);
        QCOMPARE(clone->mediaState(), -1);
    }
    // the program's own map (undo) opens it
    BPage own;
    auto *media = dynamic_cast<BMultimedia *>(own.applyObjectProperties(map));
    QVERIFY(media);
    QTRY_VERIFY_WITH_TIMEOUT(media->mediaState() >= 0, 20000);
    QCOMPARE(media->objectType(), int(ToolSelection::T_VIDEO_VLC));
}

void TstBMultimedia::cloneOpensItsOwnPlayer()
{
    auto media = playing(true, true);
    QVERIFY(media);
    media->setTransform(QTransform::fromTranslate(30, 40));
    std::unique_ptr<BObject> copy(media->clone());
    auto *clone = dynamic_cast<BMultimedia *>(copy.get());
    QVERIFY(clone);
    QCOMPARE(clone->fileSource(), m_long);
    QCOMPARE(clone->transform(), QTransform::fromTranslate(30, 40));
    QTRY_COMPARE_WITH_TIMEOUT(clone->mediaState(), 2, 20000);
    media->pause();
    QTRY_COMPARE_WITH_TIMEOUT(media->mediaState(), 1, 20000);
    QCOMPARE(clone->mediaState(), 2);
}

LUMORA_TEST_ENTRY(bmultimediaTestMain)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TstBMultimedia test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bmultimedia.moc"
