/*
 * Keeps the program's single link to the notebook view and passes notes between it, files and
 * documents. Loading first makes sure a view exists, then hands it the bytes; saving only asks a
 * view that is already there. The view's jump signals are forwarded as the manager's own.
 */
#include "tools/presentation/notebook/notesmanager.h"

#include "app/services/usermessage.h"
#include "board/viewcontroller.h"
#include "tools/presentation/notebook/boardinboardview.h"
#include "tools/presentation/notebook/notesformat.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("NotesManager", text);
}

// The native format and the save dialog reach the notebook through this registration.
const bool registeredAsNotesStore =
    (NotesStore::setFactory([]() -> NotesStore * { return NotesManager::instance(); }), true);

} // namespace

// Made on the first call and never deleted, so the pointer stays valid until the program ends.
NotesManager *NotesManager::instance()
{
    static NotesManager *manager = new NotesManager;
    return manager;
}

QByteArray NotesManager::notesData() const
{
    if (!m_view) {
        qDebug() << "Warning: notes view is null.";
        return QByteArray();
    }
    return m_view->saveContent();
}

bool NotesManager::hasNotes() const
{
    return m_view && !m_view->objects().isEmpty();
}

bool NotesManager::isNotesFile(const QString &path)
{
    return QFileInfo(path).suffix() == QLatin1String("notes");
}

// Relies on the board's initBoardInBoard leading to setNotesView, hence the second check. Callers
// must still handle null.
BoardInBoardView *NotesManager::ensureView()
{
    if (!m_view)
        ViewController::instance()->initBoardInBoard();
    if (!m_view)
        qWarning() << "NotesManager: the board-in-board could not be made";
    return m_view;
}

// The file is read before the view is asked for, so an unreadable file makes no panel. The panel
// is shown only after the notes have loaded.
bool NotesManager::openNotesFile(const QString &path)
{
    if (path.isEmpty()) {
        qDebug() << "Error: notes path is empty.";
        return false;
    }
    QByteArray bytes;
    QString why;
    if (!NotesFormat::readFile(path, bytes, &why)) {
        qDebug("Error: unable open notes file: %s", qUtf8Printable(why));
        UserMessage::post(tr("The notes file %1 could not be opened: %2").arg(path, why));
        return false;
    }
    BoardInBoardView *view = ensureView();
    if (!view || !view->loadContent(bytes))
        return false;
    ViewController::instance()->showBoardInBoard();
    return true;
}

void NotesManager::loadNotes(const QByteArray &bytes)
{
    if (BoardInBoardView *view = ensureView())
        view->loadContent(bytes);
}

BoardInBoardView *NotesManager::notesView() const
{
    return m_view;
}

// Dropping the old connections first means that registering the same view twice still forwards
// each jump once. Null just unregisters.
void NotesManager::setNotesView(BoardInBoardView *view)
{
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    if (!view)
        return;
    connect(view, &BoardInBoardView::setPageTo, this, &NotesManager::setPageTo);
    connect(view, &BoardInBoardView::centerViewOn, this, &NotesManager::centerViewOn);
}
