#pragma once

#include <QByteArray>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector>

// The entries of an archive by name, as test rows carry them.
using EntryMap = QMap<QString, QByteArray>;
Q_DECLARE_METATYPE(EntryMap)

// Shared fixtures of the zip tests: external tools and hand-made archives.
namespace ZipTest {

struct ToolResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
// Runs a program with optional standard input; exitCode -1 when it could not run.
ToolResult runTool(const QString &program, const QStringList &arguments, const QByteArray &input = {});
// Runs a Python snippet; the snippet's argv holds the extra arguments.
ToolResult runPython(const QString &script, const QStringList &arguments = {});

QByteArray rawDeflate(const QByteArray &data);
quint32 crc32Of(const QByteArray &data);

// One entry of a hand-made archive; every field is written as given.
struct CraftEntry
{
    QByteArray name;
    QByteArray data; // as stored: already deflated for method 8
    quint16 method = 8;
    quint16 versionMadeBy = 0x0300;
    quint16 versionNeeded = 20;
    quint16 flags = 0;
    quint32 crc = 0;
    quint32 compressedSize = 0;
    quint32 uncompressedSize = 0;
    quint32 externalAttributes = 0x81a40000; // a regular file, rw-r--r--
};
// A deflated entry whose header fields are all correct.
CraftEntry deflatedEntry(const QByteArray &name, const QByteArray &content);
CraftEntry storedEntry(const QByteArray &name, const QByteArray &content);
// Offsets count from the start of the returned bytes plus offsetBase.
QByteArray craftZip(const QVector<CraftEntry> &entries, const QByteArray &comment = {},
                    quint32 offsetBase = 0);

// Position of the central directory entry of index i in an archive (for patching fields).
int centralEntryPosition(const QByteArray &archive, int index);

} // namespace ZipTest
