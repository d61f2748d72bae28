#pragma once

#include <QFile>
#include <QString>

// A file being received: written under its final name with ".part" added, and given its final
// name only when the whole file arrived and every write succeeded, so that no cut or damaged
// file ever stands under the name the user looks for.
class ReceivedFile
{
public:
    static constexpr int MaximumCandidates = 10000;

    ~ReceivedFile();

    // Picks the first free name for the peer's file in the folder (made when missing) and creates
    // its part file there; false when none can be made inside the folder.
    bool create(const QString &folder, const QString &peerPath);
    QString finalPath() const { return m_finalPath; }
    QString partPath() const { return m_part.fileName(); }
    bool isOpen() const { return m_part.isOpen(); }
    // False when the bytes were not all written; nothing more is written after a failure.
    bool write(const QByteArray &bytes);
    bool hasFailed() const { return m_failed; }
    // Closes the part file and gives it its final name (the next free one when that name was
    // taken meanwhile); false, leaving the part file for discard(), when any of it fails.
    bool commit();
    // Closes and removes the part file; true when one was removed.
    bool discard();
    QString errorString() const { return m_error; }

private:
    QString nextFreeName(const QString &prefix, const QString &name) const;

    QFile m_part;
    QString m_finalPath;
    QString m_error;
    bool m_failed = false;
};
