// The keys of settings.data: defaults of a first run and of a file that lacks the key,
// derived values, bad values, and what a write stores.
#include "app/networkproxyhandler.h"
#include "app/settings.h"
#include "classroom/multicastsettings.h"
#include "isolatedfolders.h"

#include <QBuffer>
#include <QDir>
#include <QHostAddress>
#include <QSettings>
#include <QtTest>

#include <functional>
#include <memory>

namespace {
using Getter = std::function<QVariant(Settings *)>;

// Links each key of settings.data to the getter that shows its value. Wrapping everything in
// QVariant lets one loop read all keys and one case compare them. The multicast entries ignore
// their argument because those values live in MulticastSettings. A new row in defaults_data()
// needs an entry here.
const QHash<QString, Getter> &getters()
{
    static const QHash<QString, Getter> table = {
        {"SpeechRate", [](Settings *s) { return QVariant(s->speechRate()); }},
        {"SpeechVoice", [](Settings *s) { return QVariant(s->speechVoice()); }},
        {"imageOcrFitType", [](Settings *s) { return QVariant(s->imageOcrFitType()); }},
        {"customMaterialSettings", [](Settings *s) { return QVariant(s->customMaterialSettings()); }},
        {"settingPenTransparency", [](Settings *s) { return QVariant(s->settingPenTransparency()); }},
        {"settingRulerUnit", [](Settings *s) { return QVariant(s->settingRulerUnit()); }},
        {"settingTriangleUnit", [](Settings *s) { return QVariant(s->settingTriangleUnit()); }},
        {"settingProtectorUnit", [](Settings *s) { return QVariant(s->settingProtectorUnit()); }},
        {"linedToolColors", [](Settings *s) { return QVariant(s->linedToolColors()); }},
        {"usePenCache", [](Settings *s) { return QVariant(s->usePenCache()); }},
        {"oneTouchToolItemSize", [](Settings *s) { return QVariant(s->oneTouchToolItemSize()); }},
        {"fillColor", [](Settings *s) { return QVariant(s->fillColor()); }},
        {"textColor", [](Settings *s) { return QVariant(s->textColor()); }},
        {"defaultFont", [](Settings *s) { return QVariant(s->defaultFont().family()); }},
        {"sceneZoomFactor", [](Settings *s) { return QVariant(s->sceneZoomFactor()); }},
        {"modernButtonsDescription", [](Settings *s) { return QVariant(s->modernButtonsDescription()); }},
        {"keyboardMode", [](Settings *s) { return QVariant(int(s->keyboardMode())); }},
        {"themeXml", [](Settings *s) { return QVariant(s->themeXml()); }},
        {"scalePrometheanThm", [](Settings *s) { return QVariant(s->scalePrometheanThm()); }},
        {"uiScale", [](Settings *s) { return QVariant(s->uiScale()); }},
        {"defaultSavePath", [](Settings *s) { return QVariant(s->defaultSavePath()); }},
        {"_lastSavePath", [](Settings *s) { return QVariant(s->lastSavePath()); }},
        {"_lastLoadPath", [](Settings *s) { return QVariant(s->lastLoadPath()); }},
        {"defaultFileSavePath", [](Settings *s) { return QVariant(s->defaultFileSavePath()); }},
        {"autoSaveFile", [](Settings *s) { return QVariant(s->autoSaveFile()); }},
        {"autoSaveInterval", [](Settings *s) { return QVariant(s->autoSaveInterval()); }},
        {"undoLimit", [](Settings *s) { return QVariant(int(s->undoLimit())); }},
        {"systemSaveDialog", [](Settings *s) { return QVariant(s->systemSaveDialog()); }},
        {"disableFileWatcher", [](Settings *s) { return QVariant(s->disableFileWatcher()); }},
        {"classRoomHeartbeatInterval",
         [](Settings *s) { return QVariant(int(s->classRoomHeartbeatInterval())); }},
        {"studentHeartbeatInterval",
         [](Settings *s) { return QVariant(int(s->studentHeartbeatInterval())); }},
        {"maxNumberOfPeers", [](Settings *s) { return QVariant(int(s->maxNumberOfPeers())); }},
        {"udpPort", [](Settings *s) { return QVariant(int(s->udpPort())); }},
        {"tcpPort", [](Settings *s) { return QVariant(int(s->tcpPort())); }},
        {"teamPort", [](Settings *s) { return QVariant(int(s->teamPort())); }},
        {"fileServerPort", [](Settings *s) { return QVariant(int(s->fileServerPort())); }},
        {"defaultStudentName", [](Settings *s) { return QVariant(s->defaultStudentName()); }},
        {"lastVoteFilePath", [](Settings *s) { return QVariant(s->lastVoteFilePath()); }},
        {"maxVoteTimeout", [](Settings *s) { return QVariant(int(s->maxVoteTimeout())); }},
        {"requireConfirmation", [](Settings *s) { return QVariant(s->requireConfirmation()); }},
        {"maxFileSize", [](Settings *s) { return QVariant(s->maxFileSize()); }},
        {"zavoViewerTcpPort", [](Settings *s) { return QVariant(int(s->zavoViewerTcpPort())); }},
        {"zavoViewerWSPort", [](Settings *s) { return QVariant(int(s->zavoViewerWSPort())); }},
        {"appVersionUrl", [](Settings *s) { return QVariant(s->appVersionUrl()); }},
        {"screenCameraFPS", [](Settings *s) { return QVariant(s->screenCameraFPS()); }},
        {"screenShareVlcCache", [](Settings *s) { return QVariant(s->screenShareVlcCache()); }},
        {"dropboxSavePath", [](Settings *s) { return QVariant(s->dropboxSavePath()); }},
        {"singleAppInstance", [](Settings *s) { return QVariant(s->singleAppInstance()); }},
        {"isMulticasting",
         [](Settings *) { return QVariant(MulticastSettings::instance()->isMulticasting()); }},
        {"groupAddr",
         [](Settings *) { return QVariant(MulticastSettings::instance()->groupAddress().toString()); }},
        {"ttl", [](Settings *) { return QVariant(MulticastSettings::instance()->ttl()); }},
    };
    return table;
}

// Holds copies of the values, so it stays usable after the store it was read from has been
// destroyed.
QVariantMap snapshot(Settings *settings)
{
    QVariantMap values;
    for (auto it = getters().cbegin(); it != getters().cend(); ++it)
        values.insert(it.key(), it.value()(settings));
    return values;
}

QByteArray pngBytes(const QColor &color)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to take the format from, so the format is named.
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

// Most cases build a store with freshStore(), read or change it, and look at the file it writes.
// Reading back goes through destroyInstance() and a new instance(), so that values come from the
// disk and not from memory.
class TstSettingsKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this after each case and each data row, so no store reaches the next one. The
    // folders stay until freshStore() replaces them.
    void cleanup();
    void defaults_data();
    void defaults();
    void portsDeriveFromTheUdpPort_data();
    void portsDeriveFromTheUdpPort();
    void outOfRangeValuesKeepTheirLowBits();
    void valuesOfTheWrongTypeGiveTheDefaults();
    void garbageLinesKeepTheOtherKeys();
    void ignoreLastSavePathKeepsTheFirstRunFolders();
    void customToolLists_data();
    void customToolLists();
    void uiScaleScalesTheMetrics();
    void writeStoresEveryKeyAndReadsItBack();
    void writtenFileKeepsItsBytes_data();
    void writtenFileKeepsItsBytes();
    void classroomKeysLieInTheLumoraGroup();
    void administratorKeysAreNeverWritten();
    void passwordsAreNeverStoredInClearText();
    void clearTextPasswordsOfOldFilesAreReplaced();
    void commandLineProxyIsNotStored();
    void magicAndTexturePensKeepTheirOwnColours();
    void configuredProxyIsUsedAsItIs();

private:
    // A fresh store on a fresh folder whose settings.data holds the given text (none when null).
    Settings *freshStore(const QByteArray &settingsData);
    // Follows the current folders, so the path changes with each freshStore() and must not be
    // asked for before the first one.
    QString iniPath() const { return m_folders->settingsFolder() + QStringLiteral("settings.data"); }

