/*
 * Checks reading aloud on three levels: QtSpeech, which wraps Qt's own engine,
 * TextToSpeechDesktop, which holds a QtSpeech and takes rate and voice from the settings, and
 * TextToSpeech, which creates the desktop engine when it is needed. A spoken text leaves a renewal
 * pending until the talk ends; a request made before that, or with another voice, gets a new kit
 * engine. Many tests therefore compare kit engine pointers to tell whether an engine was reused.
 * The last ones reach the speaker through the board.
 */
#include "app/settings/settings.h"
#include "board/selection.h"
#include "board/speechhook.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "isolatedfolders.h"
#include "media/speech/qtspeech.h"
#include "media/speech/texttospeech.h"
#include "media/speech/texttospeechdesktop.h"
#include "media/speech/texttospeechembeded.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTextToSpeech>
#include <QtTest>

using QtSpeech_v1::QtSpeech;

namespace {

// Counts the end-of-talk calls the kit makes.
class TalkCounter : public QObject
{
    Q_OBJECT

public:
    int ends = 0;

public slots:
    // Passed to the kit through SLOT(), which looks it up by name, so it has to remain a declared
    // slot with this signature.
    void talkFinished() { ++ends; }
};

} // namespace

// Reading aloud through the speech kit on flite, which needs no sound server.
class TstTextToSpeech : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void kitRate_data();
    void kitRate();
    void speechRateReachesEngine_data();
    void speechRateReachesEngine();
    void emptyTextIsRefused();
    void emptyVoiceNameCreatesNoEngine();
    void speaksUntilReady();
    void talkEndClearsRenew();
    void secondRequestGetsFreshEngine();
    void emptyVoiceSettingUsesFirstVoice();
    void unknownVoiceFallsBackToFirst();
    void voiceChangeMakesNewEngine();
    void boardFindsTheSpeaker();
    void silentEngine();
    void readAloudSpeaksOneText_data();
    void readAloudSpeaksOneText();
};

void TstTextToSpeech::initTestCase()
{
    initProgramSettings();
    // Without the plugin there would be no voices, and the tests below take the first one without
    // checking.
    QVERIFY2(QTextToSpeech::availableEngines().contains(QStringLiteral("flite")),
             "the flite speech plugin is installed");
    QCOMPARE(QtSpeech::engineName(), QStringLiteral("flite"));
    QVERIFY(TextToSpeech::isAvailable());
    QVERIFY(!TextToSpeech::voices().isEmpty());
}

void TstTextToSpeech::init()
{
    // The settings are shared by the whole program, so each test and each data row starts again
    // from the normal rate and no chosen voice.
    Settings::instance()->setSpeechRate(3);
    Settings::instance()->setSpeechVoice(QString());
}

void TstTextToSpeech::kitRate_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("rate");
    // A key missing from the settings file reads as index 0.
    const int expected[] = {-9, -6, -3, 0, 3, 6, 9};
    for (int i = 0; i < 7; ++i)
        QTest::addRow("index %d", i) << i << expected[i];
}

void TstTextToSpeech::kitRate()
{
    QFETCH(int, index);
    QFETCH(int, rate);
    QCOMPARE(TextToSpeechDesktop::kitRate(index), rate);
}

void TstTextToSpeech::speechRateReachesEngine_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("qtRate");
    // Qt's rate runs from -1 to 1, and the kit's rate is divided by ten to fit: -9 becomes -0.9.
    QTest::newRow("missing key (index 0)") << 0 << -9 << -0.9;
    QTest::newRow("normal") << 3 << 0 << 0.0;
    QTest::newRow("fastest but one") << 6 << 9 << 0.9;
}

void TstTextToSpeech::speechRateReachesEngine()
{
    QFETCH(int, index);
    QFETCH(int, rate);
    QFETCH(double, qtRate);
    // Set before speak(), which is where the engine picks up the rate.
    Settings::instance()->setSpeechRate(index);
    TextToSpeechDesktop engine;
    QVERIFY(engine.speak(QStringLiteral("rate")));
    QCOMPARE(engine.rate(), rate);
    QVERIFY(engine.kitEngine());
    // Compared with a tolerance, as tenths have no exact binary form.
    QVERIFY(qAbs(engine.kitEngine()->engine()->rate() - qtRate) < 1e-6);
}

