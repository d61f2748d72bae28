/*
 * Computes a SHA-256 piece by piece in an OpenSSL context that starts afresh whenever a result is
 * taken, so one object can serve several files in turn.
 */
#include "exchange/wire/filedigest.h"

#include <openssl/evp.h>

const QString FileDigest::MetaDataKey = QStringLiteral("M_Sha256");

FileDigest::FileDigest() : m_context(EVP_MD_CTX_new())
{
    reset();
}

FileDigest::~FileDigest()
{
    EVP_MD_CTX_free(m_context);
}

void FileDigest::reset()
{
    if (m_context)
        EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr);
}

void FileDigest::add(const char *data, qint64 size)
{
    if (m_context && size > 0)
        EVP_DigestUpdate(m_context, data, size_t(size));
}

QString FileDigest::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A missing context or a failed final step leaves length 0, which gives an empty string.
    if (!m_context || EVP_DigestFinal_ex(m_context, digest, &length) != 1)
        length = 0;
    // A finished context takes no more data until it is initialised again.
    reset();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex());
}
