/*
 * Exports page pictures to presentation files in a temporary folder, then reads the packages back
 * and compares their XML, relationships and stored pictures with expected values. The pixel to EMU
 * conversion is pinned by literal numbers first, and the size and geometry tests then use that
 * same function to work out what they expect. Most tests go through one export helper that returns
 * the file path, or an empty string on refusal, while small DOM helpers turn tags and attributes
 * into lists and maps that can be compared whole. Other tests check that refused exports add
 * nothing to the folder and that the exporter can be called by method name.
 */
#include "import/presentation/libopcwrapper.h"
#include "import/presentation/libopcwrapperimpl.h"

#include "isolatedfolders.h"
#include "packagereader.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString pml = QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.");
const QString drawingNs = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString relationshipsNs =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString presentationNs = QStringLiteral("http://schemas.openxmlformats.org/presentationml/2006/main");

// Gives each picture its own hue for the small counts used here: 0, 47, 94 and so on. The
// remainder keeps the hue below 360, the range fromHsv accepts; picture 8 would get 376 - 360 =
// 16.
QVector<QImage> images(int count, QSize size = QSize(320, 180))
{
    QVector<QImage> list;
    for (int i = 0; i < count; ++i) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(QColor::fromHsv((i * 47) % 360, 200, 220));
        list.append(image);
    }
    return list;
}

// The short relationship types of a source, by id.
QMap<QString, QString> typesById(const PackageReader &reader, const QString &source)
{
    // Each value is the short type, a blank and the target part, such as "slide
    // ppt/slides/slide1.xml", so one map comparison checks id, type and target together and also
    // fails on a surplus relationship.
    QMap<QString, QString> types;
    for (const PackageReader::Relationship &r : reader.relationships(source))
        types.insert(r.id, PackageReader::shortType(r.type) + QLatin1Char(' ') + r.part);
    return types;
}

// Values come in document order. An element without the attribute adds an empty string, so the
// list length still equals the number of elements; some expected lists below start with "" for
// this reason.
QStringList attributeValues(const QDomDocument &document, const QString &tag, const QString &attribute)
{
    QStringList values;
    const QDomNodeList nodes = document.elementsByTagName(tag);
    for (int i = 0; i < nodes.size(); ++i)
        values.append(nodes.at(i).toElement().attribute(attribute));
    return values;
}

// Gives a null element when the tag is absent. Its attributes read as empty strings and convert to
// 0, so a missing element shows up as a failed comparison and not as a crash.
QDomElement first(const QDomDocument &document, const QString &tag)
{
    return document.elementsByTagName(tag).at(0).toElement();
}

// The namespace declarations of the root element, prefix to URI.
QMap<QString, QString> rootNamespaces(const QDomDocument &document)
{
    QMap<QString, QString> declared;
    const QDomNamedNodeMap attributes = document.documentElement().attributes();
    for (int i = 0; i < attributes.size(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        // Only prefixed declarations are collected, and mid(6) cuts off the six characters of
        // "xmlns:". A default namespace, written as plain xmlns, would not appear in the map.
        if (attribute.name().startsWith(QLatin1String("xmlns:")))
            declared.insert(attribute.name().mid(6), attribute.value());
    }
    return declared;
}
} // namespace

// The presentation export: sizes in EMU, the slide size correction, and the package for N page
// pictures: its parts, content types, ids and relationships, the picture geometry, the fixed
// parts' content, and what is refused.
class TstLibopcWrapper : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pixelToEmu_data();
    void pixelToEmu();
    void slideSize_data();
    void slideSize();
    void packageParts_data();
    void packageParts();
    void pictureGeometry_data();
    void pictureGeometry();
    void slidePictureIsThePage();
    void fixedParts();
    void nothingWritten_data();
    void nothingWritten();
    void invokableThroughMetaObject();

private:
    QString exportImages(const QString &name, const QVector<QImage> &list, QSize screen = QSize(1920, 1080),
                         int dpi = 96);
    // Collects the packages of the whole run, so anything that compares the folder's content has
    // to take the files of earlier tests into account.
    QTemporaryDir m_folder;
};

