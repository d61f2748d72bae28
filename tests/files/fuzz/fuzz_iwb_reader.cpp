// Feeds arbitrary bytes to the IWB reader as a whole file: package, content.xml, the SVG objects
// and text it describes and the media it names; a document that loads is then written again, so
// the writer sees every object the reader let through. An input that starts with "<" is taken as
// content.xml and packed first (with a picture "pic.png" and an entry that tries to leave the folder),
// since mutations of a packed content.xml rarely survive the package's checksums.
#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "files/iwb/iwbfile.h"
#include "files/zip/zipfile.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

QTemporaryDir *scratch;
IwbFile *format;
QByteArray picturePng;

// Seeds of every kind the writer makes: shapes, a text with paragraphs, a group, a background.
void writeSeeds(const QString &folder)
{
    BDocument document(BDocument::Board);
    BPage *page = document.page(0);
    page->addRectangle(QRectF(10, 20, 80, 40), QStringLiteral("r1"))
        ->graphicsItem()
        ->setTransform(QTransform(2, 0.5, 0, 1, 30, 40));
    page->addEllipse(QPointF(60, 40), 40, 20, QStringLiteral("e1"));
    page->addPolygon({{0, 0}, {80, 10}, {40, 70}}, QStringLiteral("p1"))->setBrush(QBrush(Qt::red));
    BObject *text = page->addText(QRectF(0, 0, 200, 50), QStringLiteral("<p>seed <b>bold</b></p><p>two</p>"),
                                  QStringLiteral("t1"));
    BObject *line = page->addLine(QRectF(5, 5, 50, 50), QStringLiteral("l1"));
    page->groupObjects({text, line});
    PageBackground background;
    QPixmap picture(4, 4);
    picture.fill(Qt::green);
    background.pixmap = picture;
    page->setBackground(background);
    BPage *second = document.addPage(QStringLiteral("page.2"), QStringLiteral("Default"));
    second->addPolyline({{0, 0}, {10, 10}}, QStringLiteral("pl"));
    // pictures, one inside a group, so that the package carries media entries
    const QString pictureName = scratch->filePath(QStringLiteral("seed-picture.png"));
    QFile pictureFile(pictureName);
    pictureFile.open(QIODevice::WriteOnly);
    pictureFile.write(picturePng);
    pictureFile.close();
    second->addImage(QRectF(5, 5, 20, 10), pictureName, QStringLiteral("i1"))
        ->setTransform(QTransform(1, 0.3, 0, 2, 50, 60));
    BObject *member = second->addImage(QRectF(0, 0, 4, 4), pictureName, QStringLiteral("i2"));
    second->groupObjects({member, second->addRectangle(QRectF(0, 0, 8, 8), QStringLiteral("r2"))});
    IwbFile writer;
    writer.setDocument(&document);
    writer.save(folder + QStringLiteral("/seed-written.iwb"));
    QFile written(folder + QStringLiteral("/seed-written.iwb"));
    written.open(QIODevice::ReadOnly);
    ZipFile zip;
    zip.startReading(&written);
    QFile xml(folder + QStringLiteral("/seed-content.xml"));
    xml.open(QIODevice::WriteOnly);
    xml.write(zip.entryData(QStringLiteral("content.xml")));
}

QByteArray packed(const QByteArray &content)
{
    QByteArray file;
    QBuffer device(&file);
    device.open(QIODevice::WriteOnly);
    ZipFile zip;
    zip.startWriting(&device);
    zip.addDataEntry(QStringLiteral("content.xml"), content);
    zip.addDataEntry(QStringLiteral("pic.png"), picturePng);
    zip.addDataEntry(QStringLiteral("../evil"), QByteArray("escape"));
    zip.stopWriting();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(quiet);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_iwb_reader";
    static char *argv[] = {name, nullptr};
    // The replay program of the plain build has made its application already.
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    scratch = new QTemporaryDir;
    qputenv("oxalDocumentLocation", scratch->path().toLocal8Bit());
    qputenv("TMPDIR", scratch->path().toLocal8Bit());
    Settings::instance()->setCurrentScreenDpi(96);
    QImage tiny(3, 2, QImage::Format_ARGB32);
    tiny.fill(Qt::blue);
    QBuffer png(&picturePng);
    png.open(QIODevice::WriteOnly);
    tiny.save(&png, "PNG");
    format = new IwbFile;
    const QByteArray seeds = qgetenv("IWB_FUZZ_WRITE_SEEDS");
    if (!seeds.isEmpty())
        writeSeeds(QString::fromLocal8Bit(seeds));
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
    format->setDocument(&document);
    format->loadFrom(&input);
    QByteArray written;
    QBuffer output(&written);
    output.open(QIODevice::WriteOnly);
    format->generateContent(QString(), &output);
    format->setDocument(nullptr);
    // Cleared pages go with deleteLater; without an event loop they go here.
    document.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
