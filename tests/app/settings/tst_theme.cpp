/*
 * Checks how a theme is read from XML, what happens when its file cannot be used, and how the user
 * copy is made and restored. Most cases point Settings at a file, let Theme load it, and compare
 * colours, icon paths, the number of themeChanged signals and the messages collected by a handler.
 * Settings and Theme are shared by the whole program, so one case leaves its state to the next,
 * and Qt Test runs the cases in the order of their declaration. Cases that damage the user copy
 * therefore leave a good one behind.
 */
#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "app/settings/theme.h"
#include "isolatedfolders.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>

using RoleMap = QMap<int, QString>;

class TstTheme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstStartCopiesBuiltInTheme();
    void builtInThemeValues_data();
    void builtInThemeValues();
    void parsingRules_data();
    void parsingRules();
    void iconPaths_data();
    void iconPaths();
    void missingThemeFileFallsBackToUserCopy();
    void unreadableThemeKeepsValuesAndSendsNothing();
    void themeWithoutIconsIsReset_data();
    void themeWithoutIconsIsReset();
    void validThemeIsNotReset();
    void unusableThemeFileIsPassedOver_data();
    void unusableThemeFileIsPassedOver();
    void unusableUserCopyKeepsValues();
    void unusableThemeFileAtStartIsToldByTheFirstWindow();

private:
    void useThemeFile(const QString &path);

    IsolatedFolders m_folders;
    // Filled by the handler set in initTestCase(). Cases clear it just before the step they check,
    // because texts of earlier cases stay in it.
    QStringList m_messages;
};

void TstTheme::initTestCase()
{
    QVERIFY(m_folders.isValid());
    // The settings store takes its folders from these when it is first used.
    m_folders.apply();
    UserMessage::setHandler([this](const QString &text, bool) { m_messages.append(text); });
}

// Makes the file at path the theme in use and reads it into the shared Theme. A failing check in
// here returns from this helper only, so the calling case still runs its own checks.
void TstTheme::useThemeFile(const QString &path)
{
    Settings::instance()->setThemeXml(path);
    QVERIFY(Theme::instance()->loadThemeFile());
}

// Has to stay the first case: it needs a settings folder without a theme.xml. The first call of
// Theme::instance() makes the copy and points the settings at it, so the checks above that call
// see the state before and those below it the state after.
void TstTheme::firstStartCopiesBuiltInTheme()
{
    const QString copy = Settings::instance()->settingsPath() + QStringLiteral("theme.xml");
    QVERIFY(copy.startsWith(m_folders.documents()));
    QVERIFY(!QFile::exists(copy));
    QCOMPARE(Settings::instance()->themeXml(), QStringLiteral(":/theme/theme/theme.xml"));

    Theme *theme = Theme::instance();
    QVERIFY(QFile::exists(copy));
    QCOMPARE(readFile(copy), readFile(QStringLiteral(":/theme/theme/theme.xml")));
    // The copy is not writable by its owner, which is why later cases add WriteOwner before they
    // replace it.
    QVERIFY(!(QFile::permissions(copy) & QFileDevice::WriteOwner));
    QCOMPARE(Settings::instance()->themeXml(), copy);
    QVERIFY(theme->hasIcons());
}

void TstTheme::builtInThemeValues_data()
{
    QTest::addColumn<QString>("object");
    // The role travels as a plain int and is cast back to Theme::T_TYPE in the case.
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("value");
    QTest::newRow("dialog header background") << "DialogHeader" << int(Theme::BG_COLOR) << "30,32,37";
    QTest::newRow("dialog header text") << "DialogHeader" << int(Theme::FONT_COLOR) << "234,234,234";
    // The two colours joined by a colon are one value for the loader; it does not split them.
    QTest::newRow("toolbar icon recolouring")
        << "ToolbarButtonIcon" << int(Theme::REPLACE_ICON_COLOR) << "31,33,38:30,32,37";
    QTest::newRow("later background of quick pen button wins")
        << "QuickPenButton" << int(Theme::BG_COLOR) << "transparent";
    QTest::newRow("hover colour with alpha")
        << "ToolDialogButton" << int(Theme::BG_COLOR_HOVER) << "29,31,37,20";
    QTest::newRow("calendar numbers outside the month")
        << "CalendarGridItem" << int(Theme::FONT_COLOR_CALENDAR_NUMBER_OUT) << "120,120,120";
    QTest::newRow("combo box border") << "ComboBox" << int(Theme::BORDER_COLOR) << "38,41,47";
    QTest::newRow("role an item does not give is empty") << "Timer" << int(Theme::FONT_COLOR) << "";
}

