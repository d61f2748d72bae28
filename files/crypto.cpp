/*
 * Encrypts and decrypts byte arrays with a key derived from a password, piece by piece or a whole
 * buffer at once. initEnc() and initDec() go through init(), which derives key and iv and readies
 * the OpenSSL context of that direction; encrypt() and decrypt() then feed that context through
 * run() until the final piece closes the stream. The static functions run this sequence on a local
 * object, and the check block functions use them to test a password.
 */
#include "files/crypto.h"

#include <QDebug>

#include <openssl/evp.h>

namespace {
// Only its first 8 characters take part in the derivation; files depend on them.
const char saltText[] = "5f0e92c4017d8b3e6a5c29f40d71e83b5c06a4f9e2d1708c3b6f5a94e0c27d18";
constexpr int SaltLength = 8;

// Stored files derive their key from the first n bytes of the password's UTF-16LE text,
// n being its number of code units.
QByteArray passwordBytes(const QString &password)
{
    QByteArray bytes;
    bytes.reserve(password.size() * 2);
    for (const QChar c : password) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    // The cut keeps half of the bytes: "ab" becomes 61 00 62 00 and leaves 61 00. Without it the
    // derived keys would change and stored files would no longer open.
    bytes.truncate(password.size());
    return bytes;
}
} // namespace

crypto::crypto(QObject *parent) : QObject(parent), m_salt(QByteArray(saltText)) {}

crypto::~crypto()
{
    // The object owns both contexts; freeing null does nothing, so a direction that was never
    // prepared needs no check.
    EVP_CIPHER_CTX_free(m_encContext);
    EVP_CIPHER_CTX_free(m_decContext);
}

bool crypto::initEnc(const QString &cipherName, const QString &password)
{
    qDebug() << "crypto: preparing encryption";
    return init(true, cipherName, password);
}

bool crypto::initDec(const QString &cipherName, const QString &password)
{
    qDebug() << "crypto: preparing decryption";
    return init(false, cipherName, password);
}

bool crypto::init(bool encrypting, const QString &cipherName, const QString &password)
{
    // A reference to the member pointer, so that a context created below stays for run() and the
    // next init.
    evp_cipher_ctx_st *&context = encrypting ? m_encContext : m_decContext;
    // Room for the largest key and iv of OpenSSL. Both directions may overwrite these buffers in
    // turn, because a prepared context holds its own copy.
    m_key.fill(0, 64);
    m_iv.fill(0, 16);
    if (!context)
        context = EVP_CIPHER_CTX_new();
    else
        EVP_CIPHER_CTX_reset(context);
    if (!context)
        return false;

    const EVP_CIPHER *cipher = EVP_get_cipherbyname(cipherName.toLocal8Bit().constData());
    const EVP_MD *digest = EVP_get_digestbyname("md5");
    if (!cipher || !digest) {
        EVP_CIPHER_CTX_reset(context);
        return false;
    }
    const QByteArray data = passwordBytes(password);
    // For aes-256-cbc this fills 32 key bytes and 16 iv bytes, 48 in all, from three chained MD5
    // results of 16 bytes. Another digest or count would give other keys.
    const int derived = EVP_BytesToKey(
        cipher, digest, reinterpret_cast<const unsigned char *>(m_salt.constData()),
        reinterpret_cast<const unsigned char *>(data.constData()), data.size(), 1,
        reinterpret_cast<unsigned char *>(m_key.data()), reinterpret_cast<unsigned char *>(m_iv.data()));
    if (derived == 0 || m_key.isEmpty() || m_iv.isEmpty())
        return false;
    const auto *key = reinterpret_cast<const unsigned char *>(m_key.constData());
    const auto *iv = reinterpret_cast<const unsigned char *>(m_iv.constData());
    const int ok = encrypting ? EVP_EncryptInit_ex(context, cipher, nullptr, key, iv)
                              : EVP_DecryptInit_ex(context, cipher, nullptr, key, iv);
    return ok == 1;
}

QByteArray crypto::encrypt(const QByteArray &data, bool final)
{
    return run(true, data, final);
}

QByteArray crypto::decrypt(const QByteArray &data, bool final)
{
    return run(false, data, final);
}

QByteArray crypto::run(bool encrypting, const QByteArray &data, bool final)
{
    evp_cipher_ctx_st *context = encrypting ? m_encContext : m_decContext;
    if (!context)
        return QByteArray();
    // Room for a block held back from the last call and one of padding, 16 bytes each with AES.
    // Encrypting 20 bytes at once writes 16 in the update and 16 in the final step.
    QByteArray out(data.size() + 32, Qt::Uninitialized);
    auto *outBytes = reinterpret_cast<unsigned char *>(out.data());
    const auto *inBytes = reinterpret_cast<const unsigned char *>(data.constData());
    int length = 0;
    const int updated = encrypting ? EVP_EncryptUpdate(context, outBytes, &length, inBytes, data.size())
                                   : EVP_DecryptUpdate(context, outBytes, &length, inBytes, data.size());
    if (updated != 1) {
        EVP_CIPHER_CTX_reset(context);
        return QByteArray();
    }
    if (final) {
        int last = 0;
        const int finished = encrypting ? EVP_EncryptFinal_ex(context, outBytes + length, &last)
                                        : EVP_DecryptFinal_ex(context, outBytes + length, &last);
        EVP_CIPHER_CTX_reset(context);
        if (finished != 1)
            return QByteArray();
        length += last;
    }
    out.truncate(length);
    return out;
}

bool crypto::encryptData(QByteArray &data, const QString &password, const QString &cipherName)
{
    crypto cipher;
    if (!cipher.initEnc(cipherName, password)) {
        qWarning() << "crypto object was not initialized for encryption";
        return false;
    }
    data = cipher.encrypt(data, true);
    return true;
}

bool crypto::decryptData(QByteArray &data, const QString &password, const QString &cipherName)
{
    crypto cipher;
    if (!cipher.initDec(cipherName, password)) {
        qWarning() << "crypto object was not initialized for decryption";
        return false;
    }
    data = cipher.decrypt(data, true);
    return true;
}

QByteArray crypto::checkPhrase()
{
    return QByteArrayLiteral("LumoraSorvel001");
}

QByteArray crypto::checkBlock(const QString &password, const QString &cipherName)
{
    // With AES-CBC its 15 bytes and one byte of padding fill exactly one block, so the result has
    // 16 bytes.
    QByteArray block = checkPhrase();
    if (!encryptData(block, password, cipherName))
        return QByteArray();
    return block;
}

crypto::PasswordCheck crypto::verifyCheckBlock(const QByteArray &block, const QString &password,
                                               const QString &cipherName)
{
    QByteArray plain = block;
    if (!decryptData(plain, password, cipherName))
        return CipherUnavailable;
    // A wrong password usually fails on the padding and leaves plain empty; when the padding
    // happens to fit, the comparison still tells. An empty block ends as PasswordWrong too.
    return plain == checkPhrase() ? PasswordMatches : PasswordWrong;
}
