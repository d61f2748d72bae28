/*
 * Stores an incoming file under a temporary name in the save folder and gives it its final name
 * only once it is complete. create() opens the part file, write() appends to it and commit()
 * renames it; discard(), which the destructor also calls, deletes whatever was not committed. The
 * part file's name is the shared state: while it is empty there is nothing to delete. A failed
 * write or commit sets m_failed, and every later write or commit then returns false.
 */
#include "exchange/transfer/receivedfile.h"

#include "exchange/transfer/savename.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {
const QString PartSuffix = QStringLiteral(".part");
}

ReceivedFile::~ReceivedFile()
{
    discard();
}

// Tries candidates from -1 up to MaximumCandidates - 1 and returns an empty string if all are
// taken. The link check is separate because exists() follows links and reports a dangling one as
// absent.
QString ReceivedFile::nextFreeName(const QString &prefix, const QString &name) const
{
    for (int n = -1; n < MaximumCandidates; ++n) {
        const QString path = prefix + SaveName::candidate(name, n);
        if (!QFileInfo::exists(path) && !QFileInfo::exists(path + PartSuffix) && !QFileInfo(path).isSymLink())
            return path;
    }
    return QString();
}

bool ReceivedFile::create(const QString &folder, const QString &peerPath)
{
    QDir().mkpath(folder);
    // canonicalFilePath() is empty for a path that does not exist, so this also catches a failed
    // mkpath().
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty()) {
        m_error = QStringLiteral("the save folder does not exist");
        return false;
    }
    const QString prefix = SaveName::folderPrefix(folder);
    const QString name = SaveName::cleanName(peerPath);
    // Another transfer may take a name between the look and the creation: the next one is taken.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString path = nextFreeName(prefix, name);
        if (path.isEmpty())
            break;
        m_part.setFileName(path + PartSuffix);
        // NewOnly fails if the file exists, so two transfers can never open the same part file.
        if (!m_part.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_error = m_part.errorString();
            continue;
        }
        // canonicalPath() resolves links, so the comparison is with where the file really lies.
        // The file must be directly in the save folder, not below it.
        if (QFileInfo(m_part.fileName()).canonicalPath() != canonicalFolder) {
            qDebug() << "ReceivedFile: the file" << m_part.fileName() << "is not inside the save folder";
            m_part.close();
            m_part.remove();
            m_error = QStringLiteral("outside the save folder");
            return false;
        }
        m_finalPath = path;
        m_failed = false;
        return true;
    }
    if (m_error.isEmpty())
        m_error = QStringLiteral("no free name");
    return false;
}

bool ReceivedFile::write(const QByteArray &bytes)
{
    if (m_failed || !m_part.isOpen())
        return false;
    if (bytes.isEmpty())
        return true;
    // Flushing each block brings out a full disk now, while the sender can still be told, and not
    // only in commit().
    if (m_part.write(bytes) != bytes.size() || !m_part.flush()) {
        m_error = m_part.errorString();
        m_failed = true;
        return false;
    }
    return true;
}

bool ReceivedFile::commit()
{
    if (m_failed || !m_part.isOpen())
        return false;
    if (!m_part.flush()) {
        m_error = m_part.errorString();
        m_failed = true;
        return false;
    }
    m_part.close();
    // close() can fail while writing the last bytes, so its error is checked before the file gets
    // its final name.
    if (m_part.error() != QFileDevice::NoError) {
        m_error = m_part.errorString();
        m_failed = true;
        return false;
    }
    const QString prefix = SaveName::folderPrefix(QFileInfo(m_finalPath).path());
    QString target = m_finalPath;
    // The name was free in create() but may have been taken during the transfer, and
    // QFile::rename() does not overwrite an existing file.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        target = nextFreeName(prefix, QFileInfo(m_finalPath).fileName());
    if (target.isEmpty() || !m_part.rename(target)) {
        m_error = m_part.errorString();
        m_failed = true;
        return false;
    }
    m_finalPath = target;
    // After the rename m_part carries the final name. Without clearing it, discard() in the
    // destructor would delete the finished file.
    m_part.setFileName(QString());
    return true;
}

// Returns true only if a file was really removed. Clearing the name makes a second call do
// nothing.
bool ReceivedFile::discard()
{
    if (m_part.fileName().isEmpty())
        return false;
    m_part.close();
    const bool removed = QFile::exists(m_part.fileName()) && m_part.remove();
    if (!removed && QFile::exists(m_part.fileName()))
        qDebug() << "FileExchange: error unable to delete partially received file:" << m_part.fileName();
    m_part.setFileName(QString());
    return removed;
}
