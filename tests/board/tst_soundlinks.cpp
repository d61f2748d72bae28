// A click on a link to a sound plays it on the board's own player: the same sound again pauses
// and resumes it, another sound replaces it, and the sound ends when the object of its link
// leaves the board. Sounds that cannot be played tell the user and leave the player working.
#include "boardfixture.h"
#include "playerstates.h"
#include "testclips.h"

#include "app/services/usermessage.h"
#include "board/linkplayerhook.h"
#include "board/selection.h"
#include "board/splitview.h"
#include "board/splitviewcontroller.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "files/bdocumentmanager.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace PlayerStates;

// Stands for the desktop's URL handler: a sound link must never reach it.
class DesktopCatcher : public QObject
{
    Q_OBJECT
public:
    // URLs that reached the desktop during the current test; cleanup() requires the list to be
    // empty.
    QList<QUrl> opened;
public slots:
    // Found by its name when a file URL is opened, so it has to remain a slot called "open" that
    // takes one QUrl.
    void open(const QUrl &url) { opened.append(url); }
};

// The tests put linked texts on the page, follow their links and watch the player. Playback starts
// in its own time, so states are waited for with a time limit, while the source URL is expected to
// be right as soon as the call returns. The folder and the two tones serve the whole run; the
// board and the collected messages are new for each row.
class TstSoundLinks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clicksOnOneSound_data();
    void clicksOnOneSound();
    void anotherSoundReplacesIt();
    void manyClicksEndOnTheLastSound();
    void soundEndsWithItsObject_data();
    void soundEndsWithItsObject();
    void unplayableSoundTellsTheUser_data();
    void unplayableSoundTellsTheUser();
    void splitHalfPlaysOnAPlayerOfItsOwn();

private:
    QString link(const QString &path) const { return QUrl::fromLocalFile(path).toString(); }
    BText *linkedText(BPage *page, const QString &target);
    // A click on the link badge of the object, the object alone in the frame.
    void click(BText *object);
    // Can be null before the first click, so code that runs earlier tests it.
    LinkPlayer *player() const { return board->controller->linkPlayer(); }
    bool waitForPlaying(qint64 beyondMs);

    Board *board = nullptr;
    DesktopCatcher desktop;
    QTemporaryDir folder;
    QString toneA;
    QString toneB;
    // Filled by the handler set in init(); an empty list means that the user was told nothing.
    QStringList messages;
};

void TstSoundLinks::initTestCase()
{
    initProgramSettings();
    QVERIFY(folder.isValid());
    toneA = TestClips::sound(folder.path(), QStringLiteral("bell.wav"), 60);
    toneB = TestClips::sound(folder.path(), QStringLiteral("gong.wav"), 60);
    QVERIFY2(!toneA.isEmpty() && !toneB.isEmpty(), "ffmpeg could not make the tones");
    // File URLs opened through QDesktopServices now come to this object instead of starting a
    // program.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
}

void TstSoundLinks::init()
{
    board = new Board;
    desktop.opened.clear();
    messages.clear();
    // The handler captures this test object, so cleanup() replaces it with an empty one.
    UserMessage::setHandler([this](const QString &text, bool) { messages.append(text); });
}

void TstSoundLinks::cleanup()
{
    // The player lives as long as the board's controller: each test starts with it silent.
    if (player())
        player()->openMediaAt(QPointF(0, 0), QString(), true);
    UserMessage::setHandler({});
    delete board;
    board = nullptr;
    // Checked after every row, so a sound that is both played and passed to the desktop fails too.
    QVERIFY(desktop.opened.isEmpty());
}

BText *TstSoundLinks::linkedText(BPage *page, const QString &target)
{
    auto *text = new BText(10, 10, 100, 30, "listen");
    text->setHyperlink(target);
    page->addObject(text);
    return text;
}

// Calls the controller directly, without mouse events. The frame is filled first because the call
// gets only the URL and its type, not the object they belong to.
void TstSoundLinks::click(BText *object)
{
    Selection *frame = board->controller->selection();
    frame->removeSelectedItems();
    frame->addObject(object, false);
    board->controller->itemHyperLinkClicked(object->hyperlink(),
                                            Selection::hyperlinkType(object->hyperlink()));
}

// Needs an existing player. A state of Playing does not yet show that sound is running, so the
// clock must also pass the given time. If the first wait runs out, the second is skipped.
bool TstSoundLinks::waitForPlaying(qint64 beyondMs)
{
    return QTest::qWaitFor([this] { return player()->mediaState() == Playing; }, StartTimeout) &&
           QTest::qWaitFor([this, beyondMs] { return player()->currentTimeMs() > beyondMs; }, StartTimeout);
}

void TstSoundLinks::clicksOnOneSound_data()
{
    QTest::addColumn<QStringList>("links"); // %1 the tone's URL, clicked in turn on one object
    QTest::addColumn<int>("state");
    QTest::newRow("one click plays the sound") << QStringList{"%1"} << Playing;
    QTest::newRow("a second click pauses it") << QStringList{"%1", "%1"} << Paused;
    QTest::newRow("a third click plays it on") << QStringList{"%1", "%1", "%1"} << Playing;
    // A URL's scheme does not depend on case, so this names the same file as the first link and
    // must not be taken for a new sound.
    QTest::newRow("the same sound written in capitals pauses it") << QStringList{"%1", "FILE://%2"} << Paused;
}

