#pragma once

#include "exchange/wire/bodycompression.h"

#include <QByteArray>
#include <QDataStream>
#include <QString>

// The file exchange's two-field record, used for the payload of a frame and for the message
// body inside it.
struct Message
{
    Message() = default;
    Message(qint32 type, const QByteArray &data) : type(type), data(data) {}

    qint32 type = 0;
    QByteArray data;
};

// The message types of the file-exchange protocol; their values are on the wire.
enum MessageType : qint32 {
    Invalid = 0,
    REQ_ConfigConnection = 1,
    REC_ConfigConnection = 2,
    REC_FileInfo = 3,
    REQ_GetData = 4,
    REC_GetData = 5,
    REC_Message = 6,
    REC_ErrorMessage = 7,
    REC_AbortMessage = 8,
    REC_FileMetaData = 9,
    REC_OnFileMetaData = 10,
    REC_SendCompleted = 11,
    REQ_PauseSend = 12,
    // Reserved: never sent, and an unknown type when received.
    REQ_ResumeSend = 13,
};

QDataStream &operator<<(QDataStream &out, const Message &message);
QDataStream &operator>>(QDataStream &in, Message &message);

namespace FileExchangeWire {

// Every stream of the protocol is at the format of Qt 5.6 and 5.7, which the peers speak.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_5_6;
// The only payload type.
constexpr qint32 FileExchangePayload = 1;
// The largest frame payload a reader takes; a longer one is a peer that does not speak this.
constexpr quint32 MaximumFrame = 131072;
// The largest file chunk in one data message.
constexpr int ChunkSize = 65536;
// The largest message body a reader inflates, whatever it was compressed from: a full chunk with
// its two fields is 65544 bytes; a note that travels with a file may be longer, but no legal
// body is longer than this. A chunk of zeros shrinks to a thousandth: bodies are bounded by
// their length, never by a ratio.
constexpr int MaximumBody = 1 << 20;

// A stream over the bytes, at the protocol's format.
void prepare(QDataStream &stream);
// The body of a message: its type, then its data, on a fresh stream.
QByteArray body(const Message &message);
// The same for data given by its bytes, written as a (non-null) byte array.
QByteArray body(qint32 type, const char *data, int size);
// A message's data: each value written on a fresh stream, in order.
template <typename... Values> QByteArray data(const Values &...values)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    prepare(out);
    (out << ... << values);
    return bytes;
}
// The whole frame that carries a body: the payload length, then the payload (its type and the
// compressed body).
// A large body is compressed only when mayCompress and it shrinks; *outcome says which.
QByteArray frame(const QByteArray &body, qint32 payloadType = FileExchangePayload, bool mayCompress = true,
                 BodyCompression::Outcome *outcome = nullptr);

// A payload read back: its type and the compressed body. False when the payload is cut short or
// runs on past the body.
bool readPayload(const QByteArray &payload, qint32 *type, QByteArray *compressed);
// The body inflated, never beyond MaximumBody however well it compressed; empty when it is
// damaged or claims more.
QByteArray inflate(const QByteArray &compressed);
// The message a body holds; false when the body is cut short or runs on past its data.
bool readBody(const QByteArray &body, Message *message);
// The data of a file announcement: the sender's name of the file and its size; false when the
// data is cut short or the size is negative.
bool readFileInfo(const QByteArray &data, QString *path, qint64 *size);
// The text of a text, error or abort message; empty when there is none.
QString readText(const QByteArray &data);

} // namespace FileExchangeWire
