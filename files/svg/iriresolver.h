#pragma once

#include <QString>

// Turns media references met in SVG into files a page object can load, and media files into the
// references written for them. The standard resolver hands both back unchanged.
class IriResolver
{
public:
    virtual ~IriResolver();
    virtual QString resolve(const QString &reference, const QString &objectId);
    virtual QString targetPath(const QString &sourcePath, int objectType);
};
