// Feeds arbitrary bytes to the file exchange's readers: the connection's frame reader in pieces
// of a size the first byte picks, each payload and body it cuts out, the data of every message
// kind (the introduction, the file announcement and the name the file is saved under, texts, the
// metadata), and the same bytes as a UDP datagram and as a history file. A saved name that could
// leave the save folder stops the run.
#include "exchange/connection/client.h"
#include "exchange/transfer/savename.h"
#include "exchange/udp/udpdatagram.h"
#include "exchange/window/historyfile.h"
#include "exchange/wire/configconnection.h"
#include "exchange/wire/message.h"
#include "exchange/wire/metadata.h"

#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

void check(bool holds)
{
    if (!holds)
        abort();
}

// The name a received file gets must stay a plain name inside the save folder.
void checkSavedName(const QString &peerPath)
{
    const QString name = SaveName::cleanName(peerPath);
    check(!name.isEmpty());
    check(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')));
    check(name != QLatin1String(".") && name != QLatin1String(".."));
    check(name.toUtf8().size() <= SaveName::MaximumBytes);
    for (const QChar c : name)
        check(c.category() != QChar::Other_Control);
    for (int n = -1; n < 3; ++n) {
        const QString candidate = SaveName::candidate(name, n);
        check(!candidate.contains(QLatin1Char('/')) && candidate != QLatin1String(".."));
    }
}

void readData(const Message &message)
{
    switch (message.type) {
    case REQ_ConfigConnection:
    case REC_ConfigConnection: {
        QDataStream in(message.data);
        FileExchangeWire::prepare(in);
        ConfigConnection config;
        readConfigConnection(in, config);
        check(config.recipientName.isNull());
        FileExchangeWire::isHandshake(config.handshake);
        break;
    }
    case REC_FileInfo: {
        QString path;
        qint64 size = 0;
        if (FileExchangeWire::readFileInfo(message.data, &path, &size))
            check(size >= 0);
        checkSavedName(path);
        break;
    }
    case REC_Message:
    case REC_ErrorMessage:
    case REC_AbortMessage:
        FileExchangeWire::readText(message.data);
        break;
    case REC_FileMetaData: {
        QDataStream in(message.data);
        FileExchangeWire::prepare(in);
        QHash<QString, QVariant> map;
        if (MetaData::read(in, &map))
            check(MetaData::known(map).size() <= 2);
        break;
    }
    default:
        break;
    }
}

void readPayload(const QByteArray &payload)
{
    qint32 type = 0;
    QByteArray compressed;
    if (!FileExchangeWire::readPayload(payload, &type, &compressed))
        return;
    const QByteArray body = FileExchangeWire::inflate(compressed);
    check(body.size() <= FileExchangeWire::MaximumBody);
    Message message;
    if (FileExchangeWire::readBody(body, &message))
        readData(message);
}

// The connection's frame reader without a socket: the cap as the connection checks it, and each
// payload read as the demultiplexer and the handler read it.
class Frames : public Client
{
public:
    Frames() : Client(nullptr, nullptr, QStringLiteral("fuzz")) {}
    void take(const QByteArray &bytes) { takeBytes(bytes); }
    bool closed = false;

protected:
    bool isOpen() const override { return !closed; }
    bool checkPayloadSize(quint32 size) override
    {
        closed = size > FileExchangeWire::MaximumFrame;
        return !closed;
    }
    void processPacket() override
    {
        check(quint32(m_packet.size()) == m_packetSize && m_packetSize <= FileExchangeWire::MaximumFrame);
        if (m_packet.isEmpty()) {
            closed = true;
            return;
        }
        readPayload(m_packet);
    }
};

void readDatagram(const QByteArray &datagram)
{
    const qint64 length = UdpDatagram::announcedLength(datagram);
    if (length < 0 || length > UdpDatagram::MaximumPayload)
        return;
    // The fields before the tag are what a peer of the job shapes: they get a tag that checks,
    // so that the reader behind it is reached.
    const QByteArray key(UdpDatagram::KeySize, 'k');
    const QByteArray fields = datagram.mid(UdpDatagram::HeaderSize);
    UdpDatagram::Payload payload;
    const QByteArray tagged = fields + UdpDatagram::tagOf(key, fields.constData(), fields.size());
    if (!UdpDatagram::decode(tagged, key, &payload))
        return;
    Message message;
    if (FileExchangeWire::readBody(FileExchangeWire::inflate(payload.compressed), &message))
        readData(message);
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
    Frames frames;
    for (int at = 0; at < bytes.size() && !frames.closed; at += piece)
        frames.take(bytes.mid(at, piece));
    readPayload(bytes);
    readDatagram(bytes);
    HistoryFile::decode(bytes);
    return 0;
}
