// The OCR window's runs: text areas recognised on worker threads, image areas cut out, aborted
// jobs left to end in the background, and the results put on the page.
#include "boardfixture.h"
#include "ocrpictures.h"

#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "document/bgroup.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "media/ocr/imageocr.h"
#include "media/ocr/imageocrform.h"
#include "media/ocr/imageocrwidget.h"
#include "media/ocr/textbrowser.h"
#include "widgets/customcheckbox.h"
#include "widgets/customcombobox.h"
#include "widgets/customwidget.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

namespace {

// Recognition of a page takes a few seconds, longer on a loaded machine.
constexpr int JobTimeout = 180000;

// Both corners belong to the area: area(10, 10, 409, 89) is 400 x 80 pixels.
QRect area(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Marks an image area by dragging the mouse from corner to corner, then puts the preview back into
// select mode so that the marking mode does not carry over into later steps.
void markImageArea(ImagePreview *preview, const QRect &rect)
{
    preview->setMarkAreaImage();
    QTest::mousePress(preview, Qt::LeftButton, {}, rect.topLeft());
    // Built by hand so that the event reports the left button as held during the move, as in a
    // real drag.
    QMouseEvent move(QEvent::MouseMove, rect.bottomRight(), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(preview, &move);
    QTest::mouseRelease(preview, Qt::LeftButton, {}, rect.bottomRight());
    preview->setMarkAreaSelect();
}

} // namespace

// Drives the window through its own methods and waits for its idle signal. The spy is created
// before the run starts, since a run may end before ocrImage returns. Tests that insert results
// also create a Board, whose page receives the objects.
class TestImageOcrWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initProgramSettings();
        if (OcrPictures::dataFolder().isEmpty())
            QSKIP("no English language data installed");
        // No separator is added here, so settingsPath() has to end with one.
        const QString folder = Settings::instance()->settingsPath() + QStringLiteral("tessdata");
        QDir().mkpath(folder);
        // Linking fails when the name is already taken, for example by an earlier run; an existing
        // file is just as good.
        QVERIFY(QFile::link(OcrPictures::dataFolder() + "/eng.traineddata", folder + "/eng.traineddata") ||
                QFileInfo::exists(folder + "/eng.traineddata"));
    }

    void insertsTheRecognisedTextWhereItStood()
    {
        Board board;
        ImageOcrWidget window;
        QCOMPARE(window.title(), QStringLiteral("Image OCR - convert image to text"));
        QCOMPARE(window.form()->cB_Languages->currentData(Qt::UserRole + 1).toString(),
                 QStringLiteral("eng"));
        window.setImage(OcrPictures::helloWorld());
        window.preview()->addTextArea(area(10, 10, 409, 89));
        QSignalSpy idle(&window, &ImageOcrWidget::idle);
        window.ocrImage();
        // ocrImage returns while the job is still running, so the busy state and the title can be
        // checked before waiting.
        QVERIFY(window.isBusy());
        QCOMPARE(window.title(), QStringLiteral("Image OCR - convert image to text - text recognition"));
        QVERIFY(idle.wait(JobTimeout));
        QCOMPARE(idle.count(), 1);
        QVERIFY(!window.isBusy());
        QCOMPARE(window.results().size(), 1);
        QVERIFY(window.form()->insertToDocument->isEnabled());

        window.insertToDocument();
        const BObjectList objects = board.page()->objects();
        QCOMPARE(objects.size(), 1);
        auto *text = dynamic_cast<BText *>(objects.first());
        QVERIFY(text);
        // The position may sit in pos() or in the transform, so their sum is compared with the top
        // left corner of the area.
        QCOMPARE(text->pos() + QPointF(text->transform().dx(), text->transform().dy()), QPointF(10, 10));
        // The text is as wide as its area: 409 - 10 + 1 = 400.
        QCOMPARE(text->textWidth(), 400.0);
        QCOMPARE(text->toPlainText().simplified() + " ", QStringLiteral("Hello World "));
        // Stricter than the check above, which ignores surrounding white space: here exactly one
        // trailing space and no line break may follow.
        QCOMPARE(text->toPlainText(), QStringLiteral("Hello World "));
        QCOMPARE(text->font().family(), Settings::instance()->defaultFont().family());
        QCOMPARE(text->defaultTextColor(), Settings::instance()->textColor());

        // Resting on "Hello" in the results marks its box on the picture.
        TextBrowser *view = window.form()->tB_DetectedText;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int at = view->toPlainText().indexOf("Hello");
        QVERIFY(at >= 0);
        QTextCursor cursor(view->document());
        // Two characters in, the cursor stands in the middle of "Hello" and clear of its edges.
        cursor.setPosition(at + 2);
        const QPoint point = view->cursorRect(cursor).center();
        // Sent straight to the viewport in its own coordinates, so the test needs neither a real
        // pointer nor the tooltip delay.
        QHelpEvent tip(QEvent::ToolTip, point, view->viewport()->mapToGlobal(point));
        QCoreApplication::sendEvent(view->viewport(), &tip);
        const QRect box = window.preview()->wordBox();
        // The box is in picture coordinates, the same numbers the worker's own test expects, with
        // 3 pixels of tolerance on each edge.
        QVERIFY2(qAbs(box.left() - 24) <= 3 && qAbs(box.top() - 33) <= 3 && qAbs(box.right() - 119) <= 3 &&
                     qAbs(box.bottom() - 65) <= 3,
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(box.left())
                                .arg(box.top())
                                .arg(box.right())
                                .arg(box.bottom())));

