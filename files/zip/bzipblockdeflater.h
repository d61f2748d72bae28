#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <deque>
#include <memory>

class QIODevice;

// An entry's bytes deflated a block at a time on several threads, and written to the archive's
// device in order by the thread that hands them in. Each block of BlockSize bytes is a deflate
// stream of its own, primed with the 32 KiB before it and ended on a byte boundary (a sync
// flush), the last one finished: one after another the blocks are a single raw deflate stream,
// which any inflater reads as it reads any other. Where the input is cut between writes makes no
// difference to the bytes, and an entry of one block comes out as deflating it whole always did.
class BZipBlockDeflater
{
public:
    static constexpr int BlockSize = 1 << 20;

    // who names the writer in the log.
    BZipBlockDeflater(QIODevice *archive, const char *who);
    ~BZipBlockDeflater();
    BZipBlockDeflater(const BZipBlockDeflater &) = delete;
    BZipBlockDeflater &operator=(const BZipBlockDeflater &) = delete;

    // False once deflating or writing has failed; what comes after is dropped.
    bool write(const char *data, qint64 size);
    // Deflates and writes what is left; false when anything failed. The results below are then final.
    bool finish();
    quint32 crc() const { return m_crc; }
    qint64 bytesIn() const { return m_bytesIn; }
    qint64 bytesOut() const { return m_bytesOut; }

    // One block as a deflate stream primed with the dictionary, finished when last; empty on failure.
    static QByteArray deflateBlock(const QByteArray &input, const QByteArray &dictionary, bool last);

private:
    struct Block;
    void hand(bool last);
    // Writes the finished blocks at the head, waiting for the head while more than wait are under way.
    void writeFinished(int wait);
    bool writeOut(const QByteArray &bytes);

    QIODevice *m_archive;
    const char *m_who;
    QByteArray m_pending;
    QByteArray m_dictionary; // the last 32 KiB handed
    std::deque<std::shared_ptr<Block>> m_underWay;
    quint32 m_crc = 0;
    qint64 m_bytesIn = 0;
    qint64 m_bytesOut = 0;
    bool m_failed = false;
    bool m_finished = false;
};