void TstLibopcWrapper::initTestCase()
{
    QVERIFY(m_folder.isValid());
}

QString TstLibopcWrapper::exportImages(const QString &name, const QVector<QImage> &list, QSize screen,
                                       int dpi)
{
    const QString file = m_folder.filePath(name);
    LibopcWrapper exporter;
    exporter.setMaximumSlideSize(screen);
    // createPresentation() may change the size it is given. Here that touches only the helper's
    // own copy, so tests that need the corrected size call the exporter directly.
    return exporter.createPresentation(file, list, screen, dpi) ? file : QString();
}

void TstLibopcWrapper::pixelToEmu_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<quint32>("emu");
    // One inch is 914400 EMU, so a pixel at 96 dpi is 9525 EMU, and 1920 * 9525 = 18288000.
    QTest::newRow("1920 at 96") << 1920 << 96 << quint32(18288000);
    QTest::newRow("1366 at 120") << 1366 << 120 << quint32(1366 * 914400 / 120);
    QTest::newRow("768 at 120") << 768 << 120 << quint32(768 * 914400 / 120);
    // 914400 / 7 is 130628.57, and the fraction is cut off.
    QTest::newRow("truncated, not rounded") << 1 << 7 << quint32(130628);
    // A dpi of 0 must not reach the division; the result equals that of 96 dpi, 1080 * 9525 =
    // 10287000.
    QTest::newRow("dpi 0 as 96") << 1080 << 0 << quint32(10287000);
    QTest::newRow("zero pixels") << 0 << 96 << quint32(0);
    // The product 4000 * 914400 = 3657600000 exceeds the signed 32-bit limit of 2147483647,
    // although the quotient fits easily. Multiplying in int before dividing would overflow.
    QTest::newRow("beyond 31 bits still right") << 4000 << 96 << quint32(38100000);
}

void TstLibopcWrapper::pixelToEmu()
{
    QFETCH(int, pixels);
    QFETCH(int, dpi);
    QFETCH(quint32, emu);
    QCOMPARE(LibopcWrapperImpl::pixelToEmu(pixels, dpi), emu);
}

void TstLibopcWrapper::slideSize_data()
{
    QTest::addColumn<QSize>("maximumFrom");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("maximum");
    QTest::addColumn<QSize>("corrected");

    // The invalid QSize() means that the setter is not called, so this row shows the maximum a new
    // exporter starts with.
    QTest::newRow("default maximum, 2560 x 1440")
        << QSize() << QSize(2560, 1440) << 96 << QSize(1920, 1080) << QSize(1920, 1080);
    QTest::newRow("2560 x 1600 corrected")
        << QSize(2560, 1600) << QSize(2560, 1600) << 96 << QSize(1920, 1080) << QSize(1920, 1080);
    QTest::newRow("1366 x 768 at 120 kept")
        << QSize(1366, 768) << QSize(1366, 768) << 120 << QSize(1366, 768) << QSize(1366, 768);
    // The size is replaced by the maximum and not scaled to fit: 1600 x 1200 is 4:3, yet it
    // becomes 1280 x 1024, which is 5:4.
    QTest::newRow("small screen bounds a larger size")
        << QSize(1280, 1024) << QSize(1600, 1200) << 96 << QSize(1280, 1024) << QSize(1280, 1024);
}

