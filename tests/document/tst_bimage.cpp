/*
 * Checks how a picture object takes in still pictures and animations, places them on a page,
 * paints them and writes them out again. Pictures are mostly drawn in memory, encoded to bytes,
 * and reach the object either from a file in a temporary folder or as base64 text in a property
 * map. The results are read back through the object's geometry, its rendered pixels and the map it
 * reports. Rows come from the matching _data slot. The temporary folder and the program settings
 * are shared by the whole run, so a test that changes a setting has to put it back.
 */
#include "documentfixture.h"

#include "app/settings/settings.h"
#include "document/bimage.h"
#include "document/mappaths.h"
#include "document/propertykeys.h"
#include "document/shownpages.h"
#include "document/toolselection.h"

#include <QBuffer>
#include <QMovie>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Saves into a QBuffer over a local array, so the bytes can be cut short, patched or put into a
// map before anything reaches the disk. A format Qt has no writer for leaves the array empty.
QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// The default format has no alpha channel, so a translucent colour keeps its alpha only when the
// caller passes a format such as Format_ARGB32, as the rows with alpha do.
QImage filled(const QSize &size, const QColor &color, QImage::Format format = QImage::Format_RGB32)
{
    QImage picture(size, format);
    picture.fill(color);
    return picture;
}

// The item painted alone into a picture of its own size.
QImage rendered(BImage &image)
{
    // The size is that of the content before any scaling, and paint() is called without the item's
    // transform. A 10 x 10 picture stretched to 40 x 20 on its page therefore still gives a 10 x
    // 10 result, with its corner at pixel (0, 0).
    QImage target(image.contentRect().size().toSize(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Without this fill, whatever the item leaves unpainted
    // would differ from run to run and break the comparisons of whole pictures.
    target.fill(Qt::transparent);
    QPainter painter(&target);
    image.paint(&painter, nullptr, nullptr);
    return target;
}

// Gives the place on the page with the scale included, unlike contentRect(), which keeps the
// unscaled size: a 100 x 50 picture added to a rectangle of 200 x 100 has a scene rectangle of 200
// x 100.
QRectF sceneRect(BImage *image)
{
    return image->sceneTransform().mapRect(image->imageBounds());
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data is not
// a test of its own: it fills the table for the slot named before the suffix, which then runs once
// for each row.
class TstBImage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void picturesLoadAtTheirSize_data();
    void picturesLoadAtTheirSize();
    void badFilesAddNoObject_data();
    void badFilesAddNoObject();
    void addImageScalesToTheRectangle();
    void scalingBeforeContentOnlyStoresTheSize();
    void pixmapOfHigherDensityKeepsItsPixels();
    void picturesAreStoredByKind_data();
    void picturesAreStoredByKind();
    void mapRoundTripRebuildsThePicture();
    void savedPicturesAreTheBytesTheyCameIn_data();
    void savedPicturesAreTheBytesTheyCameIn();
    void pictureLetGoComesBackAlike_data();
    void pictureLetGoComesBackAlike();
    void animationPlaysAndCopiesPlayTheirOwn();
    void animationsStayWithinThePictureBounds_data();
    void animationsStayWithinThePictureBounds();
    void sameAnimationTwiceStartsOnce();
    void peerMapOpensNoLocalAnimation_data();
    void peerMapOpensNoLocalAnimation();
    void paintFillsTheContentRectangle();
    void transparentPicturesAreStoredCompressed();

private:
    QString write(const QString &name, const QByteArray &content);
    // Removed with its content when the test object is destroyed. The tests share it, and a name
    // used by several rows, such as picture.bin, is written anew for each of them.
    QTemporaryDir m_dir;
};

// Runs before the other slots. If the check fails here, Qt Test skips the rest, which could not
// write their files anyway.
void TstBImage::initTestCase()
{
    initProgramSettings(96);
    QVERIFY(m_dir.isValid());
}

// Hands back the full path, since that is what the loading methods take and what fileSource() and
// the error texts are compared with.
QString TstBImage::write(const QString &name, const QByteArray &content)
{
    const QString path = m_dir.filePath(name);
    writeFile(path, content);
    return path;
}

void TstBImage::picturesLoadAtTheirSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("png") << "p.png" << encoded(filled(QSize(30, 20), Qt::red), "PNG") << QSizeF(30, 20);
    QTest::newRow("jpeg") << "j.jpg" << encoded(filled(QSize(16, 8), Qt::green), "JPEG") << QSizeF(16, 8);
    QTest::newRow("svg at its default size")
        << "d.svg" << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"25\"/>")
        << QSizeF(40, 25);
    // The suffix has to be recognised whatever its case, so this drawing must load just as the
    // lower-case one does.
    QTest::newRow("upper-case SVG suffix")
        << "U.SVG" << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"12\" height=\"7\"/>")
        << QSizeF(12, 7);
    // With neither width nor height given, the size has to come from the view box: "0 0 100 50"
    // makes 100 x 50.
    QTest::newRow("svg with a view box only")
        << "v.svg" << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 50\"/>")
        << QSizeF(100, 50);
}

