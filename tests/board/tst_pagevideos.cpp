// A video playing on a page stops when the page is turned away or the document closes, and when
// it is cut; videos elsewhere play on. A pasted copy of a video waits to be started.
#include "boardfixture.h"
#include "playerstates.h"
#include "testclips.h"

#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "media/playback/bmultimedia.h"

#include <QTemporaryDir>
#include <QTest>

using namespace PlayerStates;

class TstPageVideos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void turningThePage_data();
    void turningThePage();
    void cuttingAndPasting_data();
    void cuttingAndPasting();

private:
    // A video on the page, playing; null when it does not start.
    BMultimedia *playingVideo(BPage *page);
    bool playsOn(BMultimedia *media) const;
    bool hasStopped(BMultimedia *media) const;

    Board *board = nullptr;
    QTemporaryDir folder;
    QString clip;
};

void TstPageVideos::initTestCase()
{
    initProgramSettings();
    QVERIFY(folder.isValid());
    clip = TestClips::video(folder.path());
    QVERIFY2(!clip.isEmpty(), "ffmpeg could not make the clip");
}

void TstPageVideos::init()
{
    board = new Board;
    BDocument *document = board->document;
    while (document->pageCount() < 3)
        document->addPage(QString(), QStringLiteral("Default"));
    document->setCurrentPage(0);
    QCOMPARE(board->controller->page(), document->page(0));
}

void TstPageVideos::cleanup()
{
    delete board;
    board = nullptr;
}

BMultimedia *TstPageVideos::playingVideo(BPage *page)
{
    auto *media = new BMultimedia(QString(), false);
    media->setAutoPlay(true);
    if (!media->openMedia(clip, true)) {
        delete media;
        return nullptr;
    }
    page->addObject(media);
    if (!TestClips::waitForTime(*media, 300, StartTimeout) || media->mediaState() != Playing)
        return nullptr;
    return media;
}

// The clip loops, so a playing video's clock passes any point a little later, or starts over.
// Between the clip's end and its replay the player is briefly not playing (longer on a loaded
// machine), so the state is looked at together with the clock, not at one chance moment; a
// paused video's clock stands still and never gets there.
bool TstPageVideos::playsOn(BMultimedia *media) const
{
    const qint64 at = media->currentTimeMs();
    return QTest::qWaitFor(
        [&] {
            const qint64 now = media->currentTimeMs();
            return (now > at + 300 || now < at) && media->mediaState() == Playing;
        },
        StartTimeout);
}

// Paused, and its clock stands still.
bool TstPageVideos::hasStopped(BMultimedia *media) const
{
    if (!QTest::qWaitFor([&] { return media->mediaState() == Paused; }, StartTimeout))
        return false;
    const qint64 at = media->currentTimeMs();
    return !QTest::qWaitFor([&] { return media->currentTimeMs() > at + 300; }, 1500) &&
           media->mediaState() == Paused;
}

void TstPageVideos::turningThePage_data()
{
    QTest::addColumn<int>("videoPage"); // the page the video plays on
    QTest::addColumn<bool>("grouped");  // the video is a member of a group
    QTest::addColumn<int>("turnTo");    // -1: the document closes
    QTest::addColumn<bool>("stops");
    QTest::newRow("the page is turned away: its video stops") << 0 << false << 1 << true;
    QTest::newRow("a video in a group stops with its page") << 0 << true << 1 << true;
    QTest::newRow("the document closes: the video stops") << 0 << false << -1 << true;
    QTest::newRow("the video of the page turned to plays on") << 1 << false << 1 << false;
    QTest::newRow("a video on a third page plays on") << 2 << false << 1 << false;
}

void TstPageVideos::turningThePage()
{
    QFETCH(int, videoPage);
    QFETCH(bool, grouped);
    QFETCH(int, turnTo);
    QFETCH(bool, stops);
    BDocument *document = board->document;
    BPage *page = document->page(videoPage);
    BMultimedia *video = playingVideo(page);
    QVERIFY(video);
    // A video on the page left behind, beside the one watched, tells the turn really happened.
    BMultimedia *left = videoPage == 0 ? video : playingVideo(document->page(0));
    QVERIFY(left);
    if (grouped) {
        auto *caption = new BText(10, 10, 100, 30, "caption");
        page->addObject(caption);
        QVERIFY(page->groupObjects({video, caption}));
    }

    if (turnTo < 0)
        board->controller->setPage(nullptr);
    else
        document->setCurrentPage(turnTo);
    QCOMPARE(board->controller->page(), turnTo < 0 ? nullptr : document->page(turnTo));

    QVERIFY(hasStopped(left));
    if (stops)
        QVERIFY(hasStopped(video));
    else
        QVERIFY(playsOn(video));
}

void TstPageVideos::cuttingAndPasting_data()
{
    QTest::addColumn<QString>("command"); // "cut" or "copy", then a paste
    QTest::addColumn<int>("depth");       // the groups the cut or copied video lies in
    QTest::addColumn<bool>("sourceStops");
    QTest::newRow("the cut video stops, its pasted copy waits") << "cut" << 0 << true;
    QTest::newRow("a cut group stops its video") << "cut" << 1 << true;
    QTest::newRow("a group in a cut group stops its video") << "cut" << 2 << true;
    QTest::newRow("a copied video plays on, its pasted copy waits") << "copy" << 0 << false;
}

void TstPageVideos::cuttingAndPasting()
{
    QFETCH(QString, command);
    QFETCH(int, depth);
    QFETCH(bool, sourceStops);
    BPage *page = board->page();
    BMultimedia *video = playingVideo(page);
    BMultimedia *untouched = playingVideo(page);
    QVERIFY(video && untouched);
    BObject *subject = video;
    for (int level = 0; level < depth; ++level) {
        auto *caption = new BText(10, 10, 100, 30, "caption");
        page->addObject(caption);
        subject = page->groupObjects({subject, caption});
        QVERIFY(subject);
    }

    Selection *frame = board->controller->selection();
    frame->removeSelectedItems();
    frame->addObject(subject, false);
    if (command == QLatin1String("cut")) {
        board->controller->itemCut();
        QVERIFY(!page->objects().contains(subject));
    } else {
        board->controller->itemCopy();
    }

    if (sourceStops)
        QVERIFY(hasStopped(video));
    else
        QVERIFY(playsOn(video));
    QVERIFY(playsOn(untouched));

    // The paste brings a copy that shows its first frames and waits for the teacher.
    board->controller->itemPaste();
    BObject *pasted = nullptr;
    for (BObject *object : page->objects()) {
        if (object != subject && object != untouched && object != video)
            pasted = object;
    }
    QVERIFY(pasted);
    for (int level = 0; level < depth; ++level) {
        QCOMPARE(pasted->objectType(), int(ToolSelection::T_GROUP));
        // one level down: a group's child objects are its members at every level
        for (BObject *member : static_cast<BGroup *>(pasted)->memberList()) {
            if (member->objectType() == ToolSelection::T_GROUP ||
                member->objectType() == ToolSelection::T_VIDEO_VLC)
                pasted = member;
        }
    }
    auto *copy = dynamic_cast<BMultimedia *>(pasted);
    QVERIFY(copy);
    QCOMPARE(copy->objectType(), int(ToolSelection::T_VIDEO_VLC));
    QCOMPARE(copy->fileSource(), clip);
    QVERIFY(hasStopped(copy));
    QTRY_VERIFY_WITH_TIMEOUT(TestClips::showsPicture(*copy), StartTimeout);
    QVERIFY(playsOn(untouched));
}

QTEST_MAIN(TstPageVideos)
#include "tst_pagevideos.moc"