void TstTheme::builtInThemeValues()
{
    QFETCH(QString, object);
    QFETCH(int, role);
    QFETCH(QString, value);
    // The first case showed that this copy has the same bytes as the built-in theme, so the rows
    // can expect the built-in values.
    useThemeFile(Theme::userThemePath());
    QCOMPARE(Theme::instance()->colorsFor(object).value(Theme::T_TYPE(role)), value);
    QVERIFY(Theme::instance()->colorsFor(QStringLiteral("NoSuchObject")).isEmpty());
    // Two paths joined by a semicolon also come back as one text.
    QCOMPARE(Theme::instance()->text(QStringLiteral("menu_screenshare")),
             QStringLiteral(":/icons/icons/modernMenu/ScreenShareStart.png;"
                            ":/icons/icons/modernMenu/ScreenShareStop.png"));
    QCOMPARE(Theme::instance()->text(QStringLiteral("shape3d_four_pyramind")),
             QStringLiteral(":/icons/icons/modernMenu/Tools/3dShapes/FourPyramid.png"));
}

// Each row names an item of theme-cases.xml and gives all the roles expected for it, so a role too
// many fails just like a missing one.
void TstTheme::parsingRules_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<RoleMap>("roles");
    QTest::newRow("a later element of the same role replaces the earlier")
        << "Twice" << RoleMap{{Theme::BG_COLOR, "transparent"}};
    QTest::newRow("a tag naming no role sets the background")
        << "Misspelt" << RoleMap{{Theme::BG_COLOR, "9,9,9"}, {Theme::FONT_COLOR, "0,0,0"}};
    QTest::newRow("a later item of the same name, nested anywhere, replaces the whole item")
        << "Replaced" << RoleMap{{Theme::FONT_COLOR, "7,8,9"}};
    // Spaces at the ends and inside stay, and texts that are not three numbers, such as the colon
    // pair or "1", pass through unchanged.
    QTest::newRow("colour texts are kept untrimmed")
        << "Untrimmed"
        << RoleMap{{Theme::BG_COLOR, " 10, 20 ,30 "},
                   {Theme::REPLACE_ICON_COLOR, "31,33,38:30,32,37"},
                   {Theme::BG_COLOR_CIRCLED, "1"}};
    QTest::newRow("an unknown object has no colours") << "Missing" << RoleMap();
}

void TstTheme::parsingRules()
{
    QFETCH(QString, object);
    QFETCH(RoleMap, roles);
    useThemeFile(QStringLiteral(TEST_DATA_DIR "/theme-cases.xml"));
    RoleMap actual;
    // Copied into a map with int keys, so that it can be compared with the row as a whole.
    const Theme::ColorMap colors = Theme::instance()->colorsFor(object);
    for (auto it = colors.cbegin(); it != colors.cend(); ++it)
        actual.insert(it.key(), it.value());
    QCOMPARE(actual, roles);
}

void TstTheme::iconPaths_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("path");
    QTest::newRow("spaces and line breaks are removed everywhere") << "spaced"
                                                                   << ":/icons/icons/modernMenu/Home.png";
    // Built at run time, because the folder is known only after initTestCase() has applied the
    // isolated folders. settingsPath() ends in a slash, so the rest is joined directly.
    QTest::newRow("$DATAPATH/ names the settings folder")
        << "datapath" << Settings::instance()->settingsPath() + "icons/a.png";
    QTest::newRow("lower-case $datapath/ is kept") << "lowercase"
                                                   << "$datapath/icons/a.png";
    QTest::newRow("a normal and a checked path stay joined") << "pair"
                                                             << ":/a.png;:/b.png";
    QTest::newRow("an unknown key gives an empty path") << "nothing"
                                                        << "";
}