void TstBImage::picturesLoadAtTheirSize()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QSizeF, size);
    BImage image;
    QVERIFY(image.loadImage(QPointF(5, 6), write(name, content), false));
    // The content rectangle carries the position, while the shape below starts at (0, 0). The
    // offset (5, 6) lives in the scene transform, so an item that put it into its shape as well
    // would be shifted twice.
    QCOMPARE(image.contentRect(), QRectF(QPointF(5, 6), size));
    QCOMPARE(image.sceneTransform().map(QPointF(0, 0)), QPointF(5, 6));
    QCOMPARE(image.shape().boundingRect(), QRectF(QPointF(0, 0), size));
    QCOMPARE(image.objectType(), int(ToolSelection::T_IMAGE));
    // A load that went well leaves the state at 0 and no error text; badFilesAddNoObject looks at
    // the error text after a failure.
    QCOMPARE(image.loadState(), 0);
    QVERIFY(image.loadError().isEmpty());
}

void TstBImage::badFilesAddNoObject_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    const QByteArray png = encoded(filled(QSize(40, 40), Qt::red), "PNG");
    QTest::newRow("empty file") << "empty.png" << QByteArray();
    // A third of the file still holds the 8-byte PNG signature, so the format is recognised and it
    // is the decoding that has to fail.
    QTest::newRow("truncated png") << "cut.png" << png.left(png.size() / 3);
    QTest::newRow("text named as a picture") << "words.jpg" << QByteArray("not a picture at all");
    QTest::newRow("damaged svg") << "broken.svg"
                                 << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
    // The empty name is a sign to the test to use a path that was not written, instead of creating
    // a file.
    QTest::newRow("missing file") << QString() << QByteArray();
}

void TstBImage::badFilesAddNoObject()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString path =
        name.isEmpty() ? m_dir.filePath(QStringLiteral("nowhere.png")) : write(name, content);
    BPage page;
    // The same path is tried twice: through a page, which must return null, and below through an
    // object without a page, which must refuse the load and tell why.
    BImage *image = page.addImage(QRectF(0, 0, 50, 50), path, QString());
    QVERIFY(!image);
    // A null result is not enough: an object left behind on the page would be saved and shown
    // although the caller was told there is none.
    QVERIFY(page.objects().isEmpty());

    BImage alone;
    QVERIFY(!alone.loadImage(QPointF(), path, false));
    // The message must name the path, so that a user who opened several files can tell which one
    // failed.
    QVERIFY2(alone.loadError().contains(path), qPrintable(alone.loadError()));
}

