// Feeds arbitrary bytes to the classroom readers: frame reassembly in pieces of a size the first
// byte picks, the bounded inflating of each block, and the reading of each text (and of the raw
// bytes) as a classroom message and its log line, and as a vote.
#include "classroom/classroomblock.h"
#include "classroom/classroomxml.h"
#include "classroom/framereader.h"
#include "classroom/vote.h"
#include "classroom/xmlproperties.h"
#include "document/propertykeys.h"

#include <QXmlStreamReader>

#include <cstdint>

namespace {

constexpr int Limit = 1 << 20;

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// The reading order of a peer: the root's header, then the payload reader it selects.
void readMessage(const QByteArray &text)
{
    XmlProperties properties;
    QXmlStreamReader reader(text);
    bool headerRead = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.tokenType() == QXmlStreamReader::DTD)
            return;
        if (!reader.isStartElement())
            continue;
        if (!headerRead) {
            if (reader.name() != Keys::Lumora)
                return;
            ClassroomXml::readHeader(reader.attributes(), properties);
            headerRead = true;
        } else if (!properties.update.isEmpty()) {
            ClassroomXml::readDocumentUpdate(reader);
        } else if (reader.name() == Keys::Animation) {
            ClassroomXml::readAnimationSteps(reader);
        }
    }
    const QString message = QString::fromUtf8(text);
    ClassroomXml::forLog(text);
    Vote vote;
    vote.fromXml(message);
    vote.toXml(true);
}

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
    const int piece = 1 + data[0] % 64;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    FrameReader frames;
    QList<QByteArray> blocks;
    for (int at = 0; at < bytes.size(); at += piece) {
        if (frames.take(bytes.mid(at, piece), Limit, blocks) != FrameReader::Status::Ok)
            break;
    }
    for (const QByteArray &block : qAsConst(blocks))
        readMessage(ClassroomBlock::uncompress(block, Limit));
    readMessage(ClassroomBlock::uncompress(bytes, Limit));
    readMessage(bytes);
    return 0;
}
