#include "ocrpictures.h"

#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

namespace OcrPictures {

namespace {
QImage page(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QFont type(int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}
} // namespace

QImage helloWorld()
{
    QImage image = page(QSize(600, 200));
    QPainter painter(&image);
    painter.setFont(type(40));
    painter.setPen(Qt::black);
    painter.drawText(QRect(20, 20, 560, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Hello World"));
    return image;
}

QImage twoLines()
{
    QImage image = page(QSize(600, 400));
    QPainter painter(&image);
    painter.setFont(type(40));
    painter.setPen(Qt::black);
    painter.drawText(QRect(20, 20, 560, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Hello World"));
    painter.drawText(QRect(20, 300, 560, 60), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Good Morning"));
    return image;
}

QImage a4Page()
{
    QImage image = page(QSize(2480, 3508));
    QPainter painter(&image);
    painter.setFont(type(42));
    painter.setPen(Qt::black);
    const QString line =
        QStringLiteral("The quick brown fox jumps over the lazy dog while the class reads along.");
    for (int y = 200; y < 3300; y += 70)
        painter.drawText(QPoint(200, y), line);
    return image;
}

QString dataFolder()
{
    for (const char *folder :
         {"/usr/share/tesseract-ocr/5/tessdata", "/usr/share/tesseract-ocr/4.00/tessdata"}) {
        if (QFileInfo::exists(QString::fromLatin1(folder) + QStringLiteral("/eng.traineddata")))
            return QString::fromLatin1(folder);
    }
    return QString();
}

QStringList hocrWords(const QString &hocr)
{
    static const QRegularExpression word(
        QStringLiteral("class='ocrx_word'[^>]*title='bbox (\\d+) (\\d+) (\\d+) (\\d+)[^']*'[^>]*>([^<]*)<"));
    QStringList words;
    auto it = word.globalMatch(hocr);
    while (it.hasNext()) {
        const auto m = it.next();
        words << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(m.captured(5), m.captured(1), m.captured(2), m.captured(3), m.captured(4));
    }
    return words;
}

} // namespace OcrPictures