// A picture of 100 x 50 put into 200 x 100 has to be scaled by 2 through the transform alone,
// leaving its content at 100 x 50.
void TstBImage::addImageScalesToTheRectangle()
{
    const QString path =
        write(QStringLiteral("scaled.png"), encoded(filled(QSize(100, 50), Qt::blue), "PNG"));
    BPage page;
    BImage *image =
        page.addImage(QRectF(10, 20, 200, 100), QStringLiteral("file://") + path, QStringLiteral("pic1"));
    QVERIFY(image);
    QCOMPARE(image->objectId(), QStringLiteral("pic1"));
    QCOMPARE(page.objects(), BObjectList{image});
    QCOMPARE(image->fileSource(), path);
    QCOMPARE(sceneRect(image), QRectF(10, 20, 200, 100));
    QCOMPARE(image->contentRect().size(), QSizeF(100, 50)); // the scale is in the transform
}

void TstBImage::scalingBeforeContentOnlyStoresTheSize()
{
    BImage image;
    // The load fails because the file is absent, and its result is left aside: the call is made
    // for the position (3, 4), which has to stay even without a picture.
    image.loadImage(QPointF(3, 4), m_dir.filePath(QStringLiteral("absent.png")), false);
    image.scaleToRect(QSizeF(70, 30));
    QCOMPARE(image.contentRect(), QRectF(3, 4, 70, 30));
    // With no picture to stretch, the asked size becomes the content size and the transform stays
    // a plain move. A scale stored in addition would enlarge the picture a second time.
    QCOMPARE(image.transform(), QTransform::fromTranslate(3, 4));
}

void TstBImage::pixmapOfHigherDensityKeepsItsPixels()
{
    QPixmap pixmap = QPixmap::fromImage(filled(QSize(40, 30), Qt::red));
    pixmap.setDevicePixelRatio(2);
    BImage image;
    image.setPixmap(QPointF(7, 8), pixmap);
    // The content measures the pixel count times the ratio: 40 x 30 at a ratio of 2 gives 80 x 60.
    // It is not the 20 x 15 that Qt itself reports as the pixmap's device-independent size.
    QCOMPARE(image.contentRect(), QRectF(7, 8, 80, 60));
    QCOMPARE(image.shape().boundingRect(), QRectF(0, 0, 80, 60));
    QCOMPARE(image.sceneTransform().map(QPointF(0, 0)), QPointF(7, 8));
}

void TstBImage::picturesAreStoredByKind_data()
{
    QTest::addColumn<QImage>("picture");
    // Passed straight to properties(): with 0 the map holds the picture, with 1 it leaves the
    // picture out.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("magic"); // empty: no pixmap key at all
    // JPEG data starts with these two bytes. The explicit length fixes how many are compared; in
    // the PNG row below, the hex escape ends by itself because P is not a hexadecimal digit.
    QTest::newRow("opaque picture as JPEG") << filled(QSize(8, 8), Qt::red) << 0 << QByteArray("\xff\xd8", 2);
    QTest::newRow("picture with alpha as PNG")
        << filled(QSize(8, 8), QColor(0, 0, 255, 100), QImage::Format_ARGB32) << 0 << QByteArray("\x89PNG");
    QTest::newRow("mode 1 writes no picture") << filled(QSize(8, 8), Qt::red) << 1 << QByteArray();
}

void TstBImage::picturesAreStoredByKind()
{
    QFETCH(QImage, picture);
    QFETCH(int, mode);
    QFETCH(QByteArray, magic);
    BImage image;
    image.setPixmap(QPointF(), QPixmap::fromImage(picture));
    const BProperties map = image.properties(mode);
    // The picture goes under the key "pixmap", so "image" must be absent in both modes.
    QCOMPARE(map.contains(QStringLiteral("image")), false);
    // An empty array stands for "no picture expected". It has to be handled first, because
    // startsWith() is true for an empty prefix and the check at the end would pass for anything.
    if (magic.isEmpty()) {
        QVERIFY(!map.contains(QStringLiteral("pixmap")));
        return;
    }
    const QByteArray bytes = QByteArray::fromBase64(map.value(QStringLiteral("pixmap")).toLatin1());
    QVERIFY(bytes.startsWith(magic));
}

