// The control bar under a media object: what it shows of the object, what its buttons and its
// seek bar do to it, and that each action asks for the object's state to be recorded and sent.
#include "boardfixture.h"
#include "testclips.h"

#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"
#include "media/playback/bmultimedia.h"
#include "media/playback/mediacontrols.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <memory>

// Drives a media control bar against real clips played by libvlc and checks both directions: what
// the bar shows of its object, and what a click or slider change does to the object and signals
// outward. The clips are made once before the tests and shared by them, while each test opens its
// own player and mostly attaches it to a bar with setMedia. Player state changes arrive later than
// the calls that cause them, so they are polled with timeouts, whereas the bar's own signals are
// counted straight after the click. The last test uses the bar that the board itself places.
class TstMediaControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void durationText_data();
    void durationText();
    void speedSteps_data();
    void speedSteps();
    void soundHidesSnapshot();
    void pressOnSeekBarJumpsAndReleaseSeeks();
    void buttonsDriveTheObject();
    void volumeSendsOneUpdatePerValue();
    void snapshotHandsTheFrame();
    void detachedBarDoesNothing();
    void movesUnderThePoint();
    void usingTheBarKeepsTheObjectSelected();

private:
    // Gives null when the clip does not open, so callers verify the pointer before they use it.
    // The check cannot sit inside, because QVERIFY returns without a value.
    std::unique_ptr<BMultimedia> open(const QString &path);
    // Owns the clip files: they are deleted with the test object, so the paths below stay valid
    // for the whole run.
    QTemporaryDir m_folder;
    QString m_clip;
    QString m_tone;
};

void TstMediaControls::initTestCase()
{
    initProgramSettings();
    // The signal spy on screens stores its argument as a QVariant, which needs this list type to
    // be known to the meta-object system.
    qRegisterMetaType<QList<QImage>>();
    // long enough that no test sees it loop back to the start
    m_clip = TestClips::video(m_folder.path(), QStringLiteral("long.avi"), 60);
    m_tone = TestClips::sound(m_folder.path());
    // The clip makers return an empty path on failure. Failing here makes Qt Test skip the test
    // functions, rather than let each one time out.
    QVERIFY(!m_clip.isEmpty() && !m_tone.isEmpty());
}

std::unique_ptr<BMultimedia> TstMediaControls::open(const QString &path)
{
    auto media = std::make_unique<BMultimedia>();
    // Tests that wait for state 2 never press play first, so the clip has to start by itself.
    media->setAutoPlay(true);
    if (!media->openMedia(path, true))
        return nullptr;
    return media;
}

void TstMediaControls::durationText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    // 3725 = 1 x 3600 + 2 x 60 + 5, so all three fields appear. Below an hour the hours field is
    // left out, but minutes keep two digits even at zero.
    QTest::newRow("an hour and more shows hours") << 3725 << "01:02:05";
    QTest::newRow("under a minute") << 59 << "00:59";
    QTest::newRow("nothing") << 0 << "00:00";
}

void TstMediaControls::durationText()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(MediaControls::durationText(seconds), text);
}

void TstMediaControls::speedSteps_data()
{
    // The index is the place of the rate in the bar's steps, from 0 for a quarter to 4 for four
    // times; a click moves one on and wraps after 4. The rate 1.5 is none of the steps, so it
    // takes index 2, that of normal speed, and the click leads to 2.0 just as from 1.0.
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("next");
    QTest::newRow("normal speed steps to double") << 1.0 << 2 << 2.0;
    QTest::newRow("a quarter steps to a half") << 0.25 << 0 << 0.5;
    QTest::newRow("four times wraps round to a quarter") << 4.0 << 4 << 0.25;
    QTest::newRow("an unknown rate counts as normal") << 1.5 << 2 << 2.0;
}

void TstMediaControls::speedSteps()
{
    QFETCH(double, rate);
    QFETCH(int, index);
    QFETCH(double, next);
    auto media = open(m_clip);
    QVERIFY(media);
    media->setRate(rate);
    QTRY_COMPARE_WITH_TIMEOUT(media->playbackRate(), float(rate), 20000);
    MediaControls bar;
    // Picks out the unknown rate: index 2 with a rate other than 1. An expected message that never
    // comes fails the test, so it is announced for that row alone, and before setMedia, which
    // looks the rate up.
    if (index == 2 && rate != 1.0)
        QTest::ignoreMessage(QtDebugMsg, "Warning, unable to determine playback rate.");
    bar.setMedia(media.get());
    QCOMPARE(bar.speedIndex(), index);
    bar.speedButton()->click();
    QCOMPARE(media->rate(), next);
    // Checks just that the button still takes its picture from the media player resources, not
    // which step's picture it is.
    QVERIFY(bar.speedButton()->styleSheet().contains(QStringLiteral("border-image: url(:/mediaPlayer/")));
}

