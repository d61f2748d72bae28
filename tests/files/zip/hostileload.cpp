#include "hostileload.h"

#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "files/iopages.h"
#include "hostileinputs.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDirIterator>
#include <QHash>
#include <QSignalSpy>

namespace Hostile {

namespace {

// Every file below the folder with its size.
QHash<QString, qint64> filesBelow(const QString &folder)
{
    QHash<QString, qint64> files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files.insert(it.filePath(), it.fileInfo().isFile() ? it.fileInfo().size() : 0);
    }
    return files;
}

} // namespace

LoadOutcome open(IOPages &format, const QByteArray &file, const std::function<void(BDocument &)> &inspect)
{
    LoadOutcome outcome;
    const QString temp = Settings::instance()->tempPath();
    const QHash<QString, qint64> before = filesBelow(temp);
    {
        QByteArray bytes = file;
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        BDocument document(BDocument::Board);
        format.setDocument(&document);
        QSignalSpy loaded(&format, &IOPages::loaded);
        QSignalSpy errors(&format, &IOPages::loadError);
        QSignalSpy notices(&format, &IOPages::notice);
        resetPeakMemory();
        const qint64 baseline = currentMemoryKiB();
        format.loadFrom(&device);
        // what the pages' scenes queued runs as the program's event loop would run it
        QCoreApplication::sendPostedEvents();
        outcome.peakAboveKiB = peakMemoryKiB() - baseline;
        outcome.loaded = !loaded.isEmpty();
        for (const QList<QVariant> &error : qAsConst(errors))
            outcome.errors.append(error.at(0).toString());
        for (const QList<QVariant> &notice : qAsConst(notices))
            outcome.notices.append(notice.at(0).toString());
        outcome.partial = format.partialReadError();
        outcome.pages = document.pageCount();
        for (BPage *page : document.pages())
            outcome.objects += page->allObjects(false, true).size();
        const QHash<QString, qint64> loadedFiles = filesBelow(temp);
        for (auto it = loadedFiles.constBegin(); it != loadedFiles.constEnd(); ++it) {
            if (!before.contains(it.key()))
                outcome.tempBytesLoaded += it.value();
        }
        if (inspect)
            inspect(document);
        format.setDocument(nullptr);
    }
    // pages go with deferred deletion
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QHash<QString, qint64> after = filesBelow(temp);
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        if (!before.contains(it.key()))
            outcome.leftInTemp.append(it.key());
    }
    return outcome;
}

} // namespace Hostile