    std::unique_ptr<IsolatedFolders> m_folders;
    // Taken once in initTestCase(): the values without any settings file, and below those with a
    // file that lacks the keys. The two differ for some keys.
    QVariantMap m_firstRun;
    QVariantMap m_missing;
    // Each snapshot has its own folders, so the save folder is kept for each to expand "$SAVE"
    // correctly.
    QString m_firstRunSave;
    QString m_missingSave;
};

Settings *TstSettingsKeys::freshStore(const QByteArray &settingsData)
{
    // The order matters: the old store ends before its folders are replaced, and the new folders
    // and the file are in place before instance() reads them.
    Settings::destroyInstance();
    m_folders = std::make_unique<IsolatedFolders>();
    m_folders->apply();
    // Null means no file, which is a first run. An empty text that is not null would still write a
    // file, which is another case.
    if (!settingsData.isNull())
        writeFile(iniPath(), settingsData);
    return Settings::instance();
}

void TstSettingsKeys::initTestCase()
{
    m_firstRun = snapshot(freshStore(QByteArray()));
    m_firstRunSave = Settings::instance()->savePath();
    // The one key means nothing to the getters; it only makes the file exist, so that this is no
    // first run.
    m_missing = snapshot(freshStore("[General]\nunrelatedKey=1\n"));
    m_missingSave = Settings::instance()->savePath();
}

