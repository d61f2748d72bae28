#pragma once

#include <QByteArray>
#include <QString>

// The token files of the cloud sign-ins: the compressed record (Qt's qCompress layout) is kept
// encrypted with the user's key (Platform::protectSecret) in a file only the user can read. A
// file that holds the plain compressed layout, as older installations wrote it, is read too.
namespace ProtectedTokenFile {

enum class Result { Ok, Missing, OpenFailed, Empty, Unreadable };

// The compressed record, protection removed. On Missing, OpenFailed and Empty the error text
// (for OpenFailed) says why.
Result read(const QString &path, QByteArray *compressed, QString *error);
// Writes the compressed record protected; false with the reason when the file cannot be
// written or the user's key cannot be had (the record is then never written in the clear).
bool write(const QString &path, const QByteArray &compressed, QString *error);
// Removes the file: a signed-out account leaves no token behind.
void remove(const QString &path);

} // namespace ProtectedTokenFile
