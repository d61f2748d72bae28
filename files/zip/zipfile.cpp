/*
 * Gives a document access to one zip reader and one writer, each on a device handed in by the
 * caller, and answers with false, null or an empty value when the one needed has not been started.
 * What the reader refused is kept when reading stops, until the next start. Extraction goes two
 * ways: extractToTemp puts a single copy straight into the temporary folder, while extractEntry
 * rebuilds the entry's path in a folder of the document's own and remembers the outcome. Both
 * write through extractInto.
 */
#include "files/zip/zipfile.h"

#include "files/zip/bzipentryreader.h"
#include "files/zip/bzipreader.h"
#include "files/zip/bzipwriter.h"

#include "app/settings/settings.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

ZipFile::ZipFile(QObject *parent) : QObject(parent) {}

// Stopping the writer still writes the archive's directory, so a device being written to has to
// outlive this object.
ZipFile::~ZipFile()
{
    stopReading();
    stopWriting();
}

bool ZipFile::startReading(QIODevice *device)
{
    if (m_reader) {
        qWarning("%s reader already started. Stopping and deleting the old reader", Q_FUNC_INFO);
        stopReading();
    }
    m_reader = new BZipReader(device);
    // a new document: its entries go into a folder of their own
    m_documentFolder.clear();
    m_extracted.clear();
    // Has to follow stopReading, which has just filled these with the old reader's refusals.
    m_refusedBefore = 0;
    m_refusalBefore.clear();
    m_tooManyBefore = false;
    return m_reader->canRead();
}

// A writer still running is stopped first, which completes its archive and closes its device.
void ZipFile::startWriting(QIODevice *device)
{
    if (m_writer) {
        qWarning("%s writer already started. Stopping and deleting the old writer", Q_FUNC_INFO);
        stopWriting();
    }
    m_writer = new BZipWriter(device);
}

void ZipFile::stopReading()
{
    if (!m_reader)
        return;
    // Copied before the reader is deleted, so that refusedEntries, lastRefusal and
    // hasTooManyEntries can still answer afterwards.
    m_refusedBefore = m_reader->refusedCount();
    m_refusalBefore = m_reader->lastRefusal();
    m_tooManyBefore = m_reader->hasTooManyEntries();
    m_reader->close();
    delete m_reader;
    m_reader = nullptr;
}

// The writer's status goes with it, so writeFailed returns false from here on.
void ZipFile::stopWriting()
{
    if (!m_writer)
        return;
    m_writer->close();
    delete m_writer;
    m_writer = nullptr;
}

bool ZipFile::hasTooManyEntries() const
{
    return m_reader ? m_reader->hasTooManyEntries() : m_tooManyBefore;
}

int ZipFile::maxEntries()
{
    return BZip::MaxEntries;
}

int ZipFile::refusedEntries() const
{
    return m_reader ? m_reader->refusedCount() : m_refusedBefore;
}

QString ZipFile::lastRefusal() const
{
    return m_reader ? m_reader->lastRefusal() : m_refusalBefore;
}

bool ZipFile::hasNoReader() const
{
    if (m_reader)
        return false;
    qWarning() << "Cannot read from zip file.";
    return true;
}

// Counts errors in writing the archive only; a source that could not be opened has a different
// status.
bool ZipFile::writeFailed() const
{
    return m_writer && m_writer->status() == BZipWriter::ZipWriteError;
}

bool ZipFile::hasNoWriter() const
{
    if (m_writer)
        return false;
    qWarning() << "Cannot write to zip file.";
    return true;
}

bool ZipFile::addFolderEntry(const QString &name)
{
    // The guard comes first in this and the following calls, so that a null writer is never used.
    return !hasNoWriter() && m_writer->addFolderEntry(name);
}

bool ZipFile::addDataEntry(const QString &name, const QByteArray &data)
{
    return !hasNoWriter() && m_writer->addDataEntry(name, data);
}

bool ZipFile::addDeviceEntry(const QString &name, QIODevice *device)
{
    return !hasNoWriter() && m_writer->addDeviceEntry(name, device);
}

// Null stands for both cases: no writer, or a writer that cannot start the entry now.
QIODevice *ZipFile::startEntry(const QString &name)
{
    return hasNoWriter() ? nullptr : m_writer->startEntry(name);
}

bool ZipFile::finishEntry()
{
    return !hasNoWriter() && m_writer->finishEntry();
}

// Without a reader the result looks like that of an entry with no bytes; only the warning tells
// them apart.
QByteArray ZipFile::entryData(const QString &name)
{
    if (hasNoReader())
        return QByteArray();
    return m_reader->entryData(name);
}

std::unique_ptr<BZipEntryReader> ZipFile::openEntry(const QString &name)
{
    if (hasNoReader())
        return nullptr;
    return m_reader->openEntry(name);
}

bool ZipFile::saveFileData(const QString &name, QIODevice *device)
{
    return !hasNoReader() && m_reader->saveFileData(name, device);
}

// Looked up at each call, so a changed setting counts for the next extraction, but a document
// folder already made stays where it is.
QString ZipFile::tempFolder() const
{
    return m_tempFolder.isEmpty() ? Settings::instance()->tempPath() : m_tempFolder;
}