void TstBImage::mapRoundTripRebuildsThePicture()
{
    BPage source;
    const QString path = write(QStringLiteral("trip.png"), encoded(filled(QSize(20, 10), Qt::red), "PNG"));
    // The 20 x 10 file is stretched to 40 x 20, so the map has to carry the scale besides the
    // picture: the copy must come out with 20 x 10 pixels and cover 40 x 20 on the page.
    BImage *image = source.addImage(QRectF(30, 40, 40, 20), path, QStringLiteral("trip"));
    QVERIFY(image);
    image->setHyperlink(QStringLiteral("txt://seen"));
    const BProperties map = image->properties();
    QCOMPARE(map.value(QStringLiteral("objectType")), QStringLiteral("T_IMAGE"));
    QCOMPARE(map.value(QStringLiteral("fileSource")), path);
    QCOMPARE(map.value(QStringLiteral("isMovie")), QStringLiteral("0"));
    QCOMPARE(map.value(QStringLiteral("hasVlcMedia")), QStringLiteral("0"));

    // The second page takes the id of the first, so the page id in the map also fits the page that
    // reads it.
    BPage target(source.pageId());
    // The cast gives null both when no object was made and when one of another kind was, so the
    // one check after it covers both.
    auto *rebuilt = dynamic_cast<BImage *>(target.applyObjectProperties(map));
    QVERIFY(rebuilt);
    QCOMPARE(rebuilt->objectId(), QStringLiteral("trip"));
    QCOMPARE(sceneRect(rebuilt), QRectF(30, 40, 40, 20));
    QCOMPARE(rebuilt->hyperlink(), QStringLiteral("txt://seen"));
    QCOMPARE(rebuilt->pixmap().size(), QSize(20, 10));
    // Stored as the file's own PNG: red within a few steps.
    const QColor pixel(rebuilt->pixmap().toImage().pixel(10, 5));
    QVERIFY(pixel.red() > 240 && pixel.green() < 16 && pixel.blue() < 16);
    // The picture's text is compared above by its pixels; the rest may not differ.
    const auto withoutPicture = [](const QString &key) { return key == QLatin1String("pixmap"); };
    // Timestamps are taken out as well, since the two reports are made at different moments.
    const BProperties again = withoutKeys(withoutTimestamps(rebuilt->properties()), withoutPicture);
    const BProperties first = withoutKeys(withoutTimestamps(map), withoutPicture);
    // value() gives an empty text for a key that is missing, and this loop does not see keys that
    // only the second map has. The count of keys after it covers both cases.
    for (auto it = first.constBegin(); it != first.constEnd(); ++it)
        QVERIFY2(again.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(again.keys().size(), first.keys().size());
}

void TstBImage::savedPicturesAreTheBytesTheyCameIn_data()
{
    QTest::addColumn<bool>("fromFile"); // else from a map
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("savedAs"); // the start of what is saved; empty: the bytes themselves
    QImage drawing = filled(QSize(40, 30), Qt::white);
    // The temporary painter is destroyed at the end of this statement, so the drawing is finished
    // before it is encoded. The rectangle covers x 5 to 24 and y 5 to 14, and with that the pixel
    // (10, 8) sampled later.
    QPainter(&drawing).fillRect(QRect(5, 5, 20, 10), QColor(200, 40, 30));
    const QByteArray png = encoded(drawing, "PNG");
    const QByteArray jpeg = encoded(drawing, "JPEG");
    QTest::newRow("a PNG file") << true << png << QByteArray();
    QTest::newRow("a JPEG file") << true << jpeg << QByteArray();
    QTest::newRow("a PNG of a map") << false << png << QByteArray();
    QTest::newRow("a JPEG of a map") << false << jpeg << QByteArray();
    // An opaque BMP is not kept as it came but written as JPEG, so only the start of the saved
    // bytes can be compared.
    QTest::newRow("a BMP file is written as the map's kind")
        << true << encoded(drawing, "BMP") << QByteArray("\xff\xd8", 2);
}

// A picture on a page not shown is held as its bytes: saving it writes them as they came, and
// decodes nothing; shown, it is decoded, and let go again when its page is no longer shown.
void TstBImage::savedPicturesAreTheBytesTheyCameIn()
{
    QFETCH(bool, fromFile);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, savedAs);
    BPage page;
    BImage *image = nullptr;
    if (fromFile) {
        // The suffix says nothing about the format, so the kind has to be found from the content
        // itself.
        image = page.addImage(QRectF(10, 10, 40, 30), write(QStringLiteral("picture.bin"), bytes), "p1");
    } else {
        // A blue picture supplies a complete map, in which only the picture is then replaced by
        // the row's bytes. If the object ever showed the blue one, the red channel of the sampled
        // pixel would be 0 and the check on it would fail.
        BImage source;
        source.setPixmap(QPointF(10, 10), QPixmap::fromImage(filled(QSize(40, 30), Qt::blue)));
        BProperties map = source.properties();
        map.insert(QStringLiteral("pixmap"), QString::fromLatin1(bytes.toBase64()));
        image = dynamic_cast<BImage *>(page.applyObjectProperties(map));
    }
    QVERIFY(image);
    QCOMPARE(image->contentRect().size(), QSizeF(40, 30));
    const bool kept = savedAs.isEmpty();
    // Read before anything asks for the picture: bytes that can be written as they came must not
    // have been decoded by the load.
    QCOMPARE(image->holdsDecodedPicture(), !kept);
    const QByteArray saved =
        QByteArray::fromBase64(image->properties().value(QStringLiteral("pixmap")).toLatin1());
    if (kept) {
        QCOMPARE(saved, bytes);
        QVERIFY(!image->holdsDecodedPicture());
        // nor is the text of its bytes kept as the value last reported
        QVERIFY(!image->knownProperties().contains(QStringLiteral("pixmap")));
    } else {
        QVERIFY(saved.startsWith(savedAs));
    }
    // what another format takes of it is decoded for it alone
    QCOMPARE(image->toImage().size(), QSize(40, 30));
    QCOMPARE(image->holdsDecodedPicture(), !kept);
    // Painting is what makes the object decode. The result has to last until dropPictures(), after
    // which the object is back in the state it had after loading; the BMP picture stays decoded.
    const QImage shown = rendered(*image);
    QVERIFY(image->holdsDecodedPicture());
    QCOMPARE(QColor(shown.pixel(10, 8)).red() > 150, true);
    image->dropPictures();
    QCOMPARE(image->holdsDecodedPicture(), !kept);
    // on a page shown, what was reported stays known, so that a change names only itself
    ShownPages::shown(&page);
    // Called for its side effect: on a shown page the report has to leave the picture's text among
    // the known values.
    image->properties();
    QVERIFY(image->knownProperties().contains(QStringLiteral("pixmap")));
    // Takes the mark back while the page still exists, since it is a local object.
    ShownPages::forget(&page);
}

