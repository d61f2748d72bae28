#pragma once

#include <Qt>

// Where a queue row of the file-exchange window keeps what it knows of its transfer: the
// columns of the send and receive trees and the data roles under which the row carries its
// peer type, its transfer record, the note that travels with the file and its progress.
namespace QueueRow {

enum Column {
    TypeColumn = 0,
    FileColumn = 1,
    PeerColumn = 2,
    ProgressColumn = 3,
    StatusColumn = 4,
    ConfirmColumn = 5
};

// Column 0
constexpr int PeerTypeRole = Qt::UserRole;
// The transfer record while the transfer runs, as a void pointer; absent while the row waits.
constexpr int RecordRole = Qt::UserRole + 2;
constexpr int AnnotationRole = Qt::UserRole + 3;
constexpr int DueDateRole = Qt::UserRole + 4;
constexpr int RecipientIdRole = Qt::UserRole + 6;
constexpr int UdpRole = Qt::UserRole + 7;
// Set by the transport when the transfer ended: true only when the file arrived whole. Only such
// rows become history entries.
constexpr int SucceededRole = Qt::UserRole + 8;
// The job of a row queued with others for one file over TCP; such rows start together.
constexpr int TcpJobRole = Qt::UserRole + 9;

// Column 3
constexpr int DoneRole = Qt::UserRole + 3;
constexpr int TotalRole = Qt::UserRole + 4;

// Column 2: the sender's name on a send row.
constexpr int SenderNameRole = Qt::UserRole;
// Column 5: "1" while the row waits for the user's answer, else "0".
constexpr int ConfirmRole = Qt::UserRole;

} // namespace QueueRow
