// Reading settings.data once at construction.
#include "app/settings.h"

#include "app/platform/protectedstorage.h"
#include "classroom/multicastsettings.h"

#include <QDebug>
#include <QMetaEnum>
#include <QSettings>

namespace {

// Typed reads of one INI file. A key that is missing gives the caller's "missing" value;
// a value that cannot be converted to the key's type gives it too, with a log line, so
// that a damaged file never yields nonsense values.
class KeyReader
{
public:
    // Shares the caller's QSettings instead of copying it, so a group opened there with
    // beginGroup() also applies to the keys read here.
    explicit KeyReader(QSettings &file) : m_file(file) {}

    // Lets the typed reads tell a missing key, which quietly gives the default, from an unusable
    // value, which is logged as well.
    bool has(const QString &key) const { return m_file.contains(key); }

    QVariant raw(const QString &key) const { return m_file.value(key); }

    bool readBool(const QString &key, bool missing) const
    {
        if (!has(key))
            return missing;
        const QVariant value = raw(key);
        // The type is Bool only while a value set in this process is still held in memory; read
        // from an INI file it is text and goes through the comparisons below.
        if (value.userType() == QMetaType::Bool)
            return value.toBool();
        // " TRUE " is trimmed and lowered to "true" and accepted; "yes" matches neither pair, is
        // logged and gives the missing value.
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("0"))
            return false;
        complain(key);
        return missing;
    }

    qint64 readInteger(const QString &key, qint64 missing) const
    {
        if (!has(key))
            return missing;
        bool ok = false;
        const QVariant stored = raw(key);
        // Text that is no whole number fails both attempts: "12.5" or an empty value is logged and
        // gives the missing value, while "15" gives 15.
        qint64 value = stored.toLongLong(&ok);
        if (!ok)
            value = stored.toString().trimmed().toLongLong(&ok);
        if (!ok) {
            complain(key);
            return missing;
        }
        return value;
    }

    int readInt(const QString &key, int missing) const { return int(readInteger(key, missing)); }

    double readDouble(const QString &key, double missing) const
    {
        if (!has(key))
            return missing;
        bool ok = false;
        const QVariant stored = raw(key);
        // The decimal separator must be a point. An unquoted 1,5 reaches this as a two-element
        // list, which converts neither directly nor through its text, so the missing value is
        // returned.
        double value = stored.toDouble(&ok);
        if (!ok)
            value = stored.toString().trimmed().toDouble(&ok);
        if (!ok) {
            complain(key);
            return missing;
        }
        return value;
    }

    QString readString(const QString &key, const QString &missing) const
    {
        if (!has(key))
            return missing;
        // QSettings splits unquoted text at its commas: red, green arrives as the two elements
        // "red" and "green" and is joined to "red, green" again. Quoted text arrives whole and is
        // returned unchanged.
        const QVariant value = raw(key);
        // An unquoted text with commas comes back as a list.
        if (value.userType() == QMetaType::QStringList)
            return value.toStringList().join(QStringLiteral(", "));
        return value.toString();
    }

    // A one-element list is stored as a plain value; a plain non-empty text reads as one element.
    QStringList readStringList(const QString &key) const
    {
        if (!has(key))
            return QStringList();
        const QVariant value = raw(key);
        if (value.userType() == QMetaType::QStringList || value.userType() == QMetaType::QVariantList)
            return value.toStringList();
        // A missing key and an empty value both end as an empty list, so callers cannot tell them
        // apart.
        const QString text = value.toString();
        return text.isEmpty() ? QStringList() : QStringList{text};
    }

    QVariantList readList(const QString &key) const
    {
        if (!has(key))
            return QVariantList();
        const QVariant value = raw(key);
        if (value.userType() == QMetaType::QVariantList || value.userType() == QMetaType::QStringList)
            return value.toList();
        // Both forms have to be empty before the value counts as nothing; one that has bytes but
        // no readable text is still an element.
        if (value.toString().isEmpty() && value.toByteArray().isEmpty())
            return QVariantList();
        // A single plain value is wrapped, so callers can loop over the result without checking
        // its type.
        return QVariantList{value};
    }

    QByteArray readBytes(const QString &key) const
    {
        // There is no missing value to pass: an absent key gives an empty array, which callers
        // have to accept.
        return has(key) ? raw(key).toByteArray() : QByteArray();
    }

