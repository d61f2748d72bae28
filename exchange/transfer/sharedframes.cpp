/*
 * Holds ready frames in one process-wide store, counted by the senders that still need them. A
 * sender joins under the file's key, tries take for each chunk, calls keep when it had to build
 * the frame itself, and leaves at the end. Joining has to come first, because keep works out the
 * number of takers from the senders present. There is no lock, so all callers must share one
 * thread.
 */
#include "exchange/transfer/sharedframes.h"

#include <QDateTime>
#include <QFileInfo>

SharedFrames &SharedFrames::instance()
{
    static SharedFrames frames;
    return frames;
}

QString SharedFrames::keyOf(const QString &path)
{
    // The canonical path gives one key to a file reached through different links.
    const QFileInfo info(path);
    return QStringLiteral("%1\n%2\n%3")
        .arg(info.canonicalFilePath())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

void SharedFrames::join(const QString &key)
{
    ++m_senders[key];
}

void SharedFrames::leave(const QString &key)
{
    auto sender = m_senders.find(key);
    if (sender == m_senders.end())
        return;
    // Frames stay while another sender of the file remains; the last one out clears them.
    if (--sender.value() > 0)
        return;
    m_senders.erase(sender);
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        if (it.key().first == key) {
            m_bytes -= it.value().bytes.size();
            it = m_frames.erase(it);
        } else {
            ++it;
        }
    }
}

QByteArray SharedFrames::take(const QString &key, qint64 offset, int *length, bool *compressed)
{
    auto it = m_frames.find(Place(key, offset));
    if (it == m_frames.end())
        return QByteArray();
    // Held in a local because the erase below destroys the entry.
    const QByteArray bytes = it.value().bytes;
    *length = it.value().length;
    *compressed = it.value().compressed;
    if (--it.value().takersLeft <= 0) {
        m_bytes -= bytes.size();
        m_frames.erase(it);
    }
    return bytes;
}

void SharedFrames::keep(const QString &key, qint64 offset, int length, bool compressed,
                        const QByteArray &frame)
{
    // Alone with the file, nobody else would take it.
    const int others = m_senders.value(key) - 1;
    if (others <= 0 || m_frames.contains(Place(key, offset)))
        return;
    // A frame larger than the whole limit empties the store and is still kept.
    while (m_bytes + frame.size() > MaximumBytes && !m_frames.isEmpty())
        dropOldest();
    // With three senders, others is 2, so the second take removes the frame.
    m_frames.insert(Place(key, offset), Frame{frame, length, compressed, others, m_order++});
    m_bytes += frame.size();
}

void SharedFrames::dropOldest()
{
    // The hash has no order, so the lowest order number is searched for; the store must not be
    // empty.
    auto oldest = m_frames.begin();
    for (auto it = m_frames.begin(); it != m_frames.end(); ++it) {
        if (it.value().order < oldest.value().order)
            oldest = it;
    }
    m_bytes -= oldest.value().bytes.size();
    m_frames.erase(oldest);
}
