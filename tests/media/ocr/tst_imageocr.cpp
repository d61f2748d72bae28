// The recognition worker on a thread of its own, as the window runs it.
#include "media/ocr/imageocr.h"
#include "ocrpictures.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {

// What one job reported through its signals. The thread pointer is only for comparison, since the
// thread object is gone once runJob has returned.
struct Run
{
    QStringList texts;
    QVector<QRect> boxes;
    QStringList errors;
    int done = 0;
    QThread *jobThread = nullptr;
};

// One job on a worker thread: started, ended by its done or its error, as the window does it.
Run runJob(ImageOCR &worker)
{
    Run run;
    QThread thread;
    // Lives on the calling thread, so signals emitted on the job's thread are queued to it and the
    // lambdas below fill the result without a lock.
    QObject receiver;
    // A failed QCOMPARE returns from this lambda only: the test is marked failed and the text is
    // not recorded.
    QObject::connect(&worker, &ImageOCR::recognized, &receiver, [&](QString text, int size) {
        QCOMPARE(size, -1);
        run.texts << text;
    });
    QObject::connect(&worker, &ImageOCR::textBoxes, &receiver,
                     [&](QVector<QRect> boxes) { run.boxes = boxes; });
    QObject::connect(&worker, &ImageOCR::error, &receiver, [&](QString error) { run.errors << error; });
    QObject::connect(&worker, &ImageOCR::recognitionDone, &receiver, [&] { ++run.done; });
    // The direct connection runs the lambda on whichever thread emits the signal, which is the
    // thread to be recorded.
    QObject::connect(
        &worker, &ImageOCR::recognitionDone, &worker, [&] { run.jobThread = QThread::currentThread(); },
        Qt::DirectConnection);
    // The QThread object itself belongs to the calling thread, so quit() is queued there too and
    // runs once finished.wait() spins the event loop. Results emitted before the end of the job
    // are therefore delivered first.
    QObject::connect(&worker, &ImageOCR::recognitionDone, &thread, &QThread::quit);
    QObject::connect(&worker, &ImageOCR::error, &thread, &QThread::quit);
    // The worker belongs to the new thread by the time started is emitted, so startJob runs there.
    // Both the connection and the move have to come before start().
    QObject::connect(&thread, &QThread::started, &worker, &ImageOCR::startJob);
    worker.moveToThread(&thread);
    QSignalSpy finished(&thread, &QThread::finished);
    thread.start();
    if (!finished.wait(120000))
        qWarning() << "the job did not end";
    // Delivers signals that are still queued while the receiver exists; the second pass picks up
    // events posted during the first.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return run;
}

} // namespace