void TstLibopcWrapper::slideSize()
{
    QFETCH(QSize, maximumFrom);
    QFETCH(QSize, screen);
    QFETCH(int, dpi);
    QFETCH(QSize, maximum);
    QFETCH(QSize, corrected);

    LibopcWrapper exporter;
    if (maximumFrom.isValid())
        exporter.setMaximumSlideSize(maximumFrom);
    QCOMPARE(exporter.getMaximumSlideSize(), maximum);
    // createPresentation() takes the size by reference and writes the corrected one back, so the
    // row's value is copied to a variable that can change.
    QSize size = screen;
    // The row's tag becomes part of the file name, so tags have to stay unique and valid as file
    // names.
    const QString file = m_folder.filePath(QStringLiteral("size-%1.pptx").arg(QTest::currentDataTag()));
    QVERIFY(exporter.createPresentation(file, images(1), size, dpi));
    QCOMPARE(size, corrected);
    const QDomElement slideSize =
        first(PackageReader(file).xml(QStringLiteral("ppt/presentation.xml")), QStringLiteral("p:sldSz"));
    // The slide is stored in EMU at the row's dpi. For 1366 x 768 at 120 dpi a pixel is 7620 EMU,
    // which makes the slide 10408920 wide and 5852160 high.
    QCOMPARE(slideSize.attribute(QStringLiteral("cx")).toUInt(),
             LibopcWrapperImpl::pixelToEmu(corrected.width(), dpi));
    QCOMPARE(slideSize.attribute(QStringLiteral("cy")).toUInt(),
             LibopcWrapperImpl::pixelToEmu(corrected.height(), dpi));
    // The type is the same fixed text for each row, including 1280 x 1024, which is not 16:9.
    QCOMPARE(slideSize.attribute(QStringLiteral("type")), QStringLiteral("screen16x9"));
}

void TstLibopcWrapper::packageParts_data()
{
    QTest::addColumn<int>("slides");
    QTest::newRow("one slide") << 1;
    QTest::newRow("three slides") << 3;
    QTest::newRow("five slides") << 5;
}

