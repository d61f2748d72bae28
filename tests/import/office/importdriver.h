#pragma once

#include "import/office/iofficedocuments.h"

#include <QImage>
#include <QList>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>

// Drives one importer the way the user does: starts an import, waits for the page count, picks
// the range, presses Import and collects the pages as they come out (each read when it is handed
// over, as the board reads it, and checked to be one of the few files in the import folder). The PDF tools
// are taken from a tool folder of the test's own that stands in for the search path, or, for runs of the real
// LibreOffice (whose start script needs the system's programs), from the search path as it is.
class ImportDriver
{
public:
    enum Tools { OwnToolFolder, InstalledTools };
    explicit ImportDriver(Tools tools = OwnToolFolder);
    ~ImportDriver();

    IOfficeDocuments importer;
    // One entry per page handed over.
    QSignalSpy pagesSpy;
    QSignalSpy withdrawnSpy;
    QSignalSpy messageSpy;

    // The tool folder, put first on the search path while the driver lives; it starts with the
    // installed pdfinfo and pdftoppm linked in.
    QString toolFolder() const { return m_tools.path(); }
    // Leaves only these of the installed tools in the tool folder.
    void useOnlyInstalled(const QStringList &tools);
    // The application temp folder the importer works in.
    QString tempBase() const;

    bool waitForPageCount(int count);
    bool waitForStatus(const QString &status);
    void chooseRange(int from, int to);
    void chooseResolution(const QString &dpi);
    void pressImport();
    void pressCancel();
    // Until the import has handed over its pages and closed its window.
    bool waitForPages();
    // Every page handed over since the driver began, first first.
    QList<QImage> pages() const { return m_pages; }
    // The most page files that lay in the import folder at once while pages were handed over.
    int mostPageFilesAtOnce() const { return m_mostFiles; }
    QString status() const;
    bool windowVisible() const;
    QStringList messages() const;

private:
    void takePage(const QString &file);

    QTemporaryDir m_tools;
    QByteArray m_savedPath;
    QList<QImage> m_pages;
    int m_mostFiles = 0;
};
