// Feeds arbitrary bytes to the viewer remote control as one request of a controller: the JSON,
// the action it names and the reply it gets. A file the request names is looked for in the
// documents folder only, and a download's name stays inside the temporary folder; nothing is
// fetched (the queue is never run).
#include "app/mainwindow/viewer/zavoaction.h"
#include "app/mainwindow/viewer/zavocontroller.h"
#include "app/mainwindow/viewer/zavodownloader.h"
#include "app/mainwindow/viewer/zavomessageparser.h"
#include "tests/support/fuzzreplay/fuzzapplication.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdint>

namespace {

ZavoMessageParser *viewerParser;
QString downloadFolder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::start("fuzz_viewer_messages");
    static QTemporaryDir scratch;
    qputenv("oxalDocumentLocation", scratch.path().toLocal8Bit());
    viewerParser = new ZavoMessageParser;
    downloadFolder = scratch.filePath(QStringLiteral("downloads"));
    QDir().mkpath(downloadFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray request(reinterpret_cast<const char *>(data), int(size));
    viewerParser->parse(request);
    const QByteArray reply = viewerParser->reply();
    if (!QJsonDocument::fromJson(reply).isObject())
        FuzzApplication::fail("the reply is no JSON object:", QString::fromUtf8(reply));
    // The queue is emptied before it runs: its run, posted by the request, finds nothing.
    ZavoController::instance()->clearQueue();
    QCoreApplication::sendPostedEvents(ZavoController::instance());
    // The address a request names, as the downloader would store it.
    ZavoAction action;
    const QJsonObject object = QJsonDocument::fromJson(request).object();
    if (action.parse(object)) {
        const QString target = ZavoDownloader::safeTarget(QUrl(action.sourceFile()), downloadFolder);
        if (!target.isEmpty() && QFileInfo(target).absolutePath() != QDir(downloadFolder).absolutePath())
            FuzzApplication::fail("a download would be stored outside its folder:", target);
    }
    return 0;
}
