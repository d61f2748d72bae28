// The document camera window: the preview, frames for the board and recordings of the camera.
#include "media/capture/camera/physicalshowclassic.h"

#include "app/platform/camerasource.h"
#include "app/platform/touchkeyboard.h"
#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "media/capture/camera/audioio.h"
#include "media/capture/camera/cameracommand.h"
#include "media/capture/camera/cameraplayer.h"
#include "media/capture/camera/camerapreviewitem.h"
#include "menus/floatingmenu.h"
#include "widgets/customcheckbox.h"

#include <QCameraInfo>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QToolTip>

namespace {
// Doubles as a marker: refreshCamList and delayStartCamera compare item 0 with it to tell an empty
// list from a real camera. buildForm puts the same untranslated text in the box, so the window
// counts as having no camera before the first refresh too.
const QString kNoCamera = QStringLiteral("No camera detected!");
}

// Builds the controls first, since the steps after it fill them, and connects their signals only
// once the boxes hold their starting values.
PhysicalShowClassic::PhysicalShowClassic(QWidget *parent)
    : CustomWidget(parent), m_cameraLister(&PhysicalShowClassic::cameraDevices)
{
    buildForm();
    setMovable(true, true, true, false);
    // isRecording reads whether this timer runs; the elapsed label follows the player's clock
    // instead.
    m_recordingTimer.setInterval(1000);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Visualiser"));
    m_scene = new QGraphicsScene(this);
    m_view->setScene(m_scene);
    m_autoAdd->setChecked(Settings::instance()->autoAddRecordings());
    m_player = new CameraPlayer(this);
    // Matches the mute button, which buildForm leaves checked before its signal is connected.
    m_player->setVolume(0);
    m_item = new CameraPreviewItem(m_player);
    m_item->setPlaceholder(QRectF(0, 0, 320, 240), Qt::black);
    m_scene->addItem(m_item);
    // Has to agree with the starting m_widthText and m_heightText, since resolutionChanged is not
    // connected yet to copy it.
    m_resolution->setCurrentText(QStringLiteral("320x240"));

    m_profiles = CameraProfile::builtIn();
    m_currentProfile = m_profiles.first();
    for (const CameraProfile &profile : qAsConst(m_profiles))
        m_profilesBox->addItem(profile.name);
    // The items went in before the signal was connected, so the first profile reaches the other
    // boxes through this call.
    updateProfileUi(0);

    connect(m_camera, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PhysicalShowClassic::cameraChanged);
    connect(m_resolution, &QComboBox::currentTextChanged, this, &PhysicalShowClassic::resolutionChanged);
    connect(m_profilesBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PhysicalShowClassic::updateProfileUi);
    connect(m_mute, &QToolButton::toggled, this, &PhysicalShowClassic::muteAudioOutput);
    connect(m_refresh, &QToolButton::clicked, this, &PhysicalShowClassic::refreshCamList);
    connect(m_capture, &QToolButton::clicked, this, &PhysicalShowClassic::insertScreens);
    connect(m_record, &QToolButton::toggled, this, &PhysicalShowClassic::toggleRecord);
    connect(m_options, &QToolButton::toggled, this, &PhysicalShowClassic::recordOptionsToggle);
    connect(m_close, &QToolButton::clicked, this, &PhysicalShowClassic::closePhysicalShow);
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &PhysicalShowClassic::setScale);
    // The default prompt. A replacement must also return an empty string for a cancelled dialog,
    // which toggleRecord takes as no recording.
    m_prompt = [](QWidget *owner, const QString &title, const QString &folder, const QString &filter) {
        return QFileDialog::getSaveFileName(owner, title, folder, filter);
    };
}

PhysicalShowClassic::~PhysicalShowClassic()
{
    // The player and the scene are children of this window and are deleted later, by the base
    // destructor; playback ends here while they still exist.
    m_player->stop();
}

