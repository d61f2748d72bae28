// Importing a PDF of 50, 200 and 400 lesson pages (text and a drawing on each) onto the board at
// 150 dpi, the way a drop does it: the import window, the real pdfinfo and pdftoppm, and the
// board making one page per picture; then saving the lesson as a native document, as the save
// command does. Reports the program's peak memory during the import (the converters run as
// processes of their own) and during the save against the page count, beside what the program
// held before; a peak above 600 MB for any count fails the run.
#include "app/platform/officetools.h"
#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "bench/support/benchmemory.h"
#include "bench/support/benchsupport.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"
#include "import/office/importofficewindow.h"
#include "pagefixture.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr double boundMegabytes = 600;

QTemporaryDir *scratch()
{
    static QTemporaryDir folder;
    return &folder;
}

// A lesson page: a title, thirty lines of text and a framed drawing.
bool writeLesson(const QString &path, int pages)
{
    return PageFixture::writePdfPages(path, pages, [](QPainter &painter, const QRect &area, int page) {
        QFont font = painter.font();
        font.setPixelSize(28);
        painter.setFont(font);
        painter.drawText(QRect(40, 30, area.width() - 80, 40), Qt::AlignLeft,
                         QStringLiteral("Lesson %1: fractions and their parts").arg(page));
        font.setPixelSize(12);
        painter.setFont(font);
        for (int line = 0; line < 30; ++line)
            painter.drawText(40, 100 + line * 16,
                             QStringLiteral("%1. Half of %2 is %3, a quarter of it is %4; write both as "
                                            "fractions and draw them.")
                                 .arg(line + 1)
                                 .arg(page * 4 + line)
                                 .arg((page * 4 + line) / 2.0)
                                 .arg((page * 4 + line) / 4.0));
        painter.setPen(QPen(QColor(30, 90, 200), 3));
        painter.setBrush(QColor(250, 220, 120));
        painter.drawPie(QRect(120, 600, 180, 180), 0, 16 * 90 * (1 + page % 4));
        painter.drawRect(QRect(360, 600, 160, 180));
    });
}

ImportOfficeWindow *shownWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<ImportOfficeWindow *>(widget))
            return window->isVisible() ? window : nullptr;
    }
    return nullptr;
}

QString statusOf(ImportOfficeWindow *window)
{
    auto *label = window ? window->findChild<QLabel *>(QStringLiteral("label_Status")) : nullptr;
    return label ? label->text() : QString();
}

template <typename Condition> bool waitFor(Condition condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void BM_ImportPdf(benchmark::State &state)
{
    const int pages = int(state.range(0));
    const QString libreOffice = Platform::installedLibreOfficeFolder();
    if (libreOffice.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        state.SkipWithError("LibreOffice or poppler-utils is not installed");
        return;
    }
    Settings::instance()->setLibreOfficePath(libreOffice);
    const QString pdf = scratch()->filePath(QStringLiteral("lesson-%1.pdf").arg(pages));
    if (!QFile::exists(pdf) && !writeLesson(pdf, pages)) {
        state.SkipWithError("could not write the PDF");
        return;
    }

    // The user answers the window's "may take long" question with Continue.
    UserMessage::setQuestionHandler(
        [](const UserMessage::Question &question) { UserMessage::answer(question, true); });
    ViewController *controller = ViewController::instanceWithParent(nullptr);
    const QString saved = scratch()->filePath(QStringLiteral("lesson-%1.sorvel").arg(pages));
    double before = 0;
    double importPeak = 0;
    double savePeak = 0;
    bool written = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto *manager = new BDocumentManager(controller);
        BDocument *document = manager->boardDocument();
        GraphicsView view(nullptr, ToolSelection::instance());
        view.resize(1280, 800);
        controller->setBoardDocument(document);
        controller->updateViewScale(&view);
        controller->setPage(document->currentPage());
        view.show();
        QApplication::processEvents();
        const int start = document->pageCount();
        before = BenchMemory::statusMegabytes("VmRSS:");
        BenchMemory::resetPeak();
        state.ResumeTiming();

        controller->addDropItem(QPointF(10, 10), pdf);
        ImportOfficeWindow *window = nullptr;
        if (!waitFor([&] { return (window = shownWindow()) != nullptr; }, 30000) ||
            !waitFor([&] { return statusOf(window) == QLatin1String("Idle"); }, 60000)) {
            state.SkipWithError("the page count did not come");
            break;
        }
        window->findChild<QComboBox *>(QStringLiteral("cB_Resolution"))
            ->setCurrentText(QStringLiteral("150"));
        window->findChild<QPushButton *>(QStringLiteral("pB_Import"))->click();
        if (!waitFor([&] { return !shownWindow() && document->pageCount() == start + pages; }, 1800000)) {
            state.SkipWithError("the pages did not all come");
            break;
        }
        importPeak = BenchMemory::statusMegabytes("VmHWM:");
        // saved as the save command saves: the document manager writes the board document
        written = manager->save(saved, BDocumentManager::SorvelFormat, QString());
        QApplication::processEvents();

        state.PauseTiming();
        savePeak = BenchMemory::statusMegabytes("VmHWM:");
        controller->setPage(nullptr);
        controller->updateViewScale(nullptr);
        controller->setBoardDocument(nullptr);
        delete manager;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["rss_before_MB"] = before;
    state.counters["import_peak_MB"] = importPeak;
    state.counters["peak_MB"] = savePeak;
    state.counters["peak_above_before_MB"] = savePeak - before;
    state.counters["file_MB"] = QFileInfo(saved).size() / (1024.0 * 1024.0);
    if (!written)
        state.SkipWithError("the lesson could not be saved");
    else if (savePeak > boundMegabytes)
        state.SkipWithError("the peak memory of the import and save went beyond 600 MB");
}
BENCHMARK(BM_ImportPdf)->Arg(50)->Arg(200)->Arg(400)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    BenchSetup setup;
    setup.settingsFolder = scratch()->path();
    return runBenchmarks(argc, argv, setup);
}
