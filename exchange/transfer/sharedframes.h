#pragma once

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>

// The frames of file data that several connections send alike. When the teacher sends one file to
// the class, every connection sends the same chunks: the first to reach a chunk compresses it
// and leaves the frame here, the others take it, and it goes when each of them has. Bounded in
// bytes: a connection far behind the others compresses its chunks again.
class SharedFrames
{
public:
    static constexpr qint64 MaximumBytes = 32 * 1024 * 1024;

    static SharedFrames &instance();

    // The name a file's frames are known by: its path, size and last change, so that a file
    // changed between two opens never shares frames with its old content.
    static QString keyOf(const QString &path);

    // A connection begins or ends sending the file.
    void join(const QString &key);
    void leave(const QString &key);
    // The frame of the chunk at the offset and the count of file bytes it carries, when another
    // connection made it; an empty frame otherwise.
    QByteArray take(const QString &key, qint64 offset, int *length, bool *compressed);
    // The frame a connection made, for the others that send the same file.
    void keep(const QString &key, qint64 offset, int length, bool compressed, const QByteArray &frame);

    qint64 bytesHeld() const { return m_bytes; }
    int sendersOf(const QString &key) const { return m_senders.value(key); }

private:
    struct Frame
    {
        QByteArray bytes;
        int length = 0;
        bool compressed = false;
        int takersLeft = 0;
        quint64 order = 0;
    };
    using Place = QPair<QString, qint64>;

    void dropOldest();

    QHash<QString, int> m_senders;
    QHash<Place, Frame> m_frames;
    qint64 m_bytes = 0;
    quint64 m_order = 0;
};