void TstTheme::iconPaths()
{
    QFETCH(QString, key);
    QFETCH(QString, path);
    useThemeFile(QStringLiteral(TEST_DATA_DIR "/theme-cases.xml"));
    QCOMPARE(Theme::instance()->text(key), path);
}

// The named file was never created. Although two paths are tried, the load counts as one success
// with one signal.
void TstTheme::missingThemeFileFallsBackToUserCopy()
{
    Settings::instance()->setThemeXml(m_folders.path(QStringLiteral("gone.xml")));
    QSignalSpy changed(Theme::instance(), &Theme::themeChanged);
    QVERIFY(Theme::instance()->loadThemeFile());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(Theme::instance()->colorsFor(QStringLiteral("DialogHeader")).value(Theme::BG_COLOR),
             QStringLiteral("30,32,37"));
}

// Takes away both the named file and the user copy, so that nothing is left to fall back on. The
// load must then return false and leave the theme as it was.
void TstTheme::unreadableThemeKeepsValuesAndSendsNothing()
{
    // Loads known values first; looking up "pair" at the end shows that the failed load neither
    // cleared nor replaced them.
    useThemeFile(QStringLiteral(TEST_DATA_DIR "/theme-cases.xml"));
    const QString copy = Theme::userThemePath();
    const QString aside = copy + QStringLiteral(".aside");
    QVERIFY(QFile::rename(copy, aside));
    Settings::instance()->setThemeXml(m_folders.path(QStringLiteral("gone.xml")));

    QSignalSpy changed(Theme::instance(), &Theme::themeChanged);
    QVERIFY(!Theme::instance()->loadThemeFile());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(Theme::instance()->text(QStringLiteral("pair")), QStringLiteral(":/a.png;:/b.png"));
    QVERIFY(QFile::rename(aside, copy));
}

void TstTheme::themeWithoutIconsIsReset_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("a theme without an Icons item") << "theme-no-icons.xml";
    QTest::newRow("a theme that is not well-formed XML") << "theme-broken.xml";
}

void TstTheme::themeWithoutIconsIsReset()
{
    QFETCH(QString, file);
    // A user copy that was edited into the broken theme.
    const QString copy = Theme::userThemePath();
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    // QFile::copy() does not overwrite an existing file, so the old copy has to go first.
    QFile::remove(copy);
    QVERIFY(QFile::copy(QStringLiteral(TEST_DATA_DIR "/") + file, copy));
    Settings::instance()->setThemeXml(copy);

    Theme theme; // a fresh start: no file read so far had icons
    QVERIFY(!theme.hasIcons());
    // Attached after the constructor has read the file, so that only signals of the reset are
    // counted.
    QSignalSpy changed(&theme, &Theme::themeChanged);
    m_messages.clear();
    // Called by name, so the method must stay known to the meta-object system. Within one thread
    // the call is direct, and the reset is complete when it returns.
    QVERIFY(QMetaObject::invokeMethod(&theme, "checkThemeValidation"));

    QCOMPARE(m_messages,
             QStringList{"Theme doesn't contain \"Icons\" section.\nTheme was reset to default settings."});
    QCOMPARE(readFile(copy), readFile(QStringLiteral(":/theme/theme/theme.xml")));
    QCOMPARE(Settings::instance()->themeXml(), copy);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(theme.colorsFor(QStringLiteral("DialogHeader")).value(Theme::BG_COLOR),
             QStringLiteral("30,32,37"));
    QVERIFY(theme.hasIcons());
}

// The counterpart of the reset: theme-cases.xml has icons, so the same check must neither tell the
// user anything nor send a signal.
void TstTheme::validThemeIsNotReset()
{
    useThemeFile(QStringLiteral(TEST_DATA_DIR "/theme-cases.xml"));
    m_messages.clear();
    QSignalSpy changed(Theme::instance(), &Theme::themeChanged);
    QVERIFY(QMetaObject::invokeMethod(Theme::instance(), "checkThemeValidation"));
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(changed.count(), 0);
}

