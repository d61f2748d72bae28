#pragma once

#include <QByteArray>
#include <QString>

// The check of an update package's origin: a detached signature over the package's bytes
// (SHA-256 with an RSA or EC key, as "openssl dgst -sha256 -sign key.pem -out package.sig package"
// makes it), verified against the publisher's public key in PEM form.
namespace UpdateSignature {

// The largest signature and key file read (an RSA key of 16384 bits fits both).
constexpr int MaxSignatureBytes = 16 * 1024;
constexpr int MaxKeyBytes = 64 * 1024;

// True only when the signature verifies; otherwise false with the reason in error.
bool verifyFile(const QString &filePath, const QByteArray &signature, const QString &publicKeyPath,
                QString *error = nullptr);

} // namespace UpdateSignature
