// The program's ink engine on libtesseract: words written with a single-stroke font come back
// as written, and its language list, its data folder and its watchdog hold against bad input.
// The engine's library is loaded only once a language is opened, not with the program.
#include "hersheytext.h"
#include "isolatedfolders.h"

#include "app/settings/settings.h"
#include "recognition/engine/inkrasterizer.h"
#include "recognition/engine/tesseractinkengine.h"
#include "recognition/handwriting/handrecognitiontext.h"
#include "recognition/handwriting/strokesrecognizer.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One stroke for each path, in the same order. toPoint() rounds to the nearest whole number, so
// 10.9 becomes 11 here, while ink that goes through StrokesRecognizer is truncated to 10.
QList<InkStroke> tesseractinkengineInkOf(const QList<QPainterPath> &paths)
{
    QList<InkStroke> ink;
    for (const QPainterPath &path : paths) {
        InkStroke stroke;
        for (const QPointF &p : HandRecognitionText::pointsOf(path))
            stroke << p.toPoint();
        ink << stroke;
    }
    return ink;
}

} // namespace

// The order of the slots matters: Qt runs them as declared, and theLibraryLoadsOnFirstUse() needs
// a process in which no language has been opened yet. A test that opens one must stay below it.
class TstTesseractInkEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void theLibraryLoadsOnFirstUse();
    void init() { Settings::instance()->setHrLanguage(QString()); }

    void writtenWordsComeBackAsWritten_data();
    void writtenWordsComeBackAsWritten();
    void theRecognisersAreTheInstalledLanguages();
    void onlyListedNamesAreOpened();
    void aBrokenLanguageFileIsNoRecogniser();
    void theWatchdogEndsALongRecognition();
    void inkSpreadOverThePlaneMakesABoundedPicture_data();
    void inkSpreadOverThePlaneMakesABoundedPicture();
};

namespace {
// Looks for the library among the files mapped into this process, as Linux lists them. If the list
// can't be opened the answer is false, which would satisfy the "not loaded yet" checks but fail
// the one after open().
bool libraryMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libtesseract.so");
}
} // namespace

// A failure here keeps the other tests from running, so a missing font or language package is
// reported once, by name, and not as a row of misread words.
void TstTesseractInkEngine::initTestCase()
{
    // Before any reading: listing the languages needs no engine.
    QVERIFY(!libraryMapped());
    initProgramSettings();
    QVERIFY2(QFile::exists(HersheyText::fontFile()), "hershey-fonts-data is not installed");
    QVERIFY2(TesseractInkEngine().recognizers().contains(QStringLiteral("eng")),
             "tesseract-ocr-eng is not installed");
}

void TstTesseractInkEngine::theLibraryLoadsOnFirstUse()
{
    // Checked again because initTestCase() has listed the languages since its own check. The next
    // check covers the constructor, which leaves open() as the step that loads the library.
    QVERIFY(!libraryMapped());
    TesseractInkEngine engine;
    QVERIFY(!libraryMapped());
    QVERIFY(engine.open(QStringLiteral("eng")));
    QVERIFY(libraryMapped());
}

// The scales run from 0.8 to 12, a factor of 15, so the reading can't depend on the size of the
// handwriting.
void TstTesseractInkEngine::writtenWordsComeBackAsWritten_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<double>("scale");
    QTest::newRow("12") << "12" << 3.0;
    QTest::newRow("42") << "42" << 3.0;
    QTest::newRow("x+1") << "x+1" << 3.0;
    QTest::newRow("hello") << "hello" << 3.0;
    QTest::newRow("Chart") << "Chart" << 3.0;
    QTest::newRow("Chart written small") << "Chart" << 0.8;
    QTest::newRow("hello written large") << "hello" << 12.0;
}

void TstTesseractInkEngine::writtenWordsComeBackAsWritten()
{
    QFETCH(QString, word);
    QFETCH(double, scale);
    const QList<QPainterPath> strokes = HersheyText::write(word, QPointF(200, 300), scale);
    // Tells a font that produced no strokes from a reader that misread them.
    QVERIFY(!strokes.isEmpty());
    HandRecognitionText reader;
    QSignalSpy answers(&reader, &HandRecognitionText::recognized);
    reader.recognizePaths(strokes);
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.first().first().toString(), word);
    QVERIFY2(!reader.hasError(), qPrintable(reader.lastError()));
}

// No scripted engine is set up in this program, so the recogniser's list has to be that of the
// real engine, in the same order.
void TstTesseractInkEngine::theRecognisersAreTheInstalledLanguages()
{
    const QStringList names = TesseractInkEngine().recognizers();
    QVERIFY(names.contains(QStringLiteral("eng")));
    // Orientation detection reads no language.
    QVERIFY(!names.contains(QStringLiteral("osd")));
    QCOMPARE(StrokesRecognizer::availableLanguages(), names);
}

