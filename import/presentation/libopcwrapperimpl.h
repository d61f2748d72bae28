#pragma once

#include "files/opc/opcpackage.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QVector>

// The inside of the presentation export: the package being written, the slide size, and the part
// builders. Each builder finds or creates its part: a part already in the package is returned as
// it is; a new one gets its content and its outgoing relationships.
class LibopcWrapperImpl : public QObject
{
    Q_OBJECT

public:
    using Part = OpcPackage::Part;

    explicit LibopcWrapperImpl(QObject *parent = nullptr);
    ~LibopcWrapperImpl() override;

    // pixels * 914400 / dpi, truncated; a dpi of 0 counts as 96.
    static quint32 pixelToEmu(int pixels, int logicalDotsPerInch);
    void _checkAndCorrectSlideSize(QSize &size) const;
    void setSlideSize(QSize &size, int logicalDotsPerInch);

    // Writes the whole package; false when it could not be written.
    bool writePresentation(const QString &fileName, const QVector<QImage> &images, int logicalDotsPerInch);

    bool writeText(Part part, const QByteArray &text);
    Part presentationPart(const QVector<QImage> &images, int logicalDotsPerInch);
    Part slidePart(int n, const QImage &image, int logicalDotsPerInch);
    Part imagePart(int n, const QImage &image);
    Part slideMasterPart(int slideCount);
    Part slideLayoutPart(int k);
    Part themePart();
    Part presPropsPart();
    Part viewPropsPart();
    Part tableStylesPart();

    OpcPackage *container = nullptr;
    quint32 slideWidthEmu = 0;
    quint32 slideHeightEmu = 0;
    qint32 maxSlideWidth = 1920;
    qint32 maxSlideHeight = 1080;

private:
    // A part with fixed text: found, or created with its text written.
    Part textPart(const QString &name, const QString &contentType, const QByteArray &text,
                  bool *created = nullptr);
    bool relate(Part source, int id, Part target, const char *type);
};