void ZipFile::setTempFolder(const QString &folder)
{
    m_tempFolder = folder;
}

// The folders in the name are dropped: "a/x.png" and "b/x.png" both go to "x.png", and the later
// copy replaces the earlier. extractEntry keeps them apart.
QString ZipFile::extractToTemp(const QString &entryName)
{
    // Only the last component is used, so no entry name can leave the temporary folder.
    const QString target = tempFolder() + QLatin1Char('/') + QFileInfo(entryName).fileName();
    qDebug("Extracting %s to %s", qUtf8Printable(entryName), qUtf8Printable(target));
    // A name ending in a slash has no last component to write to, and a link at the target could
    // lead the write elsewhere.
    if (QFileInfo(entryName).fileName().isEmpty() || QFileInfo(target).isSymLink()) {
        qWarning("ZipFile: cannot write to %s", qUtf8Printable(target));
        return QString();
    }
    return extractInto(entryName, target);
}

// Has three outcomes: the target when the copy is in place, an empty string when the target cannot
// be written, and the entry's own name when no data came. Callers have to tell the last from a
// real path.
QString ZipFile::extractInto(const QString &entryName, const QString &target)
{
    // Written aside and put in place only when complete: a missing or corrupt entry creates no file.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("ZipFile: cannot write to %s", qUtf8Printable(target));
        return QString();
    }
    const bool saved = saveFileData(entryName, &file);
    // An entry without bytes counts as not copied, even when saving it succeeded.
    if (saved && file.size() > 0) {
        if (file.commit())
            return target;
        qWarning("ZipFile: cannot write to %s", qUtf8Printable(target));
        return QString();
    }
    // Drops the unfinished copy; a file already at the target stays as it was.
    file.cancelWriting();
    qDebug("ZipFile error: unable to read data for: %s, or file write error", qUtf8Printable(entryName));
    return entryName;
}

// Steps up are dropped, not resolved: "C:\docs\..\a.png" splits into "C:", "docs", ".." and
// "a.png" and gives "docs/a.png". The result is empty when no part remains.
QString ZipFile::entryPathInFolder(const QString &entryName)
{
    QStringList parts;
    for (const QString &part : entryName.split(QRegularExpression(QStringLiteral("[/\\\\]")))) {
        // a drive letter or a step up names no place inside the folder
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..") ||
            part.endsWith(QLatin1Char(':')))
            continue;
        parts.append(part);
    }
    return parts.join(QLatin1Char('/'));
}

// The folder is made at first use and kept for the whole reading, unless it has disappeared in the
// meantime.
QString ZipFile::documentFolder()
{
    if (!m_documentFolder.isEmpty() && QFileInfo(m_documentFolder).isDir())
        return m_documentFolder;
    QTemporaryDir folder(tempFolder() + QStringLiteral("/document-XXXXXX"));
    if (!folder.isValid()) {
        qWarning() << "ZipFile: unable to create a folder for the document's files:" << folder.errorString();
        return QString();
    }
    // the copies live as long as the document shows them; the temporary folder goes at exit
    folder.setAutoRemove(false);
    m_documentFolder = QDir::cleanPath(folder.path());
    // The remembered paths point into the earlier folder, so they go when a new one is made.
    m_extracted.clear();
    return m_documentFolder;
}

QString ZipFile::extractEntry(const QString &entryName)
{
    if (entryName.isEmpty() || hasNoReader())
        return QString();
    // Failures are remembered as empty strings, so a missing or corrupt entry is not read again on
    // every request.
    const auto known = m_extracted.constFind(entryName);
    if (known != m_extracted.constEnd())
        return known.value();
    const QString relative = entryPathInFolder(entryName);
    // This may empty m_extracted, so the iterator above must not be used from here on.
    const QString folder = documentFolder();
    if (relative.isEmpty() || folder.isEmpty())
        return QString();
    const QString target = folder + QLatin1Char('/') + relative;
    qDebug("Extracting %s to %s", qUtf8Printable(entryName), qUtf8Printable(target));
    // The folders on the way are made here, in a folder only this reading writes to; a part
    // that is a file already (an entry "a" before "a/b") stops the copy.
    QString copy;
    if (QDir().mkpath(QFileInfo(target).path()) && !QFileInfo(target).isSymLink())
        copy = extractInto(entryName, target);
    else
        qWarning("ZipFile: cannot write to %s", qUtf8Printable(target));
    // A name handed back, such as "pics/a.png", is resolved against the current directory and so
    // falls outside the folder. The slash added to the folder keeps a neighbour whose name merely
    // begins the same from matching.
    const QFileInfo made(copy);
    // extractInto hands the name back when nothing was copied; that name is no file of ours
    if (copy.isEmpty() || !QDir::cleanPath(made.absoluteFilePath()).startsWith(folder + QLatin1Char('/')) ||
        made.size() == 0)
        copy.clear();
    // Stored under the name as the document gives it, not the cleaned path, since that is the key
    // looked up above.
    m_extracted.insert(entryName, copy);
    return copy;
}