void TstSettingsKeys::cleanup()
{
    Settings::destroyInstance();
}

// Gives two values for each key, because a missing file and a missing key can lead to different
// results. SpeechRate, for instance, is 3 on a first run but 0 when a file exists without it. A
// changed default has to be considered for both columns.
void TstSettingsKeys::defaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("firstRun");
    QTest::addColumn<QVariant>("missing");
    // "$SAVE" is the save folder, "$USERBANK" the resource bank's user folder.
    const auto row = [](const char *key, const QVariant &firstRun, const QVariant &missing) {
        QTest::newRow(key) << QString::fromLatin1(key) << firstRun << missing;
    };
    const QVariantList sevenTrue{true, true, true, true, true, true, true};
    row("SpeechRate", 3, 0);
    row("SpeechVoice", QString(), QString());
    row("imageOcrFitType", -1, -1);
    row("customMaterialSettings", sevenTrue, QVariantList());
    row("settingPenTransparency", 10, 0);
    row("settingRulerUnit", 2, 0);
    row("settingTriangleUnit", 2, 0);
    row("settingProtectorUnit", 0, 0);
    row("linedToolColors", true, true);
    row("usePenCache", true, true);
    row("oneTouchToolItemSize", -1, -1);
    // Without the key the fill colour is an invalid QColor, not black, whereas the text colour is
    // black in both cases.
    row("fillColor", QColor(Qt::black), QColor());
    row("textColor", QColor(Qt::black), QColor(Qt::black));
    row("defaultFont", QStringLiteral("Arial"), QStringLiteral("Arial"));
    row("sceneZoomFactor", 1.0, 1.0);
    row("modernButtonsDescription", true, true);
    row("keyboardMode", 0, 0);
    row("themeXml", QStringLiteral(":/theme/theme/theme.xml"), QStringLiteral(":/theme/theme/theme.xml"));
    row("scalePrometheanThm", 2.0, 2.0);
    row("uiScale", 1.0, 1.0);
    row("defaultSavePath", QStringLiteral("$SAVE"), QStringLiteral("$SAVE"));
    // An existing file without the two last paths gives empty texts; the save folder is used only
    // on a first run.
    row("_lastSavePath", QStringLiteral("$SAVE"), QString());
    row("_lastLoadPath", QStringLiteral("$SAVE"), QString());
    row("defaultFileSavePath", QStringLiteral("$USERBANK"), QStringLiteral("$USERBANK"));
    row("autoSaveFile", true, true);
    row("autoSaveInterval", 15, 15);
    row("undoLimit", 64, 64);
    row("systemSaveDialog", true, true);
    row("disableFileWatcher", true, true);
    row("classRoomHeartbeatInterval", 2000, 2000);
    row("studentHeartbeatInterval", 2400, 2400);
    row("maxNumberOfPeers", 40, 40);
    row("udpPort", 63000, 63000);
    // The ports follow from the UDP port: 63000 + 1 for TCP, + 3 for the team and + 2 for the file
    // server.
    row("tcpPort", 63001, 63001);
    row("teamPort", 63003, 63003);
    row("fileServerPort", 63002, 63002);
    row("defaultStudentName", QStringLiteral("Example Student"), QStringLiteral("Example Student"));
    row("lastVoteFilePath", QStringLiteral("$SAVE"), QStringLiteral("$SAVE"));
    row("maxVoteTimeout", 7200, 7200);
    row("requireConfirmation", true, true);
    // This is 5 * 1024 * 1024.
    row("maxFileSize", 5242880, 5242880);
    // Also derived: 63000 + 9, and the websocket port is the one after it.
    row("zavoViewerTcpPort", 63009, 63009);
    row("zavoViewerWSPort", 63010, 63010);
    row("appVersionUrl", Settings::updateServerUrl() + QStringLiteral("/updates/lumora_updates2.xml"),
        QString());
    row("screenCameraFPS", 24.0, 24.0);
    row("screenShareVlcCache", 3000, 3000);
    // Both columns are folders, but different ones: the user bank on a first run, the save folder
    // when only the key is missing.
    row("dropboxSavePath", QStringLiteral("$USERBANK"), QStringLiteral("$SAVE"));
    row("singleAppInstance", false, true);
    row("isMulticasting", true, true);
    row("groupAddr", QStringLiteral("239.0.0.1"), QStringLiteral("239.0.0.1"));
    row("ttl", 1, 1);
}

