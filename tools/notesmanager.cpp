/*
 * Keeps one shared, never deleted instance whose bytes each load replaces.
 */
#include "tools/notesmanager.h"

NotesManager *NotesManager::instance()
{
    static NotesManager *manager = new NotesManager;
    return manager;
}

void NotesManager::loadNotes(const QByteArray &data)
{
    m_data = data;
}
