/*
 * Holds the factory in a function-local static, built on first use, so setFactory() works even
 * during static initialisation; instance() calls it each time.
 */
#include "files/notesstore.h"

namespace {

NotesStore::Factory &registeredNotesFactory()
{
    static NotesStore::Factory factory;
    return factory;
}

} // namespace

NotesStore::~NotesStore() = default;

NotesStore *NotesStore::instance()
{
    return registeredNotesFactory() ? registeredNotesFactory()() : nullptr;
}

void NotesStore::setFactory(const Factory &factory)
{
    registeredNotesFactory() = factory;
}