void TstSettingsKeys::defaults()
{
    QFETCH(QString, key);
    QFETCH(QVariant, firstRun);
    QFETCH(QVariant, missing);
    // Replaces the markers in texts and returns other types untouched. The save folder ends in a
    // slash, so "$USERBANK" becomes that folder followed directly by "ResourceBank/UserBank/".
    const auto expand = [](QVariant value, const QString &save) {
        if (value.userType() == QMetaType::QString) {
            QString text = value.toString();
            text.replace(QStringLiteral("$USERBANK"), save + QStringLiteral("ResourceBank/UserBank/"));
            text.replace(QStringLiteral("$SAVE"), save);
            return QVariant(text);
        }
        return value;
    };
    // A row without a getter would otherwise show up only as an invalid value; this names the key.
    QVERIFY2(m_firstRun.contains(key), qPrintable(key));
    QCOMPARE(m_firstRun.value(key), expand(firstRun, m_firstRunSave));
    QCOMPARE(m_missing.value(key), expand(missing, m_missingSave));
}

void TstSettingsKeys::portsDeriveFromTheUdpPort_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QList<int>>("ports"); // tcp, team, file server, viewer tcp, viewer ws
    QTest::newRow("only the udp port is stored")
        << QByteArray("[Lumora]\nudpPort=64000\n") << QList<int>{64001, 64003, 64002, 64009, 64010};
    // The stored TCP port does not move the others: the file server stays at 64000 + 2 and the
    // viewer at 64000 + 9.
    QTest::newRow("stored tcp and team ports are taken as they are")
        << QByteArray("[Lumora]\nudpPort=64000\ntcpPort=5000\nteamPort=6000\n")
        << QList<int>{5000, 6000, 64002, 64009, 64010};
    // The viewer's key stands above the group header, so it has no group. The websocket port is
    // 7000 + 1 and no longer 64000 + 10.
    QTest::newRow("the websocket port follows a stored viewer tcp port")
        << QByteArray("zavoViewerTcpPort=7000\n[Lumora]\nudpPort=64000\n")
        << QList<int>{64001, 64003, 64002, 7000, 7001};
}

void TstSettingsKeys::portsDeriveFromTheUdpPort()
{
    QFETCH(QByteArray, ini);
    QFETCH(QList<int>, ports);
    Settings *settings = freshStore(ini);
    QCOMPARE(int(settings->udpPort()), 64000);
    const QList<int> actual{settings->tcpPort(), settings->teamPort(), settings->fileServerPort(),
                            settings->zavoViewerTcpPort(), settings->zavoViewerWSPort()};
    QCOMPARE(actual, ports);
}

// Large values are neither refused nor limited but cut to the width of their type. With 8 bits 300
// - 256 leaves 44, and with 16 bits 65537 - 65536 leaves 1.
void TstSettingsKeys::outOfRangeValuesKeepTheirLowBits()
{
    Settings *settings = freshStore("undoLimit=300\n[Lumora]\nmaxNumberOfPeers=300\nudpPort=65537\n");
    QCOMPARE(int(settings->undoLimit()), 44);
    QCOMPARE(int(settings->maxNumberOfPeers()), 44);
    QCOMPARE(int(settings->udpPort()), 1);
}

