// Feeds arbitrary bytes to the readers of the cloud sources' JSON answers: a Dropbox file's
// metadata and the account, and a ClassFlow store list answer turned into the bank's records. Every
// name a record or a file gives that becomes part of a local path must stay one plain name.
#include "resources/cloud/classflow/classflowremoteresourcemanager.h"
#include "resources/cloud/cloudnames.h"
#include "resources/cloud/dropbox/qdropboxaccount.h"
#include "resources/cloud/dropbox/qdropboxfileinfo.h"
#include "tests/support/fuzzreplay/fuzzapplication.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

ClassFlowRemoteResourceManager *classFlow;

void checkPlainName(const QString &name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String("..") ||
        name == QLatin1String(".") || name.contains(QChar(0)))
        abort();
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
    for (const RemoteResource &record : classFlow->recordsOf(answer)) {
        checkPlainName(record.iconName);
        const QString fileName = record.url.section(QLatin1Char('>'), -1);
        checkPlainName(fileName);
        classFlow->cachedFilePath(record.url, QString(), true);
    }
    return 0;
}
