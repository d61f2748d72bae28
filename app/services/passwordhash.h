#pragma once

#include <QString>

// Passwords that are only ever compared, kept as a salted PBKDF2-HMAC-SHA256 hash in the text
// form "pbkdf2-sha256:<iterations>:<base64 salt>:<base64 hash>".
namespace PasswordHash {
bool isHash(const QString &stored);
// The stored form of a password; empty for an empty password or when no random salt can be had.
QString hash(const QString &password);
// Whether the typed password is the one the stored form was made from. An empty password or an
// empty or malformed stored form never matches.
bool matches(const QString &password, const QString &stored);
} // namespace PasswordHash
