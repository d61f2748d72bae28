/*
 * Builds a presentation package as a graph of parts joined by numbered relationships. setSlideSize
 * must come first, because the slide size in EMU feeds both the presentation text and the centring
 * of the pictures. writePresentation then opens a package and starts at presentationPart, which
 * pulls in the master, layouts, theme, slides and pictures. The builders share the open container,
 * and the relationship numbers they use must match the rId values in the texts of
 * PresentationTemplates.
 */
#include "import/presentation/libopcwrapperimpl.h"

#include "import/presentation/presentationtemplates.h"

#include <QBuffer>
#include <QDebug>

namespace {
const qint64 emuPerInch = 914400;
const int fallbackDpi = 96;

QString presentationType(const char *shortForm)
{
    return QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.") +
           QLatin1String(shortForm);
}

QString relationshipType(const char *name)
{
    return QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/") +
           QLatin1String(name);
}

QString rId(int id)
{
    return QStringLiteral("rId%1").arg(id);
}
} // namespace

LibopcWrapperImpl::LibopcWrapperImpl(QObject *parent) : QObject(parent) {}

LibopcWrapperImpl::~LibopcWrapperImpl()
{
    delete container;
}

// At 96 dpi, 1920 pixels give 1920 * 914400 / 96 = 18288000. Zero or negative pixels, such as the
// width of a null image, give 0, and results above the unsigned 32-bit range are held at its
// maximum.
quint32 LibopcWrapperImpl::pixelToEmu(int pixels, int logicalDotsPerInch)
{
    qDebug() << "LibopcWrapperImpl::pixelToEmu"
             << "Dpi screen size is: " << logicalDotsPerInch;
    int dpi = logicalDotsPerInch;
    if (dpi <= 0) {
        qDebug() << "LibopcWrapperImpl::pixelToEmu logicalDotsPerInch is 0";
        dpi = fallbackDpi;
    }
    if (pixels <= 0)
        return 0;
    // 64-bit, so a picture larger than the contract allows still converts correctly.
    return quint32(qMin<qint64>(qint64(pixels) * emuPerInch / dpi, 0xffffffffLL));
}

// Each side is cut on its own, so the proportions can change: with the default limits 2560 by 1080
// becomes 1920 by 1080. Smaller sizes pass unchanged.
void LibopcWrapperImpl::_checkAndCorrectSlideSize(QSize &size) const
{
    qDebug() << "LibopcWrapperImpl::_checkAndCorrectSlideSize input slide size" << size;
    if (size.width() > maxSlideWidth)
        size.setWidth(maxSlideWidth);
    if (size.height() > maxSlideHeight)
        size.setHeight(maxSlideHeight);
    qDebug() << "LibopcWrapperImpl::_checkAndCorrectSlideSize Output slide size" << size;
}

void LibopcWrapperImpl::setSlideSize(QSize &size, int logicalDotsPerInch)
{
    _checkAndCorrectSlideSize(size);
    slideWidthEmu = pixelToEmu(size.width(), logicalDotsPerInch);
    slideHeightEmu = pixelToEmu(size.height(), logicalDotsPerInch);
}

