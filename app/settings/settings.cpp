#include "app/settings/settings.h"

#include "app/platform/knownfolders.h"
#include "app/platform/privatefolder.h"
#include "app/platform/survives.h"
#include "app/services/passwordhash.h"
#include "app/settings/networkproxyhandler.h"

#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTime>
#include <QTranslator>

#include <new>

namespace {
Settings *s_instance = nullptr;

// Qt reads a value stored in its binary form ("@Variant(...)") at the sizes and kinds the value
// states: a damaged one can claim more memory than there is (Qt's reading then throws) or make
// one of Qt's readers of those kinds crash, at every start. The file is read once in a copy of
// the process first; Qt's own cache of the file in the program is not touched by it.
bool isReadableByQt(const QString &path)
{
    return Platform::survives(
        [&path] {
            try {
                // Reading the keys reads every section, and with it every value.
                QSettings probe(path, QSettings::IniFormat);
                probe.allKeys();
                return true;
            } catch (const std::bad_alloc &) {
                return false;
            }
        },
        10000);
}

// Backslashes turned into "/" and no trailing "/".
QString normalisedBase(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}
} // namespace

Settings *Settings::instance()
{
    if (!s_instance)
        s_instance = new Settings;
    return s_instance;
}

void Settings::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

QString Settings::withSeparator(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator()))
        return folder;
    return folder + QDir::separator();
}

Settings::Settings() : QObject(nullptr)
{
    computeFolders();
    setFirstRunValues();
    computeUiMetrics();

    m_settingsFilePath = m_settingsPath + QStringLiteral("settings.data");
    if (QFile::exists(m_settingsFilePath) && !isReadableByQt(m_settingsFilePath))
        setAsideDamagedFile();
    m_file = new QSettings(m_settingsFilePath, QSettings::IniFormat, this);
    initToolPens();

    applyProxySettings();
    initFileFormatIcons();
    loadTranslators();

    if (QFile::exists(m_settingsFilePath)) {
        checkSettingsFilePermissions();
        readSettings();
    } else {
        chooseLanguageFromLocale();
        readRunModeMarkers();
    }

    if (!m_globalSettingsPath.isEmpty()) {
        const QString globalFile = m_globalSettingsPath + QStringLiteral("globalsettings.data");
        if (QFile::exists(globalFile) && !isReadableByQt(globalFile)) {
            qWarning() << "Settings: the global settings file" << globalFile << "is damaged and is not read";
        } else if (QFile::exists(globalFile)) {
            qDebug() << "Reading global settings from:" << globalFile;
            readGlobalSettings(globalFile);
        } else {
            qDebug() << "Info, global settings paht set but globalsettings.data file is missing in:"
                     << m_globalSettingsPath;
        }
    }

    applyLanguage();
}

void Settings::setAsideDamagedFile()
{
    // Kept beside under a name of its own, nothing of it lost; the settings start as at a first run.
    const QString aside = m_settingsFilePath + QStringLiteral(".damaged");
    QFile::remove(aside);
    const bool kept = QFile::rename(m_settingsFilePath, aside);
    if (!kept)
        QFile::remove(m_settingsFilePath);
    qWarning() << "Settings: the settings file" << m_settingsFilePath << "cannot be read"
               << (kept ? "and is kept as" : "and is removed") << (kept ? aside : QString());
    m_startupMessages.append(kept
                                 ? tr("The settings file could not be read: it is kept as %1, and the "
                                      "settings start afresh.")
                                       .arg(QDir::toNativeSeparators(aside))
                                 : tr("The settings file could not be read, and the settings start afresh."));
}

Settings::~Settings()
{
    if (m_file)
        m_file->sync();
}

