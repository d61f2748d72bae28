/*
 * Keeps one set of callbacks for the whole program: a setter replaces its slot, and a getter calls
 * the slot at the moment of asking, so no result is stored here. An empty slot gives a null page
 * or an empty list.
 */
#include "settingsui/settingshooks.h"

namespace SettingsHooks {
namespace {

// Function-local, so that a registration from another file's static object finds it built.
struct Hooks
{
    PageFactory libraryPage;
    NameList voices;
    NameList languages;
};

Hooks &hooks()
{
    static Hooks registered;
    return registered;
}

} // namespace

void setLibraryPage(const PageFactory &create)
{
    hooks().libraryPage = create;
}

// A registered factory runs again on every call; making the page only once is up to the caller.
QWidget *createLibraryPage(QWidget *parent)
{
    return hooks().libraryPage ? hooks().libraryPage(parent) : nullptr;
}

bool hasLibraryPage()
{
    return bool(hooks().libraryPage);
}

void setSpeechVoices(const NameList &voices)
{
    hooks().voices = voices;
}

QStringList speechVoices()
{
    return hooks().voices ? hooks().voices() : QStringList();
}

void setRecognitionLanguages(const NameList &languages)
{
    hooks().languages = languages;
}

QStringList recognitionLanguages()
{
    return hooks().languages ? hooks().languages() : QStringList();
}

} // namespace SettingsHooks