void TstTextToSpeech::emptyTextIsRefused()
{
    TextToSpeech speech;
    QVERIFY(!speech.speak(QString()));
    // Refused text must not create an engine, neither here nor in the desktop class below.
    QVERIFY(!speech.engine());
    TextToSpeechDesktop engine;
    QVERIFY(!engine.speak(QString()));
    QVERIFY(!engine.kitEngine());
}

void TstTextToSpeech::emptyVoiceNameCreatesNoEngine()
{
    TextToSpeech speech;
    speech.setVoice(QString());
    QVERIFY(!speech.engine());
    // The first real voice name is what creates the engine.
    speech.setVoice(TextToSpeech::voices().first());
    QVERIFY(speech.engine());
}

void TstTextToSpeech::speaksUntilReady()
{
    QtSpeech speech(QtSpeech::voices().first());
    TalkCounter counter;
    // Attached before tell(), or the change to Speaking could be missed.
    QSignalSpy states(speech.engine(), &QTextToSpeech::stateChanged);
    speech.tell(QStringLiteral("hello"), &counter, SLOT(talkFinished()));
    QTRY_COMPARE_WITH_TIMEOUT(counter.ends, 1, 60000);
    QVERIFY(states.count() >= 2);
    QCOMPARE(states.first().at(0).value<QTextToSpeech::State>(), QTextToSpeech::Speaking);
    QCOMPARE(states.last().at(0).value<QTextToSpeech::State>(), QTextToSpeech::Ready);
    // Exactly once, also after the events settle.
    QCoreApplication::processEvents();
    QCOMPARE(counter.ends, 1);
}

void TstTextToSpeech::talkEndClearsRenew()
{
    // An empty voice setting never equals a voice's name, so it would renew every time.
    Settings::instance()->setSpeechVoice(TextToSpeech::voices().first());
    TextToSpeech speech;
    QVERIFY(speech.speak(QStringLiteral("one")));
    TextToSpeechDesktop *engine = speech.engine();
    QVERIFY(engine);
    // The renewal stays pending while the talk lasts and is cleared when it ends, which needs the
    // event loop to run.
    QVERIFY(engine->renewPending());
    QTRY_VERIFY_WITH_TIMEOUT(!engine->renewPending(), 60000);
    // The ended talk's kit engine speaks the next text.
    QtSpeech *kit = engine->kitEngine();
    QVERIFY(speech.speak(QStringLiteral("two")));
    QCOMPARE(engine->kitEngine(), kit);
}

void TstTextToSpeech::secondRequestGetsFreshEngine()
{
    TextToSpeechDesktop engine;
    QVERIFY(engine.speak(QStringLiteral("first words")));
    // A QPointer turns null when its object is deleted, which is how the end of the first engine
    // is noticed.
    QPointer<QtSpeech> first = engine.kitEngine();
    QVERIFY(engine.speak(QStringLiteral("second words")));
    // No event loop has run since the second request, so the first engine still exists and its
    // address cannot have been reused.
    QVERIFY(engine.kitEngine() != first.data());
    // The first is let go by deferred deletion.
    QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 30000);
}

void TstTextToSpeech::emptyVoiceSettingUsesFirstVoice()
{
    TextToSpeechDesktop engine;
    QVERIFY(engine.speak(QStringLiteral("voice")));
    QCOMPARE(engine.currentVoice().name, TextToSpeech::voices().first());
}

void TstTextToSpeech::unknownVoiceFallsBackToFirst()
{
    TextToSpeechDesktop engine;
    engine.setVoice(QStringLiteral("No Such Voice"));
    QCOMPARE(engine.currentVoice().name, TextToSpeech::voices().first());
    // A real name in capitals with a letter added matches no voice, so it must not be taken for
    // the last one.
    engine.setVoice(TextToSpeech::voices().last().toUpper() + QStringLiteral("x"));
    QCOMPARE(engine.currentVoice().name, TextToSpeech::voices().first());
}

