#pragma once

#include <QObject>
#include <QString>
#include <QVector>

class ViewingTarget;
class ZavoAction;
class ZavoDownloader;

// What the viewer remote control's requests do to the main window: its viewing mode, the
// document it opens and the timed page advance. Holds the reply state of the request being
// handled.
class ZavoController : public QObject
{
    Q_OBJECT

public:
    static ZavoController *instance(QObject *parent = nullptr);
    // The controller when there is one; never makes one.
    static ZavoController *existing();
    ~ZavoController() override;

    void markOk() { m_ok = 1; }
    void markFailed() { m_ok = 0; }
    int ok() const { return m_ok; }
    QString errorText() const { return m_errorText; }
    void setErrorText(const QString &text) { m_errorText = text; }

    void enqueue(ZavoAction *action);
    void clearQueue();
    bool startViewing(bool newDocument);
    void stopViewing(bool newDocument);
    void openFile(const QString &path);

    ZavoAction *currentAction() const;
    bool isViewing() const { return m_viewing; }
    ZavoDownloader *downloader();

private slots:
    void onFileDownloaded();
    void processQueue();
    void onSwitchPage();

private:
    explicit ZavoController(QObject *parent);
    static ViewingTarget *mainWindow();

    int m_ok = 1;
    QString m_errorText;
    QVector<ZavoAction *> m_queue;
    int m_currentIndex = 0;
    bool m_viewing = false;
    ZavoDownloader *m_downloader = nullptr;
};
