#pragma once

#include "files/notesstore.h"

#include <QByteArray>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>

class BoardInBoardView;

// The one way to the board-in-board notebook for the rest of the program: the native format
// takes the notebook bytes from it and gives them back when a document opens, the main window
// and the command line open .notes files through it, and it relays the notebook's anchor jumps
// to the main board.
class NotesManager : public QObject, public NotesStore
{
    Q_OBJECT
public:
    static NotesManager *instance();

    // The notebook bytes of the view; empty without one.
    QByteArray notesData() const override;
    // A view is registered and holds at least one object.
    bool hasNotes() const override;
    // Whether notes are saved with documents (on by default).
    bool saveNotes() const override { return m_saveNotes; }
    void setSaveNotes(bool save) override { m_saveNotes = save; }

    // Its suffix is "notes", in that case.
    static bool isNotesFile(const QString &path);
    // A .notes file opened from outside the notebook: its notes replace the notebook's and the
    // panel shows. False when it could not be read (the user is told).
    bool openNotesFile(const QString &path);
    // The notes a document carried; the panel is made, hidden, when it does not exist yet.
    void loadNotes(const QByteArray &bytes) override;

    void setNotesView(BoardInBoardView *view);
    BoardInBoardView *notesView() const;

signals:
    void setPageTo(int index);
    void centerViewOn(QPointF position, bool animated);

private:
    NotesManager() = default;
    BoardInBoardView *ensureView();

    QPointer<BoardInBoardView> m_view;
    bool m_saveNotes = true;
};
