/*
 * Holds the values the whole program shares in one object reached through instance(): stored
 * settings, folders, pens, runtime flags and the signals menus use to pass commands on. Stored
 * values are fields generated from the key table in settingskeys.inc; they get first-run values,
 * are then read from the file, and go back to it when writeSettings() is called. The inline
 * setters assign a field and do nothing more, so whoever changes a value also emits the matching
 * signal or calls the matching apply method. Values with a written-out field and initialiser near
 * the end belong to the running program.
 */
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPen>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>

// Pointers and references are all this header needs of these classes, so declaring them is enough.
// Code that calls into proxyHandler() or currentScreen() has to include the class's own header.
class NetworkProxyHandler;
class QScreen;
class QSettings;
class QTranslator;

// One pen tool's default pen: the tool code (a ToolSelection::Tools value, 257..264),
// its caption, the keys its width and colour are stored under, and the pen itself.
struct ToolPenSetting
{
    // 0 lies outside 257..264, so it marks an entry that came from no known tool. QMap::value()
    // builds such an entry for a missing key: defaultToolPen(300) returns tool 0, empty texts and
    // Qt's default black pen of width 1.
    int tool = 0;
    QString caption;
    // The entry carries its own storage keys, so code that loads or stores pens can loop over the
    // map without a second table from tool code to key.
    QString sizeKey;
    QString colorKey;
    // Width and colour have keys in this entry; the pen's other properties, such as its cap or
    // dash pattern, have none.
    QPen pen;
};
// Keyed by tool code, so in tool order.
using ToolPenSettings = QMap<int, ToolPenSetting>;

// The process-wide settings store: folders, settings.data with its administrator
// overrides, the command relay of the menus, the UI scale, languages and file kinds.
// Getters are named like the key (without group and leading underscore), setters add "set".
// Setters change memory only; writeSettings() stores everything.
class Settings : public QObject
{
    Q_OBJECT

public:
    // The numbers are written out, so reordering the names does not change what a stored 0, 1 or 2
    // means. Q_ENUM also makes the names readable at run time through QMetaEnum, so renaming one
    // changes any text produced from it.
    enum KeyboardMode { DEFAULT = 0, ALWYAS_SHOW = 1, NEVER_SHOW = 2 };
    Q_ENUM(KeyboardMode)

    // Base sizes of the twelve interface metrics, scaled by uiScale when the file is read.
    enum { UiMetricCount = 12 };

    // Callers get a plain pointer they do not own. A pointer kept across destroyInstance()
    // dangles, so code that can outlive the store should call instance() again instead of caching
    // the result.
    static Settings *instance();
    // Test programs only: drops the store so that the next instance() builds a fresh one
    // (for example on another oxalDocumentLocation). The program never calls it.
    static void destroyInstance();

    // ---- lifecycle and files
    void writeSettings();
    // Returns the list itself, not a copy: callers can append a message or clear the list after
    // showing it, and the change stays in the store.
    QStringList &startupMessages() { return m_startupMessages; }
    // These six paths have no public setter, so outside code can read them but cannot move the
    // store to other folders while it runs.
    QString documentsRootPath() const { return m_documentsRootPath; }
    QString settingsPath() const { return m_settingsPath; }
    QString settingsFilePath() const { return m_settingsFilePath; }
    // Not the same value as defaultSavePath() or defaultFileSavePath(): those come from the key
    // table and have setters, while this one is a folder field of the store.
    QString savePath() const { return m_savePath; }
    QString resourcePath() const { return m_resourcePath; }
    QString globalSettingsPath() const { return m_globalSettingsPath; }
    QString tempPath();
    void removeTempFolder();
    QString appVersion();
    // The version file beside the program, else the application's version, else the built one.
    static QString installedVersion();
    static QString versionString();
    static QString buildDate();
    // Static like its neighbours, so it can be asked before the store exists and does not cause it
    // to be built.
    static QString buildTime();
    // Expands %VARIABLE% parts of a path in place; false when a variable is missing.
    static bool resolvePath(QString &path);

    // ---- language, speech and recognition
    int language() const { return m_language; }
    // m_language has no declaration of its own here: the key table creates it by joining m_ to the
    // name column. Changing the type of such a value means changing the table and then its getter
    // and setter. Setting the number installs no translator; see applyLanguage().
    void setLanguage(int value) { m_language = value; }
    int speechRate() const { return m_speechRate; }
    void setSpeechRate(int value) { m_speechRate = value; }
    QString speechVoice() const { return m_speechVoice; }
    void setSpeechVoice(const QString &value) { m_speechVoice = value; }
    QString hrLanguage() const { return m_hrLanguage; }
    void setHrLanguage(const QString &value) { m_hrLanguage = value; }
    int imageOcrFitType() const { return m_imageOcrFitType; }
    void setImageOcrFitType(int value) { m_imageOcrFitType = value; }
    // Where the text recognition's language files are fetched from, ending with "/".
    QString ocrLanguageRepository() const { return m_ocrLanguageRepository; }
    // Stored exactly as given, so the caller supplies the closing slash. Without it, a folder
    // "langs" and a file "deu" would join to "langsdeu".
    void setOcrLanguageRepository(const QString &url) { m_ocrLanguageRepository = url; }
    // Static, so a caller can restore the built-in address by passing this result to the setter,
    // or compare against it, without needing an instance.
    static QString defaultOcrLanguageRepository();

