/*
 * Builds the documents and media files that the format tests save, and splits property maps into
 * parts that can be compared separately. writeSampleFiles() has to run before buildSample(), which
 * puts the returned paths into the objects. An embedded file comes back from a load under another
 * path, so a test compares the maps through withoutReferences() and then follows references() and
 * referencedBytes() to the contents. pagesXml() goes beneath the loader and reads the raw XML out
 * of a saved package.
 */
#include "sorveltesttools.h"

#include "document/bdocument.h"
#include "document/bgroup.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "files/zip/zipfile.h"
#include "objects/pageactions.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QUrl>

namespace SorvelTest {

namespace {

// Matches the end of the key, so the key of a nested object such as "Sub0_fileSource" counts as
// well as the plain "fileSource".
bool isReferenceKey(const QString &key)
{
    return key.endsWith(QLatin1String("fileSource")) || key.endsWith(QLatin1String("hyperlink"));
}

// Draws in the order of live input: start, one segment per further point, end, finish, and only
// then onto the page. The list must hold at least one point, since first() is read unchecked.
BPath *stroke(BPage *page, const QList<QPointF> &points, int type = ToolSelection::T_PEN_PEN)
{
    auto *path = new BPath(type);
    path->startStroke(points.first());
    for (int i = 1; i < points.size(); ++i)
        path->addPoint(points.at(i - 1), points.at(i));
    path->endStroke();
    path->finishDrawing();
    page->addObject(path);
    return path;
}

BObject *storedObject(BPage *page, const QString &type, const QString &id, const BProperties &extra)
{
    // The type and id go in last, so they replace entries of the same keys in extra.
    BProperties map = extra;
    map.insert(Keys::ObjectType, type);
    map.insert(Keys::ObjectId, id);
    return page->applyObjectProperties(map);
}

} // namespace

QString isolatedRoot()
{
    return IsolatedFolders::forProgram().root();
}

SampleFiles writeSampleFiles(const QString &folder)
{
    SampleFiles files;
    QImage picture(24, 16, QImage::Format_ARGB32);
    picture.fill(QColor(200, 40, 40));
    files.photo = folder + QStringLiteral("/a/photo.png");
    QDir().mkpath(QFileInfo(files.photo).path());
    picture.save(files.photo, "PNG");
    // Another colour gives the second picture other bytes, so a mix-up of the two files shows when
    // contents are compared.
    picture.fill(QColor(40, 40, 200));
    // A folder of its own keeps this file apart from photo.png even where the file system ignores
    // letter case.
    files.photoUpper = folder + QStringLiteral("/b/PHOTO.png");
    QDir().mkpath(QFileInfo(files.photoUpper).path());
    picture.save(files.photoUpper, "PNG");
    files.video = folder + QStringLiteral("/clips/clip.mp4");
    writeFile(files.video, randomBytes(300000, 7));
    files.attachment = folder + QStringLiteral("/docs/worksheet.txt");
    writeFile(files.attachment, "Exercise 1: add the numbers.\n");
    return files;
}

void buildSample(BDocument *document, const SampleFiles &files)
{
    // A new board already has a page. Clearing first makes the result exactly three pages,
    // whatever the document held.
    document->clear();
    BPage *first = document->addPage(QStringLiteral("page.a001"), QStringLiteral("Default"));
    first->setPageTitle(QStringLiteral("Fractions"));
    first->addText(QRectF(40, 30, 300, 60), QStringLiteral("<p>One <b>half</b> and one quarter</p>"),
                   QStringLiteral("text01"));
    stroke(first, {{50, 200}, {80, 230}, {120, 210}, {160, 260}, {200, 240}});
    stroke(first, {{300, 300}, {340, 320}, {380, 300}}, ToolSelection::T_PEN_MAGIC);
    BObject *linked = first->addText(QRectF(40, 400, 200, 40), QStringLiteral("<p>Worksheet</p>"),
                                     QStringLiteral("text02"));
    // This reference is a file URL, while the pictures and the video hold plain paths, so both
    // forms go through a save.
    linked->setHyperlink(QUrl::fromLocalFile(files.attachment).toString());
    first->eventControl().addAction(new ShowRulerTool(100, 80), EventControl::PageEnter);
    first->eventControl().addAction(new ShowProtractorTool(0, 0), EventControl::PageEnter);
    first->eventControl().addAction(new HideRulerTool, EventControl::PageExit);

    BPage *second = document->addPage(QStringLiteral("page.b002"), QStringLiteral("Lesson"));
    BObject *caption =
        second->addText(QRectF(10, 10, 120, 30), QStringLiteral("<p>Group</p>"), QStringLiteral("text03"));
    BObject *underline = stroke(second, {{10, 50}, {60, 52}, {130, 50}});
    // Both members are already on the page when they are grouped.
    second->groupObjects({caption, underline});
    storedObject(second, QStringLiteral("T_IMAGE"), QStringLiteral("image1"),
                 {{Keys::FileSource, files.photo}});
    storedObject(second, QStringLiteral("T_IMAGE"), QStringLiteral("image2"),
                 {{Keys::FileSource, files.photoUpper}});
    second->eventControl().addAction(new HideCompassTool, EventControl::PageExit);

    BPage *third = document->addPage(QStringLiteral("page.c003"), QStringLiteral("Lesson"));
    BObject *video = storedObject(third, QStringLiteral("T_VIDEO_VLC"), QStringLiteral("video1"),
                                  {{Keys::FileSource, files.video}, {Keys::IsLocal, QStringLiteral("1")}});
    BObject *label =
        third->addText(QRectF(0, 0, 80, 20), QStringLiteral("<p>Clip</p>"), QStringLiteral("text04"));
    third->groupObjects({video, label});
    storedObject(third, QStringLiteral("T_LINE_ANGLE"), QStringLiteral("angle1"),
                 {{QStringLiteral("Sub0_objectId"), QStringLiteral("leg1")},
                  {QStringLiteral("Sub0_objectType"), QStringLiteral("T_LINE_LINE")},
                  {QStringLiteral("Sub1_objectId"), QStringLiteral("leg2")},
                  {QStringLiteral("Sub1_objectType"), QStringLiteral("T_LINE_LINE")}});
    document->setCurrentPage(0);
}

void buildStrokePages(BDocument *document, int pages, int strokesPerPage)
{
    document->clear();
    // The fixed seed makes every call with the same counts draw the same strokes. 10 pages of 50
    // strokes give 500 strokes of 12 points, 6000 points in all.
    QRandomGenerator generator(11);
    for (int p = 0; p < pages; ++p) {
        BPage *page = document->addPage(QString(), QStringLiteral("Default"));
        for (int s = 0; s < strokesPerPage; ++s) {
            QList<QPointF> points;
            QPointF at(generator.bounded(1000.0), generator.bounded(700.0));
            for (int i = 0; i < 12; ++i) {
                // Each step moves by -6 up to just under 6 in both directions, so a stroke wanders
                // near its start instead of jumping across the page.
                at += QPointF(generator.bounded(12.0) - 6, generator.bounded(12.0) - 6);
                points.append(at);
            }
            stroke(page, points);
        }
    }
}

BProperties withoutReferences(BProperties map)
{
    // Matching by suffix also removes the marks of nested objects, for example "Sub1_isInternal".
    return withoutKeys(std::move(map), [](const QString &key) {
        return isReferenceKey(key) || key.endsWith(QLatin1String("isInternal"));
    });
}

BProperties withoutPlayerState(BProperties map)
{
    return withoutKeys(std::move(map), [](const QString &key) {
        return key.endsWith(QLatin1String("mediaState")) || key.endsWith(QLatin1String("mediaMute")) ||
               key.endsWith(QLatin1String("mediaPosition"));
    });
}

BProperties references(const BProperties &map)
{
    BProperties found;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        // An empty reference names no file, so it is left out and an object without media adds
        // nothing to the comparison.
        if (isReferenceKey(it.key()) && !it.value().isEmpty())
            found.insert(it.key(), it.value());
    }
    return found;
}

QByteArray referencedBytes(const QString &reference)
{
    // A file URL has to become a local path before it can be opened; other text is taken as a path
    // already.
    const QString path =
        reference.startsWith(QLatin1String("file:")) ? QUrl(reference).toLocalFile() : reference;
    return path.isEmpty() ? QByteArray() : readFile(path);
}

QByteArray pagesXml(const QString &path)
{
    QFile file(path);
    // The package starts after 11 bytes of mark and one flag byte. In an encrypted file other data
    // stands at offset 12, so this reads only files saved without a password.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(12))
        return QByteArray();
    ZipFile zip;
    if (!zip.startReading(&file))
        return QByteArray();
    const QByteArray xml = zip.entryData(QStringLiteral("pages.xml"));
    zip.stopReading();
    return xml;
}

} // namespace SorvelTest
