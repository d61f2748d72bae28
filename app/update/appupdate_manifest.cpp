// Reading the update manifest and comparing its version with the program's.
#include "app/update/appupdate.h"

#include "app/platform/installer.h"
#include "app/settings/settings.h"

#include <QDebug>
#include <QRegularExpression>
#include <QThreadPool>
#include <QXmlStreamReader>

namespace {
const QString productName = QStringLiteral("Lumora Teacher");
} // namespace

bool AppUpdate::isVersionNumber(const QString &version)
{
    static const QRegularExpression number(QStringLiteral("^\\d+(\\.\\d+)*$"));
    // The length is tested first, so the pattern never runs over an overlong text. 2.1.0 passes;
    // an empty text, "2." and 2.1b do not.
    return version.size() <= MaxVersionLength && number.match(version).hasMatch();
}

void AppUpdate::readManifestAside(const QByteArray &body)
{
    // A manifest of a megabyte takes its time to read: the window goes on meanwhile, and the
    // updater stays busy until the values are back.
    QThreadPool::globalInstance()->start([this, body] {
        // Parsing runs on a pool thread and works on the captured body; the result goes back
        // through a queued call, so takeManifest and the reset of m_busy run on this object's
        // thread.
        const QMap<QString, QString> values = manifestValues(QString::fromUtf8(body));
        QMetaObject::invokeMethod(
            this,
            [this, values] {
                takeManifest(values);
                m_busy = false;
            },
            Qt::QueuedConnection);
    });
}

void AppUpdate::readReplyXml(const QString &xml)
{
    takeManifest(manifestValues(xml));
}

// Looks for the first PRODUCT element with this program's name, in whatever case, and leaves its
// contents to versionValues. Empty input, an unknown product or XML broken before it gives an
// empty map, which takeManifest reports as up to date.
QMap<QString, QString> AppUpdate::manifestValues(const QString &xml)
{
    qDebug() << "AppUpdate: reading a manifest of" << xml.size() << "characters";
    QMap<QString, QString> values;
    if (xml.isEmpty())
        return values;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("PRODUCT") &&
            reader.attributes().value(QLatin1String("NAME")).toString().toUpper() == productName.toUpper()) {
            values = versionValues(reader);
            break;
        }
    }
    return values;
}

void AppUpdate::takeManifest(const QMap<QString, QString> &values)
{
    const QString version = values.value(QStringLiteral("version"));
    if (version.isEmpty()) {
        emit statusChanged(UpToDate, QString());
        return;
    }
    // The number becomes part of a file name.
    if (!isVersionNumber(version)) {
        m_newVersion.clear();
        qDebug() << "AppUpdate: the manifest's version is not a version number:" << version.left(80);
        emit statusChanged(Failed,
                           tr("The update server named an invalid version: %1").arg(version.left(40)));
        return;
    }
    // Must follow the format check, since a newer version is stored in m_newVersion as part of
    // this call.
    if (!isNewerVersion(version)) {
        emit statusChanged(UpToDate, QString());
        return;
    }
    // Stored before the signal, so that a directly connected receiver already finds the address in
    // the settings.
    Settings::instance()->setAppBinaryUrl(values.value(QStringLiteral("url")));
    emit statusChanged(UpdateAvailable,
                       version + QLatin1Char('\n') + values.value(QStringLiteral("description")));
}

QMap<QString, QString> AppUpdate::parseVersion(QXmlStreamReader &reader)
{
    return versionValues(reader);
}

// Expects the reader inside the product and stops at the closing VERSIONS tag, so entries of a
// later product are not read. An entry without an OS attribute fits every system; one marked
// CURRENT="N" or meant for another system is skipped. If several fit, the last one sets the
// version, as insert overwrites.
QMap<QString, QString> AppUpdate::versionValues(QXmlStreamReader &reader)
{
    QMap<QString, QString> values;
    const QString system = Platform::updateSystemName().toUpper();
    bool counted = false;
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("VERSIONS"))
            break;
        if (reader.isStartElement() && reader.name() == QLatin1String("VERSION")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            if (attributes.value(QLatin1String("CURRENT")) == QLatin1String("N") ||
                (attributes.hasAttribute(QLatin1String("OS")) &&
                 attributes.value(QLatin1String("OS")).toString().toUpper() != system)) {
                // skipCurrentElement reads past the entry's own CDATA; clearing the flag keeps
                // CDATA that follows it from being taken as the description of an earlier entry.
                counted = false;
                reader.skipCurrentElement();
                continue;
            }
            values.insert(QStringLiteral("version"), attributes.value(QLatin1String("NUMBER")).toString());
            if (attributes.hasAttribute(QLatin1String("URL")))
                values.insert(QStringLiteral("url"), attributes.value(QLatin1String("URL")).toString());
            counted = true;
            continue;
        }
        if (counted && reader.isCDATA())
            values.insert(QStringLiteral("description"), reader.text().toString());
    }
    return values;
}

// More than a question: m_newVersion takes the version when it is newer and is emptied otherwise,
// so it does not keep an outdated find.
bool AppUpdate::isNewerVersion(const QString &version)
{
    const bool newer = isNewerThan(Settings::instance()->appVersion(), version);
    if (newer)
        m_newVersion = version;
    else
        m_newVersion.clear();
    return newer;
}

namespace {

// A version part as the number it stands for: leading zeros count as nothing, and a part that is
// no number counts as 0.
qlonglong versionPart(const QString &part)
{
    bool ok = false;
    const qlonglong value = part.toLongLong(&ok);
    return ok ? value : 0;
}

// What the server sends is logged by its start only.
QString versionForLog(const QStringList &parts)
{
    const QString text = parts.join(QLatin1Char('.'));
    return text.size() > 80 ? text.left(80) + QStringLiteral("...") : text;
}

} // namespace

// Compares part by part as numbers; the first difference decides, and equal versions are not
// newer. For program 2.9 and server 2.10, 10 > 9 gives true, though as text 2.10 would sort first.
bool AppUpdate::isNewerThan(const QString &programVersion, const QString &version)
{
    QStringList app = programVersion.split(QLatin1Char('.'));
    QStringList server = version.split(QLatin1Char('.'));
    qDebug() << "Input version,"
             << "app:" << versionForLog(app) << "server:" << versionForLog(server);
    // The shorter list is filled up with zeros, so 2.1 equals 2.1.0 and the loop can index both
    // lists alike.
    while (app.size() < server.size())
        app.append(QStringLiteral("0"));
    while (server.size() < app.size())
        server.append(QStringLiteral("0"));
    qDebug() << "Corrected versions,"
             << "app:" << versionForLog(app) << "server:" << versionForLog(server);
    for (int i = 0; i < app.size(); ++i) {
        const qlonglong a = versionPart(app.at(i));
        const qlonglong b = versionPart(server.at(i));
        if (b < a)
            return false;
        if (b > a)
            return true;
    }
    return false;
}
