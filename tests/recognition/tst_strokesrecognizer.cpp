// The handwriting reader's request: one answer per request, the recogniser chosen by the
// setting, strokes made of truncated points, and every failure with its error text.
#include "isolatedfolders.h"
#include "scriptedinkengine.h"

#include "app/settings/settings.h"
#include "recognition/handwriting/strokesrecognizer.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

namespace {

// Compared whole with lastError(), so a change of a single character in the recogniser's message
// fails the tests that use it.
const QString NotInstalled =
    QStringLiteral("Error: unable to find recognizer. Recognition for current language not installed.");
const QString BadStroke = QStringLiteral("Error: unable to create strokes object");

// Only the number of points matters to the callers, which use it to go just up to or past the size
// limits; a count of 0 gives an empty stroke.
QList<QPointF> repeated(int count, const QPointF &point)
{
    QList<QPointF> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i)
        points << point;
    return points;
}

// A stroke with nothing to object to: finite, small, whole coordinates. When a request built from
// it fails, the cause lies in what the test added or in the settings.
QList<QPointF> twoPoints()
{
    return {QPointF(1, 1), QPointF(20, 30)};
}

} // namespace

// Each test builds its own engine and recogniser, and only the program settings are shared. Qt
// finds the rows of a test by the suffix _data, so a test and its data slot have to be renamed
// together.
class TstStrokesRecognizer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    // Runs before every test and before each row of a data table, so a language set by one row
    // can't choose the recogniser of the next.
    void init() { Settings::instance()->setHrLanguage(QString()); }

    void pointsEnterTheInkTruncatedTowardZero();
    void theRecogniserIsChosenByTheSetting_data();
    void theRecogniserIsChosenByTheSetting();
    void oneBadStrokeOfThreeFailsTheRequest_data();
    void oneBadStrokeOfThreeFailsTheRequest();
    void theEnginesAnswers_data();
    void theEnginesAnswers();
    void anEmptyRequestIsAnsweredAtOnce();
    void anErrorDoesNotOutliveTheNextRequest();
    void oversizedRequestsAreRefused_data();
    void oversizedRequestsAreRefused();
    void availableLanguagesListTheInstalledRecognisers();
};

void TstStrokesRecognizer::pointsEnterTheInkTruncatedTowardZero()
{
    // The engine is never handed to the recogniser, so it has to exist before the request is made
    // and stay alive until the checks are done.
    ScriptedInkEngine engine;
    StrokesRecognizer recognizer;
    QSignalSpy answers(&recognizer, &StrokesRecognizer::recognized);
    // Values that tell truncation from its neighbours: 10.9 becomes 10 where rounding gives 11,
    // and -10.9 becomes -10 where rounding down gives -11. Both -0.5 and 0.99 end at 0. The second
    // stroke has one point, which is enough for a stroke.
    recognizer.recognize({{QPointF(10.9, -10.9), QPointF(-0.5, 0.99)}, {QPointF(3, 4)}});
    // Counted straight after the call, with no event loop in between: the answer has to be emitted
    // before recognize() returns.
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.first().first().toString(), QStringLiteral("text"));
    QCOMPARE(engine.received.size(), 1);
    // The inner parentheses keep the commas of the braced list from being read as further
    // arguments of the macro.
    QCOMPARE(engine.received.first(), (QList<InkStroke>{{QPoint(10, -10), QPoint(0, 0)}, {QPoint(3, 4)}}));
}

// An empty "opened" means that no recogniser may be opened at all, and an empty "error" means that
// the request succeeds.
void TstStrokesRecognizer::theRecogniserIsChosenByTheSetting_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("error");
    const QStringList two{QStringLiteral("deu"), QStringLiteral("eng")};
    QTest::newRow("an empty setting takes the first installed") << two << QString() << "deu" << QString();
    QTest::newRow("a name takes that recogniser") << two << "eng"
                                                  << "eng" << QString();
    // A name that isn't found doesn't fall back to the first installed recogniser; only an empty
    // setting does that. So "Eng" opens nothing, though "deu" and "eng" are both there.
    QTest::newRow("names compare case-sensitively") << two << "Eng" << QString() << NotInstalled;
    QTest::newRow("a missing language finds none") << two << "fra" << QString() << NotInstalled;
    QTest::newRow("a path is no recogniser's name") << two << "../eng" << QString() << NotInstalled;
    QTest::newRow("none installed") << QStringList() << QString() << QString() << NotInstalled;
}