    QColor readColor(const QString &key, const QColor &missing) const
    {
        if (!has(key))
            return missing;
        const QVariant value = raw(key);
        // A colour stored as a QColor comes back typed; text written by hand, such as #ff0000 or
        // red, is parsed as a colour name below.
        if (value.userType() == QMetaType::QColor)
            return value.value<QColor>();
        return QColor(value.toString());
    }

    QFont readFont(const QString &key, const QFont &missing) const
    {
        if (!has(key))
            return missing;
        const QVariant value = raw(key);
        if (value.userType() == QMetaType::QFont)
            return value.value<QFont>();
        QFont font;
        // Text that describes no font gives QFont(), the application's default font, and not the
        // caller's missing value.
        if (!font.fromString(value.toString()))
            return QFont();
        return font;
    }

private:
    void complain(const QString &key) const
    {
        // Names the key and leaves out the value, so the log does not show what was stored.
        qDebug() << "Settings: stored value of" << key << "is not usable, default taken.";
    }

    QSettings &m_file;
};

} // namespace

// Fills the members from settings.data and then derives the metrics, the icon size and the proxy
// from them. The order matters, because some values read early decide whether or with what default
// later ones are read. m_file must be set, and members passed as their own missing value, such as
// m_defaultSavePath, must already hold their first-run values.
void Settings::readSettings()
{
    QSettings &file = *m_file;
    const KeyReader in(file);

    // Only the code is stored here; applyLanguage() installs the matching translator.
    m_language = in.readInt(QStringLiteral("Language"), 0);
    m_speechRate = in.readInt(QStringLiteral("SpeechRate"), 0);
    m_speechVoice = in.readString(QStringLiteral("SpeechVoice"), QString());
    m_hrLanguage = in.readString(QStringLiteral("hrLanguage"), QString());
    m_imageOcrFitType = in.readInt(QStringLiteral("imageOcrFitType"), -1);

    // The loop appends, so the list is emptied first; otherwise a second read would double the
    // pictures. The lists below are assigned whole and need no clearing.
    m_customToolsPixmap.clear();
    for (const QVariant &entry : in.readList(QStringLiteral("customToolsPixmap"))) {
        QPixmap pixmap;
        if (pixmap.loadFromData(entry.toByteArray()))
            m_customToolsPixmap.append(pixmap);
    }
    m_customToolsName = in.readStringList(QStringLiteral("customToolsName"));
    m_customToolsDescription = in.readStringList(QStringLiteral("customToolsDescription"));
    m_customMaterialSettings = in.readList(QStringLiteral("customMaterialSettings"));

    m_settingPenTransparency = in.readInt(QStringLiteral("settingPenTransparency"), 0);
    m_settingPenStyle = in.readInt(QStringLiteral("settingPenStyle"), 0);
    m_settingRulerUnit = in.readInt(QStringLiteral("settingRulerUnit"), 0);
    m_settingTriangleUnit = in.readInt(QStringLiteral("settingTriangleUnit"), 0);
    m_settingProtectorUnit = in.readInt(QStringLiteral("settingProtectorUnit"), 0);
    m_linedToolColors = in.readBool(QStringLiteral("linedToolColors"), true);
    m_usePenCache = in.readBool(QStringLiteral("usePenCache"), true);
    m_optimizeDrawingCache = in.readBool(QStringLiteral("optimizeDrawingCache"), true);
    m_oneTouchToolItemSize = in.readInt(QStringLiteral("oneTouchToolItemSize"), -1);
    m_fillToolFillItems = in.readBool(QStringLiteral("fillToolFillItems"), false);
    // An absent key gives an invalid QColor, which isValid() tells apart from any real colour,
    // black included.
    m_fillColor = in.readColor(QStringLiteral("fillColor"), QColor());
    m_textColor = in.readColor(QStringLiteral("textColor"), QColor(Qt::black));
    m_defaultFont = in.readFont(QStringLiteral("defaultFont"), QFont(QStringLiteral("Arial")));
    m_hasDefaultBg = in.readBool(QStringLiteral("hasDefaultBg"), false);
    // Needs the flag read just above. Without it the stored background is ignored and the member
    // keeps its present value.
    if (m_hasDefaultBg)
        m_defaultBackground = in.readString(QStringLiteral("defaultBackground"), QString());
    m_sceneZoomFactor = in.readDouble(QStringLiteral("sceneZoomFactor"), 1.0);

    // Changes the pens in place. Each pen's present colour and width serve as its missing values,
    // so an absent key leaves that part of the pen alone. The keys are the ones writeSettings()
    // uses.
    for (ToolPenSetting &entry : m_defaultToolPens) {
        QColor color = in.readColor(entry.colorKey, entry.pen.color());
        entry.pen.setColor(color);
        entry.pen.setWidth(in.readInt(entry.sizeKey, entry.pen.width()));
    }
    // Copied after the loop so that the current pens start from the stored values; taken earlier,
    // the copy would hold the pens as they were before reading.
    m_currentToolPens = m_defaultToolPens;

    m_classicMode = in.readBool(QStringLiteral("classicMode"), false);
    m_modernButtonsDescription = in.readBool(QStringLiteral("modernButtonsDescription"), true);
    m_modernMenuPos = in.readInt(QStringLiteral("modernMenuPos"), 0);
    m_modernModeSideDocks = in.readBool(QStringLiteral("modernModeSideDocks"), true);
    m_autoHideModernToolDialogs = in.readBool(QStringLiteral("autoHideModernToolDialogs"), true);
    {
        const QMetaEnum modes = QMetaEnum::fromType<KeyboardMode>();
        const int mode = in.readInt(QStringLiteral("keyboardMode"), DEFAULT);
        // valueToKey() returns null for a number that no enumerator has, so such a stored number
        // becomes DEFAULT instead of an enum value that no code expects. KeyboardMode must stay
        // registered with Qt's meta-object system for this check to build.
        m_keyboardMode = modes.valueToKey(mode) ? KeyboardMode(mode) : DEFAULT;
    }
    m_useGestures = in.readBool(QStringLiteral("useGestures"), false);
    m_startWindowed = in.readBool(QStringLiteral("startWindowed"), false);
    m_startInDesktopMode = in.readBool(QStringLiteral("startInDesktopMode"), false);
    m_defaultScreen = in.readInt(QStringLiteral("defaultScreen"), 0);
    m_mainWindowGeometry = in.readBytes(QStringLiteral("mainWindowGeometry"));
    m_resourceDialogSplitter = in.readBytes(QStringLiteral("resourceDialogSplitter"));
    m_saveDialogState = in.readBytes(QStringLiteral("saveDialogState"));
    m_splitScreenViewMode = uint(in.readInteger(QStringLiteral("splitScreenViewMode"), 0));
    // This default has to equal Theme::builtInThemePath(): ensureUserCopy() compares the two and
    // moves the setting to the user copy only when they match.
    m_themeXml = in.readString(QStringLiteral("themeXml"), QStringLiteral(":/theme/theme/theme.xml"));
    m_scaleContentForSmart = in.readBool(QStringLiteral("scaleContentForSmart"), false);
    m_scalePrometheanThm = in.readDouble(QStringLiteral("scalePrometheanThm"), 2.0);

    m_uiScale = in.readDouble(QStringLiteral("uiScale"), 1.0);
    // A stored 0 or -1 converts without error, so readDouble() lets it through. Used as a scale it
    // would make the metrics and icon sizes zero or negative, so 1.0 replaces it before anything
    // is computed.
    if (m_uiScale <= 0.0) {
        qDebug() << "Settings: stored value of \"uiScale\" is not usable, default taken.";
        m_uiScale = 1.0;
    }

    // Documents and autosave. With ignoreLastSavePathOnRestart the remembered folders keep
    // their first-run values.
    m_ignoreLastSavePathOnRestart = in.readBool(QStringLiteral("ignoreLastSavePathOnRestart"), false);
    // When the flag is set the stored folders are not even read, so the members keep what they
    // held before the call. The flag itself must therefore be read first.
    if (!m_ignoreLastSavePathOnRestart) {
        // The member is its own missing value: an absent key keeps the first-run folder.
        m_defaultSavePath = in.readString(QStringLiteral("defaultSavePath"), m_defaultSavePath);
        m_lastSavePath = in.readString(QStringLiteral("_lastSavePath"), QString());
        m_lastLoadPath = in.readString(QStringLiteral("_lastLoadPath"), QString());
        m_defaultFileSavePath = in.readString(QStringLiteral("defaultFileSavePath"), m_defaultFileSavePath);
        // Falls back to m_savePath, which must be set before this method runs.
        m_dropboxSavePath = in.readString(QStringLiteral("dropboxSavePath"), m_savePath);
    }
    m_favoritePaths = in.readStringList(QStringLiteral("favoritePaths"));
    m_libreOfficePath = in.readString(QStringLiteral("libreOfficePath"), QString());
    m_autoSaveFile = in.readBool(QStringLiteral("autoSaveFile"), true);
    m_autoSaveInterval = in.readInt(QStringLiteral("autoSaveInterval"), 15);
    m_autoSaveFilePath = in.readString(QStringLiteral("autoSaveFilePath"), QString());
    m_autoSaveLastFilePath = in.readString(QStringLiteral("autoSaveLastFilePath"), QString());
    m_undoLimit = quint8(in.readInteger(QStringLiteral("undoLimit"), 64));
    m_debugUndo = in.readBool(QStringLiteral("debugUndo"), false);
    m_systemSaveDialog = in.readBool(QStringLiteral("systemSaveDialog"), true);
    m_surpassSaveNotification = in.readBool(QStringLiteral("surpassSaveNotification"), false);
    m_disableFileWatcher = in.readBool(QStringLiteral("disableFileWatcher"), true);

    // Classroom: ports default to offsets of the UDP port read from the same file.
    file.beginGroup(QStringLiteral("Lumora"));
    // The reader shares the file, so inside the group this key is looked up as
    // Lumora/classRoomHeartbeatInterval.
    m_classRoomHeartbeatInterval =
        quint16(in.readInteger(QStringLiteral("classRoomHeartbeatInterval"), 2000));
    m_studentHeartbeatInterval = quint16(in.readInteger(QStringLiteral("studentHeartbeatInterval"), 2400));
    m_maxNumberOfPeers = quint8(in.readInteger(QStringLiteral("maxNumberOfPeers"), 40));
    // Must be read before the ports derived from it. With 63000 and no other port stored, the TCP
    // port is 63001, the file server port 63002 and the team port 63003; a stored port overrides
    // its own default without moving the others.
    m_udpPort = quint16(in.readInteger(QStringLiteral("udpPort"), 63000));
    m_tcpPort = quint16(in.readInteger(QStringLiteral("tcpPort"), m_udpPort + 1));
    m_teamPort = quint16(in.readInteger(QStringLiteral("teamPort"), m_udpPort + 3));
    // The group is closed for one key, because fileServerPort lies at the top level; inside the
    // group it would be looked up as Lumora/fileServerPort and not found.
    file.endGroup();
    m_fileServerPort = quint16(in.readInteger(QStringLiteral("fileServerPort"), m_udpPort + 2));
    file.beginGroup(QStringLiteral("Lumora"));
    m_defaultStudentName =
        in.readString(QStringLiteral("defaultStudentName"), QStringLiteral("Example Student"));
    m_defaultTeacherName = in.readString(QStringLiteral("defaultTeacherName"), QString());
    // Follows the same flag as the remembered folders above; it stands here because its key
    // belongs to the Lumora group.
    if (!m_ignoreLastSavePathOnRestart)
        m_lastVoteFilePath = in.readString(QStringLiteral("lastVoteFilePath"), m_lastVoteFilePath);
    m_maxVoteTimeout = quint16(in.readInteger(QStringLiteral("maxVoteTimeout"), 7200));
    // Each beginGroup() needs its endGroup(): left open, the group would prefix the remaining
    // keys, and their stored values would be missed.
    file.endGroup();
    // Undoes the Platform::protectSecret() that KeyWriter applies to secrets, so the member holds
    // the plain text and the file the protected form.
    m_networkWidgetPwd =
        Platform::unprotectSecret(in.readString(QStringLiteral("networkWidgetPwd"), QString()));
    m_className = in.readString(QStringLiteral("className"), QString());
    m_classIP = in.readString(QStringLiteral("classIP"), QString());
    // Gets the file with no group open, as save() does in writeSettings(), so both resolve their
    // keys from the same level.
    MulticastSettings::instance()->load(&file);
    m_disableTamselWarnings = in.readBool(QStringLiteral("disableTamselWarnings"), false);

    m_notifyAboutHistoryTask = in.readBool(QStringLiteral("notifyAboutHistoryTask"), false);
    m_requireConfirmation = in.readBool(QStringLiteral("requireConfirmation"), true);
    m_fileExchangeUseUDP = in.readBool(QStringLiteral("fileExchangeUseUDP"), false);
    m_fileExchangeUseMulticast = in.readBool(QStringLiteral("fileExchangeUseMulticast"), false);
    // The default is 5 * 1024 * 1024.
    m_maxFileSize = in.readInt(QStringLiteral("maxFileSize"), 5242880);
    m_speedLimit = in.readInt(QStringLiteral("speedLimit"), 0);

    m_zavoViewerTcpPort = quint16(in.readInteger(QStringLiteral("zavoViewerTcpPort"), m_udpPort + 9));
    // Follows the viewer's TCP port, not the UDP port. With UDP 63000 and nothing else stored, the
    // two are 63009 and 63010; with a stored zavoViewerTcpPort of 7000, this one defaults to 7001.
    m_zavoViewerWSPort = quint16(in.readInteger(QStringLiteral("zavoViewerWSPort"), m_zavoViewerTcpPort + 1));

    m_autoUpdate = in.readBool(QStringLiteral("autoUpdate"), false);
    m_appVersionUrl = in.readString(QStringLiteral("appVersionUrl"), QString());
    m_appBinaryUrl = in.readString(QStringLiteral("appBinaryUrl"), QString());
    m_readyToUpdate = in.readBool(QStringLiteral("readyToUpdate"), false);
    m_oxalLibraryDate = in.readString(QStringLiteral("oxalLibraryDate"), QString());
    m_oxalLibraryVersion = in.readString(QStringLiteral("oxalLibraryVersion"), QString());
    m_oxalLibraryDetails = in.readString(QStringLiteral("oxalLibraryDetails"), QString());
    m_isVisibleCollectionRemoteRBEntry =
        in.readBool(QStringLiteral("isVisibleCollectionRemoteRBEntry"), true);

    m_autoAddRecordings = in.readBool(QStringLiteral("autoAddRecordings"), true);
    m_screenCameraFPS = in.readDouble(QStringLiteral("screenCameraFPS"), 24.0);
    m_screenShareCaptureType = in.readInt(QStringLiteral("screenShareCaptureType"), 0);
    m_screenShareFPS = in.readInt(QStringLiteral("screenShareFPS"), 25);
    m_screenShareBufSize = in.readInt(QStringLiteral("screenShareBufSize"), 1024);
    m_screenShareQuality = in.readInt(QStringLiteral("screenShareQuality"), 18);
    m_screenShareVlcCache = in.readInt(QStringLiteral("screenShareVlcCache"), 3000);
    m_screenShareResolution = in.readString(QStringLiteral("screenShareResolution"), QString());
    m_ffmpegOptions = in.readString(QStringLiteral("ffmpegOptions"), QString());
    m_ffmpegPID = in.readInt(QStringLiteral("ffmpegPID"), 0);

    m_dropboxAutoLogin = in.readBool(QStringLiteral("dropboxAutoLogin"), false);
    m_dbOverwriteFile = in.readBool(QStringLiteral("dbOverwriteFile"), false);

    m_proxyAddress = in.readString(QStringLiteral("proxyAddress"), QString());
    // The port is kept as text, so a value that is not a number is neither logged nor replaced
    // here.
    m_proxyPort = in.readString(QStringLiteral("proxyPort"), QString());
    m_proxyUserName = in.readString(QStringLiteral("proxyUserName"), QString());
    m_proxyPassword = Platform::unprotectSecret(in.readString(QStringLiteral("proxyPassword"), QString()));

    m_singleAppInstance = in.readBool(QStringLiteral("singleAppInstance"), true);
    m_verboseLogging = in.readBool(QStringLiteral("verboseLogging"), false);

    // Has to wait until m_uiScale is read and checked, since the metrics, the ratio and the icon
    // size are computed from it once. A scale of 1.5 gives an icon size of 72 by 72.
    computeUiMetrics();
    m_scaleRatio = m_uiScale;
    m_audioIconSize = QSize(int(48 * m_uiScale), int(48 * m_uiScale));
    // Comes after the proxy fields are read; called earlier it would work with their previous
    // values.
    applyProxySettings();
}
