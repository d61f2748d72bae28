// Feeds arbitrary bytes to the readers of the cloud sources' JSON answers: a Dropbox file's
// metadata and the account, and a ClassFlow store list answer turned into the bank's records. A
// record's icon name and the file it is downloaded to must stay plain names of the temporary folder.
#include "app/settings/settings.h"
#include "resources/cloud/classflow/classflowremoteresourcemanager.h"
#include "resources/cloud/cloudnames.h"
#include "resources/cloud/dropbox/qdropboxaccount.h"
#include "resources/cloud/dropbox/qdropboxfileinfo.h"
#include "tests/support/fuzzreplay/fuzzapplication.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdint>

namespace {

ClassFlowRemoteResourceManager *classFlow;

void checkPlainName(const QString &name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String("..") ||
        name == QLatin1String(".") || name.contains(QChar(0)))
        FuzzApplication::fail("a name that becomes part of a path is no plain name:", name);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::start("fuzz_cloud_json");
    static QTemporaryDir scratch;
    qputenv("oxalDocumentLocation", scratch.path().toLocal8Bit());
    classFlow = new ClassFlowRemoteResourceManager;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QString text = QString::fromUtf8(bytes);
    const QDropboxFileInfo file(text);
    if (file.isValid())
        checkPlainName(CloudNames::safeComponent(file.path().section(QLatin1Char('/'), -1)));
    const QDropboxAccount account(text);
    const QJsonObject answer = QJsonDocument::fromJson(bytes).object();
    const QString temporary = QDir(Settings::instance()->tempPath()).absolutePath();
    for (const RemoteResource &record : classFlow->recordsOf(answer)) {
        checkPlainName(record.iconName);
        // Where the record's file is downloaded to: a file of the temporary folder itself.
        const QFileInfo cached(classFlow->cachedFilePath(record.url, QString(), true));
        checkPlainName(cached.fileName());
        if (cached.absolutePath() != temporary)
            FuzzApplication::fail("a download would be stored outside the temporary folder:",
                                  cached.filePath());
    }
    return 0;
}
