#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// What the settings dialog shows of folders above it: the clip-art library's status page, the
// installed speech voices and the installed handwriting recognisers. Each is handed in by the
// folder that has it (or by the main window); one not handed in leaves its control empty.
namespace SettingsHooks {

using PageFactory = std::function<QWidget *(QWidget *parent)>;
using NameList = std::function<QStringList()>;

// The "Library" page's content, made once with the page as parent.
void setLibraryPage(const PageFactory &create);
QWidget *createLibraryPage(QWidget *parent);
bool hasLibraryPage();

// The display names of the installed speech voices, asked anew on every loading.
void setSpeechVoices(const NameList &voices);
QStringList speechVoices();

// The names of the installed handwriting recognisers, asked once when the dialog is built.
void setRecognitionLanguages(const NameList &languages);
QStringList recognitionLanguages();

// For a static object of the folder that has the page: registers it before main runs.
struct LibraryPageRegistration
{
    explicit LibraryPageRegistration(const PageFactory &create) { setLibraryPage(create); }
};

} // namespace SettingsHooks
