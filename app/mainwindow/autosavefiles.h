#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QLockFile;

// The autosave folder ("autoSave/" in the settings folder) is shared by every copy of the program
// the user runs: each running copy writes a file of its own and holds a lock beside it
// ("<file>.lock"). A file whose lock no running copy holds was left behind by a run that did not
// end. Only files named like autosave files inside that folder are ever written or removed.
namespace AutosaveFiles {

QString folder();
// "~autosave-"
QString prefix();
// True when the path names a "~autosave-<name>.sorvel" directly inside the folder, and is no
// link and no folder (it may not exist yet).
bool isAutosaveFile(const QString &path);

// A hold on one autosave file: while it lives no other copy writes, offers or removes the file.
class Claim
{
public:
    ~Claim();
    // Null when another running copy holds the file.
    static std::unique_ptr<Claim> take(const QString &file);
    QString file() const { return m_file; }

private:
    Claim(const QString &file, std::unique_ptr<QLockFile> lock);

    QString m_file;
    std::unique_ptr<QLockFile> m_lock;
};

// The files left behind, oldest first, each claimed for this copy; at most a few dozen.
std::vector<std::unique_ptr<Claim>> claimLeftBehind();

// The document file the autosaved document came from, as noted beside it; empty when unknown.
QString originOf(const QString &file);
void noteOrigin(const QString &file, const QString &origin);
// Deletes the file and its note; false when it is no autosave file or cannot be deleted.
bool remove(const QString &file);

} // namespace AutosaveFiles