PhysicalShowClassic::CameraList PhysicalShowClassic::cameraDevices()
{
    CameraList cameras;
    // The description becomes the visible text and the device name the item's data, which is what
    // opens the camera.
    for (const QCameraInfo &camera : QCameraInfo::availableCameras())
        cameras.append({camera.description(), camera.deviceName()});
    qDebug() << "Found camera devices:" << cameras;
    return cameras;
}

void PhysicalShowClassic::showAndRefresh()
{
    // Shown first, because refreshCamList fills the audio box only while that box is visible.
    showOnScreen();
    refreshCamList();
}

void PhysicalShowClassic::updateProfileUi(int index)
{
    // A combo box reports -1 when nothing is selected; the current profile then stays.
    if (index < 0 || index >= m_profiles.size())
        return;
    m_currentProfile = m_profiles.at(index);
    const bool h264 = m_currentProfile.videoCodec == QLatin1String("h264");
    // A spin box lifts its value to a new minimum: the form's 15 becomes 20 under the h264
    // profile. Going back to a minimum of 10 leaves the 20 in place.
    m_fps->setMinimum(h264 ? 20 : 10);
    // The lookups need the exact spelling and case of the form's lists; a miss gives -1 and leaves
    // that box without a selection.
    m_containers->setCurrentIndex(
        m_containers->findText(m_currentProfile.container, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    m_videoCodec->setCurrentIndex(
        m_videoCodec->findText(m_currentProfile.videoCodec, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    m_audioCodec->setCurrentIndex(
        m_audioCodec->findText(m_currentProfile.audioCodec, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    m_videoBitRate->setValue(m_currentProfile.videoBitRate);
    m_audioBitRate->setValue(m_currentProfile.audioBitRate);
}

// The refresh button is not among these, so the user can search again after plugging a camera in.
void PhysicalShowClassic::setDeviceControlsEnabled(bool enabled)
{
    for (QWidget *control : {static_cast<QWidget *>(m_record), static_cast<QWidget *>(m_mute),
                             static_cast<QWidget *>(m_resolution), static_cast<QWidget *>(m_capture)})
        control->setEnabled(enabled);
}

void PhysicalShowClassic::refreshCamList()
{
    if (m_audio->isVisible()) {
        const QSignalBlocker blocker(m_audio);
        m_audio->clear();
        m_audio->addItems(AudioIO::availableInputDevices());
        m_audio->addItem(tr("Mute"));
    }
    {
        // Without the blocker the first item added would become current and start cameraChanged in
        // the middle of the fill; the start is left to the timer below.
        const QSignalBlocker blocker(m_camera);
        m_camera->clear();
        for (const auto &camera : m_cameraLister()) {
            // Sources with these names are kept out of the list, so neither can be started as a
            // camera.
            if (camera.first == QLatin1String("UScreenCapture") ||
                camera.first == QLatin1String("screen-capture-recorder"))
                continue;
            m_camera->addItem(camera.first, camera.second);
        }
        const bool found = m_camera->count() > 0;
        setDeviceControlsEnabled(found);
        if (!found)
            m_camera->addItem(kNoCamera);
    }
    // The camera is opened from the event loop, after this call and the showing of the window have
    // returned.
    if (m_camera->itemText(0) != kNoCamera)
        QTimer::singleShot(100, this, &PhysicalShowClassic::delayStartCamera);
}

void PhysicalShowClassic::delayStartCamera()
{
    // Another refresh may have emptied the list during the 100 ms wait.
    if (m_camera->itemText(0) != kNoCamera)
        cameraChanged(0);
}

// Opens the preview for the camera at the index, in the size held by m_widthText and m_heightText.
// Camera and resolution changes, the delayed start and the return from a recording all come
// through here.
void PhysicalShowClassic::cameraChanged(int index)
{
    const int w = m_widthText.toInt();
    const int h = m_heightText.toInt();
    m_view->setSceneRect(0, 0, w, h);
    // toInt gives 0 for text that is not a number.
    if (w == 0 || h == 0) {
        qWarning() << "Error: unable convert camera resolution.";
        return;
    }
    const QString device = m_camera->itemData(index).toString();
    // The "no camera" entry and an index of -1 carry no device name.
    if (device.isEmpty())
        return;
    // Refreshing while the first camera is already live in this size ends here, so its picture
    // goes on without a restart.
    if (m_captureDevice == device && m_captureSize == QSize(w, h) && m_player->isPlaying()) {
        qDebug() << "Already capturing with same parameters on device:" << device;
        return;
    }
    const QString audio = m_audio->currentText() == tr("Mute") ? QString() : m_audio->currentText();
    const Platform::CameraSource source = Platform::cameraSource(device, audio);
    m_captureDevice = device;
    m_captureSize = QSize(w, h);
    m_item->setPlaceholder(QRectF(0, 0, w, h), Qt::black);
    m_view->viewport()->update();
    m_player->open(source.location, source.options, QSize(w, h));
    // A new capture size can outgrow the viewport without any resize event, so the fit is worked
    // out again.
    fitPicture(m_view->viewport()->size());
}

void PhysicalShowClassic::fitPicture(const QSize &viewport)
{
    const int w = m_widthText.toInt();
    const int h = m_heightText.toInt();
    if (m_fitInView->isChecked()) {
        // Only a picture larger than the viewport is shrunk. At 1920x1080 in a viewport 560 wide
        // the scale is 560/1920, so it shows as 560x315.
        if (w > viewport.width() || h > viewport.height()) {
            m_item->fitToRect(QRectF(0, 0, viewport.width(), viewport.height()));
            m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
    } else {
        // At full size the scroll bars give access to what does not fit.
        m_item->setScale(1);
        m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

void PhysicalShowClassic::resolutionChanged(const QString &resolution)
{
    if (resolution.isEmpty() || m_captureDevice.isEmpty())
        return;
    // "640x480" gives 640 and 480, while "640x" gives a single part and is refused. Both texts are
    // stored before cameraChanged reads them.
    const QStringList parts = resolution.split(QLatin1Char('x'), Qt::SkipEmptyParts);
    if (parts.size() != 2) {
        qWarning() << "Warning: unable to split resolution" << parts;
        return;
    }
    m_widthText = parts.at(0);
    m_heightText = parts.at(1);
    cameraChanged(m_camera->currentIndex());
}

void PhysicalShowClassic::resizeEvent(QResizeEvent *event)
{
    CustomWidget::resizeEvent(event);
    // The view is null until buildForm has created it.
    if (m_view)
        fitPicture(m_view->viewport()->size());
}

void PhysicalShowClassic::muteAudioOutput(bool isMute)
{
    if (!m_captureDevice.isEmpty())
        m_player->setVolume(isMute ? 0 : 100);
}

void PhysicalShowClassic::grabFrame()
{
    if (m_captureDevice.isEmpty())
        return;
    const QImage frame = m_player->currentFrame();
    // A null image, as before the first frame, is not added, but the tip with the count still
    // appears, 37 pixels above the top of a button 32 high.
    if (!frame.isNull())
        m_grabbedFrames.append(frame);
    const QPoint at = m_capture->mapToGlobal(QPoint(0, -m_capture->height() - 5));
    QToolTip::showText(at, QString::number(m_grabbedFrames.size()), m_capture);
}

void PhysicalShowClassic::insertScreens()
{
    grabFrame();
    // The list is emptied once handed over, so no frame is sent twice; a grab that gave nothing
    // sends no signal.
    if (!m_grabbedFrames.isEmpty()) {
        emit screens(m_grabbedFrames);
        m_grabbedFrames.clear();
    }
}

void PhysicalShowClassic::closePhysicalShow()
{
    close();
}

void PhysicalShowClassic::recordOptionsToggle(bool show)
{
    m_stack->setCurrentIndex(show ? 1 : 0);
}

QString PhysicalShowClassic::askOutputFile()
{
    Settings *settings = Settings::instance();
    const QString folder = m_lastFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_lastFolder;
    const QString extension = m_currentProfile.extension;
    // For the MP4 profile this reads "MP4 (*.mp4);;All files (*.*)", where ";;" separates the
    // dialog's filters.
    const QString filter =
        QStringLiteral("%1 (*.%2);;").arg(extension.toUpper(), extension) + tr("All files (*.*)");
    FloatingMenu *palette = FloatingMenu::instance();
    const bool paletteShown = palette->isVisible();
    if (paletteShown) {
        palette->hide();
        // Lets the palette disappear from the screen before the dialog starts its own event loop.
        QCoreApplication::processEvents();
    }
    if (settings->keyboardMode() != Settings::NEVER_SHOW)
        Platform::openTouchKeyboard();
    const QString name = m_prompt(parentWidget(), tr("Save File"), folder, filter);
    // Asks the platform, not the setting, so a keyboard the user opened during the dialog is
    // closed as well.
    if (Platform::isTouchKeyboardVisible())
        Platform::closeTouchKeyboard();
    if (paletteShown)
        palette->showOnScreen();
    // A cancelled dialog keeps the earlier folder for the next time.
    if (!name.isEmpty())
        m_lastFolder = QFileInfo(name).absolutePath();
    return name;
}

void PhysicalShowClassic::toggleRecord(bool show)
{
    if (!show) {
        stopRecord();
        if (m_autoAdd->isChecked())
            addToDocument();
        return;
    }
    // Cleared first, so that after a cancel addToDocument cannot find the path of an earlier
    // recording.
    m_outputPath.clear();
    const QString name = askOutputFile();
    // Unchecking the button below would otherwise call this slot again with false, which stops the
    // player and may add a document entry.
    const QSignalBlocker blocker(m_record);
    if (name.isEmpty()) {
        m_record->setChecked(false);
        return;
    }
    const QFileInfo file(name);
    // A file that does not exist yet passes; only an existing one can be refused as not writable.
    if (file.exists() && !file.isWritable()) {
        UserMessage::post(tr("File access warning. Selected file is in use.\nSelect different file or close "
                             "application that is using it."));
        m_record->setChecked(false);
        return;
    }
    // The chain cannot hold these characters: the file name would end it and add outputs.
    if (!CameraCommand::isSafeOutputPath(name)) {
        UserMessage::post(tr("The file name may not hold ' \" { or }.\nSelect a different file name."));
        m_record->setChecked(false);
        return;
    }
    m_outputPath = name;
    // The preview holds the camera, so it ends before the recording opens the same device.
    if (m_player->isPlaying())
        m_player->stop();
    startRecording();
}

void PhysicalShowClassic::startRecording()
{
    if (m_outputPath.isEmpty()) {
        qWarning() << "Error: output path is empty";
        return;
    }
    m_stack->setCurrentIndex(0);
    // The boxes may have been edited since the profile was chosen. m_currentProfile is a copy, so
    // the edits do not reach m_profiles.
    m_currentProfile.audioCodec = m_audioCodec->currentText();
    m_currentProfile.audioBitRate = m_audioBitRate->value();
    m_currentProfile.videoCodec = m_videoCodec->currentText();
    m_currentProfile.videoBitRate = m_videoBitRate->value();
    m_currentProfile.container = m_containers->currentText();
    m_currentProfile.frameRate = m_fps->value();
    const bool withSound = m_audio->currentText() != tr("Mute");
    const Platform::CameraSource source = Platform::cameraSource(
        m_camera->currentData().toString(), withSound ? m_audio->currentText() : QString());
    // With the MP4 profile "lesson" becomes "lesson.mp4", while "lesson.v2" already has a suffix
    // and stays. The member is changed, so addToDocument later sends the completed name.
    if (QFileInfo(m_outputPath).suffix().isEmpty())
        m_outputPath += QLatin1Char('.') + m_currentProfile.extension;
    const QString chain =
        CameraCommand::streamOutput(m_currentProfile, m_widthText, m_heightText, m_outputPath, withSound);
    // Connected before the player opens, so an early signal is not missed, and for this recording
    // only: left in place, they would let the preview start the timer and move the label.
    m_elapsedConnection =
        connect(m_player, &CameraPlayer::timeElapsed, this, &PhysicalShowClassic::recordElapsed);
    m_playingConnection =
        connect(m_player, &CameraPlayer::playerIsPlaying, &m_recordingTimer, QOverload<>::of(&QTimer::start));
    m_elapsed = QTime(0, 0, 0, 0);
    m_firstElapsed = -1;
    const QSize size(m_widthText.toInt(), m_heightText.toInt());
    // grabFrame and muteAudioOutput do nothing without a device name, so it is set for the
    // recording as well.
    m_captureDevice = m_camera->currentData().toString();
    m_captureSize = size;
    if (!chain.isEmpty() && m_player->open(source.location, source.options + QStringList(chain), size)) {
        updateTimeLabel();
        // A new camera or size would reopen the player and cut the recording off, so these stay
        // locked until stopRecord enables the same set.
        for (QWidget *control : {static_cast<QWidget *>(m_resolution), static_cast<QWidget *>(m_camera),
                                 static_cast<QWidget *>(m_audio), static_cast<QWidget *>(m_refresh),
                                 static_cast<QWidget *>(m_options)})
            control->setEnabled(false);
    } else {
        qWarning() << "Error: unable to start webcam record.";
        stopRecord();
    }
}

void PhysicalShowClassic::stopRecord()
{
    // Must precede the return to the preview, whose playing signal would otherwise start the
    // recording timer again.
    disconnect(m_elapsedConnection);
    disconnect(m_playingConnection);
    m_player->stop();
    m_captureDevice.clear();
    m_recordingTimer.stop();
    m_elapsed = QTime(0, 0, 0, 0);
    m_firstElapsed = -1;
    updateTimeLabel();
    m_record->setEnabled(true);
    // The preview returns after a short pause; if the window has been hidden by then,
    // switchToPlaybackMode leaves the camera closed.
    QTimer::singleShot(250, this, &PhysicalShowClassic::switchToPlaybackMode);
    for (QWidget *control : {static_cast<QWidget *>(m_resolution), static_cast<QWidget *>(m_camera),
                             static_cast<QWidget *>(m_audio), static_cast<QWidget *>(m_refresh),
                             static_cast<QWidget *>(m_options)})
        control->setEnabled(true);
}

void PhysicalShowClassic::switchToPlaybackMode()
{
    if (isVisible())
        cameraChanged(m_camera->currentIndex());
}

void PhysicalShowClassic::addToDocument()
{
    if (m_outputPath.isEmpty()) {
        qWarning() << "Error: output path is empty";
        return;
    }
    emit addVideoToDocument(m_outputPath);
}

void PhysicalShowClassic::updateTimeLabel()
{
    m_elapsedLabel->setText(m_elapsed.toString(QStringLiteral("hh:mm:ss")));
}

void PhysicalShowClassic::recordElapsed(const qint64 &elapsedMs)
{
    // The first reading is the zero point: with a first value of 400 ms, a later 5400 ms shows as
    // 00:00:05.
    if (m_firstElapsed == -1)
        m_firstElapsed = elapsedMs;
    // QTime wraps at midnight, so after 25 hours the label reads 01:00:00.
    m_elapsedLabel->setText(
        QTime(0, 0, 0).addMSecs(int(elapsedMs - m_firstElapsed)).toString(QStringLiteral("hh:mm:ss")));
}

// Leaves the window ready for its next showing: player stopped, record button up and no frames
// waiting.
void PhysicalShowClassic::endCurrentUse()
{
    if (!isRecording()) {
        m_player->stop();
        m_captureDevice.clear();
    } else {
        stopRecord();
        if (m_autoAdd->isChecked())
            addToDocument();
        // stopRecord and the adding have just been done; the button's signal would run both a
        // second time.
        const QSignalBlocker blocker(m_record);
        m_record->setChecked(false);
    }
    m_grabbedFrames.clear();
}

void PhysicalShowClassic::closeEvent(QCloseEvent *event)
{
    Settings *settings = Settings::instance();
    settings->setAutoAddRecordings(m_autoAdd->isChecked());
    settings->writeSettings();
    // Runs before the base class closes the window, so a running recording is finished and handed
    // over first.
    endCurrentUse();
    CustomWidget::closeEvent(event);
}
