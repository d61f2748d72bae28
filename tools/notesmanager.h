#pragma once

#include <QByteArray>
#include <QObject>

// The board-in-board notes of the session. Documents carry the notes' serialised content; until the
// notes view exists the content is kept here as it was loaded, so saving a document loses nothing.
class NotesManager : public QObject
{
    Q_OBJECT
public:
    static NotesManager *instance();

    // Whether notes are saved with documents (on by default).
    bool saveNotes() const { return m_saveNotes; }
    void setSaveNotes(bool save) { m_saveNotes = save; }

    bool hasNotes() const { return !m_data.isEmpty(); }
    QByteArray notesData() const { return m_data; }
    void loadNotes(const QByteArray &data);

private:
    NotesManager() = default;

    QByteArray m_data;
    bool m_saveNotes = true;
};
