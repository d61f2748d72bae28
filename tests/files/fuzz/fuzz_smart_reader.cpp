// Feeds arbitrary bytes to the SMART Notebook reader as a whole package: manifest, page files and
// the media and nested galleries they name; a document that loads is written again. An input that
// starts with "<" is taken as a page file and packed first with a manifest naming it (and a second
// manifest entry point: the same bytes as the manifest), since mutations of packed entries rarely
// survive the package's checksums.
#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "files/smart/smartfile.h"
#include "files/zip/zipfile.h"

#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>

#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

QTemporaryDir *scratch;

QByteArray packed(const QByteArray &content)
{
    QByteArray file;
    QBuffer device(&file);
    device.open(QIODevice::WriteOnly);
    ZipFile zip;
    zip.startWriting(&device);
    zip.addDataEntry(QStringLiteral("imsmanifest.xml"),
                     content.startsWith("<manifest") || content.contains("<resource")
                         ? content
                         : QByteArray("<manifest><resources><resource identifier=\"pages\">"
                                      "<file href=\"page0.svg\"/></resource></resources></manifest>"));
    zip.addDataEntry(QStringLiteral("page0.svg"), content);
    zip.addDataEntry(QStringLiteral("images/pic.png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
    zip.stopWriting();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(quiet);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_smart_reader";
    static char *argv[] = {name, nullptr};
    // The replay program of the plain build has made its application already.
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    scratch = new QTemporaryDir;
    qputenv("oxalDocumentLocation", scratch->path().toLocal8Bit());
    qputenv("TMPDIR", scratch->path().toLocal8Bit());
    Settings::instance()->setCurrentScreenDpi(96);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    if (bytes.startsWith('<'))
        bytes = packed(bytes);
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    BDocument document(BDocument::Board);
    SmartFile format;
    format.setDocument(&document);
    format.loadFrom(&input);
    QByteArray written;
    QBuffer output(&written);
    output.open(QIODevice::WriteOnly);
    format.generateContent(QString(), &output);
    document.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
