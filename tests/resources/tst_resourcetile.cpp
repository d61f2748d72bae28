// The tiles of the resource bank: names, thumbnails, type icons and select mode.
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "resources/bank/customresourcefilewidget.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Drives single tiles through setFile and checks the label, tooltip, icon and drag state that
// follow. Solid-coloured pixmaps stand for the type icons, so one pixel from the middle of a
// tile's icon tells which cache entry or picture it shows. Only the two picture cases write files
// into the shared temporary folder; the others pass paths at which nothing exists. Tiles receive a
// pointer to the cache member, which initTestCase fills once and which outlives the local tiles.
QMap<QString, QPixmap> iconCache()
{
    QMap<QString, QPixmap> cache;
    const auto square = [](const QColor &colour) {
        QPixmap pixmap(75, 75);
        pixmap.fill(colour);
        return pixmap;
    };
    cache.insert(QStringLiteral("doc"), square(Qt::blue));
    cache.insert(QStringLiteral("docx"), square(Qt::blue));
    cache.insert(QStringLiteral("pdf"), square(Qt::red));
    cache.insert(QStringLiteral("default"), square(Qt::gray));
    return cache;
}

// For a 75 by 75 icon this reads the pixel at 37, 37. A null pixmap has no such pixel, so callers
// need an icon that has loaded.
QRgb centreOf(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixel(image.width() / 2, image.height() / 2);
}
} // namespace

class TstResourceTile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void nameLosesItsSuffix_data();
    void nameLosesItsSuffix();
    void typeIconComesFromTheCache_data();
    void typeIconComesFromTheCache();
    void pictureGetsItsThumbnail();
    void unreadablePictureEndsWithAnEmptyIcon();
    void selectModeStopsDragging();

private:
    QTemporaryDir m_folder;
    QMap<QString, QPixmap> m_cache;
};

void TstResourceTile::initTestCase()
{
    initProgramSettings();
    QVERIFY(m_folder.isValid());
    m_cache = iconCache();
}

void TstResourceTile::nameLosesItsSuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    // A column of its own, because setTileWidth works the label out again and may end with a
    // different text than setFile did.
    QTest::addColumn<QString>("afterWidthChange");
    // Only the last suffix goes; the dot inside the rest of the name stays.
    QTest::newRow("report.final.pdf shows report.final") << "report.final.pdf"
                                                         << "report.final"
                                                         << "report.final";
    QTest::newRow("a name without a dot stays whole") << "README"
                                                      << "README"
                                                      << "README";
    // The one row where the two texts differ: setFile leaves "a", the width change leaves "a.pdf".
    QTest::newRow("the suffix is removed where it stands") << "a.pdf.pdf"
                                                           << "a"
                                                           << "a.pdf";
}

void TstResourceTile::nameLosesItsSuffix()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QFETCH(QString, afterWidthChange);
    CustomResourceFileWidget tile(nullptr);
    tile.setFile(name, m_folder.filePath(name), &m_cache, 1.0, 400);
    QCOMPARE(tile.labelText(), shown);
    QCOMPARE(tile.toolTip(), shown);
    tile.setTileWidth(380);
    QCOMPARE(tile.labelText(), afterWidthChange);
    QCOMPARE(tile.width(), 380);
}

void TstResourceTile::typeIconComesFromTheCache_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    // The cache keys are in small letters, so this row needs a lookup that ignores the case of the
    // suffix.
    QTest::newRow("talk.DOCX shows the doc icon") << "talk.DOCX" << QColor(Qt::blue);
    QTest::newRow("a pdf") << "sheet.pdf" << QColor(Qt::red);
    QTest::newRow("a suffix without icon shows the default") << "sound.xyz" << QColor(Qt::gray);
}

void TstResourceTile::typeIconComesFromTheCache()
{
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    CustomResourceFileWidget tile(nullptr);
    tile.show();
    tile.setFile(name, m_folder.filePath(name), &m_cache, 1.0, 200);
    // Checked without waiting: a type icon is in place when setFile returns, unlike a picture's
    // thumbnail.
    QVERIFY(!tile.isIconLoading());
    QCOMPARE(QColor(centreOf(tile.iconWidget()->icon())), colour);
}

void TstResourceTile::pictureGetsItsThumbnail()
{
    // The suffix test ignores case: photo.JPG is a picture.
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(QColor(0, 200, 0));
    const QString path = m_folder.filePath(QStringLiteral("photo.JPG"));
    QVERIFY(photo.save(path, "JPG"));
    CustomResourceFileWidget tile(nullptr);
    tile.show();
    tile.setFile(QStringLiteral("photo.JPG"), path, &m_cache, 1.0, 200);
    // Runs the event loop while it polls, so a thumbnail made in the background can be handed to
    // the tile.
    QTRY_VERIFY_WITH_TIMEOUT(!tile.isIconLoading(), 10000);
    const QColor centre(centreOf(tile.iconWidget()->icon()));
    // JPEG is lossy, so the fill of 0, 200, 0 is checked by range and not for equality.
    QVERIFY2(centre.green() > 150 && centre.red() < 60, qPrintable(centre.name()));
}

void TstResourceTile::unreadablePictureEndsWithAnEmptyIcon()
{
    const QString path = m_folder.filePath(QStringLiteral("broken.png"));
    // The file begins like a PNG but holds no image, so it can be opened and still not be decoded.
    QVERIFY(writeFile(path, "\x89PNG\r\n\x1a\n but nothing more"));
    CustomResourceFileWidget tile(nullptr);
    tile.show();
    tile.setFile(QStringLiteral("broken.png"), path, &m_cache, 1.0, 200);
    // A failed load must also end the loading state, or the tile would wait for ever.
    QTRY_VERIFY_WITH_TIMEOUT(!tile.isIconLoading(), 10000);
    // The icon stays null; the grey default is for suffixes without an icon, not for broken
    // pictures.
    QVERIFY(tile.iconWidget()->icon().isNull());
}

void TstResourceTile::selectModeStopsDragging()
{
    CustomResourceFileWidget tile(nullptr);
    tile.setFile(QStringLiteral("a.pdf"), m_folder.filePath(QStringLiteral("a.pdf")), &m_cache, 1.0, 200);
    QVERIFY(tile.iconWidget()->isDragAndDrop());
    tile.setForSelect(true);
    QVERIFY(!tile.iconWidget()->isDragAndDrop());
    // Ticked before select mode ends, so the last check shows that leaving the mode clears the
    // tick as well as bringing dragging back.
    tile.setChecked(true);
    tile.setForSelect(false);
    QVERIFY(tile.iconWidget()->isDragAndDrop());
    QVERIFY(!tile.isChecked());
}

QTEST_MAIN(TstResourceTile)
#include "tst_resourcetile.moc"
