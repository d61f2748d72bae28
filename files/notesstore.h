#pragma once

#include <QByteArray>

#include <functional>

// The board-in-board notebook lives in a higher folder. It registers here, so the native format
// and the save dialog reach its notes without including it.
class NotesStore
{
public:
    using Factory = std::function<NotesStore *()>;

    virtual ~NotesStore();

    // The registered store, null when none is.
    static NotesStore *instance();
    static void setFactory(const Factory &factory);

    // The notebook bytes; empty without a notebook.
    virtual QByteArray notesData() const = 0;
    // A notebook is there and holds at least one object.
    virtual bool hasNotes() const = 0;
    // Whether notes are saved with documents.
    virtual bool saveNotes() const = 0;
    virtual void setSaveNotes(bool save) = 0;
    // The notes a document carried.
    virtual void loadNotes(const QByteArray &bytes) = 0;
};
