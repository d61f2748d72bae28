#pragma once

#include "app/mainwindow/autosavefiles.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <map>
#include <memory>

class CustomWidget;

// Saves the board document every few minutes to "~autosave-<name>.sorvel" in the autoSave
// folder of the settings folder: it shows a "please wait" pop-up and asks the main window to
// save; the main window hides the pop-up when the save has ended. Every running copy of the
// program writes a file of its own; the files of runs that did not end wait to be offered back.
class AutoSaver : public QObject
{
    Q_OBJECT

public:
    explicit AutoSaver(QObject *parent = nullptr);
    ~AutoSaver() override;

    bool isActive() const { return m_timer.isActive(); }
    void hidePopup();
    // Forgets both autosave paths and deletes this copy's autosave file, never another file.
    void removeAutosaveFile();
    // This copy's autosave file; empty until the first autosave after a removal.
    QString filePath() const;

    // The files left behind by runs that did not end, oldest first, held for this copy until
    // each is restored, discarded or released. The path the settings named for the run before
    // is read once, with the document it came from, and then forgotten.
    QStringList claimLeftBehind();
    QString previousRunPath() const { return m_previousRunPath; }
    bool isOffered(const QString &file) const { return m_offered.count(file) > 0; }
    // The document file an offered file was autosaved from; empty when unknown.
    QString originOf(const QString &file) const { return m_origins.value(file); }
    // The restored file becomes this copy's autosave file; the one before goes.
    void adoptOffered(const QString &file);
    // Refused: the file goes.
    void discardOffered(const QString &file);
    // Not answered: the file stays for the next start.
    void releaseOffered(const QString &file);

public slots:
    void startTimer();
    void stopTimer();
    void restartTimer();
    void pauseTimer();
    void resumeTimer();

signals:
    // File path, password (empty), and true: this is an autosave.
    void autoSaveRequest(QString filePath, QString password, bool autosave);

private slots:
    void onTimeout();
    void onAppStateChanged(Qt::ApplicationState state);

private:
    void refreshInterval();
    void showPopup();
    QString autosavePath();

    QTimer m_timer{this};
    int m_pausedRemaining = -1;
    CustomWidget *m_popup = nullptr;
    std::unique_ptr<AutosaveFiles::Claim> m_own;
    std::map<QString, std::unique_ptr<AutosaveFiles::Claim>> m_offered;
    QHash<QString, QString> m_origins;
    QString m_previousRunPath;
    bool m_claimed = false;
    bool m_toldNoFolder = false;
};
