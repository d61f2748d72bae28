#pragma once

#include <QByteArray>
#include <QString>
#include <QTime>

// The Drive sign-in kept from one run to the next: the tokens, the stored authorisation code and
// how far the authorisation went, in the protected token file "googledrive.token".
namespace PellanGoogleDrive {

struct TokenRecord
{
    enum AuthState { NotAuthorized = 0, CodeRequested = 1, TokensHeld = 2 };

    QString accessToken;
    QString refreshToken;
    // Not interpreted: read and written back as it is.
    QString reserved;
    QString authCode;
    QTime expiryTime;
    qint32 authState = NotAuthorized;

    // Null strings, an invalid expiry and state 0, as a new record.
    void clear() { *this = TokenRecord(); }

    // The record as a data stream, compressed in Qt's layout (4-byte length, then zlib).
    QByteArray toCompressed() const;
    // False when the bytes hold no record; a record whose bytes do not uncompress reads as empty.
    bool fromCompressed(const QByteArray &compressed);
};

// Reads the record from the file; false (with the record untouched) when there is none to read.
bool readTokenFile(const QString &path, TokenRecord *record);
// Writes the record protected for the current user.
bool writeTokenFile(const QString &path, const TokenRecord &record);

} // namespace PellanGoogleDrive
