/*
 * Wraps an importer in blocking calls: a test sets the boxes and presses the buttons of the import
 * window, found by object name, then waits for an outcome while the event loop runs. The
 * constructor narrows PATH to a private folder of links unless the installed tools are wanted, and
 * the destructor puts the saved value back. Pages are read inside the page signal, as their files
 * do not outlast it. The waits return false on a timeout and leave the check to the caller.
 */
#include "importdriver.h"

#include "app/settings/settings.h"
#include "fakeconverters.h"
#include "formchild.h"
#include "import/office/importofficewindow.h"
#include "import/office/pdftools.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {
// Polls the condition while the event loop runs, up to the bound.
template <typename Condition> bool waitUntil(Condition condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds returns without waiting.
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}
} // namespace

ImportDriver::ImportDriver(Tools tools)
    : pagesSpy(&importer, &IOfficeDocuments::pageFile),
      withdrawnSpy(&importer, &IOfficeDocuments::pagesWithdrawn),
      messageSpy(&importer, &IOfficeDocuments::message), m_savedPath(qgetenv("PATH"))
{
    // The spies connect in the initialiser list, before this lambda, so a page is already in
    // pagesSpy when takePage reads it.
    QObject::connect(&importer, &IOfficeDocuments::pageFile, [this](const QString &file) { takePage(file); });
    if (tools == InstalledTools)
        return;
    // This must follow the saving of PATH, because useOnlyInstalled switches back to m_savedPath
    // while it links.
    useOnlyInstalled({PdfTools::pageCountTool(), PdfTools::renderTool()});
    qputenv("PATH", m_tools.path().toLocal8Bit());
}

ImportDriver::~ImportDriver()
{
    qputenv("PATH", m_savedPath);
}

void ImportDriver::useOnlyInstalled(const QStringList &tools)
{
    QDir folder(m_tools.path());
    for (const QString &name : folder.entryList(QDir::Files | QDir::System))
        folder.remove(name);
    // The current PATH may name just this folder, which is now empty, so the saved one is in force
    // while the links are made.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", m_savedPath);
    for (const QString &tool : tools)
        FakeConverters::linkInstalled(m_tools.path(), tool);
    qputenv("PATH", path);
}

QString ImportDriver::tempBase() const
{
    return Settings::instance()->tempPath();
}

bool ImportDriver::waitForPageCount(int count)
{
    return waitUntil(
        [&] {
            return importer.window() &&
                   formChild<QSpinBox>(importer.window(), "sB_Range_End")->maximum() == count;
        },
        60000);
}

bool ImportDriver::waitForStatus(const QString &wanted)
{
    return waitUntil([&] { return status() == wanted; }, 60000);
}

void ImportDriver::chooseRange(int from, int to)
{
    formChild<QSpinBox>(importer.window(), "sB_Range_Start")->setValue(from);
    formChild<QSpinBox>(importer.window(), "sB_Range_End")->setValue(to);
}

void ImportDriver::chooseResolution(const QString &dpi)
{
    formChild<QComboBox>(importer.window(), "cB_Resolution")->setCurrentText(dpi);
}

void ImportDriver::pressImport()
{
    QTest::mouseClick(formChild<QPushButton>(importer.window(), "pB_Import"), Qt::LeftButton);
}

void ImportDriver::pressCancel()
{
    QTest::mouseClick(formChild<QPushButton>(importer.window(), "pB_Cancel"), Qt::LeftButton);
}

void ImportDriver::takePage(const QString &file)
{
    // The file goes when the signal returns: it is read now or never.
    m_pages.append(QImage(file));
    // Counted while the signal is still being delivered, before the importer can go on to remove
    // the page just read.
    const int files = PdfTools::pageFiles(QFileInfo(file).absolutePath()).size();
    m_mostFiles = qMax(m_mostFiles, files);
}

bool ImportDriver::waitForPages()
{
    return waitUntil([&] { return !pagesSpy.isEmpty() && !windowVisible(); }, 300000);
}

QString ImportDriver::status() const
{
    return importer.window() ? formChild<QLabel>(importer.window(), "label_Status")->text() : QString();
}

bool ImportDriver::windowVisible() const
{
    return importer.window() && importer.window()->isVisible();
}

QStringList ImportDriver::messages() const
{
    QStringList texts;
    for (const QList<QVariant> &arguments : messageSpy)
        texts.append(arguments.at(0).toString());
    return texts;
}
