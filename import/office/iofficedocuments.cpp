/*
 * Takes an Office document or PDF from its path to page images for the board. Opening checks the
 * tools, provides a session folder and shows the settings window; a PDF then goes straight to the
 * page count, while other documents are first converted to PDF by LibreOffice. The window's import
 * signal starts the rendering, and a page feeder passes the pages on. Closing the window triggers
 * the clean-up, which relies on the paths and the source flag set while opening.
 */
#include "import/office/iofficedocuments.h"

#include "app/platform/officetools.h"
#include "app/platform/privatefolder.h"
#include "app/services/diskutils.h"
#include "app/settings/settings.h"
#include "board/officeimporthook.h"
#include "import/office/converterprocess.h"
#include "import/office/importofficewindow.h"
#include "import/office/pagefeeder.h"
#include "import/office/pdftools.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

namespace {
// The board hands dropped Office documents and PDFs to the one importer it makes through this.
const OfficeImportHook::Registration iofficedocumentsRegistration([](QObject *parent) {
    return new IOfficeDocuments(parent);
});
} // namespace

IOfficeDocuments::IOfficeDocuments(QObject *parent)
    : QObject(parent), m_tempBase(Settings::instance()->tempPath()),
      m_appDir(QCoreApplication::applicationDirPath()), m_feeder(new PageFeeder(this))
{
    connect(m_feeder, &PageFeeder::page, this, &IOfficeDocuments::handOverPage);
    connect(m_feeder, &PageFeeder::finished, this, &IOfficeDocuments::allPagesHandedOver);
}

// Processes are stopped before the profile is removed, as a running conversion may still be using
// it.
IOfficeDocuments::~IOfficeDocuments()
{
    forceProcStop();
    removeProfile();
    // A window with a parent is deleted by that parent; one without would otherwise be left over.
    if (m_window && !m_window->parent())
        delete m_window;
}

// The retry flag is reset here and not in openDocument(), so a direct call to openDocument() keeps
// its value.
void IOfficeDocuments::getDocument(const QString &path)
{
    m_copyRetried = false;
    openDocument(path);
}

// Each check that fails emits a message and returns before a folder is made or the window is
// shown. LibreOffice is required for a PDF too, since the check comes before the file type is
// looked at.
void IOfficeDocuments::openDocument(const QString &path)
{
    if (path.isEmpty()) {
        emit message(tr("path to the document is empty internall error."));
        return;
    }
    const QString libreOffice = findLibreOffice();
    if (!checkLibrePath(libreOffice)) {
        emit message(
            tr("Unable to find LibreOffice Location. Please specify location in settings and try again."));
        return;
    }
    const QString toolProblem = checkTools();
    if (!toolProblem.isEmpty()) {
        emit message(toolProblem);
        return;
    }
    if (sessionDirMissing())
        makeSessionDir();

    // State of the previous document; a source flag left at true would make cleanUp() keep the
    // converted PDF.
    m_pageCount = -1;
    m_pdfSource = false;
    if (QFileInfo(path).suffix().compare(QLatin1String("PDF"), Qt::CaseInsensitive) == 0) {
        m_pdfPath = path;
        // Here m_pdfPath is the user's own file, and this flag is what keeps cleanUp() from
        // deleting it.
        m_pdfSource = true;
        prepareWindow();
        m_window->setPageRange(-1, -1, -1);
        startPDFInfo();
        return;
    }
    // Another LibreOffice running does not matter: each conversion has a settings folder of its own.
    prepareWindow();
    m_window->setPageRange(-1, -1, -1);
    m_pdfPath = convertedPdfPath(path);
    startLibreOffice(libreOffice, path);
}

// Tries the stored setting, then a folder beside the application, then an installed copy; a find
// in the last two replaces the setting. An empty result means none was found, which
// checkLibrePath() rejects. The stored path is tested just for existence and permission here;
// whether it holds the program is left to checkLibrePath().
QString IOfficeDocuments::findLibreOffice()
{
    Settings *settings = Settings::instance();
    const QString stored = settings->libreOfficePath();
    if (!stored.isEmpty()) {
        const QFileInfo info(stored);
        if (info.exists() && info.isExecutable())
            return stored;
    }

    const QString appDir = QCoreApplication::applicationDirPath();
    const QStringList folders = QDir(appDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &folder : folders) {
        // The prefix is compared without regard to case, so a folder "LibreOffice7" gives the
        // candidate "LibreOffice7/program/" under the application folder. The first one with an
        // executable program wins.
        if (!folder.startsWith(QLatin1String("libre"), Qt::CaseInsensitive))
            continue;
        const QString candidate = appDir + QDir::separator() + folder + QStringLiteral("/program/");
        const QFileInfo program(candidate + Platform::libreOfficeProgramName());
        if (QFileInfo::exists(candidate) && program.isFile() && program.isExecutable()) {
            settings->setLibreOfficePath(candidate);
            qDebug() << "IOfficeDocuments: Using in app LO:" << candidate;
            return candidate;
        }
    }

    const QString installed = Platform::installedLibreOfficeFolder();
    if (installed.isEmpty())
        return QString();
    settings->setLibreOfficePath(installed);
    qDebug() << "IOfficeDocuments: Found reg. LO path:" << installed;
    return installed;
}