// Each test sets up a worker on the main thread, hands it to runJob and checks the collected
// signals afterwards. The setters have to come before runJob, which moves the worker to the other
// thread and starts it.
class TestImageOcr : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips every test of the class.
        if (OcrPictures::dataFolder().isEmpty())
            QSKIP("no English language data installed");
    }

    void recognisesTheWordsWithTheirBoxes()
    {
        QImage picture = OcrPictures::helloWorld();
        ImageOCR worker;
        worker.setImage(&picture);
        worker.setLanguage(QStringLiteral("eng"));
        worker.setLanguagePath(OcrPictures::dataFolder());
        // QRect includes both corner points, so this area is 400 x 80 pixels.
        worker.setAreas({QRect(QPoint(10, 10), QPoint(409, 89))});
        worker.setJobType(ImageOCR::JT_TEXT);
        const Run run = runJob(worker);
        QVERIFY(run.errors.isEmpty());
        QCOMPARE(run.done, 1);
        QCOMPARE(run.texts.size(), 1);
        QVERIFY2(run.jobThread && run.jobThread != QThread::currentThread(),
                 "the engine ran on the GUI thread");
        const QStringList words = OcrPictures::hocrWords(run.texts.first());
        QCOMPARE(words.size(), 2);
        // The boxes count from the corner of the picture, not of the area: the text is drawn from
        // x = 20 and "Hello" is expected at 24.
        const QList<QPair<QString, QVector<int>>> expected = {{"Hello", {24, 33, 119, 65}},
                                                              {"World", {135, 33, 245, 65}}};
        for (int i = 0; i < 2; ++i) {
            // The word comes first, so edge c of the box is part c + 1. Each edge may be 3 pixels
            // off: a left edge of 21 to 27 passes for "Hello".
            const QStringList parts = words[i].split(' ');
            QCOMPARE(parts[0], expected[i].first);
            for (int c = 0; c < 4; ++c)
                QVERIFY2(qAbs(parts[c + 1].toInt() - expected[i].second[c]) <= 3, qPrintable(words[i]));
        }
    }

    void reportsEveryAreaInOrder()
    {
        QImage picture = OcrPictures::twoLines();
        ImageOCR worker;
        worker.setImage(&picture);
        worker.setLanguage(QStringLiteral("eng"));
        worker.setLanguagePath(OcrPictures::dataFolder());
        // The lower area is given first, so the texts have to follow the order of this list and
        // not the position on the picture.
        worker.setAreas({QRect(10, 290, 500, 80), QRect(10, 10, 400, 80)});
        worker.setJobType(ImageOCR::JT_TEXT);
        const Run run = runJob(worker);
        QCOMPARE(run.done, 1);
        QCOMPARE(run.texts.size(), 2);
        QVERIFY(run.texts[0].contains("Morning"));
        QVERIFY(run.texts[1].contains("Hello"));
    }

    // setAreas is left out on purpose of the case: a text job without areas still has to report
    // its end exactly once, with neither text nor error.
    void noAreasEndsAtOnce()
    {
        QImage picture = OcrPictures::helloWorld();
        ImageOCR worker;
        worker.setImage(&picture);
        worker.setLanguage(QStringLiteral("eng"));
        worker.setLanguagePath(OcrPictures::dataFolder());
        worker.setJobType(ImageOCR::JT_TEXT);
        const Run run = runJob(worker);
        QCOMPARE(run.done, 1);
        QVERIFY(run.texts.isEmpty());
        QVERIFY(run.errors.isEmpty());
    }

    void layoutLevels_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("boxes");
        // The picture holds two lines of two words, far apart: two blocks, two lines, four words.
        QTest::newRow("blocks") << 0 << 2;
        QTest::newRow("text lines") << 2 << 2;
        QTest::newRow("words") << 3 << 4;
    }

    void layoutLevels()
    {
        QFETCH(int, level);
        QFETCH(int, boxes);
        QImage picture = OcrPictures::twoLines();
        ImageOCR worker;
        worker.setImage(&picture);
        worker.setLanguage(QStringLiteral("eng"));
        worker.setLanguagePath(OcrPictures::dataFolder());
        worker.setJobType(ImageOCR::JT_LAYOUT);
        worker.setLevel(level);
        const Run run = runJob(worker);
        QCOMPARE(run.done, 1);
        QCOMPARE(run.boxes.size(), boxes);
        // The lines are drawn in boxes from y = 20 and y = 300, so these limits check that the
        // boxes come from top to bottom.
        QVERIFY(run.boxes.first().top() < 100);
        QVERIFY(run.boxes.last().top() > 250);
    }

    void refusedJobs_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("image");
        QTest::addColumn<QString>("message");
        const QString data = OcrPictures::dataFolder();
        QTest::newRow("no job type") << 0 << "eng" << data << true << "Error: unknown job type";
        QTest::newRow("no language") << 1 << "" << data << true << "Error language is empty";
        // With both missing, the message about the language is expected, which fixes the order of
        // the two checks.
        QTest::newRow("language and path empty") << 1 << ""
                                                 << "" << true << "Error language is empty";
        QTest::newRow("no language path") << 2 << "eng"
                                          << "" << true << "Error language path is empty";
        QTest::newRow("no picture") << 1 << "eng" << data << false << "Error image is not set";
        QTest::newRow("language file missing")
            << 1 << "xyz" << data << true << "Could not initialize recognition engine";
    }

    void refusedJobs()
    {
        QFETCH(int, type);
        QFETCH(QString, language);
        QFETCH(QString, path);
        QFETCH(bool, image);
        QFETCH(QString, message);
        QImage picture = OcrPictures::helloWorld();
        ImageOCR worker;
        // Without this call the worker has no picture at all, which is the "no picture" row.
        if (image)
            worker.setImage(&picture);
        worker.setLanguage(language);
        worker.setLanguagePath(path);
        worker.setAreas({QRect(10, 10, 400, 80)});
        worker.setJobType(type);
        const Run run = runJob(worker);
        // Compares the whole list, so exactly one error may arrive. A refused job ends with its
        // error alone and never with recognitionDone, and runJob stops the thread on either.
        QCOMPARE(run.errors, QStringList{message});
        QCOMPARE(run.done, 0);
        QVERIFY(run.texts.isEmpty());
    }

    // The owner may drop or replace its picture while a job runs: the job reads its own.
    void pictureDroppedDuringTheJob()
    {
        auto *picture = new QImage(OcrPictures::helloWorld());
        ImageOCR worker;
        worker.setImage(picture);
        // The picture is gone before the thread even starts, so the job can only succeed if
        // setImage took its own copy before returning.
        delete picture;
        worker.setLanguage(QStringLiteral("eng"));
        worker.setLanguagePath(OcrPictures::dataFolder());
        worker.setAreas({QRect(QPoint(10, 10), QPoint(409, 89))});
        worker.setJobType(ImageOCR::JT_TEXT);
        const Run run = runJob(worker);
        QCOMPARE(run.texts.size(), 1);
        QVERIFY(run.texts.first().contains("Hello"));
    }
};

// Supplies the application object, which the fonts and the queued signals need.
QTEST_MAIN(TestImageOcr)
#include "tst_imageocr.moc"