void TstBImage::pictureLetGoComesBackAlike_data()
{
    QTest::addColumn<QImage>("stored");
    QTest::addColumn<QImage>("replacement"); // set after the map, or null
    QTest::addColumn<QColor>("shown");

    const QImage red = filled(QSize(8, 6), Qt::red);
    const QImage clear = filled(QSize(8, 6), QColor(0, 0, 255, 128), QImage::Format_ARGB32);
    QTest::newRow("an opaque picture from a map is decoded again alike")
        << red << QImage() << QColor(Qt::red);
    QTest::newRow("a picture with alpha from a map is decoded again alike")
        << clear << QImage() << QColor(0, 0, 255, 128);
    // Dropping the picture must not bring back the red one of the map that was applied before, so
    // the expected colour here is green.
    QTest::newRow("a picture set after the map is kept, not the map's")
        << red << filled(QSize(8, 6), Qt::green) << QColor(Qt::green);
}

// A page that is no longer shown lets its pictures go; shown or saved again, each is the same.
void TstBImage::pictureLetGoComesBackAlike()
{
    QFETCH(QImage, stored);
    QFETCH(QImage, replacement);
    QFETCH(QColor, shown);

    BImage source;
    source.setPixmap(QPointF(5, 5), QPixmap::fromImage(stored));
    BImage image(QStringLiteral("kept"));
    image.setProperties(source.properties());
    if (!replacement.isNull())
        image.setPixmap(image.contentRect().topLeft(), QPixmap::fromImage(replacement));
    const QImage before = rendered(image);
    const QString textBefore = image.properties().value(QStringLiteral("pixmap"));

    image.dropPictures();
    const QImage after = rendered(image);
    // Compared pixel by pixel, since the second decoding has to match the first exactly. The check
    // below allows for loss, as an opaque picture goes through JPEG, and shows that the two are
    // not merely blank alike.
    QCOMPARE(after, before);
    const QColor pixel = after.pixelColor(4, 3);
    QVERIFY2(qAbs(pixel.red() - shown.red()) < 16 && qAbs(pixel.green() - shown.green()) < 16 &&
                 qAbs(pixel.blue() - shown.blue()) < 16 && qAbs(pixel.alpha() - shown.alpha()) < 16,
             qPrintable(pixel.name(QColor::HexArgb)));
    // maps name what changed since the last: the same picture is named again or not at all
    const BProperties again = image.properties();
    if (again.contains(QStringLiteral("pixmap")))
        QCOMPARE(again.value(QStringLiteral("pixmap")), textBefore);
    // Without this, a first report that lacked the picture could go unnoticed, because the
    // comparison above is skipped when the second report does not name it either.
    QVERIFY(!textBefore.isEmpty());
}

