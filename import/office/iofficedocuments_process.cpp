// The converter runs of IOfficeDocuments: starting them, their ends and errors, the pages.
#include "import/office/iofficedocuments.h"

#include "app/platform/officetools.h"
#include "import/office/converterprocess.h"
#include "import/office/importofficewindow.h"
#include "import/office/libreofficeprofile.h"
#include "import/office/pagefeeder.h"
#include "import/office/pdftools.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

namespace {
// Backstops for a converter that hangs; the user can cancel sooner.
const int libreOfficeLimitMs = 10 * 60 * 1000;
const int pdfInfoLimitMs = 2 * 60 * 1000;
const int pdfToPngLimitMs = 30 * 60 * 1000;

// A function rather than a constant, so the text is translated each time it is shown.
QString errorDuringImport()
{
    return IOfficeDocuments::tr(
        "Error during document import. Unable to import Office documen... close this window and try again");
}
} // namespace

// The new process is a child of the importer and reports start, end and error to one shared set of
// slots, which tell the three converters apart by sender(). Passing this as the lambda's context
// keeps sender() valid inside procFinished().
ConverterProcess *IOfficeDocuments::makeProcess(int defaultLimitMs)
{
    auto *process = new ConverterProcess(this);
    // A limit from setTimeLimit() wins over the converter's own; with m_timeLimitMs at 0 the
    // default passed in applies.
    process->setTimeLimit(m_timeLimitMs > 0 ? m_timeLimitMs : defaultLimitMs);
    connect(process, &QProcess::started, this, &IOfficeDocuments::procStarted);
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this](int code, QProcess::ExitStatus) { procFinished(code); });
    connect(process, &QProcess::errorOccurred, this, &IOfficeDocuments::procError);
    return process;
}

// Returns as soon as the conversion is launched; the result arrives through procFinished() and
// libreOfficeFinished(), which looks for the PDF at m_pdfPath. The window must exist, as the
// status calls here do not check for it.
void IOfficeDocuments::startLibreOffice(const QString &libreOfficeFolder, const QString &source)
{
    if (!m_libreOfficeProcess)
        m_libreOfficeProcess = makeProcess(libreOfficeLimitMs);
    // The process is kept between conversions, so a limit set after it was made has to be applied
    // again here.
    if (m_timeLimitMs > 0)
        m_libreOfficeProcess->setTimeLimit(m_timeLimitMs);
    // m_profile is a plain pointer that the next statement overwrites, so an earlier run's folder
    // must be dealt with first.
    removeProfile();
    m_profile = new QTemporaryDir(m_tempBase + QStringLiteral("/libreoffice-profile-XXXXXX"));
    if (!m_profile->isValid()) {
        qWarning() << "IOfficeDocuments: unable to make a LibreOffice profile folder in" << m_tempBase;
        removeProfile();
        m_window->setStatus(1, tr("Libre Office error!"));
        return;
    }
    // The result is ignored on purpose: without the mark the conversion still works, only more
    // slowly.
    LibreOfficeProfile::prepare(m_profile->path(), libreOfficeFolder);
    const QString program =
        QDir::cleanPath(libreOfficeFolder + QLatin1Char('/') + Platform::libreOfficeProgramName());
    // UserInstallation takes a URL, not a path, hence the encoded file URL: a space in the
    // temporary path becomes %20. The source is made absolute so that it does not depend on the
    // converter's working directory.
    const QStringList arguments{QStringLiteral("-env:UserInstallation=") +
                                    QUrl::fromLocalFile(m_profile->path()).toString(QUrl::FullyEncoded),
                                QStringLiteral("--headless"),
                                QStringLiteral("--convert-to"),
                                QStringLiteral("pdf"),
                                QFileInfo(source).absoluteFilePath(),
                                QStringLiteral("--outdir"),
                                m_sessionDir};
    qDebug() << "IOfficeDocuments: LO run:" << program << arguments;
    m_libreOfficeProcess->run(program, arguments, QIODevice::ReadOnly);
}

