// The icon preload gives the same pictures as reading the files, whether a picture was decoded
// ahead, is being decoded or was never reached; it leaves out what is not an icon.
#include "widgets/pixmappreload.h"

#include <QDir>
#include <QFile>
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
    void remembersWhatWasAskedFor();
    void readsOnlySoundListLines_data();
    void readsOnlySoundListLines();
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

void TstPixmapPreload::remembersWhatWasAskedFor()
{
    QTemporaryDir folder;
    const QString root = folder.filePath(QStringLiteral("icons"));
    QDir().mkpath(root);
    QTemporaryDir settings;
    const QString list = settings.filePath(QStringLiteral("kept/startupicons.list"));
    QTemporaryDir pictures(root + QStringLiteral("/XXXXXX"));
    QStringList paths;
    for (int i = 0; i < 6; ++i)
        paths.append(writePicture(pictures, QStringLiteral("icon%1.png").arg(i), QSize(32, 32), i));
    QImage image;

    // The first start has no list: nothing is decoded ahead, what is asked for is remembered.
    PixmapPreload::start(root, 1024 * 1024, list);
    for (int i : {4, 1, 2})
        QVERIFY(!PixmapPreload::take(paths[i], &image));
    PixmapPreload::take(folder.filePath(QStringLiteral("elsewhere.png")), &image);
    PixmapPreload::finish();
    QFile written(list);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll()),
             QStringList({paths[4], paths[1], paths[2], QString()}).join(QLatin1Char('\n')));
    written.close();

    // The next start decodes those ahead and gives the pictures of the files; others are not
    // preloaded. The list is written again with what this start asked for.
    PixmapPreload::start(root, 1024 * 1024, list);
    for (int i : {2, 4, 1}) {
        QVERIFY2(PixmapPreload::take(paths[i], &image), qPrintable(paths[i]));
        QCOMPARE(image, QImage(paths[i]));
    }
    QVERIFY(!PixmapPreload::take(paths[0], &image));
    PixmapPreload::finish();
    PixmapPreload::start(root, 1024 * 1024, list);
    QVERIFY(PixmapPreload::take(paths[0], &image));
    QCOMPARE(image, QImage(paths[0]));
    QVERIFY(!PixmapPreload::take(paths[3], &image));
    PixmapPreload::finish();
}

void TstPixmapPreload::readsOnlySoundListLines_data()
{
    QTest::addColumn<QByteArray>("listText");
    QTest::addColumn<QList<int>>("preloaded");
    // %1 stands for the root, %2 for a folder beside it.
    QTest::newRow("plain") << QByteArray("%1/a.png\n%1/b.png\n") << QList<int>{0, 1};
    QTest::newRow("truncated last line") << QByteArray("%1/a.png\n%1/b.pn") << QList<int>{0};
    QTest::newRow("outside the root") << QByteArray("%2/c.png\n%1/a.png\n") << QList<int>{0};
    QTest::newRow("climbing out of the root")
        << QByteArray("%1/../beside/c.png\n%1/./b.png\n") << QList<int>{1};
    QTest::newRow("not pictures") << QByteArray("%1/a.txt\n\n   \n%1\n%1/b.png\n") << QList<int>{1};
    QTest::newRow("missing file and a twice-named one")
        << QByteArray("%1/gone.png\n%1/a.png\n%1/a.png\n") << QList<int>{0};
    QTest::newRow("binary garbage") << QByteArray("\0\xff\xfe", 3) + "%1/a.png\n\x01\x02\n%1/b.png"
                                    << QList<int>{1};
    QTest::newRow("one endless line")
        << QByteArray(100000, 'x') + QByteArray("\n%1/a.png\n") << QList<int>{0};
    QByteArray many;
    for (int i = 0; i < PixmapPreload::RememberedMost; ++i)
        many += "%1/gone" + QByteArray::number(i) + ".png\n";
    QTest::newRow("more lines than are read") << many + "%1/a.png\n" << QList<int>{};
}

void TstPixmapPreload::readsOnlySoundListLines()
{
    QFETCH(QByteArray, listText);
    QFETCH(QList<int>, preloaded);
    QTemporaryDir folder;
    const QString root = folder.filePath(QStringLiteral("icons"));
    const QString beside = folder.filePath(QStringLiteral("beside"));
    QDir().mkpath(root);
    QDir().mkpath(beside);
    const QStringList paths = {writePicture(folder, QStringLiteral("icons/a.png"), QSize(16, 16), 1),
                               writePicture(folder, QStringLiteral("icons/b.png"), QSize(16, 16), 2)};
    writePicture(folder, QStringLiteral("beside/c.png"), QSize(16, 16), 3);
    const QString list = folder.filePath(QStringLiteral("startupicons.list"));
    QFile file(list);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(listText.replace("%1", root.toUtf8()).replace("%2", beside.toUtf8()));
    file.close();

    PixmapPreload::start(root, 1024 * 1024, list);
    QImage image;
    QVERIFY(!PixmapPreload::take(folder.filePath(QStringLiteral("beside/c.png")), &image));
    for (int i = 0; i < paths.size(); ++i) {
        QCOMPARE(PixmapPreload::take(paths[i], &image), preloaded.contains(i));
        if (preloaded.contains(i))
            QCOMPARE(image, QImage(paths[i]));
    }
    PixmapPreload::finish();
    // What is written back is what this start asked for, under the root only.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), paths.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

QTEST_MAIN(TstPixmapPreload)
#include "tst_pixmappreload.moc"