void TstSettingsKeys::valuesOfTheWrongTypeGiveTheDefaults()
{
    // Must exist before the store is built, because the file is read, and its bad values reported,
    // at that moment.
    MessageCapture capture;
    Settings *settings = freshStore(readFile(QStringLiteral(TEST_DATA_DIR "/wrong-types-settings.data")));
    QCOMPARE(settings->autoSaveInterval(), 15);
    QCOMPARE(settings->autoSaveFile(), true);
    QCOMPARE(int(settings->undoLimit()), 64);
    QCOMPARE(settings->uiScale(), 1.0);
    QCOMPARE(settings->keyboardMode(), Settings::DEFAULT);
    QCOMPARE(int(settings->udpPort()), 63000);
    QCOMPARE(int(settings->tcpPort()), 63001);
    QVERIFY(!settings->fillColor().isValid()); // a colour that does not convert is invalid
    // A font that does not convert gives a plain QFont(), not the Arial of a missing key.
    QCOMPARE(settings->defaultFont(), QFont());
    QCOMPARE(settings->sceneZoomFactor(), 1.0);
    QCOMPARE(settings->speechRate(), 5); // the good values of the file are kept
    QVERIFY(capture.contains(QStringLiteral("autoSaveInterval")));
    QVERIFY(QFile::exists(iniPath()));
}

void TstSettingsKeys::garbageLinesKeepTheOtherKeys()
{
    const QByteArray original = readFile(QStringLiteral(TEST_DATA_DIR "/garbage-lines-settings.data"));
    Settings *settings = freshStore(original);
    QCOMPARE(settings->autoSaveInterval(), 7);
    QCOMPARE(settings->classicMode(), true);
    QCOMPARE(int(settings->udpPort()), 64000);
    // Compared before writeSettings(), which is the step that may change the file.
    QCOMPARE(readFile(iniPath()), original); // reading never changes the user's file
    settings->writeSettings();
    QSettings stored(iniPath(), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("autoSaveInterval")).toInt(), 7);
}

// With the flag set, the stored folders are passed over in favour of the first-run ones. The
// dropbox path becomes the user bank, not the save folder that a merely missing key would give.
void TstSettingsKeys::ignoreLastSavePathKeepsTheFirstRunFolders()
{
    Settings *settings =
        freshStore("ignoreLastSavePathOnRestart=true\n_lastSavePath=/somewhere/lesson.sorvel\n"
                   "defaultSavePath=/somewhere\ndropboxSavePath=/box\n[Lumora]\nlastVoteFilePath=/v\n");
    const QString save = settings->savePath();
    QCOMPARE(settings->lastSavePath(), save);
    QCOMPARE(settings->defaultSavePath(), save);
    QCOMPARE(settings->lastVoteFilePath(), save);
    QCOMPARE(settings->dropboxSavePath(), save + QStringLiteral("ResourceBank/UserBank/"));
    settings->writeSettings();
    QSettings stored(iniPath(), QSettings::IniFormat);
    // The write replaces the old path, so /somewhere/lesson.sorvel is gone from the file for good.
    QCOMPARE(stored.value(QStringLiteral("_lastSavePath")).toString(), save);
    QVERIFY(stored.contains(QStringLiteral("ignoreLastSavePathOnRestart"))); // the administrator's line stays
}

void TstSettingsKeys::customToolLists_data()
{
    QTest::addColumn<QVariant>("pixmaps");
    QTest::addColumn<QVariant>("names");
    QTest::addColumn<int>("pixmapCount");
    QTest::addColumn<QStringList>("expectedNames");
    const QByteArray red = pngBytes(Qt::red);
    // Of three entries the middle one cannot be decoded, so two pixmaps face three names. The two
    // lists may differ in length.
    QTest::newRow("an entry that is no image is dropped")
        << QVariant(QVariantList{red, QByteArray("not a picture"), pngBytes(Qt::blue)})
        << QVariant(QStringList{"a", "b", "c"}) << 2 << QStringList{"a", "b", "c"};
    // An INI value with one element has no comma to mark it as a list, so QSettings returns it as
    // a plain value, and the store has to accept both forms.
    QTest::newRow("a single tool is stored as plain values and read as one element")
        << QVariant(QVariantList{red}) << QVariant(QStringList{"solo"}) << 1 << QStringList{"solo"};
    // Converting an empty text to a string list the simple way would give one empty name; no name
    // at all is expected.
    QTest::newRow("an empty name text is an empty list")
        << QVariant(QVariantList()) << QVariant(QString()) << 0 << QStringList();
}

