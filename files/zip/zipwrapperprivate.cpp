/*
 * Does the blocking work of an extraction or a listing in slots that run when the worker thread
 * starts. Both slots take their paths from the public fields and end with finishedExtraction
 * whatever happened before, because that signal is what quits the thread. A failed extraction
 * emits errorExtraction first and then logs the reader's status.
 */
#include "files/zip/zipwrapperprivate.h"

#include "files/zip/bzipreader.h"

#include <QDebug>

ZipWrapperPrivate::ZipWrapperPrivate(QObject *parent) : QObject(parent) {}

void ZipWrapperPrivate::startUnpacking()
{
    extractFile(archivePath, destination);
    emit finishedExtraction();
}

void ZipWrapperPrivate::extractFile(const QString &archive, const QString &folder)
{
    qDebug() << Q_FUNC_INFO << archive << folder;
    if (archive.isEmpty() || folder.isEmpty()) {
        qDebug() << "File name is empty!";
        return;
    }
    BZipReader reader(archive, QIODevice::ReadOnly);
    // Both results are tested: extractTo may report failure while the status still says
    // ZipNoError, and the other way round.
    const bool extracted = reader.extractTo(folder);
    if (extracted && reader.status() == BZipReader::ZipNoError)
        return;
    emit errorExtraction();
    switch (reader.status()) {
    case BZipReader::ZipReadError:
        qWarning().noquote() << tr("Extraction error: zip file read error");
        break;
    case BZipReader::ZipOpenError:
        qWarning().noquote() << tr("Extraction error: zip file open error");
        break;
    case BZipReader::ZipPermissionError:
        qWarning().noquote() << tr("Extraction error: zip file permission error");
        break;
    case BZipReader::ZipFileError:
        qWarning().noquote() << tr("Extraction error: zip file error");
        break;
    // Reached when extractTo failed without setting a status: the error has been signalled, but
    // there is no reason to log.
    case BZipReader::ZipNoError:
        break;
    }
}

void ZipWrapperPrivate::startFileNamesGet()
{
    QStringList names;
    if (archivePath.isEmpty()) {
        qDebug() << "File name is empty!";
    } else {
        BZipReader reader(archivePath, QIODevice::ReadOnly);
        const QVector<BZipEntryInfo> entries = reader.entryList();
        for (int i = 0; i < entries.size(); ++i) {
            const BZipEntryInfo &info = entries.at(i);
            qDebug() << "file:" << i << " - " << info.filePath << " - " << info.size << " - "
                     << info.permissions;
            names.append(info.filePath);
        }
    }
    // Sent for an empty path too, with an empty list, so that a listener gets an answer to each
    // request.
    emit fileNames(names);
    emit finishedExtraction();
}
