#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The uncompressed entries of one flipchart import, by name. The records (object streams, indexes
// and page containers) are read only by the import itself, so they stay in memory: a lesson of
// many pages holds tens of thousands of them, and a file each made the import the disk's work.
// Every other entry (pictures, media, what the reader does not know) is a file of the raw folder,
// for the board's objects open those by their path.
class FlipchartEntries
{
public:
    explicit FlipchartEntries(const QString &rawFolder);
    ~FlipchartEntries();
    FlipchartEntries(const FlipchartEntries &) = delete;
    FlipchartEntries &operator=(const FlipchartEntries &) = delete;

    // The entries that the folder's import holds, none when no import reads that folder.
    static FlipchartEntries *of(const QString &rawFolder);
    // An entry the reader reads as records: held in memory.
    static bool isRecord(const QString &name);

    QString rawFolder() const { return m_rawFolder; }
    // Keeps the entry, replacing one of the same name; false, logged, when the name would leave
    // the raw folder or its file cannot be written.
    bool store(const QString &name, const QByteArray &data);
    // Held in memory, or a file of the raw folder.
    bool contains(const QString &name) const;
    bool isHeld(const QString &name) const { return m_held.contains(name); }
    QByteArray held(const QString &name) const { return m_held.value(name); }
    // The held bytes of the entry, or null when it is not held.
    const QByteArray *findHeld(const QString &name) const
    {
        const auto found = m_held.constFind(name);
        return found == m_held.cend() ? nullptr : &found.value();
    }
    // The path of the entry as a file of the raw folder, written out first when it is held; empty
    // when there is no such entry or it cannot be written.
    QString filePath(const QString &name);
    // What the held entries take.
    qint64 heldBytes() const { return m_heldBytes; }
    // Every entry of this import, held or written, in name order.
    QStringList names() const;

private:
    QString pathOf(const QString &name) const { return m_rawFolder + QLatin1Char('/') + name; }
    bool writeFile(const QString &name, const QByteArray &data);

    QString m_rawFolder;
    QHash<QString, QByteArray> m_held;
    QSet<QString> m_written;
    qint64 m_heldBytes = 0;
};
