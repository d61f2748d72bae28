/*
 * Makes picture files for the resource bank's tests and drives its dialog as a user would.
 * Pictures are encoded in memory and then written to a folder; once a bank is open on it,
 * waitForListing() has to succeed before the tile names are read, because the listing arrives
 * through the event loop.
 */
#include "bankfixture.h"

#include "isolatedfolders.h"
#include "resources/bank/customresourcefilewidget.h"
#include "resources/bank/resourcebankdialog.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QtTest>

namespace BankFixture {

QByteArray picture(const QColor &colour, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QStringList writePictures(const QString &folder, const QStringList &names, const QSize &size)
{
    QStringList paths;
    int n = 0;
    for (const QString &name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        // Hues step by 37 degrees: 0, 37, 74 and so on. As 37 and 360 share no factor, no hue
        // returns within the first 360 files.
        writeFile(path, picture(QColor::fromHsv((n++ * 37) % 360, 200, 220), size.width(), size.height()));
        paths.append(path);
    }
    return paths;
}

void click(CustomWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Polls every 10 ms and handles events while waiting, without which the listing could never
// arrive. On timeout it returns false, so callers have to check the result.
bool waitForListing(ResourceBankDialog *bank, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The task takes the listing on the pool; its names arrive through the event loop.
    QTest::qWait(0);
    while (clock.elapsed() < timeoutMs) {
        if (!bank->isListing())
            return true;
        QTest::qWait(10);
    }
    return false;
}

QStringList tileNames(ResourceBankDialog *bank)
{
    QStringList names;
    for (CustomResourceFileWidget *tile : bank->tiles())
        names.append(tile->name());
    return names;
}

} // namespace BankFixture
