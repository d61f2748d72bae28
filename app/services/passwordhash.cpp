/*
 * Makes and checks salted password hashes held in one line of text. hash() draws a salt, derives
 * the key and joins the four parts; matches() splits them and derives again with the stored salt
 * and iteration count. Both use derive(), whose empty result means failure, and neither keeps any
 * state.
 */
#include "app/services/passwordhash.h"

#include <QByteArray>
#include <QDebug>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

const QString Prefix = QStringLiteral("pbkdf2-sha256");
constexpr int SaltSize = 16;
constexpr int HashSize = 32;
// Enough to make guessing slow; a check runs only when someone types the password.
constexpr int Iterations = 120000;
// A stored form naming more is refused, so that a damaged file cannot make a check hang.
constexpr int MaximumIterations = 10000000;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(HashSize, '\0');
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), utf8.size(),
                          reinterpret_cast<const unsigned char *>(salt.constData()), salt.size(), iterations,
                          EVP_sha256(), out.size(), reinterpret_cast<unsigned char *>(out.data())) != 1)
        return QByteArray();
    return out;
}

} // namespace

namespace PasswordHash {

bool isHash(const QString &stored)
{
    // Only the prefix is looked at: a text that passes here may still be malformed, which
    // matches() finds out.
    return stored.startsWith(Prefix + QLatin1Char(':'));
}

QString hash(const QString &password)
{
    if (password.isEmpty())
        return QString();
    // A new salt for each call makes the same password give a different stored form every time.
    QByteArray salt(SaltSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), salt.size()) != 1) {
        qDebug() << "PasswordHash: no random salt could be had; nothing is stored";
        return QString();
    }
    const QByteArray derived = derive(password, salt, Iterations);
    if (derived.isEmpty())
        return QString();
    // Base64 contains no colon, so splitting at colons gives back exactly these four parts.
    return QStringList{Prefix, QString::number(Iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derived.toBase64())}
        .join(QLatin1Char(':'));
}

bool matches(const QString &password, const QString &stored)
{
    if (password.isEmpty() || !isHash(stored))
        return false;
    const QStringList parts = stored.split(QLatin1Char(':'));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    // The count comes from the stored form, so changing Iterations leaves existing hashes usable.
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < 1 || iterations > MaximumIterations)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    if (salt.isEmpty() || expected.size() != HashSize)
        return false;
    const QByteArray derived = derive(password, salt, iterations);
    // The size is tested first because a failed derivation is empty and must not be read for 32
    // bytes. CRYPTO_memcmp takes the same time wherever the first difference lies.
    return derived.size() == HashSize &&
           CRYPTO_memcmp(derived.constData(), expected.constData(), HashSize) == 0;
}

} // namespace PasswordHash
