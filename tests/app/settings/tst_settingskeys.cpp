// The keys of settings.data: defaults of a first run and of a file that lacks the key,
// derived values, bad values, and what a write stores.
#include "app/platform/protectedstorage.h"
#include "app/settings/multicastsettings.h"
#include "app/settings/networkproxyhandler.h"
#include "app/settings/settings.h"
#include "app/settings/settingskeys.h"
#include "isolatedfolders.h"

#include <QBuffer>
#include <QDir>
#include <QHostAddress>
#include <QSettings>
#include <QtTest>

#include <functional>
#include <memory>

namespace {
using SettingKeys::Storage;

// Each kind's values in one comparable form, from a getter and from what QSettings reads
// back from a file.
namespace Form {
// Settings read from an INI file come back as text, so the getter's bool is turned into the same
// "true" or "false" before the two are compared.
struct Bool
{
    static QVariant value(bool v) { return QVariant(v).toString(); }
    static QVariant stored(const QVariant &s) { return s.toString(); }
};
struct Int
{
    // The cast lets one template take narrow integers, ports and enums alike: an enum has no
    // QString::number() of its own, and a quint8 of 44 gives "44".
    template <typename T> static QVariant value(T v) { return QString::number(qlonglong(v)); }
    static QVariant stored(const QVariant &s) { return s.toString(); }
};
using Unsigned = Int;
using Long = Int;
using Enum = Int;
// The comparison is between texts, so the spelling in the file counts: the getter's 1.0 becomes
// "1", which would not equal a stored "1.0".
struct Double
{
    static QVariant value(double v) { return QVariant(v).toString(); }
    static QVariant stored(const QVariant &s) { return s.toString(); }
};
struct String
{
    static QVariant value(const QString &v) { return v; }
    static QVariant stored(const QVariant &s) { return s.toString(); }
};
// The getter returns the clear password while the file holds the protected form, so the file's
// side is unprotected first.
struct Secret
{
    static QVariant value(const QString &v) { return v; }
    static QVariant stored(const QVariant &s) { return Platform::unprotectSecret(s.toString()); }
};
// A hash cannot be turned back into its password, so both sides are the hash text as it stands.
struct PasswordHash
{
    static QVariant value(const QString &v) { return v; }
    static QVariant stored(const QVariant &s) { return s.toString(); }
};
// An INI list with a single entry reads back as a plain string; toStringList() makes it a list of
// one again, equal to the getter's.
struct Strings
{
    static QVariant value(const QStringList &v) { return v; }
    static QVariant stored(const QVariant &s) { return s.toStringList(); }
};
// The elements may have mixed types in memory but come back from the file as text, so each is
// compared by its text.
struct List
{
    static QVariant value(const QVariantList &v) { return QVariant(v).toStringList(); }
    static QVariant stored(const QVariant &s) { return s.toStringList(); }
};
struct Bytes
{
    static QVariant value(const QByteArray &v) { return v; }
    static QVariant stored(const QVariant &s) { return s.toByteArray(); }
};
struct Color
{
    static QVariant value(const QColor &v) { return v; }
    static QVariant stored(const QVariant &s) { return s.value<QColor>(); }
};
// Fonts are compared by the description toString() gives, which covers family, size and style in
// one text.
struct Font
{
    static QVariant value(const QFont &v) { return v.toString(); }
    static QVariant stored(const QVariant &s) { return s.value<QFont>().toString(); }
};
// Only the number of pictures is compared, not their pixels.
struct Pixmaps
{
    static QVariant value(const QList<QPixmap> &v) { return v.size(); }
    static QVariant stored(const QVariant &s) { return s.toList().size(); }
};
} // namespace Form

// One row of the key table: where the key lies in the file, when it is stored, and its
// getter's value and the file's value in one form.
struct KeyRow
{
    // The key is the bare name used in failure messages; the path also carries the group and is
    // what QSettings is asked for.
    QString key;
    QString path;
    Storage storage;
    // The store is passed in on each call and not captured, because the table outlives the stores
    // that the cases destroy and create again.
    std::function<QVariant(Settings *)> value;
    std::function<QVariant(const QVariant &)> stored;
};

// The table is built once, on the first call, by including the key list with a macro that turns
// each entry into a row. A key added to that list is therefore covered by the loops below without
// a change here, as long as Form has a type for its kind.
const QList<KeyRow> &keyRows()
{
    static const QList<KeyRow> rows = {
#define LUMORA_SETTING(group, kind, type, name, key, firstRun, missing, storage, override)                   \
    {QStringLiteral(key), SettingKeys::path(#group, key), Storage::storage,                                  \
     [](Settings *s) { return Form::kind::value(s->name()); }, &Form::kind::stored},
#include "app/settings/settingskeys.inc"
#undef LUMORA_SETTING
    };
    return rows;
}

// Gives a real 4 x 4 PNG, so the picture lists contain entries that decode beside ones that do
// not. The buffer writes straight into the byte array, which must therefore be declared before it.
QByteArray pngBytes(const QColor &color)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

#ifdef LUMORA_SANITIZED_BUILD
// The sanitizers' runtime stops the program at an allocation larger than memory; the settings
// store must see it fail as it fails in the program, as Qt's std::bad_alloc.
extern "C" const char *__asan_default_options()
{
    // The sanitizer's runtime looks this function up by its fixed name at startup, hence the C
    // linkage.
    return "allocator_may_return_null=1";
}
#endif

// The cases follow one pattern: freshStore() plants a settings.data text, the getters are checked,
// and where writing matters writeSettings() is called and the file is read back through a separate
// QSettings, as raw bytes, or by a newly created store. Destroying the instance without replacing
// the folders stands for a restart of the program; freshStore() stands for another user's first
// start.
class TstSettingsKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void everyKeyReadsWhatTheFileHolds_data();
    void everyKeyReadsWhatTheFileHolds();
    void portsDeriveFromTheUdpPort_data();
    void portsDeriveFromTheUdpPort();
    void outOfRangeValuesKeepTheirLowBits();
    void valuesOfTheWrongTypeGiveTheDefaults();
    void storedColourOfAnUnknownModelGivesTheDefault();
    void fileQtCannotReadIsSetAside_data();
    void fileQtCannotReadIsSetAside();
    void garbageLinesKeepTheOtherKeys();
    void ignoreLastSavePathKeepsTheFirstRunFolders();
    void customToolLists_data();
    void customToolLists();
    void uiScaleScalesTheMetrics();
    void uiScaleStaysWithinTheSlidersRange_data();
    void uiScaleStaysWithinTheSlidersRange();
    void writeStoresEveryKeyAndReadsItBack();
    void writtenFileKeepsItsBytes_data();
    void writtenFileKeepsItsBytes();
    void administratorKeysAreNeverWritten();
    void passwordsAreNeverStoredInClearText();
    void clearTextPasswordsOfOldFilesAreReplaced();
    void panelPasswordOfAnOlderFileBecomesItsHash_data();
    void panelPasswordOfAnOlderFileBecomesItsHash();
    void commandLineProxyIsNotStored();
    void magicAndTexturePensKeepTheirOwnColours();
    void configuredProxyIsUsedAsItIs();

private:
    // A fresh store on a fresh folder whose settings.data holds the given text (none when null).
    Settings *freshStore(const QByteArray &settingsData);
    // Valid only once freshStore() has run, since m_folders is null before that.
    QString iniPath() const { return m_folders->settingsFolder() + QStringLiteral("settings.data"); }

    std::unique_ptr<IsolatedFolders> m_folders;
};

Settings *TstSettingsKeys::freshStore(const QByteArray &settingsData)
{
    Settings::destroyInstance();
    m_folders = std::make_unique<IsolatedFolders>();
    m_folders->apply();
    // A null array and an empty one differ here: QByteArray() leaves the folder without a file,
    // which is a first run, while an array that is empty but not null would write an empty file.
    if (!settingsData.isNull())
        writeFile(iniPath(), settingsData);
    return Settings::instance();
}

void TstSettingsKeys::initTestCase()
{
    // The loops over the table would pass without checking a single key if the table were empty,
    // so that is ruled out before the other cases.
    QVERIFY(!keyRows().isEmpty());
}

void TstSettingsKeys::cleanup()
{
    Settings::destroyInstance();
}

void TstSettingsKeys::everyKeyReadsWhatTheFileHolds_data()
{
    QTest::addColumn<QString>("read");     // the file read first; empty for a first run
    QTest::addColumn<QString>("expected"); // what the keys must hold, "$ROOT" for the test's folder
    QTest::newRow("a first run") << QString() << QStringLiteral("settings-first-run.data");
    // The file holds something, but none of the known keys. That separates the value used for a
    // missing key from the first-run value, which can differ.
    QTest::newRow("a file without the keys")
        << QStringLiteral("settings-unrelated-key.data") << QStringLiteral("settings-missing.data");
    QTest::newRow("a file with every key")
        << QStringLiteral("settings-every-key.data") << QStringLiteral("settings-every-key.data");
}

void TstSettingsKeys::everyKeyReadsWhatTheFileHolds()
{
    QFETCH(QString, read);
    QFETCH(QString, expected);
    Settings *settings =
        freshStore(read.isEmpty() ? QByteArray() : readFile(QStringLiteral(TEST_DATA_DIR "/") + read));
    if (read.isEmpty())
        settings->setLanguage(0); // a first run takes the system's language
    QByteArray text = readFile(QStringLiteral(TEST_DATA_DIR "/") + expected);
    // The test's folder has a new path for each store, so the reference file holds a placeholder
    // that is filled in just before the comparison.
    text.replace("$ROOT", m_folders->root().toUtf8());
    const QString expectedPath = m_folders->path(QStringLiteral("expected.data"));
    writeFile(expectedPath, text);
    // The expected values come from a copy under another name, so reading them does not touch the
    // store's own settings.data.
    const QSettings file(expectedPath, QSettings::IniFormat);

    // Mismatches are collected and reported together, so one run shows all the wrong keys and not
    // just the first.
    QStringList wrong;
    for (const KeyRow &row : keyRows()) {
        // Keys of these two kinds are not stored by the program, so for them the check is turned
        // round: the reference file must not contain them, and their getters are not compared.
        if (row.storage == Storage::Administered || row.storage == Storage::Installation) {
            if (file.contains(row.path))
                wrong << row.key + QStringLiteral(": an administrator's key is in the file");
        } else if (!file.contains(row.path)) {
            wrong << row.key + QStringLiteral(": not in the file at ") + row.path;
        } else {
            const QVariant actual = row.value(settings);
            const QVariant stored = row.stored(file.value(row.path));
            if (actual != stored)
                wrong << QStringLiteral("%1: reads %2, the file holds %3")
                             .arg(row.key, actual.toString(), stored.toString());
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// Offsets from the udp port are tcp +1, file server +2, team +3, viewer tcp +9 and viewer
// websocket +10, so 64000 gives 64001, 64002, 64003, 64009 and 64010.
void TstSettingsKeys::portsDeriveFromTheUdpPort_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QList<int>>("ports"); // tcp, team, file server, viewer tcp, viewer ws
    QTest::newRow("only the udp port is stored")
        << QByteArray("[Lumora]\nudpPort=64000\n") << QList<int>{64001, 64003, 64002, 64009, 64010};
    // A stored port replaces its own derived value and no other: the file server stays at 64002
    // although tcp is now 5000.
    QTest::newRow("stored tcp and team ports are taken as they are")
        << QByteArray("[Lumora]\nudpPort=64000\ntcpPort=5000\nteamPort=6000\n")
        << QList<int>{5000, 6000, 64002, 64009, 64010};
    // The websocket port is the viewer tcp port plus one, stored or derived: 7000 gives 7001 here,
    // 64009 gave 64010 above. The viewer key stands before the [Lumora] header because it belongs
    // to the general group.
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

void TstSettingsKeys::outOfRangeValuesKeepTheirLowBits()
{
    // The first two values keep 8 bits and the port 16: 300 is 256 + 44 and gives 44, and 65537 is
    // 65536 + 1 and gives 1. They are neither limited to the maximum nor replaced by the default.
    Settings *settings = freshStore("undoLimit=300\n[Lumora]\nmaxNumberOfPeers=300\nudpPort=65537\n");
    QCOMPARE(int(settings->undoLimit()), 44);
    QCOMPARE(int(settings->maxNumberOfPeers()), 44);
    QCOMPARE(int(settings->udpPort()), 1);
}

void TstSettingsKeys::valuesOfTheWrongTypeGiveTheDefaults()
{
    MessageCapture capture;
    Settings *settings = freshStore(readFile(QStringLiteral(TEST_DATA_DIR "/wrong-types-settings.data")));
    QCOMPARE(settings->autoSaveInterval(), 15);
    QCOMPARE(settings->autoSaveFile(), true);
    QCOMPARE(int(settings->undoLimit()), 64);
    QCOMPARE(settings->uiScale(), 1.0);
    QCOMPARE(settings->keyboardMode(), Settings::DEFAULT);
    QCOMPARE(int(settings->udpPort()), 63000);
    // The derived port is computed from the replaced udp value: 63000 + 1.
    QCOMPARE(int(settings->tcpPort()), 63001);
    QVERIFY(!settings->fillColor().isValid()); // a colour that does not convert is invalid
    QCOMPARE(settings->defaultFont(), QFont());
    QCOMPARE(settings->sceneZoomFactor(), 1.0);
    QCOMPARE(settings->speechRate(), 5); // the good values of the file are kept
    QVERIFY(capture.contains(QStringLiteral("autoSaveInterval")));
    // Bad values alone do not make the file damaged, so it stays under its own name, unlike the
    // files in fileQtCannotReadIsSetAside().
    QVERIFY(QFile::exists(iniPath()));
}

// Found by fuzzing: a colour stored in Qt's binary form whose colour model is a number Qt does not
// know (49) was copied as it was, which is undefined.
void TstSettingsKeys::storedColourOfAnUnknownModelGivesTheDefault()
{
    MessageCapture capture;
    Settings *settings =
        freshStore(readFile(QStringLiteral(TEST_DATA_DIR "/fuzz-settings-colour-of-unknown-model.data")));
    QVERIFY(!settings->fillColor().isValid());
    QVERIFY(capture.contains(QStringLiteral("fillColor")));
    // Another colour in the same file still reads correctly, so the rejection covers the one bad
    // value and not the whole file.
    QCOMPARE(settings->textColor(), QColor(0x12, 0x34, 0x56));
    QCOMPARE(settings->speechRate(), 4);
}

// Found by fuzzing: a value in Qt's binary form that claims a list of two billion entries made
// Qt's reading of the file throw, and another made Qt's reader crash: the program ended at every
// start.
void TstSettingsKeys::fileQtCannotReadIsSetAside_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("a list claiming two billion entries") << "fuzz-settings-list-claims-billions.data";
    QTest::newRow("the file fuzzing found") << "fuzz-settings-list-claims-billions-as-found.data";
    QTest::newRow("a value that makes Qt's reader crash") << "fuzz-settings-variant-that-crashes-qt.data";
}

void TstSettingsKeys::fileQtCannotReadIsSetAside()
{
    QFETCH(QString, file);
    // The bytes are kept so that the renamed file can be compared with them: the user's data must
    // survive unchanged.
    const QByteArray damaged = readFile(QStringLiteral(TEST_DATA_DIR "/") + file);
    Settings *settings = freshStore(damaged);
    QCOMPARE(settings->autoSaveInterval(), 15); // the first run's value
    QCOMPARE(readFile(iniPath() + QStringLiteral(".damaged")), damaged);
    // The file is moved and not copied. If it stayed under its own name, the next start would meet
    // the same unreadable content.
    QVERIFY(!QFile::exists(iniPath()));
    QCOMPARE(settings->startupMessages().size(), 1);
    QVERIFY(settings->startupMessages().first().contains(QStringLiteral("settings.data.damaged")));
    // What the program writes at its end is a file it reads again.
    settings->setAutoSaveInterval(9);
    settings->writeSettings();
    // The argument is read before freshStore() replaces the folders, so the bytes come from the
    // old folder and are planted in the new one. The 9 differs from the default of 15, which shows
    // that it was really read.
    QCOMPARE(freshStore(readFile(iniPath()))->autoSaveInterval(), 9);
}

void TstSettingsKeys::garbageLinesKeepTheOtherKeys()
{
    const QByteArray original = readFile(QStringLiteral(TEST_DATA_DIR "/garbage-lines-settings.data"));
    Settings *settings = freshStore(original);
    QCOMPARE(settings->autoSaveInterval(), 7);
    QCOMPARE(settings->classicMode(), true);
    QCOMPARE(int(settings->udpPort()), 64000);
    QCOMPARE(readFile(iniPath()), original); // reading never changes the user's file
    settings->writeSettings();
    QSettings stored(iniPath(), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("autoSaveInterval")).toInt(), 7);
}

void TstSettingsKeys::ignoreLastSavePathKeepsTheFirstRunFolders()
{
    // Each stored path differs from the first-run folder, so a path that was still taken from the
    // file would show up in the checks below.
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
    // Writing replaces the old path in the file with the first-run folder, so the ignored value
    // does not come back later.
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
    // The two lists are not kept in step: dropping the bad picture leaves two pictures beside
    // three names, so code that pairs them by index must check both sizes.
    QTest::newRow("an entry that is no image is dropped")
        << QVariant(QVariantList{red, QByteArray("not a picture"), pngBytes(Qt::blue)})
        << QVariant(QStringList{"a", "b", "c"}) << 2 << QStringList{"a", "b", "c"};
    QTest::newRow("a single tool is stored as plain values and read as one element")
        << QVariant(QVariantList{red}) << QVariant(QStringList{"solo"}) << 1 << QStringList{"solo"};
    // QVariant converts an empty text to a list holding one empty string, so the expected empty
    // list needs that case to be told apart.
    QTest::newRow("an empty name text is an empty list")
        << QVariant(QVariantList()) << QVariant(QString()) << 0 << QStringList();
}

void TstSettingsKeys::customToolLists()
{
    QFETCH(QVariant, pixmaps);
    QFETCH(QVariant, names);
    QFETCH(int, pixmapCount);
    QFETCH(QStringList, expectedNames);
    freshStore(QByteArray());
    // The store is created once to set up the folders and destroyed again, so that the file can be
    // changed from outside before the next instance reads it.
    Settings::destroyInstance();
    {
        // QSettings saves its changes at the latest when it is destroyed. The inner block ends its
        // life before the store is created, which would otherwise find no values.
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
    // Fractions are cut off and not rounded up: the metric of 58 gives 58 x 1.25 = 72.5 and is
    // expected as 72, while 48 gives exactly 60.
    const QList<int> expected{21, 21, 40, 40, 72, 40, 60, 60, 25, 25, 25, 25};
    QList<int> metrics;
    // Looping up to the count and comparing whole lists makes a newly added metric fail here until
    // its expected value is added.
    for (int i = 0; i < Settings::UiMetricCount; ++i)
        metrics.append(settings->uiMetric(i));
    QCOMPARE(metrics, expected);
    QCOMPARE(settings->scaleRatio(), 1.25);
    QCOMPARE(settings->audioIconSize(), QSize(60, 60));
}

void TstSettingsKeys::uiScaleStaysWithinTheSlidersRange_data()
{
    // the settings page offers 0.5 to 3.0 (its slider's 5 to 30, times 0.1)
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<double>("scale");
    QTest::newRow("a scale within the range is kept") << QByteArray("2.5") << 2.5;
    QTest::newRow("the smallest scale is kept") << QByteArray("0.5") << 0.5;
    QTest::newRow("the largest scale is kept") << QByteArray("3") << 3.0;
    QTest::newRow("not a number gives the default") << QByteArray("nan") << 1.0;
    QTest::newRow("an infinite scale gives the default") << QByteArray("inf") << 1.0;
    // Negative numbers count as invalid and give 1.0, whereas positive numbers outside the range
    // move to the nearer end, such as 0.0001 to 0.5 and 50 to 3.0.
    QTest::newRow("a negative scale gives the default") << QByteArray("-3") << 1.0;
    QTest::newRow("a scale near zero becomes the smallest") << QByteArray("0.0001") << 0.5;
    QTest::newRow("a scale of fifty becomes the largest") << QByteArray("50") << 3.0;
    QTest::newRow("a scale of 1e308 becomes the largest") << QByteArray("1e308") << 3.0;
}

void TstSettingsKeys::uiScaleStaysWithinTheSlidersRange()
{
    QFETCH(QByteArray, stored);
    QFETCH(double, scale);
    Settings *settings = freshStore("uiScale=" + stored + "\n");
    QCOMPARE(settings->uiScale(), scale);
    QCOMPARE(settings->scaleRatio(), scale);
    // every interface size follows: none is empty, none is giant
    for (int i = 0; i < Settings::UiMetricCount; ++i) {
        QVERIFY2(settings->uiMetric(i) > 0, qPrintable(QString::number(i)));
        // The largest metric is 58 at scale 1, so at the largest scale of 3 no size may exceed
        // 174.
        QVERIFY2(settings->uiMetric(i) <= 58 * 3, qPrintable(QString::number(i)));
    }
    // The icon size is cut to whole pixels as well: scale 0.5 gives 24, 2.5 gives 120 and 3 gives
    // 144.
    QCOMPARE(settings->audioIconSize(), QSize(int(48 * scale), int(48 * scale)));
}

void TstSettingsKeys::writeStoresEveryKeyAndReadsItBack()
{
    Settings *settings = freshStore(QByteArray());
    QVERIFY(!QFile::exists(iniPath())); // a first run writes nothing by itself
    settings->setSpeechVoice(QStringLiteral("English, US"));
    settings->setUndoLimit(12);
    settings->setFillColor(QColor(10, 20, 30, 40));
    settings->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 21));
    // A comma separates list entries in an INI file, so the second path checks that it is quoted
    // and does not come back as two entries.
    settings->setFavoritePaths({QStringLiteral("/a"), QStringLiteral("/b, c")});
    settings->setTeamPort(6100);
    // The length is given because the data contains a zero byte; without it the array would end
    // after two bytes.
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
    // The multicast values live in a singleton that destroyInstance() does not reset. Setting the
    // value to 1 makes sure that the 3 checked at the end comes from the file and not from memory.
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

void TstSettingsKeys::writtenFileKeepsItsBytes_data()
{
    QTest::addColumn<QString>("read");    // the file read first; empty for a first run
    QTest::addColumn<QString>("written"); // what writing gives, "$ROOT" for the test's folder
    // The reference files are those of everyKeyReadsWhatTheFileHolds(), so reading and writing are
    // held to the same values.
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
    if (read.isEmpty())
        settings->setLanguage(0); // a first run takes the system's language
    settings->writeSettings();
    QByteArray bytes = readFile(iniPath());
    // The reverse of the replacement made when reading: the folder of this run becomes the
    // placeholder, so that the bytes can be compared.
    bytes.replace(m_folders->root().toUtf8(), "$ROOT");
    // Comparing bytes and not values also fixes the order of the keys, the quoting and the line
    // ends, so a change in how a value is written fails here even if it reads back the same.
    QCOMPARE(bytes, readFile(QStringLiteral(TEST_DATA_DIR "/") + written));
}

void TstSettingsKeys::administratorKeysAreNeverWritten()
{
    Settings *settings = freshStore(QByteArray());
    settings->setDebugUndo(true);
    settings->setSystemSaveDialog(false);
    settings->writeSettings();
    QSettings stored(iniPath(), QSettings::IniFormat);
    int administered = 0;
    for (const KeyRow &row : keyRows()) {
        if (row.storage != Storage::Administered && row.storage != Storage::Installation)
            continue;
        ++administered;
        QVERIFY2(!stored.contains(row.path), qPrintable(row.key));
    }
    // The count guards against a loop that skips everything. It has to be changed together with
    // the key list when a key of either kind is added or removed.
    QCOMPARE(administered, 20);
}

void TstSettingsKeys::passwordsAreNeverStoredInClearText()
{
    Settings *settings = freshStore(QByteArray());
    settings->setProxyAddress(QStringLiteral("proxy.test"));
    settings->setProxyPassword(QStringLiteral("s3cret-proxy"));
    settings->setNetworkWidgetPwd(QStringLiteral("s3cret-panel"));
    // The password of a class kept open for the next start after a crash.
    settings->setOpenClassPassword(QStringLiteral("s3cret-class"));
    settings->writeSettings();
    // The raw text is searched and not the single keys, so a password that leaked under an
    // unexpected key would be found too. All three passwords share the part "s3cret", so one
    // search covers them.
    const QByteArray text = readFile(iniPath());
    QVERIFY(!text.contains("s3cret"));
    QVERIFY(text.contains("lumora-protected:1:"));
    // The panel password is only compared: its salted hash is all the file holds.
    QVERIFY(QSettings(iniPath(), QSettings::IniFormat)
                .value(QStringLiteral("networkWidgetPwd"))
                .toString()
                .startsWith(QStringLiteral("pbkdf2-sha256:")));

    Settings::destroyInstance();
    settings = Settings::instance();
    // The proxy and class passwords must be recoverable after a restart because they are handed on
    // in clear. The panel password is checked by matching alone, and the match is case-sensitive.
    QCOMPARE(settings->proxyPassword(), QStringLiteral("s3cret-proxy"));
    QCOMPARE(settings->openClassPassword(), QStringLiteral("s3cret-class"));
    QVERIFY(settings->networkWidgetPwdMatches(QStringLiteral("s3cret-panel")));
    QVERIFY(!settings->networkWidgetPwdMatches(QStringLiteral("S3cret-panel")));
    QVERIFY(!settings->networkWidgetPwd().contains(QStringLiteral("s3cret")));

    // The key file is readable by its user only.
    const QFileInfo key(QDir(m_folders->path(QStringLiteral("config"))).filePath("LumoraTeacher/secret.key"));
    QVERIFY(key.exists());
    // Masking with the four group and other bits leaves nothing when none of them is set; the
    // owner's own bits do not matter here.
    QCOMPARE(key.permissions() &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFileDevice::Permissions());
}

void TstSettingsKeys::clearTextPasswordsOfOldFilesAreReplaced()
{
    Settings *settings =
        freshStore("proxyAddress=proxy.test\nproxyPassword=old-clear\nnetworkWidgetPwd=panel-clear\n");
    QCOMPARE(settings->proxyPassword(), QStringLiteral("old-clear"));
    QVERIFY(settings->networkWidgetPwdMatches(QStringLiteral("panel-clear")));
    // The clear panel password is replaced by its hash as soon as it is read.
    QVERIFY(!readFile(iniPath()).contains("panel-clear"));
    // The panel password has already left the file at this point, before any write was asked for.
    // The proxy password is checked only after this call.
    settings->writeSettings();
    const QByteArray text = readFile(iniPath());
    QVERIFY(!text.contains("old-clear"));
    QVERIFY(!text.contains("panel-clear"));
}

void TstSettingsKeys::panelPasswordOfAnOlderFileBecomesItsHash_data()
{
    QTest::addColumn<bool>("protectedForm");
    QTest::newRow("a password in clear") << false;
    QTest::newRow("a password in the protected form") << true;
}

void TstSettingsKeys::panelPasswordOfAnOlderFileBecomesItsHash()
{
    QFETCH(bool, protectedForm);
    const QString password = QStringLiteral("Older-Pass");
    {
        // The protected form needs the key file of a store in the same folders.
        freshStore(QByteArray());
    }
    const QString stored = protectedForm ? Platform::protectSecret(password) : password;
    // An empty result would mean that protecting the password failed, and the row would then go on
    // with no password at all.
    QVERIFY(!stored.isEmpty());
    writeFile(iniPath(), "networkWidgetPwd=" + stored.toUtf8() + "\n");
    // The singleton is destroyed directly and freshStore() is not used, because new folders would
    // come without the key file that the protected form was made with.
    Settings::destroyInstance();
    Settings *settings = Settings::instance();
    QVERIFY(settings->networkWidgetPwdMatches(password));
    const QString inFile =
        QSettings(iniPath(), QSettings::IniFormat).value(QStringLiteral("networkWidgetPwd")).toString();
    QVERIFY(inFile.startsWith(QStringLiteral("pbkdf2-sha256:")));
    // The hash is salted, so hashing the same password twice gives different texts. Equality shows
    // that the store uses the very hash it wrote.
    QCOMPARE(inFile, settings->networkWidgetPwd());
    // Read again, the hash stays as it is.
    Settings::destroyInstance();
    // A hash taken for a clear password would be hashed again at each start, and the real password
    // would then stop matching.
    QCOMPARE(Settings::instance()->networkWidgetPwd(), inFile);
}

void TstSettingsKeys::commandLineProxyIsNotStored()
{
    Settings *settings = freshStore("proxyAddress=stored.test\nproxyPort=3128\n");
    settings->setProxyAddress(QStringLiteral("given.test"));
    settings->setProxyPassword(QStringLiteral("given-secret"));
    // From here on the proxy values in memory count as given for this run, and writing must leave
    // the stored ones alone, including the port that no setter touched.
    settings->setProxyFromCommandLine(true);
    settings->writeSettings();
    QSettings stored(iniPath(), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("proxyAddress")).toString(), QStringLiteral("stored.test"));
    QCOMPARE(stored.value(QStringLiteral("proxyPort")).toString(), QStringLiteral("3128"));
    QVERIFY(!readFile(iniPath()).contains("given"));
}

void TstSettingsKeys::magicAndTexturePensKeepTheirOwnColours()
{
    Settings *settings = freshStore(QByteArray());
    // The pens are addressed by tool number and not by position, and the table must hold exactly
    // these eight numbers in ascending order.
    QCOMPARE(settings->defaultToolPens().keys(), QList<int>({257, 258, 259, 260, 261, 262, 263, 264}));
    QCOMPARE(settings->defaultToolPen(259).pen.color().alpha(), 77);
    QCOMPARE(settings->defaultToolPen(259).pen.width(), 16);
    QPen magic = settings->defaultToolPen(263).pen;
    magic.setColor(Qt::red);
    // The getter's pen was copied, so changing the colour has no effect on the table until the pen
    // is set again.
    settings->setDefaultToolPen(263, magic);
    settings->writeSettings();

    Settings::destroyInstance();
    settings = Settings::instance();
    QCOMPARE(settings->defaultToolPen(263).pen.color(), QColor(Qt::red));
    // Pen 264 must stay black although 263 was stored as red: each has an entry of its own in the
    // file.
    QCOMPARE(settings->defaultToolPen(264).pen.color(), QColor(Qt::black));
    QCOMPARE(settings->toolPen(263).pen.color(), QColor(Qt::red)); // the working table follows the stored one
    QCOMPARE(settings->defaultToolPen(263).caption, QStringLiteral("Magic Pen"));
}

void TstSettingsKeys::configuredProxyIsUsedAsItIs()
{
    Settings *settings = freshStore("proxyAddress=proxy.test\nproxyUserName=ann\n");
    const QNetworkProxy proxy = settings->proxyHandler()->proxy();
    QCOMPARE(proxy.hostName(), QStringLiteral("proxy.test"));
    QCOMPARE(proxy.user(), QStringLiteral("ann"));
    QCOMPARE(proxy.port(), QNetworkProxy().port()); // no port: the proxy object's own default
    // Text that is not a number converts to 0, and after applyProxySettings() the handler's proxy
    // shows that 0 and not the earlier default.
    settings->setProxyPort(QStringLiteral("not a number"));
    settings->applyProxySettings();
    QCOMPARE(int(settings->proxyHandler()->proxy().port()), 0);
}

QTEST_MAIN(TstSettingsKeys)
#include "tst_settingskeys.moc"