void TstStrokesRecognizer::theRecogniserIsChosenByTheSetting()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, setting);
    QFETCH(QString, opened);
    QFETCH(QString, error);
    ScriptedInkEngine engine;
    engine.script.recognizers = installed;
    Settings::instance()->setHrLanguage(setting);
    StrokesRecognizer recognizer;
    QSignalSpy answers(&recognizer, &StrokesRecognizer::recognized);
    recognizer.recognize({twoPoints()});
    QCOMPARE(answers.count(), 1);
    // The whole list is compared, so trying a second recogniser fails the test, and so does
    // handing an unlisted name to the engine to see whether it opens.
    QCOMPARE(engine.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    QCOMPARE(recognizer.lastError(), error);
    QCOMPARE(recognizer.hasError(), !error.isEmpty());
    // Success and failure both send one answer; a failed request is known by its empty text
    // together with hasError().
    QCOMPARE(answers.first().first().toString().isEmpty(), !error.isEmpty());
    // Without a recogniser nothing is read.
    QCOMPARE(engine.received.size(), error.isEmpty() ? 1 : 0);
}

// Each row spoils a stroke in one way only. The coordinate beside a bad one is a plain 3, so it
// can't be the reason for the refusal.
void TstStrokesRecognizer::oneBadStrokeOfThreeFailsTheRequest_data()
{
    QTest::addColumn<QList<QPointF>>("bad");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("a stroke without points") << QList<QPointF>();
    QTest::newRow("a coordinate that is not a number") << QList<QPointF>{{nan, 3}};
    QTest::newRow("an infinite coordinate") << QList<QPointF>{{3, -inf}};
    // Finite, yet far beyond 2147483647, the largest 32-bit int. It has to be caught before the
    // conversion, because converting an out-of-range double to int is undefined in C++.
    QTest::newRow("a coordinate past the 32-bit ink") << QList<QPointF>{{1e12, 3}};
    QTest::newRow("a stroke of too many points")
        << repeated(StrokesRecognizer::MaxPointsPerStroke + 1, QPointF(5, 5));
}

void TstStrokesRecognizer::oneBadStrokeOfThreeFailsTheRequest()
{
    QFETCH(QList<QPointF>, bad);
    ScriptedInkEngine engine;
    StrokesRecognizer recognizer;
    QSignalSpy answers(&recognizer, &StrokesRecognizer::recognized);
    MessageCapture log;
    // The bad stroke stands between two good ones, so checking only the first or the last stroke
    // isn't enough. The good ones must not be sent on without it either: the engine receives
    // nothing.
    recognizer.recognize({twoPoints(), bad, twoPoints()});
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.first().first().toString(), QString());
    QCOMPARE(recognizer.lastError(), BadStroke);
    QVERIFY(log.contains(QStringLiteral("Error while creating strokes.")));
    QVERIFY(engine.received.isEmpty());
}

// The status travels as an int, which the test table can hold as it is, and is cast back to the
// enum when the engine is scripted.
void TstStrokesRecognizer::theEnginesAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("engineText");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("a text is the answer") << int(InkEngine::Status::Text) << "hello"
                                          << "hello" << QString() << "Recognized: hello";
    // This row and the next both answer with an empty text. Only lastError() and the log line tell
    // "nothing was read" from "the reading failed".
    QTest::newRow("nothing read is an empty answer without error")
        << int(InkEngine::Status::NoResult) << QString() << QString() << QString()
        << "Can't recognize / Empty string";
    QTest::newRow("a best text that cannot be had is an error")
        << int(InkEngine::Status::NoBestText) << QString() << QString() << "Error: unable to recognize text"
        << "Problem getting topString / Empty string";
}

void TstStrokesRecognizer::theEnginesAnswers()
{
    QFETCH(int, status);
    QFETCH(QString, engineText);
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(QString, logLine);
    ScriptedInkEngine engine;
    engine.script.answer = {InkEngine::Status(status), engineText};
    StrokesRecognizer recognizer;
    QSignalSpy answers(&recognizer, &StrokesRecognizer::recognized);
    // Has to be created before the request, since the log line is written during it.
    MessageCapture log;
    recognizer.recognize({twoPoints()});
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.first().first().toString(), text);
    QCOMPARE(recognizer.lastError(), error);
    QVERIFY2(log.contains(logLine), qPrintable(log.messages().join(QLatin1Char('\n'))));
}