void TstTextToSpeech::voiceChangeMakesNewEngine()
{
    const QStringList voices = TextToSpeech::voices();
    Settings::instance()->setSpeechVoice(voices.first());
    TextToSpeechDesktop engine;
    QVERIFY(engine.speak(QStringLiteral("one")));
    // Once the first talk has ended no renewal is pending, so only the change of voice can explain
    // a new engine.
    QTRY_VERIFY_WITH_TIMEOUT(!engine.renewPending(), 60000);
    QtSpeech *before = engine.kitEngine();
    // Another installed voice, or one that is gone, which falls back to the first.
    const QString next = voices.size() > 1 ? voices.last() : QStringLiteral("Uninstalled Voice");
    Settings::instance()->setSpeechVoice(next);
    QVERIFY(engine.speak(QStringLiteral("two")));
    // With a single voice installed the made-up name falls back to that voice, yet the changed
    // setting still calls for a new engine.
    QCOMPARE(engine.currentVoice().name, voices.size() > 1 ? voices.last() : voices.first());
    QVERIFY(engine.kitEngine() != before);
}

void TstTextToSpeech::boardFindsTheSpeaker()
{
    QObject owner;
    TextSpeaker *speaker = SpeechHook::create(&owner);
    // The board knows only the TextSpeaker interface; the cast shows that the hook supplies the
    // real implementation.
    QVERIFY(dynamic_cast<TextToSpeech *>(speaker));
    QVERIFY(SpeechHook::isAvailable());
    QVERIFY(!speaker->speak(QString()));
    QVERIFY(speaker->speak(QStringLiteral("board")));
}

void TstTextToSpeech::silentEngine()
{
    TextToSpeechEmbeded engine;
    QVERIFY(TextToSpeechEmbeded::voices().isEmpty());
    // The silent engine accepts text and reports success although it has no voices, so callers
    // need no special case for it.
    QVERIFY(engine.speak(QStringLiteral("nothing")));
    engine.setVoice(QStringLiteral("any"));
}

void TstTextToSpeech::readAloudSpeaksOneText_data()
{
    QTest::addColumn<int>("texts");
    QTest::addColumn<bool>("spoken");
    QTest::newRow("one text is read") << 1 << true;
    QTest::newRow("two texts are not") << 2 << false;
    QTest::newRow("one text again") << 1 << true;
}

void TstTextToSpeech::readAloudSpeaksOneText()
{
    QFETCH(int, texts);
    QFETCH(bool, spoken);
    Board board;
    for (int i = 0; i < texts; ++i) {
        // The texts stand 40 apart, at y = 10 and y = 50, and are 30 high, so they do not overlap.
        auto *text = new BText(10, 10 + 40 * i, 200, 30, QStringLiteral("Good morning class"));
        board.page()->addObject(text);
        board.controller->selection()->addObject(text);
    }
    // The board keeps its speaker for its life; with no voice chosen every text spoken gets a fresh
    // kit engine, so a new one shows that something was spoken.
    const auto kitEngine = [&board]() -> QtSpeech * {
        auto *speech = board.controller->findChild<TextToSpeech *>();
        return speech && speech->engine() ? speech->engine()->kitEngine() : nullptr;
    };
    QtSpeech *before = kitEngine();
    board.controller->itemReadAloud();
    auto *speech = board.controller->findChild<TextToSpeech *>();
    QVERIFY(speech);
    // With two texts selected nothing is spoken, so the pointer stays as it was.
    QCOMPARE(kitEngine() != before, spoken);
    // The board outlives the test program's event loop: its talk ends here.
    QTRY_VERIFY_WITH_TIMEOUT(!speech->engine() || !speech->engine()->renewPending(), 60000);
}

QTEST_MAIN(TstTextToSpeech)
#include "tst_texttospeech.moc"
