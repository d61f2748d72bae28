/*
 * Makes a fresh key pair with OpenSSL, writes the public half to a PEM file and keeps the private
 * half in memory to sign byte arrays with SHA-256. The constructor reports no failure, so a caller
 * asks isValid() before it signs.
 */
#include "signingkey.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

struct SigningKey::Key
{
    EVP_PKEY *key = nullptr;
    ~Key() { EVP_PKEY_free(key); }
};

SigningKey::SigningKey(const QString &publicKeyPath, Kind kind) : m_key(new Key), m_path(publicKeyPath)
{
    m_key->key = kind == Rsa ? EVP_RSA_gen(2048) : EVP_EC_gen("P-256");
    if (!m_key->key)
        return;
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, m_key->key);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QFile file(publicKeyPath);
    if (file.open(QIODevice::WriteOnly))
        file.write(data, size);
    BIO_free(bio);
}

SigningKey::~SigningKey() = default;

bool SigningKey::isValid() const
{
    return m_key->key && QFile::exists(m_path);
}

QByteArray SigningKey::sign(const QByteArray &data) const
{
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    QByteArray signature;
    size_t size = 0;
    // Without a buffer, EVP_DigestSign reports just the largest possible size. An EC signature can
    // come out shorter, so the array is cut to what the second call reports. A failed step gives
    // an empty array.
    if (EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, m_key->key) == 1 &&
        EVP_DigestSign(context, nullptr, &size, reinterpret_cast<const unsigned char *>(data.constData()),
                       size_t(data.size())) == 1) {
        signature.resize(int(size));
        if (EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &size,
                           reinterpret_cast<const unsigned char *>(data.constData()),
                           size_t(data.size())) == 1)
            signature.resize(int(size));
        else
            signature.clear();
    }
    EVP_MD_CTX_free(context);
    return signature;
}
