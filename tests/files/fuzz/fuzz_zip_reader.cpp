// Feeds arbitrary bytes to the zip reader: the directory scan, every entry's data and a full
// extraction into a scratch folder. The first byte picks how much of the input is a header in
// front of the archive, as in native documents.
#include "files/zip/bzipreader.h"

#include <QBuffer>
#include <QDir>
#include <QIODevice>
#include <QTemporaryDir>

#include <cstdint>

namespace {

class CountingDevice : public QIODevice
{
protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override { return size; }
};

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int header = data[0] % 16;
    QByteArray bytes(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(qMin<qint64>(header, bytes.size()));

    BZipReader reader(&buffer);
    const QVector<BZipEntryInfo> list = reader.entryList();
    for (int i = 0; i < reader.entryCount(); ++i) {
        const BZipEntryInfo info = reader.entryAt(i);
        reader.entryData(info.filePath);
        CountingDevice sink;
        sink.open(QIODevice::WriteOnly);
        reader.saveFileData(info.filePath, &sink);
    }
    if (list.size() <= 16) {
        static QTemporaryDir scratch;
        const QString folder = scratch.filePath(QStringLiteral("out"));
        reader.extractTo(folder);
        QDir(folder).removeRecursively();
    }
    return 0;
}