// The answer still comes, so a caller waiting for the signal isn't left hanging, but no engine is
// made for it, and the empty text isn't an error.
void TstStrokesRecognizer::anEmptyRequestIsAnsweredAtOnce()
{
    ScriptedInkEngine engine;
    StrokesRecognizer recognizer;
    QSignalSpy answers(&recognizer, &StrokesRecognizer::recognized);
    recognizer.recognize({});
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.first().first().toString(), QString());
    QVERIFY(!recognizer.hasError());
    QCOMPARE(engine.enginesMade, 0);
}

// Both requests go through the same recogniser object, the first failing and the second
// succeeding. The language is read anew at each request, which is why changing the setting in
// between is enough.
void TstStrokesRecognizer::anErrorDoesNotOutliveTheNextRequest()
{
    ScriptedInkEngine engine;
    StrokesRecognizer recognizer;
    QSignalSpy answers(&recognizer, &StrokesRecognizer::recognized);
    Settings::instance()->setHrLanguage(QStringLiteral("fra"));
    recognizer.recognize({twoPoints()});
    QCOMPARE(recognizer.lastError(), NotInstalled);
    Settings::instance()->setHrLanguage(QString());
    recognizer.recognize({twoPoints()});
    QCOMPARE(answers.count(), 2);
    QCOMPARE(answers.last().first().toString(), QStringLiteral("text"));
    QVERIFY(!recognizer.hasError());
    QCOMPARE(recognizer.lastError(), QString());
    // A new engine for every request: nothing lives from one to the next.
    QCOMPARE(engine.enginesMade, 2);
}

// The accepted rows also tie the limits together: MaxStrokes strokes of 2 points must fit into
// MaxPoints, and a tenth of MaxPoints must fit into a single stroke.
void TstStrokesRecognizer::oversizedRequestsAreRefused_data()
{
    QTest::addColumn<int>("strokes");
    QTest::addColumn<int>("pointsEach");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("as many strokes as allowed") << StrokesRecognizer::MaxStrokes << 2 << true;
    QTest::newRow("one stroke more") << StrokesRecognizer::MaxStrokes + 1 << 2 << false;
    QTest::newRow("as many points as allowed") << 10 << StrokesRecognizer::MaxPoints / 10 << true;
    // An eleventh stroke of the length accepted in the row above, so only the sum over all strokes
    // can be the reason for the refusal.
    QTest::newRow("one point more in all") << 11 << StrokesRecognizer::MaxPoints / 10 << false;
}

void TstStrokesRecognizer::oversizedRequestsAreRefused()
{
    QFETCH(int, strokes);
    QFETCH(int, pointsEach);
    QFETCH(bool, accepted);
    ScriptedInkEngine engine;
    StrokesRecognizer recognizer;
    QSignalSpy answers(&recognizer, &StrokesRecognizer::recognized);
    QList<QList<QPointF>> request;
    for (int i = 0; i < strokes; ++i)
        request << repeated(pointsEach, QPointF(1, 2));
    recognizer.recognize(request);
    QCOMPARE(answers.count(), 1);
    QCOMPARE(recognizer.hasError(), !accepted);
    // A request over the limit is refused whole; it isn't cut down to the allowed size and read in
    // part.
    QCOMPARE(engine.received.size(), accepted ? 1 : 0);
}

void TstStrokesRecognizer::availableLanguagesListTheInstalledRecognisers()
{
    ScriptedInkEngine engine;
    engine.script.recognizers = QStringList{QStringLiteral("deu"), QStringLiteral("eng")};
    QCOMPARE(StrokesRecognizer::availableLanguages(), engine.script.recognizers);
    // The same engine now reports an empty list, so the second call passes only if the languages
    // are asked for again and not remembered from the first.
    engine.script.recognizers.clear();
    MessageCapture log;
    QCOMPARE(StrokesRecognizer::availableLanguages(), QStringList());
    QVERIFY(log.contains(QStringLiteral("System don't have any recognizers installed.")));
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included below
// it.
QTEST_MAIN(TstStrokesRecognizer)
#include "tst_strokesrecognizer.moc"