bool LibopcWrapperImpl::writePresentation(const QString &fileName, const QVector<QImage> &images,
                                          int logicalDotsPerInch)
{
    delete container;
    container = new OpcPackage;
    if (!container->open(fileName)) {
        delete container;
        container = nullptr;
        return false;
    }
    // imagePart creates its parts without a content type, so the jpeg default has to be registered
    // for them.
    container->registerDefault(QStringLiteral("jpeg"), QStringLiteral("image/jpeg"));
    container->registerDefault(QStringLiteral("rels"),
                               QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
    container->registerDefault(QStringLiteral("xml"), QStringLiteral("application/xml"));
    // Building this one part builds the rest through its relationships; the package's own
    // relationship then makes it the entry point.
    const Part presentation = presentationPart(images, logicalDotsPerInch);
    bool ok = presentation != OpcPackage::NoPart &&
              container->addRelationship(OpcPackage::ThePackage, rId(1), presentation,
                                         relationshipType("officeDocument"));
    // close stands first in the expression so that it runs even when ok is already false.
    ok = container->close() && ok;
    delete container;
    container = nullptr;
    return ok;
}

bool LibopcWrapperImpl::writeText(Part part, const QByteArray &text)
{
    return container && container->write(part, text) == text.size();
}

// Looks the part up before creating it, which lets several builders ask for the same part and ends
// the cycle between master and layout. The caller has already built the text, which is dropped
// when the part exists. created is true only for a new part and tells the caller to add the
// outgoing relationships, so they are added once.
LibopcWrapperImpl::Part LibopcWrapperImpl::textPart(const QString &name, const QString &contentType,
                                                    const QByteArray &text, bool *created)
{
    if (created)
        *created = false;
    const Part existing = container->findPart(name, contentType);
    if (existing != OpcPackage::NoPart)
        return existing;
    const Part part = container->createPart(name, contentType);
    if (part == OpcPackage::NoPart)
        return part;
    writeText(part, text);
    if (created)
        *created = true;
    return part;
}

// A builder that could not create its part hands over NoPart, and then no relationship is written.
bool LibopcWrapperImpl::relate(Part source, int id, Part target, const char *type)
{
    if (source == OpcPackage::NoPart || target == OpcPackage::NoPart)
        return false;
    return container->addRelationship(source, rId(id), target, relationshipType(type));
}

LibopcWrapperImpl::Part LibopcWrapperImpl::presentationPart(const QVector<QImage> &images,
                                                            int logicalDotsPerInch)
{
    const int count = images.size();
    bool created = false;
    const Part part =
        textPart(QStringLiteral("ppt/presentation.xml"), presentationType("presentation.main+xml"),
                 PresentationTemplates::presentation(count, slideWidthEmu, slideHeightEmu), &created);
    if (!created)
        return part;
    // The master first, so the layouts and the theme exist when the slides refer to them.
    relate(part, 1, slideMasterPart(count), "slideMaster");
    // Slide n takes rId n + 1, as the presentation text expects: with three slides the master is
    // rId1, the slides are rId2 to rId4, and the remaining parts rId5 to rId8.
    for (int n = 1; n <= count; ++n)
        relate(part, n + 1, slidePart(n, images.at(n - 1), logicalDotsPerInch), "slide");
    relate(part, count + 2, presPropsPart(), "presProps");
    relate(part, count + 3, viewPropsPart(), "viewProps");
    relate(part, count + 4, themePart(), "theme");
    relate(part, count + 5, tableStylesPart(), "tableStyles");
    return part;
}

LibopcWrapperImpl::Part LibopcWrapperImpl::slidePart(int n, const QImage &image, int logicalDotsPerInch)
{
    // On a slide 18288000 wide, a picture 13716000 wide starts at x = (18288000 - 13716000) / 2 =
    // 2286000. The subtraction is signed and 64-bit, so a larger picture gives a negative number,
    // which becomes 0.
    const qint64 width = pixelToEmu(image.width(), logicalDotsPerInch);
    const qint64 height = pixelToEmu(image.height(), logicalDotsPerInch);
    // A picture larger than the slide starts at its corner instead of a wrapped-around offset.
    const quint32 x = quint32(qMax<qint64>(0, (qint64(slideWidthEmu) - width) / 2));
    const quint32 y = quint32(qMax<qint64>(0, (qint64(slideHeightEmu) - height) / 2));
    const quint32 cx = quint32(qMin<qint64>(width, slideWidthEmu));
    const quint32 cy = quint32(qMin<qint64>(height, slideHeightEmu));
    bool created = false;
    const Part part = textPart(QStringLiteral("ppt/slides/slide%1.xml").arg(n), presentationType("slide+xml"),
                               PresentationTemplates::slide(x, y, cx, cy), &created);
    if (!created)
        return part;
    // The slide text embeds its picture as rId2, so this number is fixed; the layout takes rId1.
    relate(part, 2, imagePart(n, image), "image");
    relate(part, 1, slideLayoutPart(n), "slideLayout");
    return part;
}

LibopcWrapperImpl::Part LibopcWrapperImpl::imagePart(int n, const QImage &image)
{
    const QString name = QStringLiteral("/ppt/media/image%1.jpeg").arg(n);
    const Part existing = container->findPart(name, QString());
    if (existing != OpcPackage::NoPart)
        return existing;
    const Part part = container->createPart(name);
    if (part == OpcPackage::NoPart)
        return part;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpg");
    qDebug() << "LibopcWrapperImpl::imagePart" << image.size() << " Byte array size " << bytes.size();
    const qint64 written = container->write(part, bytes);
    qDebug() << "LibopcWrapperImpl::imagePart Bytes written: " << written;
    return part;
}

LibopcWrapperImpl::Part LibopcWrapperImpl::slideMasterPart(int slideCount)
{
    bool created = false;
    const Part part =
        textPart(QStringLiteral("ppt/slideMasters/slideMaster1.xml"), presentationType("slideMaster+xml"),
                 PresentationTemplates::slideMaster(slideCount), &created);
    if (!created)
        return part;
    // Layout k must be rId k, as in the master's layout list. The master part already exists here,
    // so when a layout asks for it, slideMasterPart returns it at once instead of recursing.
    for (int k = 1; k <= slideCount; ++k)
        relate(part, k, slideLayoutPart(k), "slideLayout");
    // N + 2, as the presentations this export has always written.
    relate(part, slideCount + 2, themePart(), "theme");
    return part;
}

LibopcWrapperImpl::Part LibopcWrapperImpl::slideLayoutPart(int k)
{
    bool created = false;
    const Part part =
        textPart(QStringLiteral("ppt/slideLayouts/slideLayout%1.xml").arg(k),
                 presentationType("slideLayout+xml"), PresentationTemplates::slideLayout(), &created);
    // While the master exists, the 0 has no effect: the text built for it is dropped and the part
    // with the real layout count is returned.
    if (created)
        relate(part, 1, slideMasterPart(0), "slideMaster");
    return part;
}

LibopcWrapperImpl::Part LibopcWrapperImpl::themePart()
{
    // Reached from both the master and the presentation; the second call returns the part the
    // first one made.
    return textPart(QStringLiteral("ppt/theme/theme1.xml"),
                    QStringLiteral("application/vnd.openxmlformats-officedocument.theme+xml"),
                    PresentationTemplates::theme());
}

LibopcWrapperImpl::Part LibopcWrapperImpl::presPropsPart()
{
    return textPart(QStringLiteral("ppt/presProps.xml"), presentationType("presProps+xml"),
                    PresentationTemplates::presentationProperties());
}

LibopcWrapperImpl::Part LibopcWrapperImpl::viewPropsPart()
{
    return textPart(QStringLiteral("ppt/viewProps.xml"), presentationType("viewProps+xml"),
                    PresentationTemplates::viewProperties());
}

LibopcWrapperImpl::Part LibopcWrapperImpl::tableStylesPart()
{
    return textPart(QStringLiteral("ppt/tableStyles.xml"), presentationType("tableStyles+xml"),
                    PresentationTemplates::tableStyles());
}