void TstSettingsKeys::customToolLists()
{
    QFETCH(QVariant, pixmaps);
    QFETCH(QVariant, names);
    QFETCH(int, pixmapCount);
    QFETCH(QStringList, expectedNames);
    // Only the fresh folders are wanted here. The store is ended at once, so that the file can be
    // written by hand and is read by the next instance().
    freshStore(QByteArray());
    Settings::destroyInstance();
    {
        // The block ends before the store is created, because the destructor of QSettings is what
        // surely brings the values to the disk.
        QSettings ini(iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("customToolsPixmap"), pixmaps);
        ini.setValue(QStringLiteral("customToolsName"), names);
    }
    Settings *settings = Settings::instance();
    QCOMPARE(settings->customToolsPixmap().size(), pixmapCount);
    QCOMPARE(settings->customToolsName(), expectedNames);
}

void TstSettingsKeys::uiScaleScalesTheMetrics()
{
    Settings *settings = freshStore("uiScale=1.25\n");
    // One value for each index from 0 to UiMetricCount - 1, in that order. A metric added to the
    // settings makes the lengths differ, and the case fails until its value is listed here.
    const QList<int> expected{21, 21, 40, 40, 72, 40, 60, 60, 25, 25, 25, 25};
    QList<int> metrics;
    for (int i = 0; i < Settings::UiMetricCount; ++i)
        metrics.append(settings->uiMetric(i));
    QCOMPARE(metrics, expected);
    QCOMPARE(settings->scaleRatio(), 1.25);
    QCOMPARE(settings->audioIconSize(), QSize(60, 60));
}

// Sets values that an INI file could easily damage, writes them, and reads them with a new store.
// The comma in a single text must not split it, and the comma inside a list element must not make
// two of it.
void TstSettingsKeys::writeStoresEveryKeyAndReadsItBack()
{
    Settings *settings = freshStore(QByteArray());
    QVERIFY(!QFile::exists(iniPath())); // a first run writes nothing by itself
    settings->setSpeechVoice(QStringLiteral("English, US"));
    settings->setUndoLimit(12);
    settings->setFillColor(QColor(10, 20, 30, 40));
    settings->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 21));
    settings->setFavoritePaths({QStringLiteral("/a"), QStringLiteral("/b, c")});
    settings->setTeamPort(6100);
    // The length is given because the bytes hold a zero, where a plain C string would end.
    settings->setMainWindowGeometry(QByteArray("\x01\x02\x00\xff", 4));
    settings->setKeyboardMode(Settings::NEVER_SHOW);
    settings->setSceneZoomFactor(1.5);
    settings->setCustomToolsName({QStringLiteral("one")});
    QPixmap icon(8, 8);
    icon.fill(Qt::green);
    settings->setCustomToolsPixmap({icon});
    MulticastSettings::instance()->setTtl(3);
    settings->writeSettings();

    Settings::destroyInstance();
    // MulticastSettings outlives the store, so the value is moved away first; the 3 checked below
    // can then only come from the file.
    MulticastSettings::instance()->setTtl(1);
    settings = Settings::instance();
    QCOMPARE(settings->speechVoice(), QStringLiteral("English, US"));
    QCOMPARE(int(settings->undoLimit()), 12);
    QCOMPARE(settings->fillColor(), QColor(10, 20, 30, 40));
    QCOMPARE(settings->defaultFont().family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(settings->defaultFont().pointSize(), 21);
    QCOMPARE(settings->favoritePaths(), QStringList({"/a", "/b, c"}));
    QCOMPARE(int(settings->teamPort()), 6100);
    QCOMPARE(settings->mainWindowGeometry(), QByteArray("\x01\x02\x00\xff", 4));
    QCOMPARE(settings->keyboardMode(), Settings::NEVER_SHOW);
    QCOMPARE(settings->sceneZoomFactor(), 1.5);
    QCOMPARE(settings->customToolsName(), QStringList{"one"});
    QCOMPARE(settings->customToolsPixmap().size(), 1);
    QCOMPARE(MulticastSettings::instance()->ttl(), 3);
}

// The expected files fix the exact output, including the order of the keys and the way values are
// written. A key that is added to or dropped from the write changes all of them that contain it.
void TstSettingsKeys::writtenFileKeepsItsBytes_data()
{
    QTest::addColumn<QString>("read");    // the file read first; empty for a first run
    QTest::addColumn<QString>("written"); // what writing gives, "$ROOT" for the test's folder
    QTest::newRow("a first run writes the first-run values")
        << QString() << QStringLiteral("settings-first-run.data");
    QTest::newRow("a file without the keys writes their missing values")
        << QStringLiteral("settings-unrelated-key.data") << QStringLiteral("settings-missing.data");
    QTest::newRow("a file with every key is written back as it was")
        << QStringLiteral("settings-every-key.data") << QStringLiteral("settings-every-key.data");
}

