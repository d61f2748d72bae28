// MainWindow: the file commands: new, open, insert, save, save as, quick save and autosave.
#include "app/mainwindow.h"

#include "app/autosaver.h"
#include "app/settings.h"
#include "app/usermessage.h"
#include "files/bdocumentmanager.h"

#include <QDebug>
#include <QFileInfo>

// Handles both the user's save and the autosave. Only a save by the user changes the window title,
// the remembered paths and the modified state, so an autosaved document still counts as unsaved.
void MainWindow::saveFile(QString fileName, QString password, bool autosave)
{
    const QFileInfo target(fileName);
    const QString folder = target.absolutePath();
    // The folder is tested rather than the file, because a new file does not exist yet. A folder
    // that does not exist fails here too, and then nothing is written or remembered.
    if (!QFileInfo(folder).isWritable()) {
        qDebug() << "Directory is not writable" << folder;
        UserMessage::post(tr("Warning! No write access to path:\n%1").arg(folder));
        if (autosave)
            m_autoSaver->hidePopup();
        return;
    }
    Settings *settings = Settings::instance();
    if (!autosave) {
        setWindowTitle(m_titleBase + QStringLiteral(" - ") + target.completeBaseName() + QLatin1Char('.') +
                       target.completeSuffix());
        settings->setLastSavePath(fileName);
        m_autoSaver->removeAutosaveFile();
        settings->setAutoSaveLastFilePath(fileName);
    }
    // A protected document stays protected in its autosave file.
    const QString usedPassword =
        autosave && password.isEmpty() ? m_documentManager->documentPassword() : password;
    const bool saved =
        m_documentManager->save(fileName, m_documentManager->formatForFileName(fileName), usedPassword);
    emit documentSaved();
    // The document is marked unmodified only when the write succeeded, so after a failed save its
    // changes still count as unsaved.
    if (!autosave && saved)
        m_documentManager->setModified(false);
    if (autosave)
        m_autoSaver->hidePopup();
}
