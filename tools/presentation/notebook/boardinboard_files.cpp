// The board-in-board's file commands: the notebook saved as a picture or as a .notes file, and a
// .notes file loaded.
#include "tools/presentation/notebook/boardinboard.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "tools/presentation/notebook/boardinboardview.h"
#include "tools/presentation/notebook/notesformat.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace {

const QString notesFilter = QStringLiteral("Notes (*.notes)");
const QString notesSuffix = QStringLiteral(".notes");

QString timeStamp()
{
    // Year first and seconds last, so names sort by time. Two saves within one second propose the
    // same name.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd-hhmmss"));
}

} // namespace

QString BoardInBoard::notesFileName(const QString &chosen)
{
    // "a" becomes "a.notes", "a.NOTES" stays, and "a.txt" becomes "a.txt.notes".
    return chosen.endsWith(notesSuffix, Qt::CaseInsensitive) ? chosen : chosen + notesSuffix;
}

QString BoardInBoard::startFolder()
{
    // The save path is read on first use and then kept, so a later change of the setting does not
    // reach this panel.
    if (m_fileFolder.isEmpty())
        m_fileFolder = Settings::instance()->savePath();
    return m_fileFolder;
}

QString BoardInBoard::askFile(const QString &title, const QString &proposed, const QString &filter, bool save)
{
    // Without a question function the answer is empty, which the callers take as a cancel.
    return m_askFile ? m_askFile(this, title, proposed, filter, save) : QString();
}

void BoardInBoard::saveImage()
{
    const QString name =
        askFile(tr("Save as"), timeStamp(), Settings::instance()->imageFormatFilters(), true);
    if (name.isEmpty())
        return;
    // Grabbed after the dialog has closed; it holds what the view shows at that moment, not the
    // whole page.
    const QImage picture = m_view->grab().toImage();
    // Written whole or not at all: a failed save leaves an older picture of that name as it was.
    QSaveFile file(name);
    // The writer gets a device instead of a file name, so the format has to be passed in, taken
    // from the suffix: "a.png" gives "png".
    QImageWriter writer(&file, QFileInfo(name).suffix().toLatin1());
    // Each step runs only if the one before it succeeded, and commit() alone replaces the target
    // file.
    if (!file.open(QIODevice::WriteOnly) || !writer.write(picture) || !file.commit()) {
        const QString why =
            writer.error() != QImageWriter::UnknownError ? writer.errorString() : file.errorString();
        qWarning() << "BoardInBoard: picture not saved to" << name << why;
        UserMessage::post(tr("The notebook could not be saved as the picture %1: %2").arg(name, why));
    }
}

void BoardInBoard::saveNotebook()
{
    const QString chosen =
        askFile(tr("Save as"), startFolder() + QLatin1Char('/') + timeStamp(), notesFilter, true);
    if (chosen.isEmpty())
        return;
    const QString name = notesFileName(chosen);
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "Error, unable to open file for writting.";
        UserMessage::post(tr("The notes could not be saved to %1: %2").arg(name, file.errorString()));
        return;
    }
    // The result needs no check here: QSaveFile remembers a failed write and commit() then returns
    // false.
    file.write(m_view->saveContent());
    if (!file.commit()) {
        qWarning() << "BoardInBoard: notes not written to" << name << file.errorString();
        UserMessage::post(tr("The notes could not be saved to %1: %2").arg(name, file.errorString()));
    }
}

void BoardInBoard::loadNotebook()
{
    const QString name = askFile(tr("Open"), startFolder(), notesFilter, false);
    if (name.isEmpty())
        return;
    QByteArray bytes;
    QString why;
    // Read in full before the view is touched, so a file that cannot be read leaves the open
    // notebook as it is.
    if (!NotesFormat::readFile(name, bytes, &why)) {
        qDebug() << "Error, unable to open file for reading.";
        UserMessage::post(tr("The notes file %1 could not be opened: %2").arg(name, why));
        return;
    }
    m_view->loadContent(bytes);
}
