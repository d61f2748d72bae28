// Reading the update manifest and comparing its version with the program's.
#include "app/update/appupdate.h"

#include "app/platform/installer.h"
#include "app/settings/settings.h"

#include <QDebug>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {
const QString productName = QStringLiteral("Lumora Teacher");
} // namespace

bool AppUpdate::isVersionNumber(const QString &version)
{
    static const QRegularExpression number(QStringLiteral("^\\d+(\\.\\d+)*$"));
    return number.match(version).hasMatch();
}

void AppUpdate::readReplyXml(const QString &xml)
{
    if (xml.isEmpty()) {
        emit statusChanged(UpToDate, QString());
        return;
    }
    QMap<QString, QString> values;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("PRODUCT") &&
            reader.attributes().value(QLatin1String("NAME")).toString().toUpper() == productName.toUpper()) {
            values = parseVersion(reader);
            break;
        }
    }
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
    if (!isNewerVersion(version)) {
        emit statusChanged(UpToDate, QString());
        return;
    }
    Settings::instance()->setAppBinaryUrl(values.value(QStringLiteral("url")));
    emit statusChanged(UpdateAvailable,
                       version + QLatin1Char('\n') + values.value(QStringLiteral("description")));
}

QMap<QString, QString> AppUpdate::parseVersion(QXmlStreamReader &reader)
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

bool AppUpdate::isNewerVersion(const QString &version)
{
    const bool newer = isNewerThan(Settings::instance()->appVersion(), version);
    if (newer)
        m_newVersion = version;
    else
        m_newVersion.clear();
    return newer;
}

bool AppUpdate::isNewerThan(const QString &programVersion, const QString &version)
{
    QStringList app = programVersion.split(QLatin1Char('.'));
    QStringList server = version.split(QLatin1Char('.'));
    qDebug() << "Input version,"
             << "app:" << app << "server:" << server;
    while (app.size() < server.size())
        app.append(QStringLiteral("0"));
    while (server.size() < app.size())
        server.append(QStringLiteral("0"));
    qDebug() << "Corrected versions,"
             << "app:" << app << "server:" << server;
    for (int i = 0; i < app.size(); ++i) {
        QString ours = app.at(i);
        QString theirs = server.at(i);
        while (ours.size() < theirs.size())
            ours.prepend(QLatin1Char('0'));
        while (theirs.size() < ours.size())
            theirs.prepend(QLatin1Char('0'));
        // A part that is no number counts as 0.
        const qlonglong a = ours.toLongLong();
        const qlonglong b = theirs.toLongLong();
        if (b < a)
            return false;
        if (b > a)
            return true;
    }
    return false;
}
