#include "files/sorvel/sorvelfile.h"

#include "files/bdocumentmanager.h"
#include "files/crypto.h"
#include "files/formatregistry.h"
#include "files/zip/bzipentryreader.h"

#include <QBuffer>
#include <QDebug>

namespace {
const FormatRegistry::Registration sorvelfileRegistration(BDocumentManager::SorvelFormat,
                                                          [] { return new SorvelFile; });
// The part of pages.xml read before parsing starts: a small file is checked whole before the
// document is touched.
constexpr qint64 PagesHeadSize = 1 << 20;
} // namespace

SorvelFile::SorvelFile(QObject *parent) : IOPages(parent)
{
    m_isNativeFormat = true;
    setPackage(&m_zip);
}

SorvelFile::~SorvelFile()
{
    stopReading();
}

void SorvelFile::stopReading()
{
    // the rest of pages.xml is read through the zip reader, which goes after it
    m_pagesRest.reset();
    m_zip.stopReading();
    if (m_decrypted) {
        m_decrypted->close();
        delete m_decrypted;
        m_decrypted = nullptr;
    }
    m_decryptedBytes.clear();
}

namespace {
// The check phrase encrypted: one AES block.
constexpr int CheckBlockSize = 16;
// An encrypted package is decrypted in memory beside its ciphertext.
constexpr qint64 MaxEncryptedBytes = qint64(768) << 20;
} // namespace

QString SorvelFile::damagedText() const
{
    return tr("The file %1 is damaged and cannot be read.").arg(fileName());
}

QByteArray SorvelFile::readContent(const QString &password, QIODevice *device)
{
    stopReading();
    if (device->read(7) != magic()) {
        qCritical() << "This is not SORVEL file or data are corrupted.";
        return QByteArray();
    }
    if (device->read(4) != version())
        qCritical() << "This file has different version from current one!";
    const QByteArray flag = device->read(1);
    if (flag.size() != 1) {
        qCritical() << "This is not SORVEL file or data are corrupted.";
        return QByteArray();
    }
    qDebug() << "SorvelFile: password needed byte is:" << flag.toHex();

    if (flag.at(0) == 0) {
        if (!m_zip.startReading(device)) {
            stopReading();
            return QByteArray();
        }
    } else {
        const QByteArray length = device->read(1);
        const QByteArray block = length.size() == 1 ? device->read(quint8(length.at(0))) : QByteArray();
        // The check phrase is encrypted into one cipher block: any other length is damage, which
        // no password could get past.
        if (length.size() != 1 || block.size() != quint8(length.at(0)) || block.size() != CheckBlockSize) {
            qCritical() << "This is not SORVEL file or data are corrupted.";
            setReadError(damagedText());
            return QByteArray();
        }
        switch (crypto::verifyCheckBlock(block, password)) {
        case crypto::CipherUnavailable:
            // Asking again could never help: no password can be tried without the cipher.
            setReadError(tr("The file %1 is encrypted, and encryption is not available.").arg(fileName()));
            return QByteArray();
        case crypto::PasswordWrong:
            emit passwordNeeded();
            return QByteArray();
        case crypto::PasswordMatches:
            break;
        }
        // Decrypted whole in memory, next to its ciphertext.
        if (device->size() - device->pos() > MaxEncryptedBytes) {
            setReadError(tr("The file %1 is too large to be read encrypted (more than %2 MB).")
                             .arg(fileName())
                             .arg(MaxEncryptedBytes >> 20));
            return QByteArray();
        }
        m_decryptedBytes = device->readAll();
        if (!decrypt(m_decryptedBytes, password)) {
            setReadError(tr("The file %1 is encrypted, and encryption is not available.").arg(fileName()));
            m_decryptedBytes.clear();
            return QByteArray();
        }
        // The password opened the check block: what does not decrypt or unpack now is damaged.
        m_decrypted = new QBuffer(&m_decryptedBytes);
        m_decrypted->open(QIODevice::ReadOnly);
        if (m_decryptedBytes.isEmpty() || !m_zip.startReading(m_decrypted)) {
            stopReading();
            setReadError(damagedText());
            return QByteArray();
        }
    }
    // The start of pages.xml; parseContent reads the rest as it goes, so the inflated text is
    // never held whole.
    m_pagesRest = m_zip.openEntry(QStringLiteral("pages.xml"));
    QByteArray content;
    if (m_pagesRest)
        content = m_pagesRest->read(PagesHeadSize);
    if (content.isEmpty() || !m_pagesRest || m_pagesRest->hasFailed()) {
        // After a password that opened it, silence would leave the user guessing; a pages.xml
        // refused for its size is told as such by the load.
        if (m_decrypted && m_zip.refusedEntries() == 0)
            setReadError(damagedText());
        stopReading();
        return QByteArray();
    }
    if (m_pagesRest->isComplete())
        m_pagesRest.reset();
    return content;
}