void TstLibopcWrapper::packageParts()
{
    QFETCH(int, slides);
    const QString file = exportImages(QStringLiteral("parts-%1.pptx").arg(slides), images(slides));
    QVERIFY(!file.isEmpty());
    const PackageReader reader(file);
    QVERIFY(reader.isValid());

    QStringList expected{"ppt/presentation.xml", "ppt/slideMasters/slideMaster1.xml",
                         "ppt/theme/theme1.xml", "ppt/presProps.xml",
                         "ppt/viewProps.xml",    "ppt/tableStyles.xml"};
    // Every slide brings three parts under the same number: the slide itself, its picture and a
    // layout of its own. With the six shared parts, three slides make 15.
    for (int n = 1; n <= slides; ++n)
        expected << QStringLiteral("ppt/slides/slide%1.xml").arg(n)
                 << QStringLiteral("ppt/media/image%1.jpeg").arg(n)
                 << QStringLiteral("ppt/slideLayouts/slideLayout%1.xml").arg(n);
    QStringList parts = reader.parts();
    // Both lists are sorted because only the set of parts matters here, not their order in the
    // package. Comparing lists still catches a part that is stored twice.
    parts.sort();
    expected.sort();
    QCOMPARE(parts, expected);

    // Content types: the three defaults, an override for every part but the pictures.
    QCOMPARE(reader.defaults(),
             (QMap<QString, QString>{{"jpeg", "image/jpeg"},
                                     {"rels", "application/vnd.openxmlformats-package.relationships+xml"},
                                     {"xml", "application/xml"}}));
    QCOMPARE(reader.contentType(QStringLiteral("ppt/presentation.xml")), pml + "presentation.main+xml");
    QCOMPARE(reader.contentType(QStringLiteral("ppt/theme/theme1.xml")),
             QStringLiteral("application/vnd.openxmlformats-officedocument.theme+xml"));
    QCOMPARE(reader.contentType(QStringLiteral("ppt/slideMasters/slideMaster1.xml")),
             pml + "slideMaster+xml");
    QCOMPARE(reader.contentType(QStringLiteral("ppt/presProps.xml")), pml + "presProps+xml");
    QCOMPARE(reader.contentType(QStringLiteral("ppt/viewProps.xml")), pml + "viewProps+xml");
    QCOMPARE(reader.contentType(QStringLiteral("ppt/tableStyles.xml")), pml + "tableStyles+xml");
    for (int n = 1; n <= slides; ++n) {
        QCOMPARE(reader.contentType(QStringLiteral("ppt/slides/slide%1.xml").arg(n)), pml + "slide+xml");
        QCOMPARE(reader.contentType(QStringLiteral("ppt/slideLayouts/slideLayout%1.xml").arg(n)),
                 pml + "slideLayout+xml");
        // Pictures have no override, so their type can only come from the default for the jpeg
        // extension. Renaming the extension in the export would need a matching default.
        QVERIFY(!reader.overrides().contains(QStringLiteral("ppt/media/image%1.jpeg").arg(n)));
        QCOMPARE(reader.contentType(QStringLiteral("ppt/media/image%1.jpeg").arg(n)),
                 QStringLiteral("image/jpeg"));
    }

    // The package relationship and the presentation's, in the numbering the Part gives.
    QCOMPARE(typesById(reader, QString()),
             (QMap<QString, QString>{{"rId1", "officeDocument ppt/presentation.xml"}}));
    // The ids after the master depend on the slide count. With three slides, rId2 to rId4 are the
    // slides, rId5 presProps, rId6 viewProps, rId7 the theme and rId8 tableStyles.
    QMap<QString, QString> presentation{{"rId1", "slideMaster ppt/slideMasters/slideMaster1.xml"}};
    for (int n = 1; n <= slides; ++n)
        presentation.insert(QStringLiteral("rId%1").arg(n + 1),
                            QStringLiteral("slide ppt/slides/slide%1.xml").arg(n));
    presentation.insert(QStringLiteral("rId%1").arg(slides + 2),
                        QStringLiteral("presProps ppt/presProps.xml"));
    presentation.insert(QStringLiteral("rId%1").arg(slides + 3),
                        QStringLiteral("viewProps ppt/viewProps.xml"));
    presentation.insert(QStringLiteral("rId%1").arg(slides + 4),
                        QStringLiteral("theme ppt/theme/theme1.xml"));
    presentation.insert(QStringLiteral("rId%1").arg(slides + 5),
                        QStringLiteral("tableStyles ppt/tableStyles.xml"));
    QCOMPARE(typesById(reader, QStringLiteral("ppt/presentation.xml")), presentation);

    const QDomDocument main = reader.xml(QStringLiteral("ppt/presentation.xml"));
    QStringList slideIds, slideRefs;
    for (int n = 1; n <= slides; ++n) {
        // Slide ids start at 256, the lowest value PresentationML allows. The r:id beside each one
        // is shifted by one because rId1 belongs to the master.
        slideIds << QString::number(255 + n);
        slideRefs << QStringLiteral("rId%1").arg(n + 1);
    }
    QCOMPARE(attributeValues(main, QStringLiteral("p:sldId"), QStringLiteral("id")), slideIds);
    QCOMPARE(attributeValues(main, QStringLiteral("p:sldId"), QStringLiteral("r:id")), slideRefs);
    // Master and layout ids share one number range that starts at 2147483648. The master takes the
    // first value and the layouts continue from 2147483649, so none of them collide.
    QCOMPARE(attributeValues(main, QStringLiteral("p:sldMasterId"), QStringLiteral("id")),
             QStringList{"2147483648"});

    // The master lists and relates one layout per slide, and the theme at N + 2.
    const QString masterName = QStringLiteral("ppt/slideMasters/slideMaster1.xml");
    QMap<QString, QString> master;
    QStringList layoutIds, layoutRefs;
    for (int k = 1; k <= slides; ++k) {
        master.insert(QStringLiteral("rId%1").arg(k),
                      QStringLiteral("slideLayout ppt/slideLayouts/slideLayout%1.xml").arg(k));
        // The LL suffix keeps the sum in 64 bits, since the value is already beyond a signed
        // 32-bit int.
        layoutIds << QString::number(2147483648LL + k);
        layoutRefs << QStringLiteral("rId%1").arg(k);
    }
    // The number after the last layout stays unused: with three slides the layouts are rId1 to
    // rId3 and the theme is rId5. An added rId4 would make the map comparison fail.
    master.insert(QStringLiteral("rId%1").arg(slides + 2), QStringLiteral("theme ppt/theme/theme1.xml"));
    QCOMPARE(typesById(reader, masterName), master);
    const QDomDocument masterXml = reader.xml(masterName);
    QCOMPARE(attributeValues(masterXml, QStringLiteral("p:sldLayoutId"), QStringLiteral("id")), layoutIds);
    QCOMPARE(attributeValues(masterXml, QStringLiteral("p:sldLayoutId"), QStringLiteral("r:id")), layoutRefs);

    for (int n = 1; n <= slides; ++n) {
        const QString layout = QStringLiteral("ppt/slideLayouts/slideLayout%1.xml").arg(n);
        // Layouts point back to the master that lists them, and slide n uses layout n, so the
        // links have to agree in both directions.
        QCOMPARE(typesById(reader, layout), (QMap<QString, QString>{{"rId1", "slideMaster " + masterName}}));
        QCOMPARE(typesById(reader, QStringLiteral("ppt/slides/slide%1.xml").arg(n)),
                 (QMap<QString, QString>{{"rId1", "slideLayout " + layout},
                                         {"rId2", QStringLiteral("image ppt/media/image%1.jpeg").arg(n)}}));
    }
    for (const QString &part : reader.parts()) {
        // A part that is not well-formed is expected to come back as a null document; the message
        // then names the part.
        if (part.endsWith(QLatin1String(".xml")))
            QVERIFY2(!reader.xml(part).isNull(), qPrintable(part));
    }
}