    // ---- custom tools (three parallel lists) and material switches
    QList<QPixmap> customToolsPixmap() const { return m_customToolsPixmap; }
    // Entry i of this list, of the names and of the descriptions describes the same tool, but each
    // setter replaces just one list. Change all three together: removing tool 2 means removing
    // index 2 from each, otherwise every later tool shows its neighbour's name or text.
    void setCustomToolsPixmap(const QList<QPixmap> &value) { m_customToolsPixmap = value; }
    QStringList customToolsName() const { return m_customToolsName; }
    void setCustomToolsName(const QStringList &value) { m_customToolsName = value; }
    QStringList customToolsDescription() const { return m_customToolsDescription; }
    void setCustomToolsDescription(const QStringList &value) { m_customToolsDescription = value; }
    QVariantList customMaterialSettings() const { return m_customMaterialSettings; }
    void setCustomMaterialSettings(const QVariantList &value) { m_customMaterialSettings = value; }

    // ---- pens and measuring units
    int settingPenTransparency() const { return m_settingPenTransparency; }
    void setSettingPenTransparency(int value) { m_settingPenTransparency = value; }
    int settingPenStyle() const { return m_settingPenStyle; }
    void setSettingPenStyle(int value) { m_settingPenStyle = value; }
    int settingRulerUnit() const { return m_settingRulerUnit; }
    // Ruler, triangle and protector each keep a unit of their own; setting one leaves the other
    // two as they were.
    void setSettingRulerUnit(int value) { m_settingRulerUnit = value; }
    int settingTriangleUnit() const { return m_settingTriangleUnit; }
    void setSettingTriangleUnit(int value) { m_settingTriangleUnit = value; }
    int settingProtectorUnit() const { return m_settingProtectorUnit; }
    void setSettingProtectorUnit(int value) { m_settingProtectorUnit = value; }
    bool linedToolColors() const { return m_linedToolColors; }
    void setLinedToolColors(bool value) { m_linedToolColors = value; }
    bool usePenCache() const { return m_usePenCache; }
    void setUsePenCache(bool value) { m_usePenCache = value; }
    bool optimizeDrawingCache() const { return m_optimizeDrawingCache; }
    void setOptimizeDrawingCache(bool value) { m_optimizeDrawingCache = value; }
    int oneTouchToolItemSize() const { return m_oneTouchToolItemSize; }
    void setOneTouchToolItemSize(int value) { m_oneTouchToolItemSize = value; }
    bool fillToolFillItems() const { return m_fillToolFillItems; }
    void setFillToolFillItems(bool value) { m_fillToolFillItems = value; }
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &value) { m_fillColor = value; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &value) { m_textColor = value; }
    QFont defaultFont() const { return m_defaultFont; }
    void setDefaultFont(const QFont &value) { m_defaultFont = value; }
    bool hasDefaultBg() const { return m_hasDefaultBg; }
    void setHasDefaultBg(bool value) { m_hasDefaultBg = value; }
    // The default page background in its text form (base64 of a streamed property hash,
    // made and read by PageBackground); empty text stands for a newly constructed background.
    QString defaultBackground() const { return m_defaultBackground; }
    // The text is not checked or decoded here, so a malformed one is noticed no earlier than when
    // it is turned back into a background.
    void setDefaultBackground(const QString &value) { m_defaultBackground = value; }
    double sceneZoomFactor() const { return m_sceneZoomFactor; }
    // Takes any number and emits nothing; sceneZoomFactoryChanged() is a separate step for the
    // caller.
    void setSceneZoomFactor(double value) { m_sceneZoomFactor = value; }
    int maxPictureSide() const { return m_maxPictureSide; }
    // Side length and megapixels are independent limits, and neither follows from the other: a
    // picture of 12000 by 1000 has just 12 megapixels but a side of 12000.
    void setMaxPictureSide(int value) { m_maxPictureSide = value; }
    int maxPictureMegapixels() const { return m_maxPictureMegapixels; }
    void setMaxPictureMegapixels(int value) { m_maxPictureMegapixels = value; }

    // Default pens (stored) and working pens (menus change them, never stored), by tool code.
    ToolPenSetting defaultToolPen(int tool) const { return m_defaultToolPens.value(tool); }
    void setDefaultToolPen(int tool, const QPen &pen);
    // A reference to the live map, iterated in ascending tool code. Take a copy if the pens must
    // stay as they were while setDefaultToolPen() may run.
    const ToolPenSettings &defaultToolPens() const { return m_defaultToolPens; }
    ToolPenSetting toolPen(int tool) const { return m_currentToolPens.value(tool); }
    void setToolPen(int tool, const QPen &pen);
    // Hands out the working map for direct changes, bypassing setToolPen(). Reading with
    // operator[] inserts an empty entry for an unknown code, which later loops would meet as an
    // extra tool; toolPen() looks up without inserting.
    ToolPenSettings &currentToolPens() { return m_currentToolPens; }
    // The two width bounds are fixed answers, not stored values. The width 1 of an empty entry
    // lies below them, which is another sign that the tool code was unknown.
    int minPenWidth() const { return 2; }
    int maxPenWidth() const { return 50; }

    // ---- menus, panels and window
    bool classicMode() const { return m_classicMode; }
    void setClassicMode(bool value) { m_classicMode = value; }
    bool modernButtonsDescription() const { return m_modernButtonsDescription; }
    // Emits nothing: open menus learn of the change through modernMenuButtonsDescriptionChanged(),
    // which the caller emits after setting the value so that receivers read the new one.
    void setModernButtonsDescription(bool value) { m_modernButtonsDescription = value; }
    int modernMenuPos() const { return m_modernMenuPos; }
    // As with the button descriptions, modernMenuPosChanged() has to be emitted separately, and
    // after this call.
    void setModernMenuPos(int value) { m_modernMenuPos = value; }
    bool modernModeSideDocks() const { return m_modernModeSideDocks; }
    void setModernModeSideDocks(bool value) { m_modernModeSideDocks = value; }
    bool autoHideModernToolDialogs() const { return m_autoHideModernToolDialogs; }
    void setAutoHideModernToolDialogs(bool value) { m_autoHideModernToolDialogs = value; }
    KeyboardMode keyboardMode() const { return m_keyboardMode; }
    void setKeyboardMode(KeyboardMode value) { m_keyboardMode = value; }
    bool useGestures() const { return m_useGestures; }
    void setUseGestures(bool value) { m_useGestures = value; }
    bool startWindowed() const { return m_startWindowed; }
    void setStartWindowed(bool value) { m_startWindowed = value; }
    bool startInDesktopMode() const { return m_startInDesktopMode; }
    void setStartInDesktopMode(bool value) { m_startInDesktopMode = value; }
    int defaultScreen() const { return m_defaultScreen; }
    // The number is kept as given and not compared with the screens present, so it can name a
    // screen that has since been unplugged.
    void setDefaultScreen(int value) { m_defaultScreen = value; }
    QByteArray mainWindowGeometry() const { return m_mainWindowGeometry; }
    void setMainWindowGeometry(const QByteArray &value) { m_mainWindowGeometry = value; }
    QByteArray resourceDialogSplitter() const { return m_resourceDialogSplitter; }
    void setResourceDialogSplitter(const QByteArray &value) { m_resourceDialogSplitter = value; }
    QByteArray saveDialogState() const { return m_saveDialogState; }
    void setSaveDialogState(const QByteArray &value) { m_saveDialogState = value; }
    uint splitScreenViewMode() const { return m_splitScreenViewMode; }
    void setSplitScreenViewMode(uint value) { m_splitScreenViewMode = value; }
    QString themeXml() const { return m_themeXml; }
    void setThemeXml(const QString &value) { m_themeXml = value; }
    QString themeName() const { return m_themeName; }
    // Unlike themeXml, the name is not a key table value: its field is declared with the runtime
    // ones and begins as "theme" in each new store.
    void setThemeName(const QString &value) { m_themeName = value; }
    bool scaleContentForSmart() const { return m_scaleContentForSmart; }
    void setScaleContentForSmart(bool value) { m_scaleContentForSmart = value; }
    double scalePrometheanThm() const { return m_scalePrometheanThm; }
    void setScalePrometheanThm(double value) { m_scalePrometheanThm = value; }

    // ---- documents, folders, autosave and undo
    QString defaultSavePath() const { return m_defaultSavePath; }
    void setDefaultSavePath(const QString &value) { m_defaultSavePath = value; }
    QString lastSavePath() const { return m_lastSavePath; }
    // The default, last save and last load folders are separate values; changing one does not
    // update the others.
    void setLastSavePath(const QString &value) { m_lastSavePath = value; }
    QString lastLoadPath() const { return m_lastLoadPath; }
    void setLastLoadPath(const QString &value) { m_lastLoadPath = value; }
    QString defaultFileSavePath() const { return m_defaultFileSavePath; }
    void setDefaultFileSavePath(const QString &value) { m_defaultFileSavePath = value; }
    QStringList favoritePaths() const { return m_favoritePaths; }
    // The getter returns a copy, so favoritePaths().append(...) changes nothing in the store. To
    // add a folder, read the list, append to it and pass it back here.
    void setFavoritePaths(const QStringList &value) { m_favoritePaths = value; }
    QString libreOfficePath() const { return m_libreOfficePath; }
    void setLibreOfficePath(const QString &value) { m_libreOfficePath = value; }
    bool ignoreLastSavePathOnRestart() const { return m_ignoreLastSavePathOnRestart; }
    void setIgnoreLastSavePathOnRestart(bool value) { m_ignoreLastSavePathOnRestart = value; }
    bool autoSaveFile() const { return m_autoSaveFile; }
    // Does not start or stop any saving by itself; autoSaveChanged() carries the new state to its
    // receivers.
    void setAutoSaveFile(bool value) { m_autoSaveFile = value; }
    int autoSaveInterval() const { return m_autoSaveInterval; }
    void setAutoSaveInterval(int value) { m_autoSaveInterval = value; }
    QString autoSaveFilePath() const { return m_autoSaveFilePath; }
    void setAutoSaveFilePath(const QString &value) { m_autoSaveFilePath = value; }
    QString autoSaveLastFilePath() const { return m_autoSaveLastFilePath; }
    void setAutoSaveLastFilePath(const QString &value) { m_autoSaveLastFilePath = value; }
    quint8 undoLimit() const { return m_undoLimit; }
    // An 8-bit value: 255 is the highest limit, and a larger int is cut to its low byte without an
    // error. 300 becomes 300 - 256 = 44, so bound the number before the call.
    void setUndoLimit(quint8 value) { m_undoLimit = value; }
    bool debugUndo() const { return m_debugUndo; }
    void setDebugUndo(bool value) { m_debugUndo = value; }
    bool systemSaveDialog() const { return m_systemSaveDialog; }
    void setSystemSaveDialog(bool value) { m_systemSaveDialog = value; }
    bool surpassSaveNotification() const { return m_surpassSaveNotification; }
    void setSurpassSaveNotification(bool value) { m_surpassSaveNotification = value; }
    bool disableFileWatcher() const { return m_disableFileWatcher; }
    void setDisableFileWatcher(bool value) { m_disableFileWatcher = value; }

    // ---- classroom network (INI group "Lumora" unless noted)
    quint16 classRoomHeartbeatInterval() const { return m_classRoomHeartbeatInterval; }
    void setClassRoomHeartbeatInterval(quint16 value) { m_classRoomHeartbeatInterval = value; }
    quint16 studentHeartbeatInterval() const { return m_studentHeartbeatInterval; }
    void setStudentHeartbeatInterval(quint16 value) { m_studentHeartbeatInterval = value; }
    quint8 maxNumberOfPeers() const { return m_maxNumberOfPeers; }
    // Also 8 bits wide, so 256 peers would arrive as 0. Check the range before converting from a
    // spin box or text.
    void setMaxNumberOfPeers(quint8 value) { m_maxNumberOfPeers = value; }
    quint16 udpPort() const { return m_udpPort; }
    // The ports are 16-bit, and a larger number wraps: 70000 becomes 70000 - 65536 = 4464. Port 0
    // is not a fixed port either, as binding to it lets the system pick a free one.
    void setUdpPort(quint16 value) { m_udpPort = value; }
    quint16 tcpPort() const { return m_tcpPort; }
    void setTcpPort(quint16 value) { m_tcpPort = value; }
    quint16 teamPort() const { return m_teamPort; }
    void setTeamPort(quint16 value) { m_teamPort = value; }
    quint16 fileServerPort() const { return m_fileServerPort; } // top level
    void setFileServerPort(quint16 value) { m_fileServerPort = value; }
    QString defaultStudentName() const { return m_defaultStudentName; }
    void setDefaultStudentName(const QString &value) { m_defaultStudentName = value; }
    QString defaultTeacherName() const { return m_defaultTeacherName; }
    void setDefaultTeacherName(const QString &value) { m_defaultTeacherName = value; }
    QString lastVoteFilePath() const { return m_lastVoteFilePath; }
    void setLastVoteFilePath(const QString &value) { m_lastVoteFilePath = value; }
    quint16 maxVoteTimeout() const { return m_maxVoteTimeout; }
    void setMaxVoteTimeout(quint16 value) { m_maxVoteTimeout = value; }
    // Top level from here on; the multicast keys belong to MulticastSettings.
    // The panel password's stored hash, never the password itself.
    QString networkWidgetPwd() const { return m_networkWidgetPwd; }
    // Keeps the hash of the password; an empty one leaves no password, so nothing unlocks.
    void setNetworkWidgetPwd(const QString &password);
    // Getter and setter of this password are not a pair, since one gives the hash and the other
    // takes the plain text: passing networkWidgetPwd() back to the setter would hash the hash. Ask
    // this method instead of comparing a typed password with the getter's result.
    bool networkWidgetPwdMatches(const QString &password) const;
    QString className() const { return m_className; }
    void setClassName(const QString &value) { m_className = value; }
    QString openClassName() const { return m_openClassName; }
    void setOpenClassName(const QString &value) { m_openClassName = value; }
    QString openClassPassword() const { return m_openClassPassword; }
    void setOpenClassPassword(const QString &value) { m_openClassPassword = value; }
    QString openClassTeacherName() const { return m_openClassTeacherName; }
    void setOpenClassTeacherName(const QString &value) { m_openClassTeacherName = value; }
    QString openClassTeacherId() const { return m_openClassTeacherId; }
    void setOpenClassTeacherId(const QString &value) { m_openClassTeacherId = value; }
    QString classIP() const { return m_classIP; }
    void setClassIP(const QString &value) { m_classIP = value; }
    bool disableTamselWarnings() const { return m_disableTamselWarnings; }
    void setDisableTamselWarnings(bool value) { m_disableTamselWarnings = value; }

    // ---- file exchange
    bool notifyAboutHistoryTask() const { return m_notifyAboutHistoryTask; }
    void setNotifyAboutHistoryTask(bool value) { m_notifyAboutHistoryTask = value; }
    bool requireConfirmation() const { return m_requireConfirmation; }
    void setRequireConfirmation(bool value) { m_requireConfirmation = value; }
    bool fileExchangeUseUDP() const { return m_fileExchangeUseUDP; }
    void setFileExchangeUseUDP(bool value) { m_fileExchangeUseUDP = value; }
    bool fileExchangeUseMulticast() const { return m_fileExchangeUseMulticast; }
    void setFileExchangeUseMulticast(bool value) { m_fileExchangeUseMulticast = value; }
    // Bytes; 0 is no limit.
    qint64 maxFileSize() const { return m_maxFileSize; }
    // 64 bits because the unit is bytes: 3 GiB is 3221225472, above the 2147483647 an int can
    // hold. Do the multiplication in qint64 as well, or it overflows before it gets here.
    void setMaxFileSize(qint64 value) { m_maxFileSize = value; }
    int speedLimit() const { return m_speedLimit; }
    void setSpeedLimit(int value) { m_speedLimit = value; }

    // ---- viewer remote control
    quint16 zavoViewerTcpPort() const { return m_zavoViewerTcpPort; }
    void setZavoViewerTcpPort(quint16 value) { m_zavoViewerTcpPort = value; }
    quint16 zavoViewerWSPort() const { return m_zavoViewerWSPort; }
    void setZavoViewerWSPort(quint16 value) { m_zavoViewerWSPort = value; }
    QStringList zavoViewerAllowedHosts() const { return m_zavoViewerAllowedHosts; }
    // Replaces the whole list. Adding one host means reading the current list, appending and
    // setting the result; the origins work the same way.
    void setZavoViewerAllowedHosts(const QStringList &value) { m_zavoViewerAllowedHosts = value; }
    QStringList zavoViewerAllowedOrigins() const { return m_zavoViewerAllowedOrigins; }
    void setZavoViewerAllowedOrigins(const QStringList &value) { m_zavoViewerAllowedOrigins = value; }

    // ---- update and library
    bool autoUpdate() const { return m_autoUpdate; }
    void setAutoUpdate(bool value) { m_autoUpdate = value; }
    QString appVersionUrl() const { return m_appVersionUrl; }
    void setAppVersionUrl(const QString &value) { m_appVersionUrl = value; }
    QString appBinaryUrl() const { return m_appBinaryUrl; }
    void setAppBinaryUrl(const QString &value) { m_appBinaryUrl = value; }
    bool readyToUpdate() const { return m_readyToUpdate; }
    void setReadyToUpdate(bool value) { m_readyToUpdate = value; }
    QString updatePublicKey() const { return m_updatePublicKey; }
    void setUpdatePublicKey(const QString &value) { m_updatePublicKey = value; }
    QString oxalLibraryDate() const { return m_oxalLibraryDate; }
    void setOxalLibraryDate(const QString &value) { m_oxalLibraryDate = value; }
    QString oxalLibraryVersion() const { return m_oxalLibraryVersion; }
    void setOxalLibraryVersion(const QString &value) { m_oxalLibraryVersion = value; }
    QString oxalLibraryDetails() const { return m_oxalLibraryDetails; }
    void setOxalLibraryDetails(const QString &value) { m_oxalLibraryDetails = value; }
    bool isVisibleCollectionRemoteRBEntry() const { return m_isVisibleCollectionRemoteRBEntry; }
    void setIsVisibleCollectionRemoteRBEntry(bool value) { m_isVisibleCollectionRemoteRBEntry = value; }
    static QString updateServerUrl();
    // The clip-art library's catalog.
    QString libraryIndexUrl() const { return m_libraryIndexUrl; }
    // Kept apart from defaultLibraryIndexUrl(), so the built-in address stays available after this
    // one has been changed.
    void setLibraryIndexUrl(const QString &url) { m_libraryIndexUrl = url; }
    static QString defaultLibraryIndexUrl();

    // ---- media and screen sharing
    bool autoAddRecordings() const { return m_autoAddRecordings; }
    void setAutoAddRecordings(bool value) { m_autoAddRecordings = value; }
    double screenCameraFPS() const { return m_screenCameraFPS; }
    // A double, so rates such as 7.5 are possible here. screenShareFPS is an int and would cut the
    // same 7.5 to 7.
    void setScreenCameraFPS(double value) { m_screenCameraFPS = value; }
    int screenShareCaptureType() const { return m_screenShareCaptureType; }
    void setScreenShareCaptureType(int value) { m_screenShareCaptureType = value; }
    int screenShareFPS() const { return m_screenShareFPS; }
    void setScreenShareFPS(int value) { m_screenShareFPS = value; }
    int screenShareBufSize() const { return m_screenShareBufSize; }
    void setScreenShareBufSize(int value) { m_screenShareBufSize = value; }
    int screenShareQuality() const { return m_screenShareQuality; }
    void setScreenShareQuality(int value) { m_screenShareQuality = value; }
    int screenShareVlcCache() const { return m_screenShareVlcCache; }
    void setScreenShareVlcCache(int value) { m_screenShareVlcCache = value; }
    QString screenShareResolution() const { return m_screenShareResolution; }
    void setScreenShareResolution(const QString &value) { m_screenShareResolution = value; }
    QString ffmpegOptions() const { return m_ffmpegOptions; }
    void setFfmpegOptions(const QString &value) { m_ffmpegOptions = value; }
    int ffmpegPID() const { return m_ffmpegPID; }
    // A key table value, so it can outlast the run that set it. Systems reuse process numbers, so
    // after a restart the number may belong to an unrelated process; confirm which process it is
    // before acting on it.
    void setFfmpegPID(int value) { m_ffmpegPID = value; }

    // ---- Dropbox
    bool dropboxAutoLogin() const { return m_dropboxAutoLogin; }
    void setDropboxAutoLogin(bool value) { m_dropboxAutoLogin = value; }
    QString dropboxSavePath() const { return m_dropboxSavePath; }
    void setDropboxSavePath(const QString &value) { m_dropboxSavePath = value; }
    bool dbOverwriteFile() const { return m_dbOverwriteFile; }
    void setDbOverwriteFile(bool value) { m_dbOverwriteFile = value; }

    // ---- the cloud sources' services and credentials
    QString smartSearchUrl() const { return m_smartSearchUrl; }
    void setSmartSearchUrl(const QString &value) { m_smartSearchUrl = value; }
    QString classFlowSiteUrl() const { return m_classFlowSiteUrl; }
    void setClassFlowSiteUrl(const QString &value) { m_classFlowSiteUrl = value; }
    QString classFlowStoreUrl() const { return m_classFlowStoreUrl; }
    void setClassFlowStoreUrl(const QString &value) { m_classFlowStoreUrl = value; }
    QString classFlowMarketplaceUrl() const { return m_classFlowMarketplaceUrl; }
    void setClassFlowMarketplaceUrl(const QString &value) { m_classFlowMarketplaceUrl = value; }
    QString dropboxApiUrl() const { return m_dropboxApiUrl; }
    void setDropboxApiUrl(const QString &value) { m_dropboxApiUrl = value; }
    QString dropboxContentUrl() const { return m_dropboxContentUrl; }
    void setDropboxContentUrl(const QString &value) { m_dropboxContentUrl = value; }
    QString dropboxWebUrl() const { return m_dropboxWebUrl; }
    void setDropboxWebUrl(const QString &value) { m_dropboxWebUrl = value; }
    QString dropboxAppKey() const { return m_dropboxAppKey; }
    void setDropboxAppKey(const QString &value) { m_dropboxAppKey = value; }
    QString dropboxAppSecret() const { return m_dropboxAppSecret; }
    void setDropboxAppSecret(const QString &value) { m_dropboxAppSecret = value; }
    QString googleAuthUrl() const { return m_googleAuthUrl; }
    void setGoogleAuthUrl(const QString &value) { m_googleAuthUrl = value; }
    QString googleApiUrl() const { return m_googleApiUrl; }
    void setGoogleApiUrl(const QString &value) { m_googleApiUrl = value; }
    QString googleClientId() const { return m_googleClientId; }
    void setGoogleClientId(const QString &value) { m_googleClientId = value; }
    QString googleClientSecret() const { return m_googleClientSecret; }
    void setGoogleClientSecret(const QString &value) { m_googleClientSecret = value; }

    // ---- network proxy
    QString proxyAddress() const { return m_proxyAddress; }
    void setProxyAddress(const QString &value) { m_proxyAddress = value; }
    QString proxyPort() const { return m_proxyPort; }
    // Kept as text, unlike the classroom ports. Whoever needs a number converts it and handles the
    // failure: QString::toUShort() gives 0 for an empty or non-numeric text.
    void setProxyPort(const QString &value) { m_proxyPort = value; }
    QString proxyUserName() const { return m_proxyUserName; }
    void setProxyUserName(const QString &value) { m_proxyUserName = value; }
    QString proxyPassword() const { return m_proxyPassword; }
    void setProxyPassword(const QString &value) { m_proxyPassword = value; }
    bool isProxyFromCommandLine() const { return m_proxyFromCommandLine; }
    // Records just where the proxy came from. The field starts as false in each new store and is
    // not part of the key table.
    void setProxyFromCommandLine(bool value) { m_proxyFromCommandLine = value; }
    NetworkProxyHandler *proxyHandler() const { return m_proxyHandler; }
    // Takes no arguments, so the address, port, user and password have to be set first. None of
    // those setters calls it, which lets a caller change all four and apply them once.
    void applyProxySettings();

    // ---- start-up behaviour
    bool singleAppInstance() const { return m_singleAppInstance; }
    void setSingleAppInstance(bool value) { m_singleAppInstance = value; }
    bool verboseLogging() const { return m_verboseLogging; }
    void setVerboseLogging(bool value) { m_verboseLogging = value; }

    // ---- UI scale, metrics, screen DPI, languages
    // The range of the settings page's UI scale slider (5 to 30, shown times 0.1).
    static constexpr double MinUiScale = 0.5;
    // The slider's ends give these bounds: 5 times 0.1 is 0.5 and 30 times 0.1 is 3.0, while a
    // position of 12 means 1.2. Changing the slider's range means changing both constants.
    static constexpr double MaxUiScale = 3.0;
    double uiScale() const { return m_uiScale; }
    // Does not clamp to MinUiScale and MaxUiScale, and leaves the metrics already computed as they
    // are, so uiScale() and uiMetric() can disagree for the rest of the run.
    void setUiScale(double value) { m_uiScale = value; }
    double scaleRatio() const { return m_scaleRatio; }
    // Separate from uiScale: it starts at 1.0, has no key in the table, and setting either leaves
    // the other unchanged.
    void setScaleRatio(double value) { m_scaleRatio = value; }
    // There are UiMetricCount metrics, so the index runs from 0 to 11.
    int uiMetric(int index) const;
    void setCurrentScreenDpi(double dpi);
    double screenDpi();
    // Has no parameter, so the language must already be in the store: call setLanguage() first,
    // then this.
    void applyLanguage();

    // ---- shared values of the running application (never stored)
    bool isDesktopMode() const { return m_desktopMode; }
    // Flips the flag and nothing else; no window is switched and no signal is emitted by this
    // call.
    void setDesktopMode(bool value) { m_desktopMode = value; }
    // The main window as a plain widget (the store knows no MainWindow); null once it is gone.
    QWidget *mainWidget() const;
    // The store does not own the window. It watches it through a QPointer, so callers of
    // mainWidget() must expect null, above all during shutdown.
    void setMainWindow(QWidget *window);
    WId mainWindowHandle() const { return m_mainWindowHandle; }
    // A plain number that does not reset itself when the window is destroyed, unlike the guarded
    // pointer behind mainWidget().
    void setMainWindowHandle(WId handle) { m_mainWindowHandle = handle; }
    bool isPaintingBlocked() const { return m_paintingBlocked; }
    // A flag, not a counter. If two callers both block painting, the first one to pass false
    // unblocks it for the other too; nested users should remember the old value and restore it.
    void setPaintingBlocked(bool value) { m_paintingBlocked = value; }
    // The strip of the main window the classic bar takes while it shows (empty otherwise): the
    // edge panels open beside it, neither under nor over it.
    QRect classicBarGeometry() const { return m_classicBarGeometry; }
    // Pass an empty QRect when the bar hides, because a leftover rectangle would keep the edge
    // panels clear of a strip nothing occupies.
    void setClassicBarGeometry(const QRect &value) { m_classicBarGeometry = value; }
    // What the classic bar leaves of a window of that height: the bands it takes at the top and
    // at the bottom.
    int classicBarTop() const;
    int classicBarBottom(int windowHeight) const;
    // The last save target ("filePath", "fileExtension", "filePassword", ...); memory only.
    QMap<QString, QString> &currentDocumentValues() { return m_currentDocumentValues; }
    int jpegQualityLow() const { return 40; }
    int jpegQualityHigh() const { return 80; }
    // Fully transparent black: a fill of this colour means "no fill".
    QColor noFillColor() const { return QColor(0, 0, 0, 0); }
    // Comparing with == needs the exact colour: white with alpha 0 is just as invisible but is not
    // equal to this one. Test alpha() == 0 when any invisible colour should count.
    QColor transparentColor() const { return noFillColor(); }
    bool rotationSnap() const { return m_rotationSnap; }
    void setRotationSnap(bool value) { m_rotationSnap = value; }
    double dragOpacity() const { return m_dragOpacity; }
    void setDragOpacity(double value) { m_dragOpacity = value; }
    int textMargin() const { return m_textMargin; }
    void setTextMargin(int value) { m_textMargin = value; }
    QSize audioIconSize() const { return m_audioIconSize; }
    void setAudioIconSize(const QSize &value) { m_audioIconSize = value; }
    QSize voteDialogSize() const { return m_voteDialogSize; }
    // The pointer leads straight to the field, so writes through it skip the setter, and it must
    // not be used after the store is destroyed.
    void setVoteDialogSize(const QSize &value) { m_voteDialogSize = value; }
    // The vote dialog's resize handle writes every size it sets here.
    QSize *voteDialogSizeRecord() { return &m_voteDialogSize; }

    // ---- file kinds, dialog filters, format icons, screens and free space
    QStringList supportedImageFormats() const;
    // Separate from the readable formats because Qt can read some kinds it cannot write, GIF for
    // example. A save dialog built from the wrong list would offer formats that then fail.
    QStringList writableImageFormats() const;
    QStringList audioFormats() const;
    QStringList videoFormats() const;
    QStringList flashFormats() const;
    QStringList webFormats() const;
    QStringList textFormats() const;
    QStringList officeFormats() const;
    QStringList documentFormats() const;
    QStringList galleryFormats() const;
    QStringList resourceFileSuffixes() const;
    bool isSupportedFile(const QString &path) const;
    // Expects the bare suffix, such as "png", where isSupportedFile() takes a whole path.
    bool isSupportedImageSuffix(const QString &suffix) const;
    bool isPngFile(const QString &nameOrSuffix) const;
    QString documentDialogFilter(bool forOpening) const;
    // Qt's file dialogs expect a caption followed by patterns in brackets, as in "Images (*.png
    // *.jpg)", and ";;" between several filters.
    QString captionFilter(const QString &caption, const QStringList &suffixes) const;
    QString officeFileFilter() const;
    QString mediaFileFilter(bool video) const;
    QString imageFormatFilters() const;
    QString imageSaveFilter(const QStringList &extraSuffixes, bool sorted) const;
    QString fileFormatIcon(const QString &suffix) const;
    // The screen belongs to Qt and is deleted when it is unplugged, so use the pointer at once and
    // do not store it.
    QScreen *currentScreen() const;
    QRect currentScreenGeometry() const;
    // In Qt's terms the available area leaves out task bars and docks: with a 40 pixel bar, a 1920
    // by 1080 screen has 1920 by 1040 left. Place windows by this one and full-screen content by
    // the other.
    QRect currentScreenAvailableGeometry() const;
    // The result is unsigned, so subtracting a larger size from it wraps to a huge number. Compare
    // the two values instead of testing a difference for being negative.
    quint64 freeSpaceMB(const QString &path = QString());
    bool hasEnoughSpace(const QString &path = QString());

