/*
 * Encrypts secrets with AES-256-GCM under a random key kept in a file of the user. Both
 * protectSecret and unprotectSecret fetch the key through secretKey, which reads the file or
 * creates it on first use. The random nonce and the tag travel with the cipher text, so a stored
 * value needs only the key file to be read back. Failures give an empty string and a warning that
 * does not contain the secret.
 */
#include "app/platform/protectedstorage.h"

#include <QByteArray>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString prefix = QStringLiteral("lumora-protected:1:");
constexpr int keySize = 32;
constexpr int nonceSize = 12;
constexpr int tagSize = 16;

// Fills the key only on success. The checks work on the open descriptor, so they hold for the very
// file that is read, even if the path is replaced meanwhile.
bool readKey(const QByteArray &path, QByteArray *key)
{
    // O_NOFOLLOW makes the open fail when the key file itself is a link.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    bool ok =
        fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() && info.st_size == keySize;
    // Any permission for group or others is removed before use: mode 0644 leaves 044 under the
    // mask and becomes 0600. If that fails, the key is refused.
    if (ok && (info.st_mode & 077))
        ok = fchmod(fd, 0600) == 0;
    if (ok) {
        unsigned char bytes[keySize];
        ok = ::read(fd, bytes, keySize) == keySize;
        if (ok)
            *key = QByteArray(reinterpret_cast<const char *>(bytes), keySize);
    }
    ::close(fd);
    return ok;
}

// The key is filled before the file exists, so the caller may use it only when this returns true.
bool createKey(const QByteArray &path, QByteArray *key)
{
    unsigned char bytes[keySize];
    if (RAND_bytes(bytes, keySize) != 1)
        return false;
    *key = QByteArray(reinterpret_cast<const char *>(bytes), keySize);
    // O_EXCL fails on an existing file, so a key in use is never overwritten; values encrypted
    // under it would be lost. The mode given here keeps the file private from its first moment.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes, keySize) == keySize;
    ::close(fd);
    // A partly written file would be refused by readKey for its size and would block every later
    // createKey, so it is removed.
    if (!ok)
        ::unlink(path.constData());
    return ok;
}

bool secretKey(QByteArray *key)
{
    const QString path = Platform::secretKeyPath();
    // The result is not checked: without the folder, createKey fails and reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray native = QFile::encodeName(path);
    if (readKey(native, key))
        return true;
    if (createKey(native, key))
        return true;
    // Another process may have made it meanwhile.
    return readKey(native, key);
}

} // namespace

namespace Platform {

QString secretKeyPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/LumoraTeacher/secret.key");
}

bool isProtectedSecret(const QString &stored)
{
    return stored.startsWith(prefix);
}

QString protectSecret(const QString &secret)
{
    if (secret.isEmpty())
        return QString();
    QByteArray key;
    if (!secretKey(&key)) {
        qWarning() << "ProtectedStorage: no key for protected values, the secret is not stored.";
        return QString();
    }
    const QByteArray plain = secret.toUtf8();
    // Filled with new random bytes on each call, since GCM must not see a nonce twice under one
    // key. The same secret therefore gives a different text each time.
    QByteArray nonce(nonceSize, 0);
    // GCM adds no padding, so the cipher text is as long as the UTF-8 text.
    QByteArray cipher(plain.size(), 0);
    QByteArray tag(tagSize, 0);
    bool ok = RAND_bytes(reinterpret_cast<unsigned char *>(nonce.data()), nonceSize) == 1;
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int length = 0;
    // The cipher is chosen first, then the nonce length, and only then are key and nonce given,
    // because the length must be known by that time. The tag can be fetched only after the final
    // step.
    ok = ok && ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, nonceSize, nullptr) == 1 &&
         EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                            reinterpret_cast<const unsigned char *>(nonce.constData())) == 1 &&
         EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(cipher.data()), &length,
                           reinterpret_cast<const unsigned char *>(plain.constData()), plain.size()) == 1 &&
         EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(cipher.data()) + length, &length) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, tagSize, tag.data()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) {
        qWarning() << "ProtectedStorage: encryption failed, the secret is not stored.";
        return QString();
    }
    // A secret of 5 bytes gives 12 + 5 + 16 = 33 bytes, which are 44 base64 characters after the
    // prefix.
    return prefix + QString::fromLatin1((nonce + cipher + tag).toBase64());
}

QString unprotectSecret(const QString &stored)
{
    if (!isProtectedSecret(stored))
        return stored;
    const QByteArray data = QByteArray::fromBase64(stored.mid(prefix.size()).toLatin1());
    QByteArray key;
    // Fewer than 28 bytes cannot hold nonce and tag. The size is tested first, so such a value
    // does not cause a key file to be made.
    if (data.size() < nonceSize + tagSize || !secretKey(&key)) {
        qWarning() << "ProtectedStorage: a protected value cannot be read.";
        return QString();
    }
    const QByteArray nonce = data.left(nonceSize);
    QByteArray tag = data.right(tagSize);
    const QByteArray cipher = data.mid(nonceSize, data.size() - nonceSize - tagSize);
    QByteArray plain(cipher.size(), 0);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int length = 0;
    int total = 0;
    bool ok =
        ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, nonceSize, nullptr) == 1 &&
        EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                           reinterpret_cast<const unsigned char *>(nonce.constData())) == 1 &&
        EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(plain.data()), &length,
                          reinterpret_cast<const unsigned char *>(cipher.constData()), cipher.size()) == 1;
    // Kept because the final step overwrites length with its own count.
    total = length;
    // The final step compares the tag, so it must be set before. A wrong key or a changed byte
    // fails here, and the decrypted bytes are dropped.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, tagSize, tag.data()) == 1 &&
         EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(plain.data()) + total, &length) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) {
        qWarning() << "ProtectedStorage: a protected value cannot be read.";
        return QString();
    }
    return QString::fromUtf8(plain.constData(), total + length);
}

} // namespace Platform
