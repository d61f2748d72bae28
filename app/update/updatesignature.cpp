/*
 * Checks a detached signature against a file's bytes with OpenSSL's EVP functions. verifyFile
 * tests the signature's size, has readPublicKey load and vet the key, then feeds the file block by
 * block into one SHA-256 verification context and compares at the end. Each failure goes through
 * fail, which writes the reason and returns false, so a caller can return its result directly.
 * OpenSSL objects sit in unique_ptrs, so the early returns free them.
 */
#include "app/update/updatesignature.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace UpdateSignature {
namespace {

struct KeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct ContextFree
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};
struct BioFree
{
    void operator()(BIO *bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

Key readPublicKey(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("the public key %1 cannot be read: %2").arg(path, file.errorString()));
        return nullptr;
    }
    // The extra byte tells a file at the limit from one beyond it.
    const QByteArray pem = file.read(MaxKeyBytes + 1);
    if (pem.size() > MaxKeyBytes) {
        fail(error, QStringLiteral("the public key %1 is too large").arg(path));
        return nullptr;
    }
    // The BIO reads pem's memory without copying it, so pem has to outlive bio; being declared
    // earlier, it does.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), pem.size()));
    Key key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key) {
        fail(error, QStringLiteral("the public key %1 is not a PEM public key").arg(path));
        return nullptr;
    }
    const int type = EVP_PKEY_base_id(key.get());
    if (type != EVP_PKEY_RSA && type != EVP_PKEY_EC) {
        fail(error, QStringLiteral("the public key %1 is neither an RSA nor an EC key").arg(path));
        return nullptr;
    }
    return key;
}

} // namespace

bool verifyFile(const QString &filePath, const QByteArray &signature, const QString &publicKeyPath,
                QString *error)
{
    if (signature.isEmpty() || signature.size() > MaxSignatureBytes)
        return fail(error, QStringLiteral("the signature is empty or too large"));
    const Key key = readPublicKey(publicKeyPath, error);
    if (!key)
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("the package cannot be read: %1").arg(file.errorString()));
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        return fail(error, QStringLiteral("the signature check cannot start"));
    // Blocks of 65536 bytes keep memory use flat whatever the package's size: 150000 bytes take
    // reads of 65536, 65536 and 18928, then a read of 0 ends the loop.
    QByteArray block(1 << 16, Qt::Uninitialized);
    while (true) {
        const qint64 read = file.read(block.data(), block.size());
        if (read < 0)
            return fail(error, QStringLiteral("the package cannot be read: %1").arg(file.errorString()));
        if (read == 0)
            break;
        if (EVP_DigestVerifyUpdate(context.get(), block.constData(), size_t(read)) != 1)
            return fail(error, QStringLiteral("the signature check failed"));
    }
    const auto *bytes = reinterpret_cast<const unsigned char *>(signature.constData());
    // Only 1 means a match; a mismatch gives 0 and other errors may give a negative value, so
    // testing for non-zero would accept those.
    if (EVP_DigestVerifyFinal(context.get(), bytes, size_t(signature.size())) != 1)
        return fail(error, QStringLiteral("the signature does not match the package"));
    return true;
}

} // namespace UpdateSignature
