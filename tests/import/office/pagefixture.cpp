#include "pagefixture.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QVector>

namespace PageFixture {

namespace {
const QRgb colours[] = {0xd62728, 0x2ca02c, 0x1f77b4, 0xff7f0e, 0x9467bd, 0x8c564b,
                        0xe377c2, 0x7f7f7f, 0xbcbd22, 0x17becf, 0x000080, 0x808000};
const int colourCount = int(sizeof(colours) / sizeof(colours[0]));

int distance(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}
} // namespace

QColor pageColor(int page)
{
    return QColor(colours[(page - 1) % colourCount]);
}

bool writePdf(const QString &path, int count)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (int page = 1; page <= count; ++page) {
        if (page > 1)
            writer.newPage();
        const QRect area = painter.viewport();
        painter.fillRect(area, pageColor(page));
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(area.height() / 4);
        painter.setFont(font);
        painter.drawText(area.adjusted(0, 0, 0, -area.height() / 2), Qt::AlignCenter, QString::number(page));
    }
    return painter.end();
}

int pageShown(const QImage &image)
{
    if (image.isNull())
        return -1;
    // The page colour that most sampled pixels are close to: a filled page or large coloured text.
    QVector<int> votes(colourCount + 1, 0);
    const int step = qMax(1, qMin(image.width(), image.height()) / 150);
    for (int y = 0; y < image.height(); y += step) {
        for (int x = 0; x < image.width(); x += step) {
            const QColor seen = image.pixelColor(x, y);
            for (int page = 1; page <= colourCount; ++page) {
                if (distance(seen, pageColor(page)) < 60) {
                    ++votes[page];
                    break;
                }
            }
        }
    }
    int best = -1;
    int bestVotes = 20;
    for (int page = 1; page <= colourCount; ++page) {
        if (votes.at(page) > bestVotes) {
            best = page;
            bestVotes = votes.at(page);
        }
    }
    return best;
}

QString pagesShown(const QList<QImage> &images)
{
    QStringList shown;
    for (const QImage &image : images)
        shown.append(QString::number(pageShown(image)));
    return shown.join(QLatin1Char(' '));
}

} // namespace PageFixture
