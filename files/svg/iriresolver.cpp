/*
 * Passes media references and paths through unchanged, as the behaviour a subclass can override;
 * object id and type are ignored.
 */
#include "files/svg/iriresolver.h"

#include <QDebug>

IriResolver::~IriResolver() = default;

QString IriResolver::resolve(const QString &reference, const QString &objectId)
{
    Q_UNUSED(objectId)
    qDebug() << "standard resolver";
    return reference;
}

QString IriResolver::targetPath(const QString &sourcePath, int objectType)
{
    Q_UNUSED(objectType)
    return sourcePath;
}
