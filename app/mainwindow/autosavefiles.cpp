/*
 * Decides which paths count as autosave files, locks those left behind, and keeps a note beside a
 * file naming the document it came from. Claiming, reading a note, writing one and removing all
 * pass isAutosaveFile() first, so other paths are turned away before anything is locked, opened or
 * deleted.
 */
#include "app/mainwindow/autosavefiles.h"

#include "app/settings/settings.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace AutosaveFiles {

namespace {
const QString suffix = QStringLiteral(".sorvel");
const QString lockSuffix = QStringLiteral(".lock");
const QString originSuffix = QStringLiteral(".origin");
// More left-behind files than this are a folder nobody looks after; the oldest are offered.
constexpr int mostOffered = 32;
// A path and a line feed; a note longer than that is not ours.
constexpr qint64 longestOrigin = 4096;
} // namespace

QString folder()
{
    return Settings::instance()->settingsPath() + QStringLiteral("autoSave/");
}

QString prefix()
{
    // Built inside the function, so static initialisers elsewhere can call it before the constants
    // above exist.
    return QStringLiteral("~autosave-");
}

bool isAutosaveFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Cleaned first, so a path with ".." is judged by the folder it ends up in.
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QString name = info.fileName();
    if (info.absolutePath() != QDir::cleanPath(QFileInfo(folder()).absoluteFilePath()))
        return false;
    // Something must stand between the two: "~autosave-.sorvel" has 10 + 7 = 17 characters and is
    // refused.
    if (!name.startsWith(prefix()) || !name.endsWith(suffix) ||
        name.size() <= prefix().size() + suffix.size())
        return false;
    if (info.isSymLink())
        return false;
    return !info.exists() || info.isFile();
}

Claim::Claim(const QString &file, std::unique_ptr<QLockFile> lock) : m_file(file), m_lock(std::move(lock)) {}

// Defined here because destroying the unique_ptr needs the complete QLockFile; destroying the lock
// releases it.
Claim::~Claim() = default;

std::unique_ptr<Claim> Claim::take(const QString &file)
{
    if (!isAutosaveFile(file))
        return nullptr;
    auto lock = std::make_unique<QLockFile>(file + lockSuffix);
    // Only a copy that is gone leaves a lock that may be broken, however old the lock is.
    lock->setStaleLockTime(0);
    // Does not wait: a file held by another copy is given up at once.
    if (!lock->tryLock(0))
        return nullptr;
    // The constructor is private, out of reach for std::make_unique.
    return std::unique_ptr<Claim>(new Claim(file, std::move(lock)));
}

std::vector<std::unique_ptr<Claim>> claimLeftBehind()
{
    std::vector<std::unique_ptr<Claim>> claims;
    // QDir::Time lists the newest first and Reversed turns that round, so the limit below keeps
    // the oldest.
    const QFileInfoList files = QDir(folder()).entryInfoList({prefix() + QLatin1Char('*') + suffix},
                                                             QDir::Files | QDir::NoSymLinks | QDir::Hidden,
                                                             QDir::Time | QDir::Reversed);
    for (const QFileInfo &info : files) {
        if (int(claims.size()) >= mostOffered)
            break;
        if (std::unique_ptr<Claim> claim = Claim::take(info.absoluteFilePath()))
            claims.push_back(std::move(claim));
    }
    return claims;
}

QString originOf(const QString &file)
{
    if (!isAutosaveFile(file))
        return QString();
    QFile note(file + originSuffix);
    if (!note.open(QIODevice::ReadOnly) || note.size() > longestOrigin)
        return QString();
    const QString origin = QString::fromUtf8(note.read(longestOrigin)).trimmed();
    // A relative path would depend on the working directory, so it counts as unknown.
    return QFileInfo(origin).isAbsolute() ? origin : QString();
}

void noteOrigin(const QString &file, const QString &origin)
{
    if (!isAutosaveFile(file))
        return;
    QFile note(file + originSuffix);
    // Without an origin an older note must go, or it would name the wrong document.
    if (origin.isEmpty()) {
        note.remove();
        return;
    }
    if (!note.open(QIODevice::WriteOnly | QIODevice::Truncate) || note.write(origin.toUtf8() + '\n') < 0)
        qDebug() << "AutosaveFiles: the origin of" << file << "could not be noted";
}

bool remove(const QString &file)
{
    if (!isAutosaveFile(file))
        return false;
    QFile::remove(file + originSuffix);
    // A file that is already gone counts as removed.
    return !QFileInfo::exists(file) || QFile::remove(file);
}

} // namespace AutosaveFiles
