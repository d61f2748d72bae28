#pragma once

#include <QByteArray>
#include <QString>

struct evp_md_ctx_st;

// The SHA-256 of a file's bytes as they go by, in order. On the UDP data path the sender tells
// each recipient over its own TCP connection what the whole file's digest is, and a recipient
// keeps the file only when the bytes it got have that digest: a datagram forged by anyone who
// learnt the job's key (another recipient of the job) spoils the copy, never replaces the file.
class FileDigest
{
public:
    // The metadata key under which the sender gives the digest, as 64 hexadecimal digits. A
    // recipient that knows only the note and the due date drops it with the other keys.
    static const QString MetaDataKey;

    FileDigest();
    ~FileDigest();
    FileDigest(const FileDigest &) = delete;
    FileDigest &operator=(const FileDigest &) = delete;

    void reset();
    void add(const char *data, qint64 size);
    void add(const QByteArray &bytes) { add(bytes.constData(), bytes.size()); }
    // The digest of what was added, as lower-case hexadecimal digits; adding starts again.
    QString hex();

private:
    evp_md_ctx_st *m_context = nullptr;
};