        // Twice inserts twice.
        window.insertToDocument();
        QCOMPARE(board.page()->objects().size(), 2);
    }

    // Three lines of one paragraph stay three lines, in the results and on the page.
    void keepsTheLinesOfTheText()
    {
        Board board;
        ImageOcrWidget window;
        window.setImage(OcrPictures::threeLines());
        // The whole 600 x 260 picture, whose last column is 599 and last row 259.
        window.preview()->addTextArea(area(0, 0, 599, 259));
        QSignalSpy idle(&window, &ImageOcrWidget::idle);
        window.ocrImage();
        QVERIFY(idle.wait(JobTimeout));
        // Drops blank lines and trims the others, so the comparison is about line breaks and words
        // and not about spacing.
        const auto lines = [](const QString &plain) {
            QStringList found;
            for (const QString &line : plain.split(QLatin1Char('\n'))) {
                if (!line.simplified().isEmpty())
                    found << line.simplified();
            }
            return found;
        };
        const QStringList expected{QStringLiteral("Hello World"), QStringLiteral("Good Morning"),
                                   QStringLiteral("Open The Board")};
        QCOMPARE(lines(window.form()->tB_DetectedText->toPlainText()), expected);
        window.insertToDocument();
        const BObjectList objects = board.page()->objects();
        QCOMPARE(objects.size(), 1);
        auto *text = dynamic_cast<BText *>(objects.first());
        QVERIFY(text);
        QCOMPARE(lines(text->toPlainText()), expected);
    }

    void resultsComeInMarkingOrder()
    {
        Board board;
        ImageOcrWidget window;
        window.setImage(OcrPictures::twoLines());
        window.preview()->addTextArea(area(10, 10, 409, 89));
        // An image area between two text areas shows that the order holds even though only the
        // text needs recognition.
        markImageArea(window.preview(), area(450, 150, 549, 249));
        window.preview()->addTextArea(area(10, 290, 509, 369));
        // One pixel past the right edge: dropped, the rest still runs.
        window.preview()->addTextArea(area(500, 0, 600, 50));
        // The preview keeps all four areas; the one that reaches outside is left out only when the
        // run starts.
        QCOMPARE(window.preview()->areas().size(), 4);
        QSignalSpy idle(&window, &ImageOcrWidget::idle);
        window.ocrImage();
        QVERIFY(idle.wait(JobTimeout));
        // Handles events that are still pending, so a second idle signal would show up in the
        // count.
        QTest::qWait(0);
        QCOMPARE(idle.count(), 1);
        const QVector<OcrResult> results = window.results();
        QCOMPARE(results.size(), 3);
        QCOMPARE(results[0].area.type, int(ImagePreview::DT_TEXT));
        QVERIFY(results[0].text.contains("Hello"));
        QCOMPARE(results[1].area.type, int(ImagePreview::DT_IMAGE));
        // 549 - 450 + 1 = 100 pixels, and the same in height.
        QCOMPARE(results[1].image.size(), QSize(100, 100));
        QVERIFY(results[2].text.contains("Morning"));
        const QString shown = window.form()->tB_DetectedText->toPlainText();
        QVERIFY(shown.indexOf("Hello") >= 0 && shown.indexOf("Hello") < shown.indexOf("Morning"));

        // With grouping on, the three results arrive on the page as a single object.
        window.form()->cB_InsertGRoup->setChecked(true);
        window.insertToDocument();
        QCOMPARE(board.page()->objects().size(), 1);
        QVERIFY(dynamic_cast<BGroup *>(board.page()->objects().first()));
    }

    void imageAreasNeedNoEngine()
    {
        ImageOcrWidget window;
        window.setImage(OcrPictures::helloWorld());
        markImageArea(window.preview(), area(0, 0, 99, 49));
        QSignalSpy idle(&window, &ImageOcrWidget::idle);
        window.ocrImage();
        // Checked without waiting: cutting out an image needs no thread, so idle has already been
        // emitted when ocrImage returns.
        QCOMPARE(idle.count(), 1);
        QCOMPARE(window.results().size(), 1);
        // Takes the rectangle the preview stored and not the one dragged, so the test does not
        // depend on how mouse positions are converted.
        const QRect marked = window.preview()->areas().first().rect;
        QCOMPARE(window.results().first().image, window.workingImage().copy(marked));
    }

    void noAreasStartsNoJob()
    {
        ImageOcrWidget window;
        window.setImage(OcrPictures::helloWorld());
        window.ocrImage();
        QVERIFY(!window.isBusy());
        QVERIFY(window.results().isEmpty());
        // The count is static and covers the workers of all windows, so it also shows that no
        // earlier test left one behind.
        QCOMPARE(ImageOCR::liveWorkers(), 0);
    }

    // Each abort leaves its job to end in the background; with three winding down, no run starts.
    void atMostThreeJobsInTheBackground()
    {
        ImageOcrWidget window;
        window.setImage(OcrPictures::a4Page());
        // This constructor takes width and height, so the right edge is 2479 and the area stays
        // inside. A full page keeps each job busy long enough to be aborted while it runs.
        window.preview()->addTextArea(QRect(0, 0, 2480, 3508));
        for (int i = 0; i < 3; ++i) {
            window.ocrImage();
            QVERIFY(window.isBusy());
            window.ocrImageAbort();
            // Aborting frees the window at once, while the job moves to the background count until
            // it really ends.
            QVERIFY(!window.isBusy());
            QCOMPARE(window.backgroundJobs(), i + 1);
        }
        QVERIFY(ImageOCR::liveWorkers() <= 3);
        // The fourth run is refused: the window stays idle and its title asks the user to wait.
        window.ocrImage();
        QVERIFY(!window.isBusy());
        QCOMPARE(window.title(),
                 QStringLiteral("Image OCR - convert image to text - wait till background process finish"));
        // Keeps the event loop running while it polls, so the ending jobs can report back. The
        // title then returns to normal by itself.
        QTRY_VERIFY_WITH_TIMEOUT(window.backgroundJobs() == 0, JobTimeout);
        QCOMPARE(window.title(), QStringLiteral("Image OCR - convert image to text"));
        QTRY_COMPARE_WITH_TIMEOUT(ImageOCR::liveWorkers(), 0, JobTimeout);
        // The aborted area is still pending and goes first.
        QSignalSpy idle(&window, &ImageOcrWidget::idle);
        window.ocrImage();
        QVERIFY(window.isBusy());
        QVERIFY(idle.wait(JobTimeout));
        QCOMPARE(window.results().size(), 1);
    }

    // Closing or destroying the window mid-run leaves the job to end on its own, on its own
    // picture.
    void windowGoneMidRun()
    {
        auto *window = new ImageOcrWidget;
        window->setImage(OcrPictures::a4Page());
        window->preview()->addTextArea(QRect(0, 0, 2480, 3508));
        window->show();
        window->ocrImage();
        QVERIFY(window->isBusy());
        // Closing ends the run for the window without a result but keeps the marked area, so the
        // same window can start again below.
        window->close();
        QVERIFY(!window->isBusy());
        QVERIFY(window->results().isEmpty());
        QCOMPARE(window->preview()->areas().size(), 1);
        window->ocrImage();
        QVERIFY(window->isBusy());
        delete window;
        // The window is gone, so only the static worker count can tell when its jobs have ended.
        QTRY_COMPARE_WITH_TIMEOUT(ImageOCR::liveWorkers(), 0, JobTimeout);
    }

    void layoutAnalysisProposesTextAreas()
    {
        ImageOcrWidget window;
        window.setImage(OcrPictures::twoLines());
        // Entry 3 has to split the picture into words: two lines of two words give the four areas
        // expected below.
        window.form()->cB_AnalyseType->setCurrentIndex(3);
        QSignalSpy idle(&window, &ImageOcrWidget::idle);
        window.analyseImage();
        QCOMPARE(window.title(), QStringLiteral("Image OCR - convert image to text - image analyse"));
        QVERIFY(idle.wait(JobTimeout));
        QCOMPARE(window.preview()->areas().size(), 4);
        for (const ImagePreview::Area &a : window.preview()->areas())
            QCOMPARE(a.type, int(ImagePreview::DT_TEXT));
    }
};

QTEST_MAIN(TestImageOcrWidget)
#include "tst_imageocrwidget.moc"
