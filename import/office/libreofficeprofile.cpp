/*
 * Reads the version an installation declares in its registry XML and writes it into a new profile
 * as the last version set up, so that LibreOffice takes the profile as already initialised.
 */
#include "import/office/libreofficeprofile.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace LibreOfficeProfile {

QString installedVersion(const QString &programFolder)
{
    // The path is relative to the program folder: for /opt/office/program it leads to
    // /opt/office/share/registry/main.xcd.
    QFile registry(QDir(programFolder).filePath(QStringLiteral("../share/registry/main.xcd")));
    if (!registry.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader xml(&registry);
    bool inVersion = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // Every prop start sets or clears the flag, so a value counts only under the version
        // property; other elements leave the flag alone.
        if (xml.name() == QLatin1String("prop"))
            inVersion = xml.attributes().value(QStringLiteral("oor:name")) == QLatin1String("ooSetupVersion");
        else if (inVersion && xml.name() == QLatin1String("value")) {
            const QString version = xml.readElementText().trimmed();
            if (!version.isEmpty())
                return version;
        }
    }
    return QString();
}

bool prepare(const QString &profileFolder, const QString &programFolder)
{
    const QString version = installedVersion(programFolder);
    // Without a version nothing is created, and LibreOffice starts on an unmarked profile.
    if (version.isEmpty() || !QDir().mkpath(profileFolder + QStringLiteral("/user")))
        return false;
    QFile file(profileFolder + QStringLiteral("/user/registrymodifications.xcu"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QXmlStreamWriter xml(&file);
    xml.writeStartDocument();
    // Declared before the root element, so that the elements and attributes below carry the oor
    // prefix.
    xml.writeNamespace(QStringLiteral("http://openoffice.org/2001/registry"), QStringLiteral("oor"));
    xml.writeStartElement(QStringLiteral("http://openoffice.org/2001/registry"), QStringLiteral("items"));
    xml.writeStartElement(QStringLiteral("item"));
    xml.writeAttribute(QStringLiteral("http://openoffice.org/2001/registry"), QStringLiteral("path"),
                       QStringLiteral("/org.openoffice.Setup/Product"));
    xml.writeStartElement(QStringLiteral("prop"));
    xml.writeAttribute(QStringLiteral("http://openoffice.org/2001/registry"), QStringLiteral("name"),
                       QStringLiteral("ooSetupLastVersion"));
    xml.writeAttribute(QStringLiteral("http://openoffice.org/2001/registry"), QStringLiteral("op"),
                       QStringLiteral("fuse"));
    xml.writeTextElement(QStringLiteral("value"), version);
    // Also closes the prop, item and items elements still open.
    xml.writeEndDocument();
    // Flushing brings a late write error, such as a full disk, into the result.
    return !xml.hasError() && file.flush();
}

} // namespace LibreOfficeProfile