// Needs m_pdfPath to name the PDF already and the window to be open. It runs after a successful
// conversion; pdfInfoFinished() takes the answer.
void IOfficeDocuments::startPDFInfo()
{
    m_window->setStatus(0, tr("Checking Office Document pages... please wait"));
    m_window->isAbleToStartImport(true);
    if (!m_pdfInfoProcess)
        m_pdfInfoProcess = makeProcess(pdfInfoLimitMs);
    if (m_timeLimitMs > 0)
        m_pdfInfoProcess->setTimeLimit(m_timeLimitMs);
    const QString tool = pageCountToolPath();
    const QStringList arguments = PdfTools::pageCountArguments(m_pdfPath);
    qDebug() << "IOfficeDocuments: PDF info started" << tool << arguments;
    m_pdfInfoProcess->run(tool, arguments, QIODevice::ReadWrite);
}

// A startPage of -1 renders the whole document; otherwise both ends of the range are rendered.
// Pages do not come back from here: pdftoppm writes them to the session folder and the feeder
// picks them up there.
void IOfficeDocuments::startPDFtoPNG(int startPage, int endPage, int dpi, bool useFontAliasing)
{
    // Import stays pressable while pages come; the run goes on until its last page is handed over.
    if ((m_pdfToPngProcess && m_pdfToPngProcess->state() != QProcess::NotRunning) || m_feeder->isRunning()) {
        qDebug() << "IOfficeDocuments: pages are being rendered already";
        return;
    }
    // The folder has to exist before both the renderer that writes to it and the feeder that
    // watches it are started.
    if (sessionDirMissing())
        makeSessionDir();
    if (m_window)
        m_window->setStatus(0, tr("Importing Office Document ... please wait"));
    if (!m_pdfToPngProcess) {
        m_pdfToPngProcess = makeProcess(pdfToPngLimitMs);
        // It prints nothing the import reads; a damaged PDF could fill memory with its warnings.
        m_pdfToPngProcess->setStandardOutputFile(QProcess::nullDevice());
        m_pdfToPngProcess->setStandardErrorFile(QProcess::nullDevice());
    }
    if (m_timeLimitMs > 0)
        m_pdfToPngProcess->setTimeLimit(m_timeLimitMs);
    const QString tool = renderToolPath();
    const QStringList arguments =
        PdfTools::renderArguments(startPage, endPage, dpi, useFontAliasing, m_pdfPath, m_sessionDir);
    // Both ends count, so pages 3 to 7 give 7 - 3 + 1 = 5. A reversed range such as 7 to 3 gives
    // -3, raised to 0, and an unknown page count stays -1; in both cases no progress is shown.
    m_expectedPages = startPage == -1 ? m_pageCount : qMax(endPage - startPage + 1, 0);
    if (m_window && m_expectedPages > 0)
        m_window->setProgress(0, m_expectedPages);
    // The flag and the feeder come before the process. abandonRendering() acts only while the flag
    // is set, and rendererEnded() is ignored by a feeder that is not running, so a renderer that
    // ended very early would otherwise leave the import without an end.
    m_rendering = true;
    m_feeder->start(m_sessionDir);
    qDebug() << "IOfficeDocuments: PDF to PNG started" << tool << arguments;
    m_pdfToPngProcess->run(tool, arguments, QIODevice::ReadOnly);
}

void IOfficeDocuments::procStarted()
{
    QObject *process = sender();
    if (process == m_libreOfficeProcess) {
        qDebug() << "IOfficeDocuments: Libre Started";
        m_window->setStatus(0, tr("Preparing Office Document ... please wait"));
    } else if (process == m_pdfInfoProcess) {
        qDebug() << "IOfficeDocuments: PDF INFO Started";
    } else if (process == m_pdfToPngProcess) {
        qDebug() << "IOfficeDocuments: PDF to PNG Started";
    }
}

// QProcess sends no finished() for a program that could not be started, so that failure is
// reported from here. After a crash finished() follows as well, and procFinished() handles the
// same run a second time.
void IOfficeDocuments::procError(QProcess::ProcessError err)
{
    QObject *process = sender();
    qDebug() << "IOfficeDocuments: converter error" << err;
    if (process == m_libreOfficeProcess) {
        removeProfile();
        m_window->setStatus(1, tr("Libre Office error!"));
    } else if (process == m_pdfInfoProcess) {
        m_window->setStatus(1, tr("PDF Info error!"));
    } else if (process == m_pdfToPngProcess) {
        // No more pages come; a crash also ends the run, which takes back what it gave.
        m_feeder->stop();
        if (m_window)
            m_window->setStatus(1, tr("Import Office document error!"));
    }
}