signals:
    // Signals are public in Qt, so a menu can emit one on instance() without knowing who carries
    // the command out. With no receiver connected, the emission does nothing. String-based
    // connections match these names letter by letter at run time, so a rename must reach each of
    // them.
    void settings();
    void newDocument();
    void open();
    void pageExportAsImage();
    void insertFile(QString filePath, bool clearDocument, bool appendFile);
    void save();
    void quickSave();
    void saveAsPdf();
    void saveAsPicture();
    void saveAsPptx();
    // The two print signals differ in their default: a bare printCurrent() sends true and a bare
    // print() sends false. The argument goes to the receivers either way, so they should follow it
    // and not the signal's name.
    void printCurrent(bool onlyCurrent = true);
    void print(bool onlyCurrent = false);
    void switchToDesktopMode();
    void switchToAppMode();
    // Two flags, so that receivers can refresh just the colour that changed; both may be true at
    // once.
    void defaulColorsChanged(bool strokeColorChanged, bool fillColorChanged);
    void updateCurrentPageBackground();
    void switchToFullscreenMode();
    // Overloaded with the version that takes a tool, so a pointer-based connect must say which is
    // meant, with qOverload<>() or qOverload<int>(). The two are separate signals: emitting one
    // does not reach receivers of the other.
    void defaultPenSizeChanged();
    // The tool is a ToolSelection::Tools value; the store sits below the board layer.
    void defaultPenSizeChanged(int tool);
    void autoSaveChanged(bool autoSave);
    void menuColorToolTypeChanged();
    void scaleUpdateRequest();
    void modernMenuButtonsDescriptionChanged();
    void updateDefaultBackground(bool save);
    void modernMenuPosChanged();
    // Carries the new factor, so receivers need not read the store; the emitter still has to call
    // setSceneZoomFactor() if the value should be kept.
    void sceneZoomFactoryChanged(double newZoom);
    void updateCollectionRemoteRBVisibility();

