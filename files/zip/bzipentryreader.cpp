/*
 * Delivers one archive entry's bytes, inflated or copied, while checking them against the declared
 * size and CRC. readData() calls fill() whenever the input is used up, and finishChecks() once the
 * data ends. Stored entries use the input fields of m_zs as their cursor too, so both methods
 * share the refill.
 */
#include "files/zip/bzipentryreader.h"

#include <QDebug>

BZipEntryReader::BZipEntryReader(QIODevice *archive, qint64 dataStart, const BZip::CentralEntry &entry,
                                 quint16 method, const QString &name, BZipBudget *budget)
    : m_archive(archive), m_nextIn(dataStart), m_remainingIn(entry.compressedSize),
      m_declared(entry.uncompressedSize), m_expectedCrc(entry.crc), m_stored(method == BZip::MethodStored),
      m_name(name), m_budget(budget)
{
    m_crc = crc32(0L, Z_NULL, 0);
    // Negative window bits select raw deflate data, without a zlib header.
    if (!m_stored)
        m_zsReady = inflateInit2(&m_zs, -MAX_WBITS) == Z_OK;
    if (m_stored && entry.compressedSize != entry.uncompressedSize)
        fail(QStringLiteral("stored entry sizes differ"));
    else if (!m_stored && !m_zsReady)
        fail(QStringLiteral("inflation init error"));
    // Unbuffered, since atEnd() looks only at this class's flags and would not see bytes waiting
    // in a QIODevice buffer.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

BZipEntryReader::~BZipEntryReader()
{
    if (m_zsReady)
        inflateEnd(&m_zs);
    // Nothing is reserved in this class, so the declared size must have been reserved by now. Of
    // 1000 declared bytes with 400 produced, 600 go back.
    if (m_budget)
        m_budget->giveBack(m_declared - m_produced);
}

// An empty entry is at its end only after a first read, which runs its checks.
bool BZipEntryReader::atEnd() const
{
    return m_done || m_failed;
}

// Logs only the first failure, and returns -1 so that readData() can pass it on.
qint64 BZipEntryReader::fail(const QString &why)
{
    if (!m_failed)
        qWarning().noquote() << "BZip:" << m_name << ":" << why;
    m_failed = true;
    setErrorString(why);
    return -1;
}

// The next compressed bytes from the archive, read at this entry's own place.
bool BZipEntryReader::fill()
{
    if (m_remainingIn == 0)
        return false;
    if (m_in.size() != BZip::ChunkSize)
        m_in.resize(BZip::ChunkSize);
    if (!m_archive->seek(m_nextIn))
        return false;
    const qint64 n = m_archive->read(m_in.data(), qMin<qint64>(m_remainingIn, BZip::ChunkSize));
    if (n <= 0)
        return false;
    // A short read is fine: the next call goes on from here.
    m_nextIn += n;
    m_remainingIn -= n;
    m_zs.next_in = reinterpret_cast<Bytef *>(m_in.data());
    m_zs.avail_in = uInt(n);
    return true;
}

bool BZipEntryReader::finishChecks()
{
    m_done = true;
    if (m_produced != m_declared) {
        fail(QStringLiteral("entry gave %1 bytes, declared %2").arg(m_produced).arg(m_declared));
        return false;
    }
    if (m_crc != m_expectedCrc) {
        fail(QStringLiteral("CRC mismatch"));
        return false;
    }
    return true;
}

qint64 BZipEntryReader::readData(char *data, qint64 maxSize)
{
    if (m_failed)
        return -1;
    if (m_done || maxSize <= 0)
        return 0;
    qint64 given = 0;
    while (given < maxSize && !m_done) {
        // With no input left to fetch, inflate() is still called, as it may hold output back.
        if (m_zs.avail_in == 0 && m_remainingIn > 0 && !fill())
            return fail(QStringLiteral("error reading data from device"));
        const qint64 room = qMin<qint64>(maxSize - given, BZip::ChunkSize);
        qint64 have = 0;
        bool ended = false;
        if (m_stored) {
            have = qMin<qint64>(room, m_zs.avail_in);
            memcpy(data + given, m_zs.next_in, size_t(have));
            m_zs.next_in += have;
            m_zs.avail_in -= uInt(have);
            ended = m_remainingIn == 0 && m_zs.avail_in == 0;
        } else {
            m_zs.next_out = reinterpret_cast<Bytef *>(data + given);
            m_zs.avail_out = uInt(room);
            const int ret = inflate(&m_zs, Z_NO_FLUSH);
            if (ret == Z_NEED_DICT || ret == Z_DATA_ERROR || ret == Z_MEM_ERROR || ret == Z_STREAM_ERROR)
                return fail(QStringLiteral("inflation error %1 %2")
                                .arg(ret)
                                .arg(QLatin1String(m_zs.msg ? m_zs.msg : "")));
            have = room - m_zs.avail_out;
            ended = ret == Z_STREAM_END;
            // No output, no input and no end of stream: another round could not get further.
            if (!ended && have == 0 && m_zs.avail_in == 0 && m_remainingIn == 0)
                return fail(QStringLiteral("compressed data ends before the end of its stream"));
        }
        // Checked before counting, so m_produced never passes m_declared and the destructor gives
        // back no negative amount.
        if (m_produced + have > m_declared)
            return fail(
                QStringLiteral("entry inflates beyond its declared size of %1 bytes").arg(m_declared));
        m_crc = crc32(m_crc, reinterpret_cast<const Bytef *>(data + given), uInt(have));
        m_produced += have;
        given += have;
        // A failed check turns the whole call into -1, even when it has already put bytes into
        // data.
        if (ended && !finishChecks())
            return -1;
    }
    return given;
}