void TstTheme::unusableThemeFileIsPassedOver_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("why");
    const QString fifo = m_folders.path(QStringLiteral("theme.fifo"));
    // mkfifo() fails when the path already exists.
    QFile::remove(fifo);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = m_folders.path(QStringLiteral("large-theme.xml"));
    QFile file(large);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Sparse: the size is there without writing it.
    QVERIFY(file.resize(Theme::MaxThemeBytes + 1));
    file.close();
    const QString folder = m_folders.path(QStringLiteral("theme-folder.xml"));
    QVERIFY(QDir().mkpath(folder));
    // Opening a FIFO for reading waits until somebody opens it for writing. The row ends only if
    // the kind of file is checked before it is opened.
    QTest::newRow("a FIFO, which would never be written") << fifo << "it is not a file";
    // The device reports a size of 0 and yet never reaches an end, so a check of the size alone
    // would let it through.
    QTest::newRow("a device without end") << "/dev/zero"
                                          << "it is not a file";
    QTest::newRow("a folder") << folder << "it is not a file";
    // MaxThemeBytes + 1 is the smallest size that is refused. The message names the bound, not the
    // size of the file.
    QTest::newRow("a file one byte over the bound") << large << "it is larger than 1024 KB";
}

void TstTheme::unusableThemeFileIsPassedOver()
{
    QFETCH(QString, path);
    QFETCH(QString, why);
    // Makes sure that a good user copy exists to fall back on, whatever the cases before have
    // left.
    QVERIFY(Theme::instance()->restoreDefaultThemeFile());
    Settings::instance()->setThemeXml(path);
    m_messages.clear();
    QSignalSpy changed(Theme::instance(), &Theme::themeChanged);
    // The user copy is read instead, as for a theme file that has gone.
    QVERIFY(Theme::instance()->loadThemeFile());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(Theme::instance()->colorsFor(QStringLiteral("DialogHeader")).value(Theme::BG_COLOR),
             QStringLiteral("30,32,37"));
    // Both place markers are filled by one arg() call, so a percent sign in the path could not be
    // taken for a marker.
    QCOMPARE(m_messages, QStringList{QStringLiteral("The theme file %1 cannot be used: %2.").arg(path, why)});
}

// The named file and the user copy are the same FIFO here, so the fallback fails too. The user is
// still told only once.
void TstTheme::unusableUserCopyKeepsValues()
{
    useThemeFile(QStringLiteral(TEST_DATA_DIR "/theme-cases.xml"));
    const QString copy = Theme::userThemePath();
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    QVERIFY(QFile::remove(copy));
    QCOMPARE(::mkfifo(QFile::encodeName(copy).constData(), 0600), 0);
    Settings::instance()->setThemeXml(copy);
    m_messages.clear();
    QSignalSpy changed(Theme::instance(), &Theme::themeChanged);
    QVERIFY(!Theme::instance()->loadThemeFile());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(Theme::instance()->text(QStringLiteral("pair")), QStringLiteral(":/a.png;:/b.png"));
    QCOMPARE(m_messages.size(), 1);
    // The FIFO must go before the default theme is written to the same path for the next case.
    QVERIFY(QFile::remove(copy));
    QVERIFY(Theme::instance()->restoreDefaultThemeFile());
}

// At start the message hub does not exist yet: the message waits for the first window.
void TstTheme::unusableThemeFileAtStartIsToldByTheFirstWindow()
{
    QVERIFY(Theme::instance()->restoreDefaultThemeFile());
    Settings::instance()->setThemeXml(QStringLiteral("/dev/zero"));
    // The list belongs to the shared Settings, so texts left by earlier cases would spoil the
    // comparison below.
    Settings::instance()->startupMessages().clear();
    m_messages.clear();
    Theme theme; // a fresh start
    QCOMPARE(theme.colorsFor(QStringLiteral("DialogHeader")).value(Theme::BG_COLOR),
             QStringLiteral("30,32,37"));
    QCOMPARE(Settings::instance()->startupMessages(),
             QStringList{QStringLiteral("The theme file /dev/zero cannot be used: it is not a file.")});
    // The handler is set, and yet nothing reaches it: a refusal met in the constructor goes to the
    // startup list, while loadThemeFile() on a finished theme tells the handler.
    QVERIFY(m_messages.isEmpty());
    Settings::instance()->startupMessages().clear();
}

QTEST_MAIN(TstTheme)
#include "tst_theme.moc"
