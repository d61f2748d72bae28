// The document camera as the board opens it: a grabbed frame becomes one picture on the page in
// one undo step, and a finished recording joins the page as a link to its file.
#include "boardfixture.h"

#include "app/settings/settings.h"
#include "board/toolwindowhook.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "media/capture/camera/cameraplayer.h"
#include "media/capture/camera/physicalshowclassic.h"
#include "media/playback/bmultimedia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

// Runs the document camera window against a real Board, with a clip made by ffmpeg in place of the
// camera. The clip is made once; each test then gets a new board and a new window, opened through
// ToolWindowHook, and starts only when the first frame is there. The tests press the window's own
// buttons and read the result from the page and the undo history. Settings outlive the windows,
// which is how the last check sees the stored choice.
class TstCameraReachesBoard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test calls init and cleanup around each data row as well, so both recording rows get a
    // fresh board and window.
    void init();
    void cleanup();
    void grabbedFrameIsOneUndoStep();
    void recordingJoinsThePage_data();
    void recordingJoinsThePage();

private:
    // Holds the clip and the recordings, and is deleted together with the test object.
    QTemporaryDir m_dir;
    QString m_clip;
    std::unique_ptr<Board> m_board;
    PhysicalShowClassic *m_window = nullptr;
};

void TstCameraReachesBoard::initTestCase()
{
    initProgramSettings();
    // A skip in initTestCase skips all the test slots, since they need the clip.
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        QSKIP("ffmpeg is needed");
    m_clip = m_dir.filePath(QStringLiteral("clip.avi"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25",
                  "-t", "3", "-c:v", "mpeg4", m_clip});
    QVERIFY(ffmpeg.waitForFinished(60000));
    QCOMPARE(ffmpeg.exitCode(), 0);
    // init creates the window by this name, so a missing registration is reported here once.
    QVERIFY(ToolWindowHook::isRegistered(QStringLiteral("PhysicalShow")));
}

void TstCameraReachesBoard::init()
{
    m_board = std::make_unique<Board>();
    m_window =
        qobject_cast<PhysicalShowClassic *>(ToolWindowHook::create(QStringLiteral("PhysicalShow"), nullptr));
    QVERIFY(m_window);
    // Set before the window is shown, so that it finds the clip when it opens.
    m_window->setCameraLister([this] {
        return PhysicalShowClassic::CameraList{{QStringLiteral("Test clip"), m_clip}};
    });
    ToolWindowHook::show(QStringLiteral("PhysicalShow"), m_window);
    // Frames arrive through the event loop, which this wait keeps running. A grab before the first
    // frame would have no picture.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->player()->currentFrame().isNull(), 30000);
}

void TstCameraReachesBoard::cleanup()
{
    // The window goes first, while the board it adds to still exists.
    delete m_window;
    m_window = nullptr;
    m_board.reset();
}

void TstCameraReachesBoard::grabbedFrameIsOneUndoStep()
{
    // The tests compare with the counts before the click, so they don't depend on what a new board
    // already holds.
    const int objects = m_board->page()->allObjects().size();
    const int commands = m_board->commandCount();
    m_window->findChild<QToolButton *>(QStringLiteral("tB_CaptureScreen"))->click();
    QCOMPARE(m_board->page()->allObjects().size(), objects + 1);
    QCOMPARE(m_board->commandCount(), commands + 1);
    auto *picture = dynamic_cast<BImage *>(m_board->page()->allObjects().last());
    QVERIFY(picture);
    QCOMPARE(picture->pixmap().size(), QSize(320, 240));
}

void TstCameraReachesBoard::recordingJoinsThePage_data()
{
    QTest::addColumn<bool>("autoAdd");
    QTest::newRow("auto add on: the recording joins the page") << true;
    QTest::newRow("auto add off: the page stays as it was") << false;
}

void TstCameraReachesBoard::recordingJoinsThePage()
{
    QFETCH(bool, autoAdd);
    m_window->findChild<QCheckBox *>(QStringLiteral("cB_AutoAddVideo"))->setChecked(autoAdd);
    // The bool is written as a number: the rows record to joined1.mp4 and joined0.mp4 and never
    // share a file.
    const QString path = m_dir.filePath(QStringLiteral("joined%1.mp4").arg(autoAdd));
    // The path is captured by value, because the window keeps the prompt until cleanup, after this
    // function has returned.
    m_window->setFilePrompt(
        [path](QWidget *, const QString &, const QString &, const QString &) { return path; });
    const int objects = m_board->page()->allObjects().size();
    auto *record = m_window->findChild<QToolButton *>(QStringLiteral("tB_RecordVideo"));
    record->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isRecording(), 30000);
    // Waits for one recorded second, so that stopping leaves a file with content.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->findChild<QLabel *>(QStringLiteral("l_ElapsedTime"))->text(),
                              QStringLiteral("00:00:01"), 30000);
    record->click();
    // Checked straight after the click, with no wait: the object has to be on the page when
    // stopping returns.
    QCOMPARE(m_board->page()->allObjects().size(), objects + (autoAdd ? 1 : 0));
    if (autoAdd) {
        // a video object playing the file
        auto *video = dynamic_cast<BMultimedia *>(m_board->page()->allObjects().last());
        QVERIFY(video);
        QCOMPARE(ToolSelection::toolGroup(video->objectType()), ToolSelection::T_MULTIMEDIA);
        QCOMPARE(video->sourceUrl(), QUrl::fromLocalFile(path).toString());
    }
    // Closing keeps the choice for the next start of the program.
    m_window->close();
    QCOMPARE(Settings::instance()->autoAddRecordings(), autoAdd);
}

QTEST_MAIN(TstCameraReachesBoard)
#include "tst_camerareachesboard.moc"