// A setting such as "../eng" names no installed recogniser and never reaches the engine as a
// path, though a language file lies there.
void TstTesseractInkEngine::onlyListedNamesAreOpened()
{
    // The real language file lies in the root and the engine is given the empty folder "data"
    // below it. From there "../eng" does lead to a working file, so a refusal can't be put down to
    // a missing one.
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("data")));
    QVERIFY(
        QFile::copy(QDir(TesseractInkEngine::defaultDataFolder()).filePath(QStringLiteral("eng.traineddata")),
                    root.filePath(QStringLiteral("eng.traineddata"))));
    TesseractInkEngine engine(root.filePath(QStringLiteral("data")));
    QCOMPARE(engine.recognizers(), QStringList());
    QVERIFY(!engine.open(QStringLiteral("../eng")));
    QVERIFY(!engine.open(root.filePath(QStringLiteral("eng"))));
    // After the refused opens no language is loaded, and asking for a reading must still return a
    // result.
    QCOMPARE(engine.recognize(tesseractinkengineInkOf(HersheyText::write(QStringLiteral("12"), QPointF(0, 50)))).status,
             InkEngine::Status::NoResult);
}

// Listing goes by file name alone, so 4096 bytes of 'x' and an empty file both appear as
// languages. Their content is judged only by open(), which has to return false and not bring the
// program down.
void TstTesseractInkEngine::aBrokenLanguageFileIsNoRecogniser()
{
    QTemporaryDir data;
    QVERIFY(writeFile(data.filePath(QStringLiteral("junk.traineddata")), QByteArray(4096, 'x')));
    QVERIFY(writeFile(data.filePath(QStringLiteral("short.traineddata")), QByteArray()));
    TesseractInkEngine engine(data.path());
    QCOMPARE(engine.recognizers(), (QStringList{QStringLiteral("junk"), QStringLiteral("short")}));
    QVERIFY(!engine.open(QStringLiteral("junk")));
    QVERIFY(!engine.open(QStringLiteral("short")));
}

// Eight words are far more work than the limit of 1 allows. Opening the language still has to
// succeed under that limit, and text read before the end must not be returned as if it were the
// whole line.
void TstTesseractInkEngine::theWatchdogEndsALongRecognition()
{
    TesseractInkEngine engine(QString(), 1);
    QVERIFY(engine.open(QStringLiteral("eng")));
    const QString line = QStringLiteral("hello Chart hello Chart hello Chart hello Chart");
    const InkEngine::Result result = engine.recognize(tesseractinkengineInkOf(HersheyText::write(line, QPointF(0, 50))));
    QCOMPARE(result.status, InkEngine::Status::NoResult);
    QVERIFY(result.text.isEmpty());
}

void TstTesseractInkEngine::inkSpreadOverThePlaneMakesABoundedPicture_data()
{
    QTest::addColumn<QList<InkStroke>>("ink");
    // From the smallest to the largest int is a distance of 4294967295, which an int can't hold,
    // so the extent of the ink has to be computed in a wider type.
    const int big = std::numeric_limits<int>::max();
    const int small = std::numeric_limits<int>::min();
    QTest::newRow("two dots at the ends of the plane")
        << QList<InkStroke>{{QPoint(small, small)}, {QPoint(big, big)}};
    QTest::newRow("one long level stroke") << QList<InkStroke>{{QPoint(small, 0), QPoint(big, 0)}};
    QTest::newRow("one long upright stroke") << QList<InkStroke>{{QPoint(0, small), QPoint(0, big)}};
    // Width and height are both zero here, a case in which scaling by the extent would divide by
    // zero.
    QTest::newRow("a single dot") << QList<InkStroke>{{QPoint(7, 7)}};
}

void TstTesseractInkEngine::inkSpreadOverThePlaneMakesABoundedPicture()
{
    QFETCH(QList<InkStroke>, ink);
    const InkRasterizer::Style style;
    const QImage picture = InkRasterizer::render(ink, style);
    QVERIFY(!picture.isNull());
    // Both bounds are built from the style alone, so the picture can't grow with the spread of the
    // ink.
    QVERIFY(picture.width() <= style.maxWidth + 2 * style.letterHeight + 1);
    QVERIFY(picture.height() <= 3 * style.letterHeight);
    TesseractInkEngine engine;
    QVERIFY(engine.open(QStringLiteral("eng")));
    engine.recognize(ink); // answers, whatever it reads
}

QTEST_MAIN(TstTesseractInkEngine)
#include "tst_tesseractinkengine.moc"