void TstSettingsKeys::writtenFileKeepsItsBytes()
{
    QFETCH(QString, read);
    QFETCH(QString, written);
    // The multicast values have a store of their own, which earlier cases may have changed.
    MulticastSettings *multicast = MulticastSettings::instance();
    multicast->setMulticasting(true);
    multicast->setGroupAddress(QHostAddress(QStringLiteral("239.0.0.1")));
    multicast->setTtl(1);
    Settings *settings =
        freshStore(read.isEmpty() ? QByteArray() : readFile(QStringLiteral(TEST_DATA_DIR "/") + read));
    // Pinned to one value, as otherwise the expected bytes would depend on the machine the test
    // runs on.
    if (read.isEmpty())
        settings->setLanguage(0); // a first run takes the system's language
    settings->writeSettings();
    QByteArray bytes = readFile(iniPath());
    // The folder differs from run to run, so its path is replaced by a fixed marker before the
    // bytes are compared.
    bytes.replace(m_folders->root().toUtf8(), "$ROOT");
    QCOMPARE(bytes, readFile(QStringLiteral(TEST_DATA_DIR "/") + written));
}

void TstSettingsKeys::classroomKeysLieInTheLumoraGroup()
{
    Settings *settings = freshStore(QByteArray());
    settings->setUdpPort(64500);
    settings->writeSettings();
    const QString text = QString::fromUtf8(readFile(iniPath()));
    const int group = text.indexOf(QStringLiteral("[Lumora]"));
    QVERIFY(group >= 0);
    // Everything from the header to the end of the file; a key written above the header is
    // therefore not found.
    const QString inGroup = text.mid(group);
    for (const char *key : {"udpPort=64500", "tcpPort=", "teamPort=", "classRoomHeartbeatInterval=",
                            "studentHeartbeatInterval=", "maxNumberOfPeers=", "defaultStudentName=",
                            "defaultTeacherName=", "lastVoteFilePath=", "maxVoteTimeout="})
        QVERIFY2(inGroup.contains(QLatin1String(key)), key);
    QSettings stored(iniPath(), QSettings::IniFormat);
    // Although it is derived from the UDP port, the file server's port is stored outside the
    // group. The check without the prefix and the one with it pin down both sides.
    QVERIFY(stored.contains(QStringLiteral("fileServerPort")));
    QVERIFY(!stored.contains(QStringLiteral("Lumora/fileServerPort")));
    QVERIFY(stored.contains(QStringLiteral("isMulticasting")));
}

void TstSettingsKeys::administratorKeysAreNeverWritten()
{
    Settings *settings = freshStore(QByteArray());
    // Both values are changed first, so a write that stored these keys would have something to
    // store.
    settings->setDebugUndo(true);
    settings->setSystemSaveDialog(false);
    settings->writeSettings();
    QSettings stored(iniPath(), QSettings::IniFormat);
    for (const char *key :
         {"ignoreLastSavePathOnRestart", "debugUndo", "systemSaveDialog", "surpassSaveNotification"})
        QVERIFY2(!stored.contains(QLatin1String(key)), key);
}

void TstSettingsKeys::passwordsAreNeverStoredInClearText()
{
    Settings *settings = freshStore(QByteArray());
    settings->setProxyAddress(QStringLiteral("proxy.test"));
    settings->setProxyPassword(QStringLiteral("s3cret-proxy"));
    settings->setNetworkWidgetPwd(QStringLiteral("s3cret-panel"));
    settings->writeSettings();
    const QByteArray text = readFile(iniPath());
    // Both passwords begin with the same letters, so one search covers the two.
    QVERIFY(!text.contains("s3cret"));
    QVERIFY(text.contains("lumora-protected:1:"));

    // A new store has to turn the protected texts back into the passwords, using what it finds on
    // the disk.
    Settings::destroyInstance();
    settings = Settings::instance();
    QCOMPARE(settings->proxyPassword(), QStringLiteral("s3cret-proxy"));
    QCOMPARE(settings->networkWidgetPwd(), QStringLiteral("s3cret-panel"));

    // The key file is readable by its user only.
    const QFileInfo key(QDir(m_folders->path(QStringLiteral("config"))).filePath("LumoraTeacher/secret.key"));
    QVERIFY(key.exists());
    // Masks out the owner's bits; what remains for the group and others must be empty.
    QCOMPARE(key.permissions() &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFileDevice::Permissions());
}

