// Writing every persistent key to settings.data.
#include "app/settings.h"

#include "app/platform/protectedstorage.h"
#include "classroom/multicastsettings.h"

#include <QBuffer>
#include <QDebug>
#include <QSettings>

// Copies the members one by one into the QSettings object under fixed key names. Each call
// rewrites the full set, changed or not. The key text is the only link to a stored value: renaming
// a key here leaves the old value behind in the file under its former name.
void Settings::writeSettings()
{
    // m_file must already point to an open QSettings object. The setValue calls below change its
    // in-memory state, and the sync() at the end pushes them to the file.
    QSettings &file = *m_file;

    file.setValue(QStringLiteral("Language"), m_language);
    file.setValue(QStringLiteral("SpeechRate"), m_speechRate);
    file.setValue(QStringLiteral("SpeechVoice"), m_speechVoice);
    file.setValue(QStringLiteral("hrLanguage"), m_hrLanguage);
    file.setValue(QStringLiteral("imageOcrFitType"), m_imageOcrFitType);

    // Pictures are stored as PNG bytes, one list entry for each pixmap. A null pixmap adds an
    // empty byte array instead of being skipped, so positions stay aligned: with three tools of
    // which the second has no picture, the list is PNG, empty, PNG, and the third picture keeps
    // index 2.
    QVariantList pixmaps;
    for (const QPixmap &pixmap : m_customToolsPixmap) {
        QByteArray png;
        // The buffer writes straight into png through the pointer, so png must outlive it.
        // Declaring png first ensures that, because locals are destroyed in reverse order.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!pixmap.isNull())
            pixmap.save(&buffer, "PNG");
        pixmaps.append(png);
    }
    file.setValue(QStringLiteral("customToolsPixmap"), pixmaps);
    file.setValue(QStringLiteral("customToolsName"), m_customToolsName);
    file.setValue(QStringLiteral("customToolsDescription"), m_customToolsDescription);
    file.setValue(QStringLiteral("customMaterialSettings"), m_customMaterialSettings);

    file.setValue(QStringLiteral("settingPenTransparency"), m_settingPenTransparency);
    file.setValue(QStringLiteral("settingPenStyle"), m_settingPenStyle);
    file.setValue(QStringLiteral("settingRulerUnit"), m_settingRulerUnit);
    file.setValue(QStringLiteral("settingTriangleUnit"), m_settingTriangleUnit);
    file.setValue(QStringLiteral("settingProtectorUnit"), m_settingProtectorUnit);
    file.setValue(QStringLiteral("linedToolColors"), m_linedToolColors);
    file.setValue(QStringLiteral("usePenCache"), m_usePenCache);
    file.setValue(QStringLiteral("optimizeDrawingCache"), m_optimizeDrawingCache);
    file.setValue(QStringLiteral("oneTouchToolItemSize"), m_oneTouchToolItemSize);
    file.setValue(QStringLiteral("fillToolFillItems"), m_fillToolFillItems);
    file.setValue(QStringLiteral("fillColor"), m_fillColor);
    file.setValue(QStringLiteral("textColor"), m_textColor);
    file.setValue(QStringLiteral("defaultFont"), m_defaultFont);
    file.setValue(QStringLiteral("hasDefaultBg"), m_hasDefaultBg);
    file.setValue(QStringLiteral("defaultBackground"), m_defaultBackground);
    file.setValue(QStringLiteral("sceneZoomFactor"), m_sceneZoomFactor);
    // The key names come from the table itself, so a pen added to m_defaultToolPens is saved
    // without a change here. Its two keys must differ from those of the other entries and from the
    // fixed names in this function, since a later setValue with the same key replaces the earlier
    // one.
    for (const ToolPenSetting &entry : qAsConst(m_defaultToolPens)) {
        // Of each pen only the width, with integer precision, and the colour are stored; other
        // properties such as cap or join style are not part of these two keys.
        file.setValue(entry.sizeKey, entry.pen.width());
        file.setValue(entry.colorKey, entry.pen.color());
    }

    file.setValue(QStringLiteral("classicMode"), m_classicMode);
    file.setValue(QStringLiteral("modernButtonsDescription"), m_modernButtonsDescription);
    file.setValue(QStringLiteral("modernMenuPos"), m_modernMenuPos);
    file.setValue(QStringLiteral("modernModeSideDocks"), m_modernModeSideDocks);
    file.setValue(QStringLiteral("autoHideModernToolDialogs"), m_autoHideModernToolDialogs);
    // The mode is stored as its plain number, so renumbering its values would change the meaning
    // of files already saved.
    file.setValue(QStringLiteral("keyboardMode"), int(m_keyboardMode));
    file.setValue(QStringLiteral("useGestures"), m_useGestures);
    file.setValue(QStringLiteral("startWindowed"), m_startWindowed);
    file.setValue(QStringLiteral("startInDesktopMode"), m_startInDesktopMode);
    file.setValue(QStringLiteral("defaultScreen"), m_defaultScreen);
    // The value comes from the member and nothing here asks the window, so the member has to be
    // brought up to date before this call.
    file.setValue(QStringLiteral("mainWindowGeometry"), m_mainWindowGeometry);
    file.setValue(QStringLiteral("resourceDialogSplitter"), m_resourceDialogSplitter);
    file.setValue(QStringLiteral("saveDialogState"), m_saveDialogState);
    file.setValue(QStringLiteral("splitScreenViewMode"), m_splitScreenViewMode);
    file.setValue(QStringLiteral("themeXml"), m_themeXml);
    file.setValue(QStringLiteral("scaleContentForSmart"), m_scaleContentForSmart);
    file.setValue(QStringLiteral("scalePrometheanThm"), m_scalePrometheanThm);
    file.setValue(QStringLiteral("uiScale"), m_uiScale);

    // ignoreLastSavePathOnRestart, debugUndo, systemSaveDialog and surpassSaveNotification
    // are set by the administrator and never written.
    file.setValue(QStringLiteral("defaultSavePath"), m_defaultSavePath);
    // The leading underscore is part of the stored key, here and in the next line. Dropping it
    // would orphan the saved paths.
    file.setValue(QStringLiteral("_lastSavePath"), m_lastSavePath);
    file.setValue(QStringLiteral("_lastLoadPath"), m_lastLoadPath);
    file.setValue(QStringLiteral("defaultFileSavePath"), m_defaultFileSavePath);
    file.setValue(QStringLiteral("favoritePaths"), m_favoritePaths);
    file.setValue(QStringLiteral("libreOfficePath"), m_libreOfficePath);
    file.setValue(QStringLiteral("autoSaveFile"), m_autoSaveFile);
    file.setValue(QStringLiteral("autoSaveInterval"), m_autoSaveInterval);
    file.setValue(QStringLiteral("autoSaveFilePath"), m_autoSaveFilePath);
    file.setValue(QStringLiteral("autoSaveLastFilePath"), m_autoSaveLastFilePath);
    // The cast makes the stored variant unsigned whatever integer type the member has. 50 is
    // written as 50, but a negative number would wrap, -1 becoming 4294967295, so the limit must
    // not be negative.
    file.setValue(QStringLiteral("undoLimit"), uint(m_undoLimit));
    file.setValue(QStringLiteral("disableFileWatcher"), m_disableFileWatcher);

    // Until endGroup() each key gets the prefix "Lumora/", so udpPort is stored as
    // "Lumora/udpPort". Moving a line across either end of the group changes its full key, and the
    // value saved earlier is no longer found.
    file.beginGroup(QStringLiteral("Lumora"));
    file.setValue(QStringLiteral("classRoomHeartbeatInterval"), uint(m_classRoomHeartbeatInterval));
    file.setValue(QStringLiteral("studentHeartbeatInterval"), uint(m_studentHeartbeatInterval));
    file.setValue(QStringLiteral("maxNumberOfPeers"), uint(m_maxNumberOfPeers));
    file.setValue(QStringLiteral("udpPort"), uint(m_udpPort));
    file.setValue(QStringLiteral("tcpPort"), uint(m_tcpPort));
    file.setValue(QStringLiteral("teamPort"), uint(m_teamPort));
    file.setValue(QStringLiteral("defaultStudentName"), m_defaultStudentName);
    file.setValue(QStringLiteral("defaultTeacherName"), m_defaultTeacherName);
    file.setValue(QStringLiteral("lastVoteFilePath"), m_lastVoteFilePath);
    file.setValue(QStringLiteral("maxVoteTimeout"), uint(m_maxVoteTimeout));
    // The group has to be closed before the calls below. Otherwise fileServerPort and the keys
    // that follow it, including those written by MulticastSettings, would land under "Lumora/"
    // too.
    file.endGroup();
    file.setValue(QStringLiteral("fileServerPort"), uint(m_fileServerPort));
    // What is stored is the result of protectSecret(), not the member's own text, so code that
    // loads this key has to reverse that step. The member itself keeps its value.
    file.setValue(QStringLiteral("networkWidgetPwd"), Platform::protectSecret(m_networkWidgetPwd));
    file.setValue(QStringLiteral("className"), m_className);
    file.setValue(QStringLiteral("classIP"), m_classIP);
    // This object writes its own keys into the same QSettings. The call must stay ahead of sync()
    // so that they reach the file together with the rest and fall under the same status check.
    MulticastSettings::instance()->save(&file);
    file.setValue(QStringLiteral("disableTamselWarnings"), m_disableTamselWarnings);

    file.setValue(QStringLiteral("notifyAboutHistoryTask"), m_notifyAboutHistoryTask);
    file.setValue(QStringLiteral("requireConfirmation"), m_requireConfirmation);
    file.setValue(QStringLiteral("fileExchangeUseUDP"), m_fileExchangeUseUDP);
    file.setValue(QStringLiteral("fileExchangeUseMulticast"), m_fileExchangeUseMulticast);
    file.setValue(QStringLiteral("maxFileSize"), m_maxFileSize);
    file.setValue(QStringLiteral("speedLimit"), m_speedLimit);

    file.setValue(QStringLiteral("zavoViewerTcpPort"), uint(m_zavoViewerTcpPort));
    file.setValue(QStringLiteral("zavoViewerWSPort"), uint(m_zavoViewerWSPort));

    file.setValue(QStringLiteral("autoUpdate"), m_autoUpdate);
    file.setValue(QStringLiteral("appVersionUrl"), m_appVersionUrl);
    // AppUpdate replaces this address with the target of each redirection it accepts, so a save
    // after a redirected download stores the last address, not the first.
    file.setValue(QStringLiteral("appBinaryUrl"), m_appBinaryUrl);
    file.setValue(QStringLiteral("readyToUpdate"), m_readyToUpdate);
    file.setValue(QStringLiteral("oxalLibraryDate"), m_oxalLibraryDate);
    file.setValue(QStringLiteral("oxalLibraryVersion"), m_oxalLibraryVersion);
    file.setValue(QStringLiteral("oxalLibraryDetails"), m_oxalLibraryDetails);
    file.setValue(QStringLiteral("isVisibleCollectionRemoteRBEntry"), m_isVisibleCollectionRemoteRBEntry);

    file.setValue(QStringLiteral("autoAddRecordings"), m_autoAddRecordings);
    file.setValue(QStringLiteral("screenCameraFPS"), m_screenCameraFPS);
    file.setValue(QStringLiteral("screenShareCaptureType"), m_screenShareCaptureType);
    file.setValue(QStringLiteral("screenShareFPS"), m_screenShareFPS);
    file.setValue(QStringLiteral("screenShareBufSize"), m_screenShareBufSize);
    file.setValue(QStringLiteral("screenShareQuality"), m_screenShareQuality);
    file.setValue(QStringLiteral("screenShareVlcCache"), m_screenShareVlcCache);
    file.setValue(QStringLiteral("screenShareResolution"), m_screenShareResolution);
    file.setValue(QStringLiteral("ffmpegOptions"), m_ffmpegOptions);
    file.setValue(QStringLiteral("ffmpegPID"), m_ffmpegPID);

    file.setValue(QStringLiteral("dropboxAutoLogin"), m_dropboxAutoLogin);
    file.setValue(QStringLiteral("dropboxSavePath"), m_dropboxSavePath);
    file.setValue(QStringLiteral("dbOverwriteFile"), m_dbOverwriteFile);

    // A proxy given on the command line serves this run only.
    if (!m_proxyFromCommandLine) {
        // When the block is skipped, the four keys are left untouched rather than removed, so the
        // proxy saved by an earlier run stays in the file. They are written or skipped as a set,
        // which keeps an address from being paired with another proxy's credentials.
        file.setValue(QStringLiteral("proxyAddress"), m_proxyAddress);
        file.setValue(QStringLiteral("proxyPort"), m_proxyPort);
        file.setValue(QStringLiteral("proxyUserName"), m_proxyUserName);
        file.setValue(QStringLiteral("proxyPassword"), Platform::protectSecret(m_proxyPassword));
    }

    file.setValue(QStringLiteral("singleAppInstance"), m_singleAppInstance);
    file.setValue(QStringLiteral("verboseLogging"), m_verboseLogging);

    // sync() must come before the status check, because write errors show up in status() only once
    // the data has been written. A failure is logged and nothing is returned, so callers do not
    // learn of it; the members keep their values.
    file.sync();
    if (file.status() != QSettings::NoError)
        qDebug() << "Settings: unable to write the settings file" << m_settingsFilePath;
}
