/*
 * Draws the test pictures with QPainter on a white canvas, writes a blank PNG chunk by chunk
 * through zlib, looks up the language data and turns hOCR markup into plain strings. The drawn
 * pictures share one canvas helper and one font helper, so the tests can compare word boxes with
 * fixed numbers. The PNG writer never builds a QImage: it feeds the same row buffer to the
 * compressor once per picture row.
 */
#include "ocrpictures.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QtEndian>

#include <zlib.h>

#include <vector>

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
    // Pixels rather than points keep the glyphs the same size whatever the screen's resolution.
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

QImage threeLines()
{
    QImage image = page(QSize(600, 260));
    QPainter painter(&image);
    painter.setFont(type(40));
    painter.setPen(Qt::black);
    const QStringList lines{QStringLiteral("Hello World"), QStringLiteral("Good Morning"),
                            QStringLiteral("Open The Board")};
    // The boxes start at y = 30, 94 and 158; the last one ends at 218, inside the 260 pixel
    // height.
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(20, 30 + 64 * i, 560, 60), Qt::AlignLeft | Qt::AlignVCenter, lines.at(i));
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
    // With a QPoint, y is the baseline of the text. The baselines run 200, 270 and so on to 3280,
    // which makes 45 lines.
    for (int y = 200; y < 3300; y += 70)
        painter.drawText(QPoint(200, y), line);
    return image;
}

namespace {
bool writeChunk(QFile &file, const char *type, const QByteArray &data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    chunk += QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    // The checksum covers the type and the data but not the length, so it starts 4 bytes in.
    qToBigEndian<quint32>(
        quint32(crc32(0, reinterpret_cast<const Bytef *>(chunk.constData() + 4), uInt(chunk.size() - 4))),
        crc.data());
    chunk += crc;
    return file.write(chunk) == chunk.size();
}
} // namespace

bool writeBlankPng(const QString &path, const QSize &size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || size.isEmpty())
        return false;
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(size.width()), header.data());
    qToBigEndian<quint32>(quint32(size.height()), header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // RGB
    if (file.write("\x89PNG\r\n\x1a\n", 8) != 8 || !writeChunk(file, "IHDR", header))
        return false;
    z_stream stream{};
    if (deflateInit(&stream, 9) != Z_OK)
        return false;
    // each row: filter byte 0, then white
    std::vector<unsigned char> row(size_t(size.width()) * 3 + 1, 0xff);
    row[0] = 0;
    std::vector<unsigned char> out(1 << 20);
    QByteArray compressed;
    bool written = true;
    for (int y = 0; y < size.height() && written; ++y) {
        stream.next_in = row.data();
        stream.avail_in = uInt(row.size());
        // Only the last row finishes the stream: with a height of 3, rows 0 and 1 pass Z_NO_FLUSH
        // and row 2 passes Z_FINISH.
        const int flush = y + 1 == size.height() ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled output buffer may mean that more output is pending, so deflate runs
        // again until it leaves room.
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            deflate(&stream, flush);
            compressed.append(reinterpret_cast<const char *>(out.data()), int(out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
        // Several IDAT chunks form one compressed stream, so it can be cut anywhere. The remainder
        // goes out after the loop.
        if (compressed.size() >= (1 << 20)) {
            written = writeChunk(file, "IDAT", compressed);
            compressed.clear();
        }
    }
    deflateEnd(&stream);
    return written && writeChunk(file, "IDAT", compressed) && writeChunk(file, "IEND", QByteArray());
}

QString dataFolder()
{
    for (const char *folder :
         {"/usr/share/tesseract-ocr/5/tessdata", "/usr/share/tesseract-ocr/4.00/tessdata"}) {
        // The first folder that holds the English data wins; with neither, the result is an empty
        // string, on which the tests skip.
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
        // One arg() call with all five values keeps a "%1" inside a recognised word from being
        // replaced in turn.
        words << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(m.captured(5), m.captured(1), m.captured(2), m.captured(3), m.captured(4));
    }
    return words;
}

} // namespace OcrPictures
