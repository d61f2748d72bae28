// MainWindow: a student's promotion to presenter, around which the teacher's document is saved,
// kept and restored.
#include "app/mainwindow/mainwindow.h"

#include "app/services/usermessage.h"
#include "board/viewcontroller.h"
#include "classroom/panels/studentform.h"
#include "classroom/panels/teacherform.h"
#include "files/bdocumentmanager.h"
#include "panels/savefiledialog.h"

#include <QDebug>
#include <QFileInfo>

namespace {
// The same string serves as the dialog's name filter and as the source of its default suffix, so
// the two cannot drift apart.
const QString NativeFilter = QStringLiteral("Interactive White Board (*.sorvel)");
} // namespace

// Returns the chosen path ending in .sorvel, or an empty string when the dialog is cancelled or
// yields no file; callers must test for empty before saving.
QString MainWindow::askNativeFileName()
{
    SaveFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({NativeFilter});
    dialog.setSuffixFromFilter(NativeFilter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString name = dialog.selectedFiles().first();
    // A typed "lesson" becomes "lesson.sorvel", while "lesson.sorvel" stays as it is.
    if (!name.endsWith(QStringLiteral(".sorvel")))
        name += QStringLiteral(".sorvel");
    return name;
}

// A cancelled dialog promotes nobody.
void MainWindow::saveToSorvelBeforePromoteStudent()
{
    const QString name = askNativeFileName();
    if (name.isEmpty()) {
        qDebug() << "MainWindow: no file was chosen, the student does not present";
        return;
    }
    // Set before the signal goes out, because saveToSorvel reads the purpose to choose the step
    // that follows the save.
    m_saveFirstFor = SaveFirst::Promotion;
    emit saveToSorvelForPromotedStudent(name);
}

// The step that waited for the save follows only once the file is written: the promotion, the
// join, or the teacher's board taking the student's place.
bool MainWindow::saveToSorvel(QString fileName)
{
    const SaveFirst purpose = m_saveFirstFor;
    // The purpose holds for one save only. It is copied and reset before anything can fail, so a
    // failed save for a join does not leave Join behind for the next one.
    m_saveFirstFor = SaveFirst::Promotion;
    const QFileInfo info(fileName);
    const BDocumentManager::SupportedFormats format = BDocumentManager::formatForFileName(fileName);
    // A failed write returns before the title, documentSaved and the modified flag are touched, so
    // the document keeps its unsaved state.
    if (!m_documentManager->save(fileName, format, QString())) {
        qDebug() << "MainWindow: the document was not saved first:" << fileName;
        switch (purpose) {
        case SaveFirst::Promotion:
            UserMessage::post(
                tr("The document could not be saved to %1, so the student was not made a presenter.")
                    .arg(fileName));
            break;
        case SaveFirst::Join:
            UserMessage::post(
                tr("The document could not be saved to %1, so the class was not joined.").arg(fileName));
            break;
        case SaveFirst::OwnBoard:
            UserMessage::post(tr("The document could not be saved to %1.").arg(fileName));
            break;
        }
        return false;
    }
    qDebug() << "MainWindow: saved first to" << fileName;
    setWindowTitle(m_titleBase + QStringLiteral(" - ") + info.completeBaseName() + QLatin1Char('.') +
                   info.completeSuffix());
    emit documentSaved();
    m_documentManager->setModified(false);
    switch (purpose) {
    case SaveFirst::Promotion:
        if (m_teacherForm)
            m_teacherForm->continueStudentPresentAfterSave();
        break;
    case SaveFirst::Join:
        if (m_studentForm)
            m_studentForm->onClassJoinAllowed();
        break;
    // No panel waits on this save, so the caller has just the returned true to go on.
    case SaveFirst::OwnBoard:
        break;
    }
    return true;
}

void MainWindow::saveUndoStateBeforeStudentPromoted()
{
    // A full copy of the document's properties; while it is empty, restoring does nothing.
    m_savedDocument = ViewController::instance()->getDocumentProperties();
    m_savedDocumentModified = m_documentManager->isModified();
    doneProcessing(12);
}

// The teacher's own document is back as it was, modified or saved as it was then.
void MainWindow::restoreUndoStateAfterStudentPromoted()
{
    ViewController *controller = ViewController::instance();
    if (m_savedDocument.isEmpty()) {
        qDebug() << "MainWindow: no document of the teacher was kept";
        return;
    }
    const bool modified = m_savedDocumentModified;
    if (!controller->setDocumentProperties(m_savedDocument)) {
        qDebug() << "MainWindow: the kept document could not be put back";
        // The kept copy is not cleared on this path, so a later call can try again.
        return;
    }
    clearSavedDocumentProperties();
    // Set after the document is back, so the flag kept at the promotion overrides whatever putting
    // it back left.
    m_documentManager->setModified(modified);
    controller->onFullDocumentUpdateRequest();
}

// Drops the copy, after which a restore returns early. The kept modified flag stays but is not
// read while the copy is empty.
void MainWindow::clearSavedDocumentProperties()
{
    m_savedDocument.clear();
    doneProcessing(14);
}