void Settings::computeFolders()
{
    QString root;
    const QString fromEnvironment = qEnvironmentVariable("oxalDocumentLocation");
    if (!fromEnvironment.isEmpty() && QFileInfo::exists(fromEnvironment))
        root = fromEnvironment;
    else
        root = Platform::documentsFolder();
    root = QDir::toNativeSeparators(normalisedBase(root));
    m_documentsRootPath = withSeparator(root) + QStringLiteral("LumoraTeacher") + QDir::separator();

    readLocationsFile();

    if (m_settingsPath.isEmpty())
        m_settingsPath = m_documentsRootPath;
    if (m_savePath.isEmpty())
        m_savePath = m_documentsRootPath;
    if (m_resourcePath.isEmpty())
        m_resourcePath = m_documentsRootPath;

    if (m_globalSettingsPath.isEmpty()) {
        QString global = Platform::commonDocumentsFolder() + QStringLiteral("LumoraTeacher");
        if (resolvePath(global)) {
            m_globalSettingsPath = withSeparator(QDir::toNativeSeparators(global));
        } else {
            qDebug() << "Error, unable to resolve default global settings path";
            qDebug() << "for %PUBLIC%/Documents, result is:" << global;
        }
    }

    // The log and settings.data live in the settings folder: it must exist even when the
    // resources are kept elsewhere.
    QDir().mkpath(m_settingsPath);
    QDir().mkpath(m_resourcePath + QStringLiteral("ResourceBank"));
    QDir().mkpath(m_resourcePath + QStringLiteral("ResourceBank") + QDir::separator() +
                  QStringLiteral("UserBank"));
}

QString Settings::userBankFolder() const
{
    return m_resourcePath + QStringLiteral("ResourceBank") + QDir::separator() + QStringLiteral("UserBank") +
           QDir::separator();
}

// The first-run values may name the folders, so they follow computeFolders().
void Settings::setFirstRunValues()
{
#define LUMORA_SETTING(group, kind, type, name, key, firstRun, missing, storage, override)                   \
    m_##name = firstRun;
#include "app/settings/settingskeys.inc"
#undef LUMORA_SETTING
}

void Settings::readRunModeMarkers()
{
    const QString modern = m_settingsPath + QStringLiteral("runModernMode");
    const QString classic = m_settingsPath + QStringLiteral("runClassicMode");
    if (QFile::exists(modern)) {
        m_classicMode = false;
        if (!QFile::remove(modern))
            qDebug() << "Settings: error unable to delete run mode file.";
    }
    if (QFile::exists(classic)) {
        m_classicMode = true;
        if (!QFile::remove(classic))
            qDebug() << "Settings: error unable to delete run mode file.";
    }
}

QString Settings::tempPath()
{
    if (m_tempPath.isEmpty())
        m_tempPath = computeTempPath();
    if (!QDir(m_tempPath).exists()) {
        const bool made = m_tempPathOwned
                              ? Platform::makePrivateFolder(QFileInfo(m_tempPath).absolutePath()) &&
                                    Platform::makePrivateFolder(m_tempPath)
                              : QDir().mkdir(m_tempPath);
        if (!made)
            qDebug() << "Error: unable to create temp directory.";
    }
    return m_tempPath;
}

QString Settings::computeTempPath()
{
    QString base = QDir::tempPath();
    if (!QDir(base).exists()) {
        qDebug() << "Info: temp directory don't exists." << base;
        base = normalisedBase(m_documentsRootPath);
        if (!QDir(base).exists()) {
            QString common = Platform::commonDataFolder();
            if (common.isEmpty())
                qDebug() << "Error: unable to find common path!";
            else
                common = withSeparator(common) + QStringLiteral("LumoraTeacher") + QDir::separator();
            base = normalisedBase(common);
        }
    }

    // One folder per user, private to that user, so that users of one computer never share
    // or remove each other's files; in it one folder per running copy, so that a copy that ends
    // removes only its own files, never those of another copy still running.
    const QString name =
        QGuiApplication::applicationDisplayName() + QStringLiteral("TMP-") + Platform::userTag();
    QString folder = base + QLatin1Char('/') + name;
    if (QDir().mkpath(base) && Platform::makePrivateFolder(folder)) {
        QTemporaryDir copy(folder + QStringLiteral("/run-XXXXXX"));
        copy.setAutoRemove(false);
        if (copy.isValid()) {
            folder = QDir::cleanPath(copy.path());
            m_tempPathOwned = true;
        } else {
            qDebug() << "Unable to create application temp directory.";
            m_tempPathOwned = false;
        }
    } else {
        // The fallback is a folder we did not make: it is used but never removed.
        qDebug() << "Unable to create application temp directory.";
        folder = base;
        m_tempPathOwned = false;
    }
    qDebug() << "Using temp dir:" << folder;
    return folder;
}