void TstLibopcWrapper::pictureGeometry_data()
{
    // Of offsetPixels the test uses only whether it is null; the exact offset is worked out again
    // in EMU. The extent is compared by value.
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QPoint>("offsetPixels");
    QTest::addColumn<QSize>("extentPixels");
    QTest::newRow("as large as the slide") << QSize(1920, 1080) << QPoint(0, 0) << QSize(1920, 1080);
    QTest::newRow("1600 x 900 centred") << QSize(1600, 900) << QPoint(160, 90) << QSize(1600, 900);
    // The differences are 3 and 1 pixels. In EMU that is 28575 / 2 = 14287 and 9525 / 2 = 4762,
    // both rounded down, so the stored offsets are not whole pixels.
    QTest::newRow("odd difference rounds down") << QSize(1917, 1079) << QPoint(1, 0) << QSize(1917, 1079);
    // The picture's frame is cut to the slide in both directions, so 2400 x 1200 ends up as 1920 x
    // 1080 even though that changes its proportions.
    QTest::newRow("larger than the slide starts at the corner")
        << QSize(2400, 1200) << QPoint(0, 0) << QSize(1920, 1080);
}

void TstLibopcWrapper::pictureGeometry()
{
    QFETCH(QSize, picture);
    QFETCH(QPoint, offsetPixels);
    QFETCH(QSize, extentPixels);
    // The rows share one file name, so each export also has to replace the package left by the row
    // before it.
    const QString file = exportImages(QStringLiteral("geometry.pptx"), images(1, picture));
    QVERIFY(!file.isEmpty());
    const QDomDocument slide = PackageReader(file).xml(QStringLiteral("ppt/slides/slide1.xml"));
    // The path leads through p:pic and its p:spPr so that a transform belonging to another shape
    // on the slide cannot be taken for the picture's.
    const QDomElement picXfrm = first(slide, QStringLiteral("p:pic"))
                                    .firstChildElement(QStringLiteral("p:spPr"))
                                    .firstChildElement(QStringLiteral("a:xfrm"));
    const QDomElement off = picXfrm.firstChildElement(QStringLiteral("a:off"));
    const QDomElement ext = picXfrm.firstChildElement(QStringLiteral("a:ext"));
    const quint32 slideWidth = LibopcWrapperImpl::pixelToEmu(1920, 96);
    const quint32 slideHeight = LibopcWrapperImpl::pixelToEmu(1080, 96);
    const quint32 width = LibopcWrapperImpl::pixelToEmu(picture.width(), 96);
    const quint32 height = LibopcWrapperImpl::pixelToEmu(picture.height(), 96);
    QCOMPARE(ext.attribute(QStringLiteral("cx")).toUInt(),
             LibopcWrapperImpl::pixelToEmu(extentPixels.width(), 96));
    QCOMPARE(ext.attribute(QStringLiteral("cy")).toUInt(),
             LibopcWrapperImpl::pixelToEmu(extentPixels.height(), 96));
    // The corner case is compared with the literal "0". The formula in the other branch is
    // unsigned and would wrap around for a picture larger than the slide, as 1920 - 2400 is
    // negative.
    if (offsetPixels.isNull()) {
        QCOMPARE(off.attribute(QStringLiteral("x")), QStringLiteral("0"));
        QCOMPARE(off.attribute(QStringLiteral("y")), QStringLiteral("0"));
    } else {
        // Centring halves the difference in EMU, not in pixels. For 1600 x 900 this gives
        // (18288000 - 15240000) / 2 = 1524000, which is 160 pixels.
        QCOMPARE(off.attribute(QStringLiteral("x")).toUInt(), (slideWidth - width) / 2);
        QCOMPARE(off.attribute(QStringLiteral("y")).toUInt(), (slideHeight - height) / 2);
    }
}

