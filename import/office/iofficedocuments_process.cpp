// The converter runs of IOfficeDocuments: starting them, their ends and errors, the pages.
#include "import/office/iofficedocuments.h"

#include "app/platform/officetools.h"
#include "import/office/converterprocess.h"
#include "import/office/importofficewindow.h"
#include "import/office/libreofficeprofile.h"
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

QString errorDuringImport()
{
    return IOfficeDocuments::tr(
        "Error during document import. Unable to import Office documen... close this window and try again");
}
} // namespace

ConverterProcess *IOfficeDocuments::makeProcess(int defaultLimitMs)
{
    auto *process = new ConverterProcess(this);
    process->setTimeLimit(m_timeLimitMs > 0 ? m_timeLimitMs : defaultLimitMs);
    connect(process, &QProcess::started, this, &IOfficeDocuments::procStarted);
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this](int code, QProcess::ExitStatus) { procFinished(code); });
    connect(process, &QProcess::errorOccurred, this, &IOfficeDocuments::procError);
    return process;
}

void IOfficeDocuments::startLibreOffice(const QString &libreOfficeFolder, const QString &source)
{
    if (!m_libreOfficeProcess)
        m_libreOfficeProcess = makeProcess(libreOfficeLimitMs);
    if (m_timeLimitMs > 0)
        m_libreOfficeProcess->setTimeLimit(m_timeLimitMs);
    removeProfile();
    m_profile = new QTemporaryDir(m_tempBase + QStringLiteral("/libreoffice-profile-XXXXXX"));
    if (!m_profile->isValid()) {
        qWarning() << "IOfficeDocuments: unable to make a LibreOffice profile folder in" << m_tempBase;
        removeProfile();
        m_window->setStatus(1, tr("Libre Office error!"));
        return;
    }
    LibreOfficeProfile::prepare(m_profile->path(), libreOfficeFolder);
    const QString program =
        QDir::cleanPath(libreOfficeFolder + QLatin1Char('/') + Platform::libreOfficeProgramName());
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

void IOfficeDocuments::startPDFtoPNG(int startPage, int endPage, int dpi, bool useFontAliasing)
{
    if (m_pdfToPngProcess && m_pdfToPngProcess->state() != QProcess::NotRunning) {
        qDebug() << "IOfficeDocuments: pages are being rendered already";
        return;
    }
    if (sessionDirMissing())
        makeSessionDir();
    if (m_window)
        m_window->setStatus(0, tr("Importing Office Document ... please wait"));
    if (!m_pdfToPngProcess)
        m_pdfToPngProcess = makeProcess(pdfToPngLimitMs);
    if (m_timeLimitMs > 0)
        m_pdfToPngProcess->setTimeLimit(m_timeLimitMs);
    const QString tool = renderToolPath();
    const QStringList arguments =
        PdfTools::renderArguments(startPage, endPage, dpi, useFontAliasing, m_pdfPath, m_sessionDir);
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

void IOfficeDocuments::procError(QProcess::ProcessError err)
{
    QObject *process = sender();
    qDebug() << "IOfficeDocuments: converter error" << err;
    if (process == m_libreOfficeProcess) {
        removeProfile();
        m_window->setStatus(1, tr("Libre Office error!"));
    } else if (process == m_pdfInfoProcess) {
        m_window->setStatus(1, tr("PDF Info error!"));
    } else if (process == m_pdfToPngProcess && m_window) {
        m_window->setStatus(1, tr("Import Office document error!"));
    }
}

void IOfficeDocuments::procFinished(int retCode)
{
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
    if (process == m_libreOfficeProcess)
        libreOfficeFinished(retCode);
    else if (process == m_pdfInfoProcess)
        pdfInfoFinished(process->exitStatus() == QProcess::CrashExit ? -1 : retCode);
    else if (process == m_pdfToPngProcess)
        pdfToPngFinished(retCode);
}

void IOfficeDocuments::libreOfficeFinished(int retCode)
{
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
    if (retCode == 1 && retryUnderPlainName())
        return;
    const QString prefix = QStringLiteral("Pdf info error. ");
    QString reason;
    switch (retCode) {
    case 1:
        reason =
            tr("Error opening a PDF file. Unicode characters are not supported by pdfinfo tool. If that's "
               "case rename file.");
        break;
    case 2:
        reason = tr("Error opening an output file.");
        break;
    case 3:
        reason = tr("Error related to PDF permissions.");
        break;
    default:
        break;
    }
    m_window->setStatus(1, prefix + reason);
    cleanUp();
}

bool IOfficeDocuments::retryUnderPlainName()
{
    if (m_copyRetried || !QFileInfo::exists(m_pdfPath))
        return false;
    const QString copy = m_sessionDir +
                         QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyhmszzz")) +
                         QStringLiteral(".pdf");
    if (!QFile::copy(m_pdfPath, copy))
        return false;
    qDebug() << "IOfficeDocuments: retrying pdfinfo on a copy:" << copy;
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
    m_window->setPageRange(0, count, count);
    m_window->setStatus(1, tr("Idle"));
}

void IOfficeDocuments::pdfToPngFinished(int retCode)
{
    if (retCode != 0) {
        if (m_window)
            m_window->setStatus(1,
                                tr("Error during document import. Unable to import Office documen...  close "
                                   "this window and try again"));
        cleanUp();
        return;
    }
    if (m_window)
        m_window->setStatus(1, tr("Idle"));
    loadPageImages();
    cleanUp();
    if (m_window)
        m_window->close();
}

void IOfficeDocuments::loadPageImages()
{
    QList<QImage> images;
    for (const QString &file : PdfTools::pageFiles(m_sessionDir))
        images.append(QImage(file));
    emit pages(images);
}

void IOfficeDocuments::forceProcStop()
{
    for (ConverterProcess *process : {m_libreOfficeProcess, m_pdfToPngProcess, m_pdfInfoProcess}) {
        if (process)
            process->stop();
    }
}