public slots:
    void desktopMode();
    void appMode();
    void fulscreenMode();

private:
    // Private together with the destructor: other code can neither create a second store nor
    // delete this one, and a stray delete does not compile.
    Settings();
    ~Settings() override;

    // construction steps
    void computeFolders();
    void readLocationsFile();
    bool applyLocationDirective(const QString &line);
    // Has to run before the file is read, or it would overwrite what was loaded. Until it runs,
    // the generated fields hold their {} values: 0, false, empty text, and DEFAULT for the
    // keyboard mode.
    void setFirstRunValues();
    QString userBankFolder() const;
    void initToolPens();
    void initFileFormatIcons();
    void loadTranslators();
    void checkSettingsFilePermissions();
    void readRunModeMarkers();
    void chooseLanguageFromLocale();
    void readGlobalSettings(const QString &filePath);
    // Takes the opened QSettings by reference, so the caller keeps ownership and there is no null
    // case to handle.
    void readInstallationSettings(QSettings &global);
    // A settings file Qt cannot read is renamed to settings.data.damaged, with a message at start.
    void setAsideDamagedFile();
    void readSettings();
    // Depends on uiScale, so it belongs after readSettings(): a base size of 32 gives 48 at scale
    // 1.5, but 0 while the scale field still has its initial 0.0.
    void computeUiMetrics();
    QString computeTempPath();
    // The folder with one trailing separator; an empty folder stays empty.
    static QString withSeparator(const QString &folder);

    // A raw pointer that does not delete its object by itself, and null until a construction step
    // sets it.
    QSettings *m_file = nullptr;
    QStringList m_startupMessages;
    NetworkProxyHandler *m_proxyHandler = nullptr;
    // QCoreApplication does not take ownership of an installed translator, so the objects must be
    // kept alive here for as long as their texts are in use.
    QList<QTranslator *> m_translators;
    QHash<QString, QString> m_fileFormatIcons;
    QString m_versionText;
    QString m_tempPath;
    bool m_tempPathOwned = false;

    QString m_documentsRootPath;
    QString m_settingsPath;
    QString m_settingsFilePath;
    QString m_savePath;
    QString m_resourcePath;
    QString m_globalSettingsPath;

    // The values of settings.data, declared from the key table; setFirstRunValues() gives
    // them their first-run values.