void TstLibopcWrapper::slidePictureIsThePage()
{
    QImage page(640, 360, QImage::Format_ARGB32);
    page.fill(QColor(200, 30, 40));
    QImage other(640, 360, QImage::Format_ARGB32);
    other.fill(QColor(20, 160, 60));
    const QString file = exportImages(QStringLiteral("pictures.pptx"), {page, other});
    const PackageReader reader(file);
    // The second slide is read because a mix-up of the pictures would show there: the first page
    // is red and the second green.
    const QDomDocument slide = reader.xml(QStringLiteral("ppt/slides/slide2.xml"));
    const QDomElement picture = first(slide, QStringLiteral("p:pic"));
    QCOMPARE(picture.firstChildElement(QStringLiteral("p:nvPicPr"))
                 .firstChildElement(QStringLiteral("p:cNvPr"))
                 .attribute(QStringLiteral("name")),
             QStringLiteral("Obraz 4"));
    const QString embed = first(slide, QStringLiteral("a:blip")).attribute(QStringLiteral("r:embed"));
    // Follows the reference as a viewer would, from the blip's r:embed through the slide's own
    // relationships to the part, so a wrong id fails even when the picture itself is stored.
    const QString imagePart = reader.target(QStringLiteral("ppt/slides/slide2.xml"), embed);
    QCOMPARE(imagePart, QStringLiteral("ppt/media/image2.jpeg"));
    const QImage stored = QImage::fromData(reader.entry(imagePart), "JPEG");
    QCOMPARE(stored.size(), QSize(640, 360));
    const QColor centre = stored.pixelColor(320, 180);
    // JPEG is lossy, so each channel may differ by up to 11. That is far less than the gap between
    // the two pages, whose red values are 200 and 20.
    QVERIFY2(qAbs(centre.red() - 20) < 12 && qAbs(centre.green() - 160) < 12 && qAbs(centre.blue() - 60) < 12,
             qPrintable(centre.name()));
}