void IOfficeDocuments::procFinished(int retCode)
{
    // The cast gives null when this public slot is called directly instead of through a
    // converter's signal.
    auto *process = qobject_cast<ConverterProcess *>(sender());
    if (!process)
        return;
    // A run the import stopped itself (cancel, clean-up) has been dealt with by whoever stopped it;
    // one that ran out of time fails like any other run.
    if (process->wasStopped() && !process->timedOut())
        return;
    // A converter that crashed or was killed never counts as a success, whatever its code.
    if (process->exitStatus() == QProcess::CrashExit && retCode == 0)
        retCode = -1;
    // pdfinfo's exit code selects an error text and may trigger a retry, so a crash is always
    // passed on as -1, which matches neither. Otherwise a crash with code 1 would look like a file
    // that could not be opened.
    if (process == m_libreOfficeProcess)
        libreOfficeFinished(retCode);
    else if (process == m_pdfInfoProcess)
        pdfInfoFinished(process->exitStatus() == QProcess::CrashExit ? -1 : retCode);
    else if (process == m_pdfToPngProcess)
        pdfToPngFinished(retCode);
}

// Success is judged by whether the PDF exists, not by the exit code: a non-zero code with a PDF in
// place is only logged, and the import goes on to count the pages.
void IOfficeDocuments::libreOfficeFinished(int retCode)
{
    // Comes before the early returns, so that the profile goes however the run ended.
    removeProfile();
    if (m_libreOfficeProcess->exitStatus() == QProcess::CrashExit) {
        // The error status is shown already; what a stopped conversion left behind is no document.
        QFile::remove(m_pdfPath);
        return;
    }
    if (m_pdfPath.isEmpty()) {
        qDebug() << "IOfficeDocuments: Output path name is empty!";
        m_window->setStatus(1, errorDuringImport());
        return;
    }
    if (!QFileInfo::exists(m_pdfPath)) {
        qDebug() << "IOfficeDocuments: Error. Converted file dont exists!";
        m_window->setStatus(1, errorDuringImport());
        return;
    }
    if (retCode != 0)
        qDebug() << "IOfficeDocuments: LibreOffice didnt close cleanly!";
    startPDFInfo();
}

void IOfficeDocuments::pdfInfoFinished(int retCode)
{
    if (retCode == 0) {
        parsePageCount();
        return;
    }
    // What pdfinfo said of the file, before a retry starts it again.
    const QString reason = pdfInfoReason(retCode);
    // Only code 1, a file that would not open, is worth another try. When the retry has begun,
    // this run must leave both status and session alone, because the copy is now being opened from
    // them.
    if (retCode == 1 && retryUnderPlainName())
        return;
    m_window->setStatus(1, QStringLiteral("Pdf info error. ") + reason);
    cleanUp();
}

// Reading the error output empties the process's buffer, so this gives a full answer once per run.
// Codes without a case, among them the -1 of a crash, give an empty string.
QString IOfficeDocuments::pdfInfoReason(int retCode) const
{
    switch (retCode) {
    case 1:
        // Any file name opens here; what went wrong is in what pdfinfo wrote.
        {
            // A size of -1 tells openProblem() that the file is gone, which keeps a missing PDF
            // apart from one of 0 bytes.
            const QFileInfo pdf(m_pdfPath);
            switch (PdfTools::openProblem(m_pdfInfoProcess->readAllStandardError(),
                                          pdf.exists() ? pdf.size() : -1)) {
            case PdfTools::OpenProblem::Empty:
                return tr("The PDF is empty.");
            case PdfTools::OpenProblem::Password:
                return tr("The PDF is protected by a password.");
            case PdfTools::OpenProblem::CannotOpen:
                return tr("The PDF could not be opened.");
            case PdfTools::OpenProblem::Damaged:
                return tr("The PDF is damaged.");
            }
            break;
        }
    case 2:
        return tr("Error opening an output file.");
    case 3:
        return tr("Error related to PDF permissions.");
    default:
        break;
    }
    return QString();
}

