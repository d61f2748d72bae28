#pragma once

#include <QString>

// Stored passwords in a form that only the same user can turn back into the password.
//
// The protected form is the text "lumora-protected:1:" followed by base64 of a 12-byte
// nonce, the AES-256-GCM cipher text and its 16-byte tag. The key is 32 random bytes in a
// file of mode 0600 in the user's configuration folder, made on first use. A stored value
// that does not start with that prefix is taken as a clear password of an older file.
namespace Platform {
bool isProtectedSecret(const QString &stored);
// The protected form of a secret; empty for an empty secret, and empty (never the clear
// text) when the key cannot be had.
QString protectSecret(const QString &secret);
// The secret of a stored value: a protected form is decrypted (empty on failure), any
// other text is returned as it is.
QString unprotectSecret(const QString &stored);
// The key file that protectSecret uses (for tests and the log).
QString secretKeyPath();
} // namespace Platform
