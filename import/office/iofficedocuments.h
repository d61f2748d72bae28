#pragma once

#include "import/office/importofficewindow.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>

class ConverterProcess;
class QTemporaryDir;
class QWidget;

// Turns an Office document or a PDF into page pictures: LibreOffice converts the document to
// PDF, pdfinfo counts its pages, the user picks range and resolution in the import window, and
// pdftoppm renders the pages, which go out through pages(). Everything runs on the GUI thread;
// the converters are child processes that report through their signals.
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
    void pages(const QList<QImage> &pageList);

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
    static bool isLibreOfficeRunning();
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
    void parsePageCount();
    void loadPageImages();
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
    // LibreOffice's own settings folder for one conversion, so that runs never share one.
    QTemporaryDir *m_profile = nullptr;
    int m_timeLimitMs = 0;
};
