#pragma once

#include "files/zip/bzipblockdeflater.h"

#include <QIODevice>

// The bytes of one zip entry as they are produced: what is written here is deflated block by
// block on several threads (BZipBlockDeflater) and written to the archive's device in order, so
// that the producer goes on while the entry is compressed.
class BZipEntryStream : public QIODevice
{
public:
    explicit BZipEntryStream(QIODevice *archive);
    ~BZipEntryStream() override;

    // Deflates and writes what is left; false when compressing or writing failed. The results
    // below are then final.
    bool finish();
    quint32 crc() const { return m_deflater.crc(); }
    qint64 bytesIn() const { return m_deflater.bytesIn(); }
    qint64 bytesOut() const { return m_deflater.bytesOut(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    BZipBlockDeflater m_deflater;
    bool m_finished = false;
};