void TstMediaControls::soundHidesSnapshot()
{
    auto video = open(m_clip);
    auto sound = open(m_tone);
    QVERIFY(video && sound);
    QCOMPARE(sound->objectType(), int(ToolSelection::T_AUDIO_VLC));
    MediaControls bar;
    bar.show();
    bar.setMedia(sound.get());
    // isHidden tells whether the button itself was hidden, whatever the state of its parents.
    // Going from sound to video on the same bar also shows that the button comes back.
    QVERIFY(bar.takeShotButton()->isHidden());
    bar.setMedia(video.get());
    QVERIFY(!bar.takeShotButton()->isHidden());
}

void TstMediaControls::pressOnSeekBarJumpsAndReleaseSeeks()
{
    auto media = open(m_clip);
    QVERIFY(media);
    QTRY_COMPARE_WITH_TIMEOUT(media->durationSeconds(), 60, 20000);
    MediaControls bar;
    bar.show();
    bar.setMedia(media.get());
    QCOMPARE(bar.durationLabel()->text(), QStringLiteral("01:00"));
    QSlider *seek = bar.seekBar();
    // A fixed width and range make the arithmetic exact: a press at x = 100 of 200 gives value 50
    // of 100, and the release sends 50 / 100 = 0.5. In the 60 s clip that is 30 s; the check at
    // the end accepts 29 s, as a seek need not land exactly.
    seek->setFixedWidth(200);
    seek->setRange(0, 100);
    QVERIFY(bar.isRefreshing());
    QSignalSpy seeks(&bar, &MediaControls::seekTo);
    QSignalSpy updates(&bar, &MediaControls::requestMediaUpdate);
    QTest::mousePress(seek, Qt::LeftButton, Qt::NoModifier, QPoint(100, seek->height() / 2));
    QCOMPARE(seek->value(), 50);
    // while the handle is held the refresh does not move it
    QVERIFY(!bar.isRefreshing());
    QTest::mouseRelease(seek, Qt::LeftButton, Qt::NoModifier, QPoint(100, seek->height() / 2));
    QCOMPARE(seeks.count(), 1);
    QCOMPARE(seeks.first().first().toFloat(), 0.5f);
    QCOMPARE(updates.count(), 1);
    QVERIFY(bar.isRefreshing());
    QTRY_VERIFY_WITH_TIMEOUT(media->currentTimeMs() >= 29000, 20000);
}

void TstMediaControls::buttonsDriveTheObject()
{
    auto media = open(m_clip);
    QVERIFY(media);
    QTRY_COMPARE_WITH_TIMEOUT(media->mediaState(), 2, 20000);
    MediaControls bar;
    bar.setMedia(media.get());
    QTRY_VERIFY_WITH_TIMEOUT(bar.playToggleButton()->isChecked(), 20000);
    // The bar is pressed once the clip's time runs; presses while it still opens are the
    // object's own tests.
    QTRY_VERIFY_WITH_TIMEOUT(media->currentTimeMs() > 0, 20000);
    QTest::ignoreMessage(QtDebugMsg, "Send update to peers");
    bar.playToggleButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(media->mediaState(), 1, 20000);
    QTest::ignoreMessage(QtDebugMsg, "Send update to peers");
    bar.playToggleButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(media->mediaState(), 2, 20000);
    // The starting mute state is not assumed; the click has to turn it into its opposite.
    const bool muted = media->isMuted();
    bar.muteButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(media->isMuted(), !muted, 20000);
    // stop: paused at the start, and the play button shows it
    bar.stopButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(media->mediaState(), 1, 20000);
    QVERIFY(!bar.playToggleButton()->isChecked());
}

void TstMediaControls::volumeSendsOneUpdatePerValue()
{
    auto media = open(m_clip);
    QVERIFY(media);
    MediaControls bar;
    bar.setMedia(media.get());
    QSignalSpy updates(&bar, &MediaControls::requestMediaUpdate);
    QSignalSpy volumes(&bar, &MediaControls::volumeTo);
    // Two different values, because a slider emits no change when it is set to the value it
    // already has.
    bar.volumeSlider()->setValue(60);
    bar.volumeSlider()->setValue(61);
    QCOMPARE(updates.count(), 2);
    QCOMPARE(volumes.count(), 2);
    QCOMPARE(media->volume(), 61);
}

