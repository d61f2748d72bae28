// The icon preload gives the same pictures as reading the files, whether a picture was decoded
// ahead, is being decoded or was never reached; it leaves out what is not an icon.
#include "widgets/pixmappreload.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

class TstPixmapPreload : public QObject
{
    Q_OBJECT

private slots:
    void givesThePicturesOfTheFiles();
    void leavesOutLargePicturesAndUnknownPaths();
};

namespace {

QString writePicture(const QTemporaryDir &folder, const QString &name, const QSize &size, int seed)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QPen(QColor::fromHsv(seed * 37 % 360, 200, 200), 5));
    painter.drawEllipse(QRect(QPoint(4, 4), size - QSize(8, 8)));
    painter.end();
    const QString path = folder.filePath(name);
    image.save(path);
    return path;
}

} // namespace

void TstPixmapPreload::givesThePicturesOfTheFiles()
{
    QTemporaryDir folder;
    QStringList paths;
    for (int i = 0; i < 200; ++i)
        paths.append(writePicture(folder, QStringLiteral("icon%1.png").arg(i), QSize(64, 64), i));
    PixmapPreload::start(folder.path());
    // Asked in the reverse of the workers' order: the last are taken before a worker reached them.
    for (auto it = paths.crbegin(); it != paths.crend(); ++it) {
        QImage preloaded;
        QVERIFY2(PixmapPreload::take(*it, &preloaded), qPrintable(*it));
        QCOMPARE(preloaded, QImage(*it));
        // A picture is handed out once; afterwards the caller's own cache has it.
        QVERIFY(!PixmapPreload::take(*it, &preloaded));
    }
    PixmapPreload::finish();
}

void TstPixmapPreload::leavesOutLargePicturesAndUnknownPaths()
{
    QTemporaryDir folder;
    const QString icon = writePicture(folder, QStringLiteral("icon.png"), QSize(128, 128), 1);
    const QString background = writePicture(folder, QStringLiteral("page.png"), QSize(1920, 1200), 2);
    PixmapPreload::start(folder.path());
    QImage image;
    QVERIFY(!PixmapPreload::take(background, &image));
    QVERIFY(!PixmapPreload::take(folder.filePath(QStringLiteral("missing.png")), &image));
    PixmapPreload::finish();
    // Once the window is built nothing is kept.
    QVERIFY(!PixmapPreload::take(icon, &image));
}

QTEST_MAIN(TstPixmapPreload)
#include "tst_pixmappreload.moc"