void Settings::removeTempFolder()
{
    if (m_tempPath.isEmpty() || !m_tempPathOwned)
        return;
    if (QDir::cleanPath(m_tempPath) == QDir::cleanPath(QDir::tempPath()))
        return;
    if (!Platform::isOwnFolder(m_tempPath))
        return;
    QDir(m_tempPath).removeRecursively();
    // The user's folder goes with the last copy: it is removed only when nothing is left in it.
    const QString parent = QFileInfo(m_tempPath).absolutePath();
    if (Platform::isOwnFolder(parent))
        QDir().rmdir(parent);
}

QString Settings::appVersion()
{
    if (m_versionText.isEmpty())
        m_versionText = installedVersion();
    return m_versionText;
}

QString Settings::installedVersion()
{
    QString text;
    QFile file(Platform::applicationDirectory() + QStringLiteral("/version"));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        text = QString::fromUtf8(file.readLine(16)).simplified();
    if (text.isEmpty())
        text = QCoreApplication::applicationVersion();
    // Never empty: the title and the log header show it.
    if (text.isEmpty())
        text = versionString();
    return text;
}

QString Settings::versionString()
{
    return QStringLiteral(LUMORA_VERSION_TEXT);
}

QString Settings::buildDate()
{
    const QDate date =
        QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString Settings::buildTime()
{
    const QTime time = QTime::fromString(QString::fromLatin1(__TIME__), QStringLiteral("hh:mm:ss"));
    return time.toString(QStringLiteral("hh:mm"));
}

QString Settings::updateServerUrl()
{
    // The maker's update server; the manifest address itself is the appVersionUrl setting.
    return QStringLiteral("http://updates.lumorateacher.example");
}

QString Settings::defaultOcrLanguageRepository()
{
    return QStringLiteral("https://raw.githubusercontent.com/tesseract-ocr/tessdata/"
                          "bf82613055ebc6e63d9e3b438a5c234bfd638c93/");
}

QString Settings::defaultLibraryIndexUrl()
{
    return updateServerUrl() + QStringLiteral("/updates/OxalClipart/oxalclipindex.xml");
}

void Settings::setDefaultToolPen(int tool, const QPen &pen)
{
    ToolPenSetting &entry = m_defaultToolPens[tool];
    entry.tool = tool;
    entry.pen = pen;
}

void Settings::setToolPen(int tool, const QPen &pen)
{
    ToolPenSetting &entry = m_currentToolPens[tool];
    entry.tool = tool;
    entry.pen = pen;
}

void Settings::initToolPens()
{
    struct Row
    {
        int tool;
        const char *caption;
        const char *sizeKey;
        const char *colorKey;
        int width;
        int alpha;
    };
    // The texture pen has a colour key of its own, so that it never follows the magic pen.
    static const Row rows[] = {
        {257, QT_TR_NOOP("Pen"), "settingPenSize", "settingPenColor", 2, 255},
        {258, QT_TR_NOOP("Dotted Pen"), "settingsDottedSize", "settingsDottedColor", 2, 255},
        {259, QT_TR_NOOP("Highlighter"), "settingHighlighterSize", "settingHighlighterColor", 16, 77},
        {260, QT_TR_NOOP("Chinese Brush"), "settingChineseSize", "settingChineseColor", 12, 255},
        {261, QT_TR_NOOP("Paint Brush"), "settingPaintSize", "settingPaintColor", 12, 255},
        {262, QT_TR_NOOP("Laser Pen"), "settingLaserSize", "settingLaserColor", 8, 255},
        {263, QT_TR_NOOP("Magic Pen"), "settingMagicSize", "settingMagicColor", 12, 255},
        {264, QT_TR_NOOP("Texture Pen"), "settingTextureSize", "settingTextureColor", 12, 255},
    };
    m_defaultToolPens.clear();
    for (const Row &row : rows) {
        ToolPenSetting entry;
        entry.tool = row.tool;
        entry.caption = tr(row.caption);
        entry.sizeKey = QString::fromLatin1(row.sizeKey);
        entry.colorKey = QString::fromLatin1(row.colorKey);
        QColor color(Qt::black);
        color.setAlpha(row.alpha);
        entry.pen =
            QPen(QBrush(color, Qt::SolidPattern), row.width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        m_defaultToolPens.insert(row.tool, entry);
    }
    m_currentToolPens = m_defaultToolPens;
}

void Settings::setNetworkWidgetPwd(const QString &password)
{
    m_networkWidgetPwd = PasswordHash::hash(password);
}

bool Settings::networkWidgetPwdMatches(const QString &password) const
{
    return PasswordHash::matches(password, m_networkWidgetPwd);
}
