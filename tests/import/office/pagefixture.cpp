/*
 * Makes test documents in several formats whose pages carry a colour from one shared table, and
 * reads the page number back from a rendered picture. The writers for PDF, HTML, DOCX and PNG take
 * their colour from pageColor, and pageShown compares pixels with the same function, so a table
 * change reaches both sides at once. The table has twelve colours and then repeats, so a picture
 * of page 13 is reported as page 1. Pages count from 1 throughout.
 */
#include "pagefixture.h"

#include "files/opc/opcpackage.h"
#include "files/opc/opcxmlwriter.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QVector>

namespace PageFixture {

namespace {
const QRgb colours[] = {0xd62728, 0x2ca02c, 0x1f77b4, 0xff7f0e, 0x9467bd, 0x8c564b,
                        0xe377c2, 0x7f7f7f, 0xbcbd22, 0x17becf, 0x000080, 0x808000};
const int colourCount = int(sizeof(colours) / sizeof(colours[0]));

// Sum of the three channel differences, from 0 for equal colours to 765 between black and white.
int distance(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}
} // namespace

QColor pageColor(int page)
{
    // Page 1 takes entry 0, page 12 the last entry, and page 13 entry 0 again. A page below 1
    // would index before the table.
    return QColor(colours[(page - 1) % colourCount]);
}

bool writePdfPages(const QString &path, int count,
                   const std::function<void(QPainter &painter, const QRect &area, int page)> &drawPage)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch one device unit is one point, so an A4 page is about 595 by 842 units.
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (int page = 1; page <= count; ++page) {
        // The writer opens with its first page in place, so a new page is asked for from page 2
        // on; otherwise the file would begin with a blank one.
        if (page > 1)
            writer.newPage();
        drawPage(painter, painter.viewport(), page);
    }
    return painter.end();
}

bool writePdf(const QString &path, int count)
{
    return writePdfPages(path, count, [](QPainter &painter, const QRect &area, int page) {
        painter.fillRect(area, pageColor(page));
        painter.setPen(Qt::white);
        QFont font = painter.font();
        // The number sits in the upper half at a quarter of the page height, which leaves most of
        // the area in the plain page colour for pageShown to count.
        font.setPixelSize(area.height() / 4);
        painter.setFont(font);
        painter.drawText(area.adjusted(0, 0, 0, -area.height() / 2), Qt::AlignCenter, QString::number(page));
    });
}

bool writeLockedPdf(const QString &path)
{
    // An object's number is its place in this list plus one. The references rely on that order: 2
    // 0 R is the page tree, and the trailer's /Encrypt 4 0 R is the last entry.
    const QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>",
                                    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>",
                                    "<< /Filter /Standard /V 1 /R 2 /O <" + QByteArray(32, 'a').toHex() +
                                        "> /U <" + QByteArray(32, 'b').toHex() + "> /P -4 >>"};
    QByteArray pdf = "%PDF-1.4\n";
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, so it points at the object's first
        // byte. The header is 9 bytes long, so object 1 starts at 9.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const int table = pdf.size();
    // The table has one entry more than there are objects, for the free entry 0: four objects give
    // a size of 5. Each entry must be exactly 20 bytes, hence the ten padded digits and the space
    // before the line end.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (int offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R /Encrypt 4 0 R /ID [<0123456789abcdef0123456789abcdef> "
           "<0123456789abcdef0123456789abcdef>] >>\nstartxref\n" +
           QByteArray::number(table) + "\n%%EOF\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(pdf) == pdf.size();
}

bool writePagePicture(const QString &path, int page, const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(pageColor(page));
    return picture.save(path, "PNG");
}

int pageShown(const QImage &image)
{
    if (image.isNull())
        return -1;
    // The page colour that most sampled pixels are close to: a filled page or large coloured text.
    QVector<int> votes(colourCount + 1, 0);
    // About 150 samples along the shorter side: 595 by 842 pixels give a step of 3, and anything
    // under 300 pixels is read pixel by pixel.
    const int step = qMax(1, qMin(image.width(), image.height()) / 150);
    for (int y = 0; y < image.height(); y += step) {
        for (int x = 0; x < image.width(); x += step) {
            const QColor seen = image.pixelColor(x, y);
            for (int page = 1; page <= colourCount; ++page) {
                // The tolerance admits smoothed edges and rendering differences, while white paper
                // is at least 225 away from every table colour. The colours of pages 5 and 7 are
                // just 100 apart, so a blend can be near both; the break gives it to the lower
                // page.
                if (distance(seen, pageColor(page)) < 60) {
                    ++votes[page];
                    break;
                }
            }
        }
    }
    int best = -1;
    // A colour needs at least 21 samples to count, so stray pixels do not name a page. On a tie
    // the lower page stays.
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

namespace PageFixture {

QByteArray html(int count)
{
    QByteArray text = "<html><body>\n";
    for (int page = 1; page <= count; ++page) {
        // The break comes before each page but the first, so the text neither starts nor ends with
        // an empty page.
        text += "<p style=\"" + QByteArray(page > 1 ? "page-break-before:always;" : "") +
                "font-size:300pt;font-weight:bold;color:" + pageColor(page).name().toLatin1() + "\">" +
                QByteArray::number(page) + "</p>\n";
    }
    return text + "</body></html>\n";
}

bool writeDocx(const QString &path, int count)
{
    OpcXmlWriter xml(true);
    xml.start("w:document", {{"xmlns:w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"}});
    xml.start("w:body");
    for (int page = 1; page <= count; ++page) {
        if (page > 1) {
            xml.start("w:p");
            xml.start("w:r");
            xml.empty("w:br", {{"w:type", "page"}});
            xml.end();
            xml.end();
        }
        xml.start("w:p");
        xml.start("w:r");
        xml.start("w:rPr");
        xml.empty("w:b");
        // WordprocessingML wants the colour as bare hex digits, so the leading # of the name is
        // cut off.
        xml.empty("w:color", {{"w:val", pageColor(page).name().mid(1).toUpper()}});
        // The size is in half-points: 600 is 300 pt, the same as in the HTML text.
        xml.empty("w:sz", {{"w:val", 600}});
        xml.end();
        xml.textElement("w:t", QString::number(page));
        xml.end();
        xml.end();
    }
    xml.start("w:sectPr");
    // Twentieths of a point: 11906 by 16838 is about 595 by 842 points, which is A4. The section
    // properties have to be the last child of the body.
    xml.empty("w:pgSz", {{"w:w", 11906}, {"w:h", 16838}});
    xml.end();
    xml.end();
    xml.end();

    OpcPackage package;
    if (!package.open(path))
        return false;
    package.registerDefault(QStringLiteral("xml"), QStringLiteral("application/xml"));
    package.registerDefault(QStringLiteral("rels"),
                            QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
    const OpcPackage::Part document = package.createPart(
        QStringLiteral("word/document.xml"),
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));
    package.write(document, xml.finish());
    package.addRelationship(
        OpcPackage::ThePackage, QStringLiteral("rId1"), document,
        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"));
    return package.close();
}

} // namespace PageFixture