void TstBImage::animationsStayWithinThePictureBounds_data()
{
    QTest::addColumn<QSize>("screen"); // the size the animation's header states
    QTest::addColumn<bool>("played");
    QTest::addColumn<int>("cacheMode");
    // with a bound of one megapixel, the three frames of the fixture
    QTest::newRow("an animation within the bounds keeps its frames as it plays")
        << QSize(6, 4) << true << int(QMovie::CacheAll);
    // One frame has 360,000 pixels and fits, but three make 1,080,000, more than a megapixel. The
    // animation may play, yet it must not keep its decoded frames.
    QTest::newRow("an animation whose frames together pass the bounds plays keeping none")
        << QSize(600, 600) << true << int(QMovie::CacheNone);
    // A single frame has 4,000,000 pixels and is past the bound by itself. The -1 is not compared,
    // since the placeholder has no playing movie to ask.
    QTest::newRow("an animation larger than the bounds is a placeholder keeping its bytes")
        << QSize(2000, 2000) << false << -1;
}

void TstBImage::animationsStayWithinThePictureBounds()
{
    QFETCH(QSize, screen);
    QFETCH(bool, played);
    QFETCH(int, cacheMode);
    QFile fixture(QStringLiteral(TEST_DATA_DIR "/three-frames-6x4.gif"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QByteArray gif = fixture.readAll();
    // the logical screen: width and height, little-endian, after "GIF89a"
    for (int i = 0; i < 2; ++i) {
        const int side = i == 0 ? screen.width() : screen.height();
        // The low byte goes first: 600 is 0x0258, so byte 6 becomes 0x58 and byte 7 becomes 0x02.
        // The second round writes the height into bytes 8 and 9.
        gif[6 + 2 * i] = char(side & 0xff);
        gif[7 + 2 * i] = char(side >> 8);
    }
    const QString path = write(QStringLiteral("screen.gif"), gif);
    Settings::instance()->setMaxPictureMegapixels(1);
    BImage image;
    // The result is kept in a variable so that the bound is put back before the first check. A
    // failing QVERIFY returns at once and would leave the bound of 1 to the tests that follow.
    const bool loaded = image.loadMovie(QPointF(2, 3), path);
    Settings::instance()->setMaxPictureMegapixels(256);
    QVERIFY(loaded);
    QCOMPARE(image.isMovie(), played);
    if (played) {
        QCOMPARE(image.objectType(), int(ToolSelection::T_VIDEO_GIF));
        QCOMPARE(int(image.movie()->cacheMode()), cacheMode);
        QCOMPARE(image.movie()->state(), QMovie::Running);
        return;
    }
    QCOMPARE(image.objectType(), int(ToolSelection::T_IMAGE));
    // A placeholder may have no movie at all or one that does not run; both are accepted.
    QVERIFY(!image.movie() || image.movie()->state() == QMovie::NotRunning);
    QCOMPARE(image.contentRect().topLeft(), QPointF(2, 3));
    QCOMPARE(QByteArray::fromBase64(image.properties().value(Keys::Pixmap).toLatin1()), gif);
}

void TstBImage::animationPlaysAndCopiesPlayTheirOwn()
{
    const QString path = QStringLiteral(TEST_DATA_DIR "/three-frames-6x4.gif");
    BImage image;
    QVERIFY(image.loadMovie(QPointF(2, 3), path));
    QCOMPARE(image.objectType(), int(ToolSelection::T_VIDEO_GIF));
    QVERIFY(image.isMovie());
    QCOMPARE(image.contentRect(), QRectF(2, 3, 6, 4));
    QVERIFY(image.movie());
    QCOMPARE(image.movie()->state(), QMovie::Running);
    const int first = image.movie()->currentFrameNumber();
    // Waits while events are handled, since the frames advance by timer. The limit of 20 seconds
    // is for slow machines; the wait ends as soon as the frame number changes.
    QTRY_VERIFY_WITH_TIMEOUT(image.movie()->currentFrameNumber() != first, 20000);

    // The caller owns the clone, hence the unique_ptr; the pointer cast from it below only borrows
    // the object.
    std::unique_ptr<BObject> copy(image.clone());
    auto *copied = dynamic_cast<BImage *>(copy.get());
    QVERIFY(copied);
    // The copy plays as the source does, yet its type is T_IMAGE and not T_VIDEO_GIF.
    QCOMPARE(copied->objectType(), int(ToolSelection::T_IMAGE));
    // A movie shared by both would tie the copy's playing, and its lifetime, to the source.
    QVERIFY(copied->movie() && copied->movie() != image.movie());
    QCOMPARE(copied->movie()->state(), QMovie::Running);
    QCOMPARE(copied->contentRect(), image.contentRect());

    BImage broken;
    QVERIFY(!broken.loadMovie(QPointF(), write(QStringLiteral("broken.gif"), "GIF89a")));
}

void TstBImage::sameAnimationTwiceStartsOnce()
{
    BImage source;
    QVERIFY(source.loadMovie(QPointF(), QStringLiteral(TEST_DATA_DIR "/three-frames-6x4.gif")));
    const BProperties map = source.properties();

    BImage image(QStringLiteral("anim"));
    image.setProperties(map);
    QVERIFY(image.movie());
    // Attached after the first map has started the movie, so only a start caused by the second,
    // identical map is counted.
    QSignalSpy started(image.movie(), &QMovie::started);
    image.setProperties(map);
    QCOMPARE(started.count(), 0);
    QCOMPARE(image.movie()->state(), QMovie::Running);
}

void TstBImage::peerMapOpensNoLocalAnimation_data()
{
    // The enumerators travel as int, which Qt Test can store without a registered type, and are
    // cast back where the scope is made.
    QTest::addColumn<int>("policy");
    QTest::addColumn<bool>("opened");
    QTest::newRow("own map opens the file") << int(PathPolicy::AnyPath) << true;
    QTest::newRow("peer map keeps the still picture") << int(PathPolicy::NoPaths) << false;
    QTest::newRow("document map outside its folder") << int(PathPolicy::MediaFolder) << false;
}

void TstBImage::peerMapOpensNoLocalAnimation()
{
    QFETCH(int, policy);
    QFETCH(bool, opened);
    BImage source;
    QVERIFY(source.loadMovie(QPointF(), QStringLiteral(TEST_DATA_DIR "/three-frames-6x4.gif")));
    const BProperties map = source.properties();

    BImage image(QStringLiteral("anim"));
    {
        // The braces end both scopes before the checks, the inner one first, so the policy read at
        // the end of the test must be the default again.
        MapPaths::Scope scope(PathPolicy(policy), m_dir.path());
        // an inner scope cannot loosen what an outer one allows
        MapPaths::Scope inner(PathPolicy::AnyPath);
        image.setProperties(map);
    }
    const bool running = image.movie() && image.movie()->state() == QMovie::Running;
    QCOMPARE(running, opened);
    // Holds in all rows: even where the file may not be opened, the map's own picture data has to
    // give the still picture.
    QCOMPARE(image.pixmap().size(), QSize(6, 4)); // the embedded first frame
    QCOMPARE(MapPaths::currentPolicy(), PathPolicy::AnyPath);
}

void TstBImage::paintFillsTheContentRectangle()
{
    BImage image;
    image.setPixmap(QPointF(100, 100), QPixmap::fromImage(filled(QSize(10, 10), Qt::green)));
    // Both corners are sampled below, as a painter that used the page position (100, 100) or the
    // stretched size would miss the 10 x 10 picture or fill it only in part.
    image.scaleToRect(QSizeF(40, 20)); // the transform scales; the content stays 10 x 10
    const QImage picture = rendered(image);
    QCOMPARE(picture.size(), QSize(10, 10));
    QCOMPARE(QColor(picture.pixel(0, 0)), QColor(Qt::green));
    QCOMPARE(QColor(picture.pixel(9, 9)), QColor(Qt::green));
    QCOMPARE(sceneRect(&image), QRectF(100, 100, 40, 20));
}

void TstBImage::transparentPicturesAreStoredCompressed()
{
    // 9000 x 8000 pixels with transparency: written raw they took 288 MB, and their text overflowed
    QImage picture(9000, 8000, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setBrush(Qt::red);
    painter.drawEllipse(1000, 1000, 5000, 4000);
    // Ends the painting before the picture is turned into a pixmap; otherwise the painter would
    // stay active on it until the function returns.
    painter.end();
    BImage image;
    image.setPixmap(QPointF(0, 0), QPixmap::fromImage(picture));
    const QString text = image.properties().value(Keys::Pixmap);
    // The shift binds tighter than the comparison, so the limit is 8 x 1,048,576 = 8,388,608
    // characters of base64.
    QVERIFY2(text.size() < 8 << 20, qPrintable(QString::number(text.size())));
    const QImage back = QImage::fromData(QByteArray::fromBase64(text.toLatin1()));
    QCOMPARE(back.size(), picture.size());
    QVERIFY(back.hasAlphaChannel());
    // The centre of the ellipse: 1000 + 5000 / 2 and 1000 + 4000 / 2. The pixel (10, 10) checked
    // after it lies outside and has to stay fully transparent.
    QCOMPARE(back.pixel(3500, 3000), picture.pixel(3500, 3000));
    QCOMPARE(qAlpha(back.pixel(10, 10)), 0);
}

// Creates the application object, which pixmaps need, before it runs the slots. The moc file is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TstBImage)
#include "tst_bimage.moc"
