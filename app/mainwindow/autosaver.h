#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class CustomWidget;

// Saves the board document every few minutes to "~autosave-<name>.sorvel" in the autoSave
// folder of the settings folder: it shows a "please wait" pop-up and asks the main window to
// save; the main window hides the pop-up when the save has ended.
class AutoSaver : public QObject
{
    Q_OBJECT

public:
    explicit AutoSaver(QObject *parent = nullptr);
    ~AutoSaver() override;

    bool isActive() const { return m_timer.isActive(); }
    void hidePopup();
    // Forgets both autosave paths and deletes the autosave file.
    void removeAutosaveFile();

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
    bool m_toldNoFolder = false;
};