void TstLibopcWrapper::fixedParts()
{
    // Three slides are needed because slideLayout2 and slideLayout3 are read below, and there is
    // one layout per slide.
    const QString file = exportImages(QStringLiteral("fixed.pptx"), images(3));
    const PackageReader reader(file);
    const QMap<QString, QString> aOnly{{"a", drawingNs}};
    const QMap<QString, QString> arp{{"a", drawingNs}, {"r", relationshipsNs}, {"p", presentationNs}};
    QCOMPARE(rootNamespaces(reader.xml(QStringLiteral("ppt/theme/theme1.xml"))), aOnly);
    QCOMPARE(rootNamespaces(reader.xml(QStringLiteral("ppt/tableStyles.xml"))), aOnly);
    for (const char *part :
         {"ppt/presentation.xml", "ppt/slides/slide1.xml", "ppt/slideMasters/slideMaster1.xml",
          "ppt/slideLayouts/slideLayout2.xml", "ppt/presProps.xml", "ppt/viewProps.xml"})
        QCOMPARE(rootNamespaces(reader.xml(QString::fromLatin1(part))), arp);
    for (const QString &part : reader.parts()) {
        // The raw bytes are checked, since a parsed document would not show plainly whether the
        // part began with an XML declaration.
        if (part.endsWith(QLatin1String(".xml")))
            QVERIFY2(!reader.entry(part).startsWith("<?xml"), qPrintable(part));
    }

    const QDomDocument table = reader.xml(QStringLiteral("ppt/tableStyles.xml"));
    QCOMPARE(table.documentElement().tagName(), QStringLiteral("a:tblStyleLst"));
    QCOMPARE(table.documentElement().attribute(QStringLiteral("def")),
             QStringLiteral("{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}"));
    // firstChild() covers text and comments as well as elements, so the root has to be completely
    // empty.
    QVERIFY(table.documentElement().firstChild().isNull());
    const QDomDocument props = reader.xml(QStringLiteral("ppt/presProps.xml"));
    QCOMPARE(props.documentElement().tagName(), QStringLiteral("p:presentationPr"));
    QVERIFY(props.documentElement().firstChild().isNull());

    const QDomDocument view = reader.xml(QStringLiteral("ppt/viewProps.xml"));
    QCOMPARE(first(view, QStringLiteral("p:restoredLeft")).attribute(QStringLiteral("sz")),
             QStringLiteral("15620"));
    QCOMPARE(attributeValues(view, QStringLiteral("p:origin"), QStringLiteral("x")),
             QStringList({"-216", "0"}));
    QCOMPARE(attributeValues(view, QStringLiteral("p:guide"), QStringLiteral("pos")),
             QStringList({"2160", "2880"}));
    QCOMPARE(first(view, QStringLiteral("p:gridSpacing")).attribute(QStringLiteral("cx")),
             QStringLiteral("73736200"));

    const QDomDocument main = reader.xml(QStringLiteral("ppt/presentation.xml"));
    QCOMPARE(main.documentElement().attribute(QStringLiteral("saveSubsetFonts")), QStringLiteral("1"));
    QCOMPARE(first(main, QStringLiteral("p:notesSz")).attribute(QStringLiteral("cy")),
             QStringLiteral("9144000"));
    QCOMPARE(attributeValues(main, QStringLiteral("a:lvl9pPr"), QStringLiteral("marL")),
             QStringList{"3657600"});

    const QDomDocument master = reader.xml(QStringLiteral("ppt/slideMasters/slideMaster1.xml"));
    // The leading "" stands for a p:cNvPr whose name is empty or absent, which come out the same
    // here. The placeholders follow in document order.
    QCOMPARE(attributeValues(master, QStringLiteral("p:cNvPr"), QStringLiteral("name")),
             QStringList({"", "Title Placeholder 1", "Text Placeholder 2", "Date Placeholder 3",
                          "Footer Placeholder 4", "Slide Number Placeholder 5"}));
    QCOMPARE(attributeValues(master, QStringLiteral("a:buChar"), QStringLiteral("char")),
             QStringList(
                 {"\u2022", "\u2013", "\u2022", "\u2013", "\u00BB", "\u2022", "\u2022", "\u2022", "\u2022"}));
    QCOMPARE(first(master, QStringLiteral("p:clrMap")).attribute(QStringLiteral("bg1")),
             QStringLiteral("lt1"));
    // This needs the raw bytes: parsing resolves the character references, so the comparison of
    // the texts below would pass for literal quote characters too.
    QVERIFY(reader.entry(QStringLiteral("ppt/slideMasters/slideMaster1.xml")).contains("&#x2039;#&#x203A;"));
    QStringList texts;
    const QDomNodeList runs = master.elementsByTagName(QStringLiteral("a:t"));
    for (int i = 0; i < runs.size(); ++i)
        texts.append(runs.at(i).toElement().text());
    QCOMPARE(texts, QStringList({"Click to edit Master title style", "Click to edit Master text styles",
                                 "Second level", "Third level", "Fourth level", "Fifth level", "03.04.2011",
                                 "\u2039#\u203A"}));

    const QDomDocument layout = reader.xml(QStringLiteral("ppt/slideLayouts/slideLayout3.xml"));
    QCOMPARE(layout.documentElement().attribute(QStringLiteral("type")), QStringLiteral("vertTx"));
    QCOMPARE(first(layout, QStringLiteral("p:cSld")).attribute(QStringLiteral("name")),
             QStringLiteral("Title and Vertical Text"));
    // The first placeholder has no idx, or an empty one, hence the leading "". The others must
    // keep these numbers and this order.
    QCOMPARE(attributeValues(layout, QStringLiteral("p:ph"), QStringLiteral("idx")),
             QStringList({"", "1", "10", "11", "12"}));

    const QDomDocument theme = reader.xml(QStringLiteral("ppt/theme/theme1.xml"));
    QCOMPARE(theme.documentElement().attribute(QStringLiteral("name")), QStringLiteral("Office Theme"));
    QCOMPARE(theme.elementsByTagName(QStringLiteral("a:font")).size(), 2 * 29);
    // The colour value sits on the child element of a:accent1, not on a:accent1 itself.
    QCOMPARE(first(theme, QStringLiteral("a:accent1")).firstChildElement().attribute(QStringLiteral("val")),
             QStringLiteral("4F81BD"));
    QCOMPARE(attributeValues(theme, QStringLiteral("a:ln"), QStringLiteral("w")),
             QStringList({"9525", "25400", "38100"}));
    QCOMPARE(attributeValues(theme, QStringLiteral("a:fillToRect"), QStringLiteral("t")),
             QStringList({"-80000", "50000"}));
    QCOMPARE(theme.elementsByTagName(QStringLiteral("a:outerShdw")).size(), 3);
}