#define LUMORA_SETTING(group, kind, type, name, key, firstRun, missing, storage, override) type m_##name{};
#include "app/settings/settingskeys.inc"
#undef LUMORA_SETTING

    // Both maps hold complete entries, captions and keys included, so a working pen can be changed
    // and later put back from the default with the same tool code.
    ToolPenSettings m_defaultToolPens;
    ToolPenSettings m_currentToolPens;
    QString m_themeName = QStringLiteral("theme");
    bool m_proxyFromCommandLine = false;

    double m_scaleRatio = 1.0;
    // Whole numbers: a scaled size loses its fraction when stored. All twelve are 0 until
    // computed.
    int m_uiMetrics[UiMetricCount] = {};
    double m_currentDpi = 0.0;

    bool m_desktopMode = false;
    QPointer<QWidget> m_mainWindow;
    WId m_mainWindowHandle = 0;
    bool m_paintingBlocked = false;
    QRect m_classicBarGeometry;
    // Use value() to look up a key that may be absent: it returns an empty string and leaves the
    // map alone, while operator[] would add the key.
    QMap<QString, QString> m_currentDocumentValues;
    bool m_rotationSnap = true;
    double m_dragOpacity = 0.8;
    int m_textMargin = 10;
    QSize m_audioIconSize = QSize(48, 48);
    // (-1, -1) is what Qt treats as an invalid size, so isValid() returns false until a real size
    // has been recorded.
    QSize m_voteDialogSize = QSize(-1, -1);
};
