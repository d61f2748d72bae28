#pragma once

#include "files/zip/bzipbounds.h"
#include "files/zip/bzipformat.h"

#include <QByteArray>
#include <QIODevice>

#include <zlib.h>

// One entry of an archive read as it is inflated: a sequential device that takes the compressed
// bytes from the archive's device only as its reader asks for more. It seeks to its own place
// before each read, so other entries may be read from the same device in between. A read fails
// (-1, with errorString() set) when the data is damaged, ends early, or its size or CRC does not
// match at the end.
class BZipEntryReader : public QIODevice
{
public:
    // dataStart: the first compressed byte on the archive's device. The entry's declared size is
    // reserved in the budget (when one is given); what it did not give goes back at the end.
    BZipEntryReader(QIODevice *archive, qint64 dataStart, const BZip::CentralEntry &entry, quint16 method,
                    const QString &name, BZipBudget *budget = nullptr);
    ~BZipEntryReader() override;

    bool isSequential() const override { return true; }
    bool atEnd() const override;
    // True once every byte was delivered and checked.
    bool isComplete() const { return m_done && !m_failed; }
    bool hasFailed() const { return m_failed; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    bool fill();
    qint64 fail(const QString &why);
    bool finishChecks();

    QIODevice *m_archive;
    qint64 m_nextIn;
    qint64 m_remainingIn;
    qint64 m_declared;
    quint32 m_expectedCrc;
    bool m_stored;
    QString m_name;
    QByteArray m_in;
    z_stream m_zs = {};
    bool m_zsReady = false;
    quint32 m_crc = 0;
    qint64 m_produced = 0;
    bool m_done = false;
    bool m_failed = false;
    BZipBudget *m_budget;
};
