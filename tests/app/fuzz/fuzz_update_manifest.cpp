// Feeds arbitrary bytes to the update check as the manifest the update server answers: the
// product and its versions, the version number's check and its comparison with the program's.
// A version taken as newer must be one that can name the package file.
#include "app/update/appupdate.h"
#include "tests/support/fuzzreplay/fuzzapplication.h"

#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::start("fuzz_update_manifest");
    static QTemporaryDir scratch;
    qputenv("oxalDocumentLocation", scratch.path().toLocal8Bit());
    AppUpdate::instance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > size_t(AppUpdate::MaxManifestBytes))
        return 0;
    const QString xml = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    AppUpdate *update = AppUpdate::instance();
    QMetaObject::invokeMethod(update, "readReplyXml", Qt::DirectConnection, Q_ARG(QString, xml));
    const QString version = update->newVersion();
    if (!version.isEmpty() && !AppUpdate::isVersionNumber(version))
        FuzzApplication::fail("a version taken as newer is no version number:", version);
    // The same text as a version number of its own, against the program's and against itself.
    const QString line = xml.left(256);
    AppUpdate::isNewerThan(QStringLiteral("2.1.0.1901"), line);
    if (AppUpdate::isNewerThan(line, line))
        FuzzApplication::fail("a version is newer than itself:", line);
    return 0;
}
