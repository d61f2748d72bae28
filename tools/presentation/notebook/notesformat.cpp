#include "tools/presentation/notebook/notesformat.h"

#include "classroom/classroomblock.h"
#include "document/propertykeys.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QIODevice>

namespace NotesFormat {

namespace {

bool refuse(QString *why, const char *text)
{
    if (why)
        *why = QCoreApplication::translate("NotesFormat", text);
    return false;
}

// Two string lengths is the least an entry can take, one entry count the least a map can.
constexpr qint64 SmallestEntry = 8;
constexpr qint64 SmallestMap = 4;

// zlib adds at most a few bytes per 16 KiB to what it cannot shrink: a file larger than this
// holds more than any notebook may unpack to.
constexpr qint64 LargestFile = qint64(MaximumPayload) + MaximumPayload / 100 + 64;

} // namespace

QByteArray write(const BPropertiesList &maps)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    out << qint32(maps.size());
    for (const BProperties &map : maps)
        out << map;
    return qCompress(payload);
}

bool read(const QByteArray &bytes, BPropertiesList &maps, QString *why)
{
    if (bytes.isEmpty())
        return refuse(why, "The notes are empty.");
    // The same block as the classroom's messages: the declared length is checked before a byte is
    // inflated, and the stream may not run past it.
    ClassroomBlock::Result inflated = ClassroomBlock::Result::Ok;
    const QByteArray payload = ClassroomBlock::uncompress(bytes, MaximumPayload, &inflated);
    if (inflated == ClassroomBlock::Result::TooLarge)
        return refuse(why, "The notes claim to be larger than any notes can be.");
    if (inflated != ClassroomBlock::Result::Ok)
        return refuse(why, "The notes are damaged: they do not unpack.");

    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_5_6);
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0 || count > payload.size() / SmallestMap)
        return refuse(why, "The notes are damaged: their object count is wrong.");
    if (count > MaximumObjects) {
        if (why)
            *why = QCoreApplication::translate("NotesFormat", "The notes hold %1 objects, more than the %2 a "
                                                              "notebook takes.")
                       .arg(count)
                       .arg(MaximumObjects);
        return false;
    }
    qint64 textCharacters = 0;
    // Nothing is reserved by the stored counts: a list grows only by the maps really read.
    BPropertiesList read;
    for (qint32 i = 0; i < count; ++i) {
        quint32 entries = 0;
        in >> entries;
        const qint64 left = payload.size() - in.device()->pos();
        if (in.status() != QDataStream::Ok || entries > left / SmallestEntry)
            return refuse(why, "The notes are damaged: an object is cut short.");
        BProperties map;
        for (quint32 n = 0; n < entries; ++n) {
            QString key;
            QString value;
            in >> key >> value;
            if (in.status() != QDataStream::Ok)
                return refuse(why, "The notes are damaged: an object is cut short.");
            if (key == Keys::HtmlText) {
                textCharacters += value.size();
                if (textCharacters > MaximumTextCharacters)
                    return refuse(why, "The notes hold more text than a notebook takes.");
            }
            map.insert(key, value);
        }
        read.append(map);
    }
    maps = read;
    return true;
}

bool readFile(const QString &path, QByteArray &bytes, QString *why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    // Read no further than the bound, whatever the file says its size is.
    const QByteArray read = file.read(LargestFile + 1);
    if (read.size() > LargestFile)
        return refuse(why, "The file is too large to be notes.");
    bytes = read;
    return true;
}

} // namespace NotesFormat
