/*
 * Splits the entries of an import between memory and disk: store keeps records as bytes and writes
 * the rest as files, and filePath turns a held record into a file on demand. m_written names the
 * files made by this object, which is how a stale or leftover file is told from a current one.
 * Each object registers itself by cleaned folder path, so code that knows only the folder reaches
 * it through of. The registry does not own the objects, so a pointer from it lasts only as long as
 * the import.
 */
#include "import/flipchart/flipchartentries.h"

#include "import/flipchart/flipchartdata.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// The item readers find the records by the folder they were told, as they would find files.
QHash<QString, FlipchartEntries *> &imports()
{
    static QHash<QString, FlipchartEntries *> byFolder;
    return byFolder;
}

} // namespace

FlipchartEntries::FlipchartEntries(const QString &rawFolder) : m_rawFolder(rawFolder)
{
    imports().insert(QDir::cleanPath(m_rawFolder), this);
}

FlipchartEntries::~FlipchartEntries()
{
    auto it = imports().find(QDir::cleanPath(m_rawFolder));
    // A later object for the same folder takes over the registration; the check keeps the earlier
    // one's destructor from removing it.
    if (it != imports().end() && it.value() == this)
        imports().erase(it);
}

FlipchartEntries *FlipchartEntries::of(const QString &rawFolder)
{
    // Asked once for every record an item reads: the folder as registered is found without
    // cleaning it again.
    const auto exact = imports().constFind(rawFolder);
    if (exact != imports().cend())
        return exact.value();
    return imports().value(QDir::cleanPath(rawFolder));
}

// The match is case-sensitive: "1.io" is held, while "1.IO" becomes a file.
bool FlipchartEntries::isRecord(const QString &name)
{
    for (const char *suffix : {".io", ".ir", ".in", ".fpg"}) {
        if (name.endsWith(QLatin1String(suffix)))
            return true;
    }
    return false;
}

bool FlipchartEntries::store(const QString &name, const QByteArray &data)
{
    if (!FlipchartData::isSafeEntryName(name)) {
        qDebug().noquote() << QStringLiteral("Failed top open: ") + FlipchartData::loggedName(pathOf(name));
        return false;
    }
    if (!isRecord(name))
        return writeFile(name, data);
    auto it = m_held.find(name);
    if (it != m_held.end()) {
        // The old size goes out before the bytes are replaced, and the shared line below adds the
        // new one: 100 bytes replaced by 30 lower the total by 70.
        m_heldBytes -= it->size();
        *it = data;
        m_written.remove(name); // a file written of the earlier one is stale
    } else {
        m_held.insert(name, data);
    }
    m_heldBytes += data.size();
    return true;
}

bool FlipchartEntries::writeFile(const QString &name, const QByteArray &data)
{
    const QString path = pathOf(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qDebug().noquote() << QStringLiteral("Failed top open: ") + FlipchartData::loggedName(path);
        return false;
    }
    if (file.write(data) != data.size())
        qDebug().noquote() << QStringLiteral("FlipchartConverter: could not write ") +
                                  FlipchartData::loggedName(path);
    m_written.insert(name);
    return true;
}

bool FlipchartEntries::contains(const QString &name) const
{
    if (m_held.contains(name) || m_written.contains(name))
        return true;
    // what an earlier import of a lesson of the same name left in the folder
    return FlipchartData::isSafeEntryName(name) && QFile::exists(pathOf(name));
}

QString FlipchartEntries::filePath(const QString &name)
{
    if (!FlipchartData::isSafeEntryName(name))
        return QString();
    const QString path = pathOf(name);
    auto it = m_held.constFind(name);
    // A held record is written once and again only after store replaces it. A file left by an
    // earlier import is not in m_written, so it is overwritten rather than returned.
    if (it != m_held.constEnd() && !m_written.contains(name) && !writeFile(name, *it))
        return QString();
    return QFile::exists(path) ? path : QString();
}

QStringList FlipchartEntries::names() const
{
    QStringList all = m_held.keys();
    // A held record that was also written out is in both sets and must be listed once. Files left
    // by earlier imports are not listed, though contains reports them.
    for (const QString &name : m_written) {
        if (!m_held.contains(name))
            all.append(name);
    }
    std::sort(all.begin(), all.end());
    return all;
}