// Takes the folder with or without a trailing slash, as a stored setting may have either form.
bool IOfficeDocuments::checkLibrePath(const QString &folder) const
{
    if (folder.isEmpty())
        return false;
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return QFile::exists(path + Platform::libreOfficeProgramName());
}

void IOfficeDocuments::setWindowParent(QWidget *parent)
{
    if (m_window)
        m_window->setParent(parent, m_window->windowFlags());
}

void IOfficeDocuments::setTimeLimit(int ms)
{
    // Negative values become 0, which ConverterProcess takes as no limit.
    m_timeLimitMs = qMax(ms, 0);
}

QString IOfficeDocuments::pageCountToolPath() const
{
    return Platform::pdfToolPath(m_appDir, PdfTools::pageCountTool());
}

QString IOfficeDocuments::renderToolPath() const
{
    return Platform::pdfToolPath(m_appDir, PdfTools::renderTool());
}

// Returns the text of the first problem, or an empty string when both tools can be run. Being
// asked before the conversion, it reports a missing tool before the user has waited for
// LibreOffice.
QString IOfficeDocuments::checkTools() const
{
    if (m_appDir.isEmpty())
        return tr("Unable to detect executable path");
    if (!QFileInfo(pageCountToolPath()).isExecutable())
        return tr(" Unable to find pdfinfo tool. Check installation.");
    if (!QFileInfo(renderToolPath()).isExecutable())
        return tr(" Unable to find pdftoppm tool. Check installation.");
    return QString();
}

bool IOfficeDocuments::sessionDirMissing() const
{
    // A path alone is not enough: cleanUp() deletes the folder but keeps the path, so the next
    // document must look on the disk.
    return m_sessionDir.isEmpty() || !QFileInfo(m_sessionDir).isDir();
}

void IOfficeDocuments::makeSessionDir()
{
    if (m_tempBase.isEmpty())
        return;
    QString path = m_tempBase;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    // The name is the UTC time down to milliseconds: 14:05:09.123 gives "140509123".
    path += QDateTime::currentDateTimeUtc().toString(QStringLiteral("hhmmsszzz"));
    if (!QFileInfo(path).isDir() && !Platform::makePrivateFolder(path))
        qWarning() << "IOfficeDocuments: unable to create the import folder" << path;
    m_sessionDir = path;
}

void IOfficeDocuments::prepareWindow()
{
    // The window is made once and reused. The connections belong inside this block; repeated for
    // each document, they would start the rendering several times for one import click.
    if (!m_window) {
        m_window = new ImportOfficeWindow(qobject_cast<QWidget *>(parent()));
        connect(m_window, &ImportOfficeWindow::import, this, &IOfficeDocuments::startPDFtoPNG);
        connect(m_window, &ImportOfficeWindow::cleanUp, this, &IOfficeDocuments::cleanUp);
    }
    // Measured on the session folder, which must therefore be made first. Without a folder the
    // value is 0, and the window asks before importing more than one page of a known count.
    m_window->setFreeSpace(m_sessionDir.isEmpty() ? 0 : DiskUtils::freeSpace(m_sessionDir));
    m_window->resetAndShow();
}

QString IOfficeDocuments::convertedPdfPath(const QString &source) const
{
    // Only the last suffix is replaced: "plan.v2.docx" becomes "plan.v2.pdf" in the session
    // folder.
    return m_sessionDir + QLatin1Char('/') + QFileInfo(source).completeBaseName() + QStringLiteral(".pdf");
}

void IOfficeDocuments::cleanUp()
{
    if (m_sessionDir.isEmpty()) {
        qDebug() << "IOfficeDocuments: Temp dir is empty!";
        return;
    }
    // Rendering and processes must end before anything is deleted, or they could write new files
    // into the folder and keep it from being removed.
    abandonRendering();
    forceProcStop();
    removeProfile();
    if (m_pdfSource) {
        qDebug() << "IOfficeDocuments: Skipping source, it's PDF";
    } else {
        QFile::remove(m_pdfPath);
        qDebug() << "IOfficeDocuments: Removing PDF file:" << m_pdfPath;
    }
    QDir folder(m_sessionDir);
    // Deletes just the files that match the page pattern. Anything else stays, and rmdir(), which
    // removes empty folders only, then fails and is logged.
    const QStringList files = folder.entryList({PdfTools::pageFilePattern()}, QDir::Files);
    for (const QString &name : files) {
        const QString file = QStringLiteral("%1/%2").arg(m_sessionDir, name);
        qDebug() << "IOfficeDocuments: Removing file:" << file;
        QFile::remove(file);
    }
    if (folder.exists()) {
        if (QDir().rmdir(m_sessionDir))
            qDebug() << "IOfficeDocuments: Deleted temp directory:" << m_sessionDir;
        else
            qDebug() << "IOfficeDocuments: Unable to delete temp directory:" << m_sessionDir;
    }
}

// Runs from both cleanUp() and the destructor; resetting the pointer lets a second call do
// nothing, as deleting null has no effect.
void IOfficeDocuments::removeProfile()
{
    delete m_profile;
    m_profile = nullptr;
}
