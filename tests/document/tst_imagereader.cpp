/*
 * Runs ImageReader on Qt's global thread pool and checks the images and error messages it sends
 * back. Data rows supply small SVG, PNG or broken files, written into one temporary directory and
 * read with an asked size. startReader connects the signals to a Received and starts the reader;
 * the test then spins its event loop until the awaited call arrives. Each test also calls
 * waitForDone, since the pool works on a reader that lives on the test's stack.
 */
#include "document/imagereader.h"
#include "isolatedfolders.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

namespace {

QByteArray svg(const QByteArray &sizeAttributes)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + sizeAttributes +
           "><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"red\"/></svg>";
}

QByteArray png(const QSize &size)
{
    // A new QImage holds uninitialised pixels, so it is filled before it is saved.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// What a reader hands back, received on the test's thread as queued calls.
struct Received
{
    QList<QImage> images;
    QStringList errors;
};

// Connects both signals before the reader starts, so that none is missed. The slots keep a
// reference to received, which must therefore live as long as they can be called.
void startReader(ImageReader &reader, QObject *context, Received &received)
{
    QObject::connect(&reader, &ImageReader::image, context,
                     [&received](const QImage &image) { received.images.append(image); });
    QObject::connect(&reader, &ImageReader::error, context,
                     [&received](const QString &message) { received.errors.append(message); });
    QThreadPool::globalInstance()->start(&reader);
}

} // namespace

class TstImageReader : public QObject
{
    Q_OBJECT
private slots:
    void decodesAtTheAskedSize_data();
    void decodesAtTheAskedSize();
    void failuresAreReported_data();
    void failuresAreReported();
    void emptyPathGivesOnlyAnError();

private:
    // Shared by all rows and tests, so each row uses a file name of its own.
    QTemporaryDir m_dir;
};

void TstImageReader::decodesAtTheAskedSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("expected");
    const QByteArray wide = svg("width=\"200\" height=\"50\"");
    // The picture is 4:1 and the asked box 2:1, yet an SVG is stretched to fill the box exactly.
    QTest::newRow("svg at 64x32 ignores its own aspect")
        << "wide.svg" << wide << QSize(64, 32) << QSize(64, 32);
    QTest::newRow("svg at its default size") << "own.svg" << wide << QSize(-1, -1) << QSize(200, 50);
    QTest::newRow("svg with only a view box")
        << "box.svg" << svg("viewBox=\"0 0 100 50\"") << QSize(-1, -1) << QSize(100, 50);
    QTest::newRow("upper-case SVG suffix") << "LOUD.SVG" << wide << QSize(64, 32) << QSize(64, 32);
    // The smaller of 64/200 = 0.32 and 32/50 = 0.64 sets the scale, so 200x50 becomes 64x16.
    QTest::newRow("raster fits inside keeping its aspect")
        << "photo.png" << png(QSize(200, 50)) << QSize(64, 32) << QSize(64, 16);
    // 0x0 asks for the picture's own size here, as the invalid -1x-1 does in the SVG rows above.
    QTest::newRow("raster at its own size")
        << "own.png" << png(QSize(30, 20)) << QSize(0, 0) << QSize(30, 20);
}

void TstImageReader::decodesAtTheAskedSize()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QSize, asked);
    QFETCH(QSize, expected);
    const QString path = m_dir.filePath(name);
    QVERIFY(writeFile(path, content));

    ImageReader reader(path, asked);
    Received received;
    startReader(reader, this, received);
    QTRY_COMPARE_WITH_TIMEOUT(received.images.size(), 1, 20000);
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(received.errors, QStringList());
    QCOMPARE(received.images.at(0).size(), expected);
    QCOMPARE(reader.path(), path);
}

void TstImageReader::failuresAreReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("errorStart");
    QTest::newRow("missing raster file")
        << "absent.png" << QByteArray() << "ImageReader: error reading image file";
    QTest::newRow("text named as a picture")
        << "note.png" << QByteArray("just words") << "ImageReader: error reading";
    QTest::newRow("damaged svg") << "broken.svg" << QByteArray("<svg><rect")
                                 << "ImageReader: error loaded SVG is invalid";
}

void TstImageReader::failuresAreReported()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, errorStart);
    const QString path = m_dir.filePath(name);
    // Empty content writes no file, which is how the first row gets a path with nothing behind it.
    if (!content.isEmpty())
        QVERIFY(writeFile(path, content));

    ImageReader reader(path, QSize(-1, -1));
    Received received;
    startReader(reader, this, received);
    // A failed read sends a null image as well as its error, so the wait can be for the image. No
    // events are processed afterwards, so the error has to be delivered by then.
    QTRY_COMPARE_WITH_TIMEOUT(received.images.size(), 1, 20000);
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(received.errors.size(), 1);
    QVERIFY2(received.errors.at(0).startsWith(errorStart), qPrintable(received.errors.at(0)));
    QVERIFY(received.images.at(0).isNull());
}

void TstImageReader::emptyPathGivesOnlyAnError()
{
    ImageReader reader(QString(), QSize(10, 10));
    Received received;
    startReader(reader, this, received);
    QTRY_COMPARE_WITH_TIMEOUT(received.errors.size(), 1, 20000);
    QThreadPool::globalInstance()->waitForDone();
    // Delivers whatever the reader queued before it finished, so that a stray image would be
    // counted below.
    QCoreApplication::processEvents();
    QCOMPARE(received.errors.at(0), QStringLiteral("Empty image path."));
    QCOMPARE(received.images.size(), 0);
}

QTEST_MAIN(TstImageReader)
#include "tst_imagereader.moc"