void TstLibopcWrapper::nothingWritten_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("count");
    // The three rows are separate reasons for refusal: no name, nothing to export, and a target
    // that cannot be created because its folder is absent and is not made on the way.
    QTest::newRow("null file name") << QString() << 2;
    QTest::newRow("no pictures") << "empty.pptx" << 0;
    QTest::newRow("folder that does not exist") << "missing/folder/x.pptx" << 2;
}

void TstLibopcWrapper::nothingWritten()
{
    QFETCH(QString, fileName);
    QFETCH(int, count);
    // The folder already holds packages from earlier tests, so the listing is compared with its
    // state before the call instead of with an empty one.
    const QStringList before = QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    LibopcWrapper exporter;
    QSize size(2560, 1600);
    // A null name is passed on as it is; joined to the folder it would become a path and the row
    // would no longer test a null name.
    const QString file = fileName.isNull() ? QString() : m_folder.filePath(fileName);
    QVERIFY(!exporter.createPresentation(file, images(count), size, 96));
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // The size is corrected even when the export is then refused for lack of pictures or a missing
    // folder: 2560 x 1600 comes back as 1920 x 1080. For a null file name nothing is asserted
    // about it.
    if (!fileName.isNull())
        QCOMPARE(size, QSize(1920, 1080));
}

void TstLibopcWrapper::invokableThroughMetaObject()
{
    LibopcWrapper exporter;
    const QMetaObject *meta = exporter.metaObject();
    // Methods below this offset are inherited from the base classes, so the list holds only what
    // the exporter itself adds.
    const int first = meta->methodOffset();
    QStringList names;
    for (int i = first; i < meta->methodCount(); ++i)
        names.append(QString::fromLatin1(meta->method(i).name()));
    // The comparison is exact in number and order. Another signal, slot or invokable breaks it,
    // and so does a default argument on one of these, because moc then lists the shorter form as a
    // further method of the same name.
    QCOMPARE(names, QStringList({"createPresentation", "getMaximumSlideSize", "setMaximumSlideSize"}));
    QSize maximum;
    // invokeMethod() finds the method by name and argument types at run time and returns false
    // when none fits, so a changed signature fails here and not at compile time.
    QVERIFY(QMetaObject::invokeMethod(&exporter, "setMaximumSlideSize", Q_ARG(QSize, QSize(1024, 768))));
    // The exporter lives in the calling thread, so the call is made directly and the return value
    // is filled in before the comparison.
    QVERIFY(QMetaObject::invokeMethod(&exporter, "getMaximumSlideSize", Q_RETURN_ARG(QSize, maximum)));
    QCOMPARE(maximum, QSize(1024, 768));
}

QTEST_MAIN(TstLibopcWrapper)
#include "tst_libopcwrapper.moc"
