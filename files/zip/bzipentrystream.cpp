/*
 * Passes each unbuffered write straight to the block deflater and closes the entry once, by
 * finish() or at the latest by the destructor; later writes return -1.
 */
#include "files/zip/bzipentrystream.h"

BZipEntryStream::BZipEntryStream(QIODevice *archive) : m_deflater(archive, "BZipEntryStream")
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

BZipEntryStream::~BZipEntryStream()
{
    finish();
}

qint64 BZipEntryStream::writeData(const char *data, qint64 size)
{
    if (m_finished || !m_deflater.write(data, size))
        return -1;
    return size;
}

bool BZipEntryStream::finish()
{
    if (!m_finished) {
        m_finished = true;
        m_deflater.finish();
        close();
    }
    return m_deflater.finish();
}
