/*
 * Checks that LibreOfficeProfile reads the version out of an installation's registry and writes it
 * into a new profile. The table-driven test puts hand-made registry text into a temporary folder,
 * so it also runs where LibreOffice is not installed. The test of the written profile needs the
 * real program and skips without it. The last test hands over an empty folder as the installation
 * and expects a refusal that leaves the profile folder untouched.
 */
#include "import/office/libreofficeprofile.h"

#include "app/platform/officetools.h"
#include "isolatedfolders.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

// The profile a conversion starts with: marked as set up for the installed LibreOffice, whose
// version comes from the installation's registry; without one nothing is written.
class TstLibreOfficeProfile : public QObject
{
    Q_OBJECT
private slots:
    void versionOfInstallation_data();
    void versionOfInstallation();
    void preparedProfileNamesVersion();
    void noInstallationWritesNothing();
};

void TstLibreOfficeProfile::versionOfInstallation_data()
{
    QTest::addColumn<QByteArray>("registry");
    QTest::addColumn<QString>("version");
    // The root element stays open here, so a row that builds on this text has to close oor:data
    // itself.
    const QByteArray head =
        "<?xml version=\"1.0\"?><oor:data xmlns:oor=\"http://openoffice.org/2001/registry\">";
    // ooSetupVersion occurs twice, first with an empty value in the schema. Stopping at the first
    // match would give an empty version, and taking the first non-empty value would give
    // "LibreOffice" from ooName; the right answer is 7.4.
    QTest::newRow("schema entry without value, then the value")
        << head +
               "<oor:component-schema><component><group oor:name=\"Product\">"
               "<prop oor:name=\"ooSetupVersion\"><value/></prop></group></component></oor:component-schema>"
               "<oor:component-data><node oor:name=\"Product\"><prop "
               "oor:name=\"ooName\"><value>LibreOffice</value>"
               "</prop><prop "
               "oor:name=\"ooSetupVersion\"><value>7.4</value></prop></node></oor:component-data>"
               "</oor:data>"
        << "7.4";
    QTest::newRow("another property's value is not taken")
        << head + "<prop oor:name=\"ooSetupVersionAboutBox\"><value>7.4.7.2</value></prop></oor:data>"
        << "";
    QTest::newRow("no registry text") << QByteArray("not xml at all") << "";
}

void TstLibreOfficeProfile::versionOfInstallation()
{
    QFETCH(QByteArray, registry);
    QFETCH(QString, version);
    QTemporaryDir installation;
    QVERIFY(writeFile(installation.filePath(QStringLiteral("share/registry/main.xcd")), registry));
    // installedVersion() is given the program folder, while the registry lies beside it under
    // share, so both need the same parent.
    QVERIFY(QDir().mkpath(installation.filePath(QStringLiteral("program"))));
    QCOMPARE(LibreOfficeProfile::installedVersion(installation.filePath(QStringLiteral("program"))), version);
}

void TstLibreOfficeProfile::preparedProfileNamesVersion()
{
    const QString program = Platform::installedLibreOfficeFolder();
    if (program.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed; scripts/install-deps.sh installs it");
    const QString version = LibreOfficeProfile::installedVersion(program);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d+$")).match(version).hasMatch(),
             qPrintable(version));

    QTemporaryDir profile;
    QVERIFY(LibreOfficeProfile::prepare(profile.path(), program));
    QFile file(profile.filePath(QStringLiteral("user/registrymodifications.xcu")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString path, name, value;
    // Each string keeps the last match in the file, so the comparisons below are about the last
    // item, prop and value.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("item"))
            path = xml.attributes()
                       .value(QStringLiteral("http://openoffice.org/2001/registry"), QStringLiteral("path"))
                       .toString();
        else if (xml.name() == QLatin1String("prop"))
            name = xml.attributes()
                       .value(QStringLiteral("http://openoffice.org/2001/registry"), QStringLiteral("name"))
                       .toString();
        else if (xml.name() == QLatin1String("value"))
            value = xml.readElementText();
    }
    // atEnd() also turns true on a parse error, so malformed XML would leave the loop just like a
    // complete file.
    QVERIFY(!xml.hasError());
    QCOMPARE(path, QStringLiteral("/org.openoffice.Setup/Product"));
    QCOMPARE(name, QStringLiteral("ooSetupLastVersion"));
    QCOMPARE(value, version);
}

void TstLibreOfficeProfile::noInstallationWritesNothing()
{
    QTemporaryDir empty;
    QTemporaryDir profile;
    QVERIFY(!LibreOfficeProfile::prepare(profile.path(), empty.path()));
    // Subfolders count as content too, so an empty user folder left by a refused prepare() would
    // fail here.
    QVERIFY(QDir(profile.path()).isEmpty());
}

QTEST_MAIN(TstLibreOfficeProfile)
#include "tst_libreofficeprofile.moc"
