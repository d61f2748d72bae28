#pragma once

#include "import/office/importofficewindow.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>

class ConverterProcess;
class PageFeeder;
class QTemporaryDir;
class QWidget;

// Turns an Office document or a PDF into page pictures: LibreOffice converts the document to
// PDF, pdfinfo counts its pages, the user picks range and resolution in the import window, and
// pdftoppm renders the pages, which go out one at a time through pageFile() while the rest are
// still being rendered, so memory holds no more than a page whatever the page count. An import
// that does not finish (cancelled, failed) takes back the pages it gave with pagesWithdrawn().
// Everything runs on the GUI thread; the converters are child processes that report through
// their signals.
class IOfficeDocuments : public QObject
{
    Q_OBJECT

public:
    explicit IOfficeDocuments(QObject *parent = nullptr);
    ~IOfficeDocuments() override;

    Q_INVOKABLE void getDocument(const QString &path);
    // The LibreOffice folder, or a path that fails checkLibrePath when none is found.
    static QString findLibreOffice();
    bool checkLibrePath(const QString &folder) const;
    Q_INVOKABLE void setWindowParent(QWidget *parent);

    // A bound for every converter run, so a hung converter is stopped and reported; 0 restores
    // the bounds per converter.
    void setTimeLimit(int ms);

    // For the tests.
    ImportOfficeWindow *window() const { return m_window; }
    QString sessionDir() const { return m_sessionDir; }
    QString pdfPath() const { return m_pdfPath; }

signals:
    void message(const QString &msg);
    // One rendered page, first page first: a picture file that is removed when the signal
    // returns, so a receiver reads it at once.
    void pageFile(const QString &path);
    // The import under way ended without finishing: the pages it gave are to be taken back.
    void pagesWithdrawn();

public slots:
    void cleanUp();
    void startPDFtoPNG(int startPage, int endPage, int dpi, bool useFontAliasing);
    void startPDFInfo();
    void procStarted();
    void procFinished(int retCode);
    void procError(QProcess::ProcessError err);

private:
    void openDocument(const QString &path);
    QString checkTools() const;
    QString pageCountToolPath() const;
    QString renderToolPath() const;
    void makeSessionDir();
    bool sessionDirMissing() const;
    void prepareWindow();
    QString convertedPdfPath(const QString &source) const;
    ConverterProcess *makeProcess(int defaultLimitMs);
    void startLibreOffice(const QString &libreOfficeFolder, const QString &source);
    void libreOfficeFinished(int retCode);
    void pdfInfoFinished(int retCode);
    void pdfToPngFinished(int retCode);
    bool retryUnderPlainName();
    QString pdfInfoReason(int retCode) const;
    void parsePageCount();
    void handOverPage(const QString &file);
    void allPagesHandedOver();
    // Ends the rendering under way, if any; the pages it gave are withdrawn.
    void abandonRendering();
    void removeProfile();
    void forceProcStop();

    // A window without a parent widget is the importer's; one with a parent dies with it.
    QPointer<ImportOfficeWindow> m_window;
    ConverterProcess *m_libreOfficeProcess = nullptr;
    ConverterProcess *m_pdfToPngProcess = nullptr;
    ConverterProcess *m_pdfInfoProcess = nullptr;
    QString m_tempBase;
    QString m_appDir;
    QString m_sessionDir;
    QString m_pdfPath;
    bool m_pdfSource = false;
    bool m_copyRetried = false;
    PageFeeder *m_feeder = nullptr;
    int m_pageCount = -1;     // as pdfinfo told it, -1 while unknown
    int m_expectedPages = -1; // of the rendering under way, -1 when unknown
    bool m_rendering = false; // pages are being rendered and handed over
    // LibreOffice's own settings folder for one conversion, so that runs never share one.
    QTemporaryDir *m_profile = nullptr;
    int m_timeLimitMs = 0;
};
