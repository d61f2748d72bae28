// How the board finds the source of a remote item dropped on it and shows its download.
#include "board/remoteitemhook.h"
#include "resources/download/progressbarwidget.h"
#include "resources/remote/remoteresourcemanager.h"
#include "resources/resourcecontroller.h"

namespace {

// Makes the progress box and feeds it from the source. A source that is null or of another class
// fails the cast, and the box then gets no progress. The box is the context object of both
// connections, so they end with it and the lambdas never use a deleted box.
ProgressBarWidget *downloadBox(QWidget *parent, QObject *source, const QString &title)
{
    auto *box = new ProgressBarWidget(parent);
    box->setTitle(title);
    if (auto *remote = qobject_cast<RemoteResourceManager *>(source))
        QObject::connect(remote, &RemoteResourceManager::downloadProgressPercent, box,
                         [box](double percent) { box->setProgressValue(int(percent)); });
    // A source that counts bytes rather than percent.
    if (auto *remote = qobject_cast<RemoteResourceManager *>(source))
        QObject::connect(remote, &RemoteResourceManager::downloadProgress, box,
                         [box](qint64 received, qint64 total) {
                             // Multiplying before dividing keeps the integer result: 512 of 2048
                             // bytes gives 25. A total of 0 or -1 leaves the bar unchanged.
                             if (total > 0)
                                 box->setProgressValue(int(100 * received / total));
                         });
    box->setCancelButtonVisible(true);
    box->setConfirmWhenDone(false);
    box->setMovable(true, true, true);
    return box;
}

// Built during static initialization; ResourceController is first touched when a lambda is called.
const RemoteItemHook::Registration remoteitemregistrationRegistration(
    {[](const QString &sourceId) -> QObject * {
         return ResourceController::instance()->managerBySourceId(sourceId);
     },
     [](QWidget *parent, QObject *source, const QString &title) -> QWidget * {
         return downloadBox(parent, source, title);
     }});

} // namespace