void TstMediaControls::snapshotHandsTheFrame()
{
    auto media = open(m_clip);
    QVERIFY(media);
    QTRY_VERIFY_WITH_TIMEOUT(TestClips::showsPicture(*media), 20000);
    MediaControls bar;
    bar.setMedia(media.get());
    QSignalSpy shots(&bar, &MediaControls::screens);
    bar.takeShotButton()->click();
    QCOMPARE(shots.count(), 1);
    const QList<QImage> images = shots.first().first().value<QList<QImage>>();
    QCOMPARE(images.size(), 1);
    // The size of the clip's own frame, not that of the bar or of a widget.
    QCOMPARE(images.first().size(), QSize(160, 120));
}

void TstMediaControls::detachedBarDoesNothing()
{
    MediaControls bar;
    QTest::ignoreMessage(QtDebugMsg, "Info, unable to change speed, no media set.");
    bar.speedButton()->click();
    QCOMPARE(bar.speedIndex(), 2);
    QTest::ignoreMessage(QtDebugMsg, "NUll media!");
    bar.takeShotButton()->click();
    // a bar whose object went away is detached, not left pointing at it
    auto media = open(m_clip);
    // Here the object is destroyed while the bar lives on. In the tests above, the object is
    // declared before the bar and so outlives it.
    QVERIFY(media);
    bar.setMedia(media.get());
    media.reset();
    QVERIFY(!bar.media());
    bar.playToggleButton()->click();
}

void TstMediaControls::movesUnderThePoint()
{
    QWidget view;
    MediaControls bar(&view);
    bar.moveToPoint(QPointF(10.9, 20.9));
    // The bar goes 5 pixels below the point and fractions are dropped, not rounded: x 10.9 becomes
    // 10, and y 20.9 + 5 = 25.9 becomes 25.
    QCOMPARE(bar.pos(), QPoint(10, 25));
    QCOMPARE(bar.objectName(), QStringLiteral("MediaControls"));
}

// On the board the bar shows while its object is selected, and the selection lets its objects go
// when the board loses the keyboard focus: pressing the sliders must leave both as they are.
void TstMediaControls::usingTheBarKeepsTheObjectSelected()
{
    Board board;
    QWidget *window = board.view->window();
    // A widget holds the keyboard focus only in an active window, so without this wait the focus
    // check at the end would mean nothing.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    board.view->setFocus();
    auto *media = dynamic_cast<BMultimedia *>(
        board.controller->addDropItem(QPointF(100, 100), QUrl::fromLocalFile(m_clip).toString()));
    QVERIFY(media);
    QTRY_COMPARE_WITH_TIMEOUT(media->durationSeconds(), 60, 20000);
    auto *bar = board.view->findChild<MediaControls *>();
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(bar->media(), media);
    // On the board the seek bar counts in seconds. Until its range reaches the clip's 60, a press
    // at three quarters would not stand for 45 s.
    QTRY_COMPARE_WITH_TIMEOUT(bar->seekBar()->maximum(), 60, 20000);
    const BObjectList selected{media};

    QSlider *seek = bar->seekBar();
    const QPoint threeQuarters(seek->width() * 3 / 4, seek->height() / 2);
    QTest::mousePress(seek, Qt::LeftButton, Qt::NoModifier, threeQuarters);
    // Checked between press and release, since the press is the moment at which a slider could
    // take the focus and so clear the selection.
    QCOMPARE(board.controller->selection()->selectedObjects(), selected);
    QVERIFY(bar->isVisible());
    QTest::mouseRelease(seek, Qt::LeftButton, Qt::NoModifier, threeQuarters);
    // Three quarters of 60 s is 45 s; 40 s leaves room for an inexact landing, yet is far beyond
    // what plain playback has reached by then.
    QTRY_VERIFY_WITH_TIMEOUT(media->currentTimeMs() >= 40000, 20000);
    QCOMPARE(board.controller->selection()->selectedObjects(), selected);

    QSlider *volume = bar->volumeSlider();
    QCOMPARE(volume->value(), 100);
    QTest::mouseClick(volume, Qt::LeftButton, Qt::NoModifier,
                      QPoint(volume->width() / 8, volume->height() / 2));
    // Only a drop from 100 is required, so the test holds whether the slider jumps to the click or
    // moves by a page step.
    QVERIFY(volume->value() < 100);
    QCOMPARE(media->volume(), volume->value());
    QCOMPARE(board.controller->selection()->selectedObjects(), selected);
    QVERIFY(bar->isVisible());
    QVERIFY(board.view->hasFocus());
}

LUMORA_TEST_ENTRY(mediacontrolsTestMain)
{
    // Has to come before the QApplication, which picks its platform plugin as it is constructed;
    // offscreen lets the widgets run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TstMediaControls test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mediacontrols.moc"