void TstSoundLinks::clicksOnOneSound()
{
    QFETCH(QStringList, links);
    QFETCH(int, state);
    BText *object = linkedText(board->page(), QString());
    qint64 pausedAt = -1;
    for (const QString &pattern : links) {
        // Both values are put in by one call, so a percent sign in the path is not mistaken for a
        // marker.
        object->setHyperlink(pattern.arg(link(toneA), toneA));
        // The type expected of a sound link, in either spelling; click() hands the same value to
        // the controller.
        QCOMPARE(Selection::hyperlinkType(object->hyperlink()), 4);
        // The state before the click decides what it should do: paused goes on, playing pauses,
        // anything else starts. -1 stands for no player yet.
        const int before = player() ? player()->mediaState() : -1;
        click(object);
        QVERIFY(player());
        if (before == Paused) {
            // The clock has to run past the time noted at the pause.
            QVERIFY(waitForPlaying(pausedAt));
        } else if (before == Playing) {
            QTRY_COMPARE_WITH_TIMEOUT(player()->mediaState(), Paused, StartTimeout);
            pausedAt = player()->currentTimeMs();
        } else {
            // The first frames of sound are heard: the player's clock runs.
            QVERIFY(waitForPlaying(200));
        }
    }
    QCOMPARE(player()->mediaState(), state);
    // The URL is still in its first form after the link in capitals, so that click did not load
    // the sound anew.
    QCOMPARE(player()->sourceUrl(), link(toneA));
    if (state == Paused) {
        // A paused sound stays where it was.
        const qint64 at = player()->currentTimeMs();
        // The wait is meant to fail. A running sound would gain about 1500 ms in this time; a
        // paused one must not gain more than 500.
        QVERIFY(!QTest::qWaitFor([this, at] { return player()->currentTimeMs() > at + 500; }, 1500));
    }
    QVERIFY(messages.isEmpty());
}

void TstSoundLinks::anotherSoundReplacesIt()
{
    BText *first = linkedText(board->page(), link(toneA));
    BText *second = linkedText(board->page(), link(toneB));
    click(first);
    // The first sound runs past 1000 ms so that a clock below 1000 after the second click shows a
    // fresh start.
    QVERIFY(waitForPlaying(1000));
    click(second);
    QCOMPARE(player()->sourceUrl(), link(toneB));
    // The new sound starts from its beginning and plays.
    QVERIFY(player()->currentTimeMs() < 1000);
    QVERIFY(waitForPlaying(200));
    QVERIFY(messages.isEmpty());

    // The second object's sound is the one its removal ends, not the first's.
    board->controller->removeObjects({first});
    // The first object's sound has already been replaced, so removing that object must not stop
    // anything.
    QCOMPARE(player()->sourceUrl(), link(toneB));
    board->controller->removeObjects({second});
    QVERIFY(player()->sourceUrl().isEmpty());
}

void TstSoundLinks::manyClicksEndOnTheLastSound()
{
    BText *a = linkedText(board->page(), link(toneA));
    BText *b = linkedText(board->page(), link(toneB));
    // Even turns click b and odd ones a, so the 15th click, with i at 14, is on b; an even number
    // of clicks would end on a. Nothing is waited for in between, so a click can come while the
    // sound before it is still starting.
    for (int i = 0; i < 15; ++i)
        click(i % 2 ? a : b);
    QCOMPARE(player()->sourceUrl(), link(toneB));
    QVERIFY(waitForPlaying(200));
    QVERIFY(messages.isEmpty());
}

void TstSoundLinks::soundEndsWithItsObject_data()
{
    // Picks the branch in the test; a name not handled there falls through to deleting the other
    // object.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("ends");
    QTest::newRow("the page is turned") << "turn" << true;
    QTest::newRow("the object is deleted") << "delete" << true;
    QTest::newRow("the object is cut") << "cut" << true;
    QTest::newRow("the document closes") << "close" << true;
    QTest::newRow("another object is deleted") << "delete other" << false;
}