// True means that a new attempt is under way and the caller must stop handling the failure; false
// means that the failure stands.
bool IOfficeDocuments::retryUnderPlainName()
{
    if (m_copyRetried || !QFileInfo::exists(m_pdfPath))
        return false;
    // The file name is made of clock digits and .pdf, so no character of the original name can
    // trouble pdfinfo on the second try.
    const QString copy = m_sessionDir +
                         QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyhmszzz")) +
                         QStringLiteral(".pdf");
    // QFile::copy() does not overwrite: an existing target fails like any other copy error, and
    // the reason read earlier is then shown.
    if (!QFile::copy(m_pdfPath, copy))
        return false;
    qDebug() << "IOfficeDocuments: retrying pdfinfo on a copy:" << copy;
    // Path and flag change before the document is opened again: the check on entry relies on the
    // flag to keep a failing copy from being copied in turn.
    m_pdfPath = copy;
    m_copyRetried = true;
    openDocument(copy);
    return true;
}

void IOfficeDocuments::parsePageCount()
{
    const QByteArray output = m_pdfInfoProcess->readAllStandardOutput();
    if (output.isEmpty())
        return;
    QString problem;
    const int count = PdfTools::parsePageCount(output, &problem);
    if (count < 0) {
        qDebug().noquote() << "IOfficeDocuments:" << problem;
        return;
    }
    // Kept for startPDFtoPNG(), which takes it as the expected number of pages when the whole
    // document is imported.
    m_pageCount = count;
    m_window->setPageRange(0, count, count);
    m_window->setStatus(1, tr("Idle"));
}

void IOfficeDocuments::pdfToPngFinished(int retCode)
{
    if (retCode != 0) {
        // Stopped before the clean-up, so that the poll timer hands over no further page of a
        // failed run.
        m_feeder->stop();
        if (m_window)
            m_window->setStatus(1,
                                tr("Error during document import. Unable to import Office documen...  close "
                                   "this window and try again"));
        cleanUp();
        return;
    }
    // The last pages still go over one by one; allPagesHandedOver ends the import.
    m_feeder->rendererEnded();
}

void IOfficeDocuments::handOverPage(const QString &file)
{
    // The feeder counts a page before it announces it, so the first of 5 shows as 1 of 5. The
    // window is checked only after the signal, since a receiver may have closed it; qMin keeps a
    // surplus page from pushing the progress past its end.
    emit pageFile(file);
    if (m_window && m_expectedPages > 0)
        m_window->setProgress(qMin(m_feeder->handedOver(), m_expectedPages), m_expectedPages);
}

void IOfficeDocuments::allPagesHandedOver()
{
    qDebug() << "IOfficeDocuments: pages handed over:" << m_feeder->handedOver();
    // Cleared before the clean-up and the closing of the window, so that abandonRendering() finds
    // nothing to withdraw from a completed import.
    m_rendering = false;
    if (m_window)
        m_window->setStatus(1, tr("Idle"));
    cleanUp();
    if (m_window)
        m_window->close();
}

void IOfficeDocuments::abandonRendering()
{
    if (!m_rendering)
        return;
    // Cleared before the signal goes out, so a second call, even one made by a receiver of
    // pagesWithdrawn(), does not withdraw the pages twice. The count read below survives stop();
    // only the feeder's start() resets it.
    m_rendering = false;
    m_feeder->stop();
    if (m_feeder->handedOver() > 0) {
        qDebug() << "IOfficeDocuments: import did not finish, withdrawing" << m_feeder->handedOver()
                 << "pages";
        emit pagesWithdrawn();
    }
}

void IOfficeDocuments::forceProcStop()
{
    // Each process is made on first use, so some may still be null. The runs ended here are then
    // passed over by procFinished() through wasStopped().
    for (ConverterProcess *process : {m_libreOfficeProcess, m_pdfToPngProcess, m_pdfInfoProcess}) {
        if (process)
            process->stop();
    }
}