// Clear text in an old file is accepted as it stands when read, and the next write replaces it, so
// the user does not have to enter the passwords again.
void TstSettingsKeys::clearTextPasswordsOfOldFilesAreReplaced()
{
    Settings *settings =
        freshStore("proxyAddress=proxy.test\nproxyPassword=old-clear\nnetworkWidgetPwd=panel-clear\n");
    QCOMPARE(settings->proxyPassword(), QStringLiteral("old-clear"));
    QCOMPARE(settings->networkWidgetPwd(), QStringLiteral("panel-clear"));
    settings->writeSettings();
    const QByteArray text = readFile(iniPath());
    QVERIFY(!text.contains("old-clear"));
    QVERIFY(!text.contains("panel-clear"));
}

void TstSettingsKeys::commandLineProxyIsNotStored()
{
    Settings *settings = freshStore("proxyAddress=stored.test\nproxyPort=3128\n");
    settings->setProxyAddress(QStringLiteral("given.test"));
    settings->setProxyPassword(QStringLiteral("given-secret"));
    settings->setProxyFromCommandLine(true);
    // With the command-line flag set, the write must leave the stored address and port in the
    // file, even though the store itself holds the given ones.
    settings->writeSettings();
    QSettings stored(iniPath(), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("proxyAddress")).toString(), QStringLiteral("stored.test"));
    QCOMPARE(stored.value(QStringLiteral("proxyPort")).toString(), QStringLiteral("3128"));
    // The given address and the given password share this word, so neither may have reached the
    // file.
    QVERIFY(!readFile(iniPath()).contains("given"));
}

void TstSettingsKeys::magicAndTexturePensKeepTheirOwnColours()
{
    Settings *settings = freshStore(QByteArray());
    // Exactly these eight pen numbers, in ascending order; a pen added or removed has to be
    // entered here.
    QCOMPARE(settings->defaultToolPens().keys(), QList<int>({257, 258, 259, 260, 261, 262, 263, 264}));
    QCOMPARE(settings->defaultToolPen(259).pen.color().alpha(), 77);
    QCOMPARE(settings->defaultToolPen(259).pen.width(), 16);
    // Starts from the existing pen, so that the colour is the only thing changed.
    QPen magic = settings->defaultToolPen(263).pen;
    magic.setColor(Qt::red);
    settings->setDefaultToolPen(263, magic);
    settings->writeSettings();

    Settings::destroyInstance();
    settings = Settings::instance();
    QCOMPARE(settings->defaultToolPen(263).pen.color(), QColor(Qt::red));
    // The neighbouring pen must not take over the red of pen 263.
    QCOMPARE(settings->defaultToolPen(264).pen.color(), QColor(Qt::black));
    QCOMPARE(settings->toolPen(263).pen.color(), QColor(Qt::red)); // the working table follows the stored one
    // setDefaultToolPen() was given a pen and no caption, so the caption has to survive the change
    // and the new start.
    QCOMPARE(settings->defaultToolPen(263).caption, QStringLiteral("Magic Pen"));
}

void TstSettingsKeys::configuredProxyIsUsedAsItIs()
{
    Settings *settings = freshStore("proxyAddress=proxy.test\nproxyUserName=ann\n");
    const QNetworkProxy proxy = settings->proxyHandler()->proxy();
    QCOMPARE(proxy.hostName(), QStringLiteral("proxy.test"));
    QCOMPARE(proxy.user(), QStringLiteral("ann"));
    QCOMPARE(proxy.port(), QNetworkProxy().port()); // no port: the proxy object's own default
    // A text that is no number ends as port 0 once the settings are applied.
    settings->setProxyPort(QStringLiteral("not a number"));
    settings->applyProxySettings();
    QCOMPARE(int(settings->proxyHandler()->proxy().port()), 0);
}

// Creates the application object before the test object, which the pixmaps and fonts of the cases
// need.
QTEST_MAIN(TstSettingsKeys)
#include "tst_settingskeys.moc"