void TstSoundLinks::soundEndsWithItsObject()
{
    QFETCH(QString, how);
    QFETCH(bool, ends);
    BDocument *document = board->document;
    // The second page gives "turn" somewhere to go. The first is then made current again, since
    // the linked text is put on the page the board shows.
    document->addPage(QString(), QStringLiteral("Default"));
    document->setCurrentPage(0);
    QCOMPARE(board->controller->page(), document->page(0));
    BText *object = linkedText(board->page(), link(toneA));
    BText *other = linkedText(board->page(), QString());
    click(object);
    QVERIFY(waitForPlaying(200));

    if (how == QLatin1String("turn")) {
        document->setCurrentPage(1);
        QCOMPARE(board->controller->page(), document->page(1));
    } else if (how == QLatin1String("delete")) {
        // itemDelete() and itemCut() take no argument and work on the frame, so the object has to
        // be in it.
        board->controller->selection()->addObject(object, false);
        board->controller->itemDelete();
    } else if (how == QLatin1String("cut")) {
        board->controller->selection()->addObject(object, false);
        board->controller->itemCut();
    } else if (how == QLatin1String("close")) {
        // Closing is played by leaving the controller without a page; the document itself stays
        // until cleanup().
        board->controller->setPage(nullptr);
    } else {
        board->controller->removeObjects({other});
    }

    if (ends) {
        // Read without waiting: the source must be gone by the time the call that removed the
        // object returns.
        QVERIFY(player()->sourceUrl().isEmpty());
        QVERIFY(player()->mediaState() != Playing);
    } else {
        QCOMPARE(player()->sourceUrl(), link(toneA));
        const qint64 at = player()->currentTimeMs();
        // The clock is followed from its present value, so a sound that had stopped but still
        // reported Playing would fail.
        QVERIFY(waitForPlaying(at + 200));
    }
}

void TstSoundLinks::unplayableSoundTellsTheUser_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // Above 0 it overrides the content column; the bytes can only be read in the test, once the
    // tone exists.
    QTest::addColumn<int>("toneBytes"); // the content is the tone's first bytes instead
    QTest::addColumn<bool>("isFolder");
    QTest::newRow("a missing file") << "missing.wav" << QByteArray() << 0 << false;
    QTest::newRow("a folder named as a sound") << "folder.mp3" << QByteArray() << 0 << true;
    QTest::newRow("an empty file") << "empty.wav" << QByteArray() << 0 << false;
    QTest::newRow("text named as a sound")
        << "words.wav" << QByteArray("just words, no sound\n") << 0 << false;
    QTest::newRow("noise named as a sound") << "noise.ogg" << QByteArray(4096, '\xA5') << 0 << false;
    // A WAV file starts with a 12-byte RIFF header and an 8-byte chunk head, so 20 bytes end
    // before any format or sample data.
    QTest::newRow("a sound cut short in its header") << "cut.wav" << QByteArray() << 20 << false;
}

void TstSoundLinks::unplayableSoundTellsTheUser()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, toneBytes);
    QFETCH(bool, isFolder);
    const QString path = folder.filePath(name);
    if (isFolder) {
        QVERIFY(QDir(folder.path()).mkpath(name));
    } else if (name != QLatin1String("missing.wav")) {
        if (toneBytes > 0) {
            QFile tone(toneA);
            QVERIFY(tone.open(QIODevice::ReadOnly));
            content = tone.read(toneBytes);
        }
        // The file is closed at the end of this block, so its content is on disk before the link
        // is clicked.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A sound that plays first: the bad one replaces it, so it is not heard on.
    BText *good = linkedText(board->page(), link(toneA));
    click(good);
    QVERIFY(waitForPlaying(200));

    BText *bad = linkedText(board->page(), link(path));
    click(bad);
    // The failure may be reported some time after the click, so the message is waited for.
    QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), StartTimeout);
    // The message has to name the file, so that the user can tell which link failed.
    QVERIFY2(messages.first().contains(name), qPrintable(messages.first()));
    QVERIFY(player()->mediaState() != Playing);

    // The player works on: the good sound plays again from a click.
    messages.clear();
    // The bad sound had taken the good one's place, so this click starts it again instead of
    // pausing it.
    click(good);
    QVERIFY(waitForPlaying(200));
    QVERIFY(messages.isEmpty());
}

void TstSoundLinks::splitHalfPlaysOnAPlayerOfItsOwn()
{
    BText *onBoard = linkedText(board->page(), link(toneA));
    click(onBoard);
    QVERIFY(waitForPlaying(200));

    SplitView half;
    half.resize(600, 500);
    half.show();
    QVERIFY(QTest::qWaitForWindowExposed(&half));
    SplitViewController *controller = half.controller();
    BText *inHalf = linkedText(half.documentManager()->currentDocument()->currentPage(), link(toneB));
    // click() works on the board's frame and controller, so the half's own are used here by hand.
    controller->selection()->addObject(inHalf, false);
    // 4 is the type that clicksOnOneSound() checks for links to a tone.
    controller->followHyperlink(inHalf->hyperlink(), 4);

    LinkPlayer *halfPlayer = controller->linkPlayer();
    QVERIFY(halfPlayer);
    // With one shared player, the half's sound would have replaced the board's.
    QVERIFY(halfPlayer != player());
    QCOMPARE(halfPlayer->sourceUrl(), link(toneB));
    QTRY_COMPARE_WITH_TIMEOUT(halfPlayer->mediaState(), Playing, StartTimeout);
    // The board's own sound plays on beside it.
    QCOMPARE(player()->sourceUrl(), link(toneA));
    QCOMPARE(player()->mediaState(), Playing);

    // The half's sound ends with its page; the board's does not.
    controller->setPage(nullptr);
    QVERIFY(halfPlayer->sourceUrl().isEmpty());
    QCOMPARE(player()->sourceUrl(), link(toneA));
}

QTEST_MAIN(TstSoundLinks)
#include "tst_soundlinks.moc"
