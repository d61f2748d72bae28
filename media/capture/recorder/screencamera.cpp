// The screen recorder window: choosing the file, starting and stopping the recorder, its clock.
#include "media/capture/recorder/screencamera.h"

#include "app/platform/touchkeyboard.h"
#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "media/capture/recorder/screencamerarecorder.h"
#include "menus/floatingmenu.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QUrl>

#include <cmath>

namespace {
// Runs the recorder window from the choice of a file to the end of a recording. The record button
// leads to toggleRecord, which asks for a file and hands the recorder the values now in the form;
// the recorder's started and stopped signals then drive the clock and the buttons. The source
// rectangle comes from the current screen, from a drag on the screen or from typed numbers, and
// all three end in the same spin boxes. The current profile decides the file extension and which
// of the two frame rate controls counts.
const QStringList kFrameRates = {QStringLiteral("23.976"), QStringLiteral("24"), QStringLiteral("25"),
                                 QStringLiteral("29.97"),  QStringLiteral("30"), QStringLiteral("50"),
                                 QStringLiteral("59.94"),  QStringLiteral("60")};

// 1366 leaves a rest of 6 and becomes 1368, while 1080 is returned as it is. The callers pass spin
// box values, which start at 2, so the rest is not negative.
int roundUpTo8(int value)
{
    const int rest = value % 8;
    return rest == 0 ? value : value + 8 - rest;
}
} // namespace

ScreenCamera::ScreenCamera(QWidget *parent) : CustomWidget(parent)
{
    // Made without a QObject parent, so its lifetime rests on the destructor alone.
    m_recorder = new ScreenCameraRecorder(nullptr);
    init();
}

ScreenCamera::ScreenCamera(ScreenCameraRecorder *recorder, QWidget *parent)
    : CustomWidget(parent), m_recorder(recorder)
{
    init();
}

ScreenCamera::~ScreenCamera()
{
    // Both constructors end here, so a recorder passed in must not be deleted by the caller as
    // well.
    delete m_recorder;
}

// Both constructors call this once m_recorder is set. buildForm has to come first, because the
// rest fills and connects the controls it makes.
void ScreenCamera::init()
{
    buildForm();
    setCloseOnCtrlW(true);
    setThemeObject(QStringLiteral("ScreenRecorder"));
    m_pageOptions->setObjectName(QStringLiteral("page_Options"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setSourceRectangle(QRect());
    // Read back from the source boxes, so the output starts at the size after their range limits
    // were applied.
    m_outWidth->setValue(m_inWidth->value());
    m_outHeight->setValue(m_inHeight->value());
    m_bPlay->setEnabled(false);
    m_fpsBox->addItems(kFrameRates);
    applyDefaultFps();

    connect(m_recorder, &ScreenCameraRecorder::started, this, &ScreenCamera::recordStarted);
    connect(m_recorder, &ScreenCameraRecorder::stopped, this, &ScreenCamera::recordStopped);
    connect(m_recorder, &ScreenCameraRecorder::ffmpegError, this, &ScreenCamera::showError);
    m_audioBox->addItem(tr("None"));
    const QStringList devices = m_recorder->getAudioDevices();
    m_audioBox->addItems(devices);
    // The first listed source may be one that cannot record here (a sound server that does not
    // run): the choice is the one the recorder found to record, or none.
    const int recording = devices.indexOf(m_recorder->defaultAudioDevice());
    // Entry 0 is "None", so the devices sit one place further down: the device at index 2 of the
    // list is entry 3 of the box.
    m_audioBox->setCurrentIndex(m_recorder->defaultAudioDevice().isEmpty() || recording < 0 ? 0
                                                                                            : recording + 1);

    connect(m_bRecord, &CustomWidget::toggled, this, &ScreenCamera::toggleRecord);
    connect(m_bOptions, &CustomWidget::toggled, this, &ScreenCamera::toggleOptions);
    connect(m_bMinimize, &CustomWidget::toggled, this, &ScreenCamera::toggleMinimize);
    connect(&m_clockTimer, &QTimer::timeout, this, &ScreenCamera::updateTimeLabel);
    connect(m_profilesBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ScreenCamera::updateProfileUi);
    connect(m_bClose, &CustomWidget::clicked, this, &ScreenCamera::closeWidget);
    connect(m_bPlay, &CustomWidget::clicked, this, &ScreenCamera::playFile);
    connect(m_bInputRect, &CustomWidget::clicked, this, &ScreenCamera::selectInputRectangle);
    for (QSpinBox *box : {m_inWidth, m_inHeight, m_outWidth, m_outHeight})
        connect(box, &QSpinBox::editingFinished, this, &ScreenCamera::resolutionValueChanged);
    connect(m_defaultFps, &QToolButton::released, this, &ScreenCamera::setDefaultFps);
    m_clockTimer.setInterval(1000);

    m_profiles = RecordingProfile::builtIn();
    m_currentProfile = m_profiles.first();
    // The first name added makes entry 0 current, and the signal connected above then runs
    // updateProfileUi(0). The profile list must therefore be filled before this loop; that call
    // also picks which frame rate control shows.
    for (const RecordingProfile &profile : qAsConst(m_profiles))
        m_profilesBox->addItem(profile.name);

    setMovable(true, true, true, false);
    updateScale();
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &ScreenCamera::updateScale);
    // The default prompt; setFilePrompt can replace it once the window is built.
    m_prompt = [](QWidget *parent, const QString &title, const QString &folder, const QString &filter) {
        return QFileDialog::getSaveFileName(parent, title, folder, filter);
    };
}

// "29.97" selects its entry; 23.976 shows as 23.98, which no entry starts with.
void ScreenCamera::applyDefaultFps()
{
    const double fps = Settings::instance()->screenCameraFPS();
    // The spin box takes whole numbers, so 29.97 is cut to 29, and a rate above its maximum of 30
    // ends as 30.
    m_fpsSpin->setValue(int(fps));
    QString text = QString::number(fps, 'f', 2);
    if (text.endsWith(QLatin1String(".00")))
        text.chop(3);
    // A saved 24 is written "24.00", loses its last three characters and selects "24". If nothing
    // matches, the box keeps its current entry.
    for (int i = 0; i < m_fpsBox->count(); ++i) {
        if (m_fpsBox->itemText(i).startsWith(text)) {
            m_fpsBox->setCurrentIndex(i);
            break;
        }
    }
}

void ScreenCamera::showRecorder()
{
    show();
    activateWindow();
    // Each call goes back to the whole current screen, dropping a rectangle chosen earlier; the
    // output size is left alone.
    setSourceRectangle(QRect());
}

void ScreenCamera::setSourceRectangle(const QRect &logical)
{
    Settings *settings = Settings::instance();
    QScreen *screen = settings->currentScreen();
    QRect rect = logical;
    // Only a rectangle with neither width nor height stands for the whole screen.
    if (rect.width() == 0 && rect.height() == 0)
        rect = settings->currentScreenGeometry();
    const double d = screen ? screen->devicePixelRatio() : 1.0;
    // Logical pixels become device pixels, rounded down: at a ratio of 1.5 a left edge of 101
    // gives 151. Without a screen the ratio is 1. Numbers typed later change the boxes but not
    // m_sourceRect.
    m_sourceRect = QRect(int(std::floor(d * rect.left())), int(std::floor(d * rect.top())),
                         int(std::floor(d * rect.width())), int(std::floor(d * rect.height())));
    m_inTop->setValue(m_sourceRect.top());
    m_inLeft->setValue(m_sourceRect.left());
    m_inWidth->setValue(m_sourceRect.width());
    m_inHeight->setValue(m_sourceRect.height());
}

QString ScreenCamera::frameRateText() const
{
    return m_currentProfile.usesFrameRateList() ? m_fpsBox->currentText()
                                                : QString::number(m_fpsSpin->value());
}

// The box reports -1 when it has no current entry, so the index is checked before it reaches the
// list. The profile is kept as a copy.
void ScreenCamera::updateProfileUi(int index)
{
    if (index < 0 || index >= m_profiles.size())
        return;
    m_currentProfile = m_profiles.at(index);
    // Raising the minimum also lifts a lower value: a saved rate of 5 becomes 10 here.
    m_fpsSpin->setMinimum(m_currentProfile.videoCodec == QLatin1String("MP1V") ? 20 : 10);
    const bool list = m_currentProfile.usesFrameRateList();
    m_fpsSpin->setVisible(!list);
    m_fpsBox->setVisible(list);
}

void ScreenCamera::setDefaultFps()
{
    double fps = m_fpsSpin->value();
    // The rate is taken from the control that is in use for this profile; the spin box value stays
    // as the fallback when the list text is no number.
    if (m_currentProfile.usesFrameRateList()) {
        bool ok = false;
        const double listed = m_fpsBox->currentText().toDouble(&ok);
        if (ok)
            fps = listed;
        else
            qWarning() << "Error: unable to convert fps to double.";
    }
    Settings *settings = Settings::instance();
    settings->setScreenCameraFPS(fps);
    settings->writeSettings();
}

QString ScreenCamera::askOutputFile()
{
    Settings *settings = Settings::instance();
    if (m_lastFolder.isEmpty())
        m_lastFolder = settings->savePath();
    if (settings->keyboardMode() != Settings::NEVER_SHOW)
        Platform::openTouchKeyboard();
    FloatingMenu *palette = FloatingMenu::instance();
    const bool paletteShown = palette->isVisible();
    if (paletteShown) {
        palette->hide();
        // Lets the hiding take effect before the prompt blocks this method.
        QCoreApplication::processEvents();
    }
    const QString extension = m_currentProfile.extension;
    // For the WMV profile this gives "WMV (*.wmv);;" followed by the entry for all files.
    const QString filter =
        QStringLiteral("%1 (*.%2);;").arg(extension.toUpper(), extension) + tr("All files (*.*)");
    const QString name = m_prompt(parentWidget(), tr("Save File"), m_lastFolder, filter);
    // A cancelled prompt returns an empty name and must not wipe the remembered folder.
    if (!name.isEmpty())
        m_lastFolder = QFileInfo(name).absolutePath();
    if (Platform::isTouchKeyboardVisible())
        Platform::closeTouchKeyboard();
    if (paletteShown)
        palette->showOnScreen();
    return name;
}

void ScreenCamera::toggleRecord(bool state)
{
    // Stopping only asks the recorder; the clock and the buttons change in recordStopped, when its
    // signal arrives.
    if (!state) {
        m_recorder->stop();
        return;
    }
    QString path = askOutputFile();
    if (path.isEmpty()) {
        qDebug() << "ScreenCamera info: empty output file";
        // The click has already checked the button, so a cancelled prompt has to release it again.
        m_bRecord->setChecked(false);
        return;
    }
    // "talk" becomes "talk.wmv" under the WMV profile, while "talk.avi" keeps its own extension,
    // and with it its own format.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + m_currentProfile.extension;
    m_lastRecordingPath = path;
    // Stands in the label until the recorder reports that it has started.
    m_elapsedLabel->setText(QStringLiteral("--:--:--"));
    // The rectangle is read from the boxes and not from m_sourceRect, so typed corrections count.
    m_recorder->start(path, QSize(m_inWidth->value(), m_inHeight->value()),
                      QSize(m_outWidth->value(), m_outHeight->value()), m_audioBox->currentText(),
                      frameRateText(), m_inLeft->value(), m_inTop->value());
}

void ScreenCamera::recordStarted()
{
    m_elapsed = QTime(0, 0, 0);
    updateTimeLabel();
    m_clockTimer.start();
}

// Shows the time first and adds the second afterwards: recordStarted gets 00:00:00 at once, and
// the first tick a second later shows 00:00:01. The clock counts timer ticks and does not ask the
// recorder.
void ScreenCamera::updateTimeLabel()
{
    m_elapsedLabel->setText(m_elapsed.toString(QStringLiteral("hh:mm:ss")));
    m_elapsed = m_elapsed.addSecs(1);
}

void ScreenCamera::recordStopped()
{
    m_clockTimer.stop();
    m_elapsed = QTime(0, 0, 0);
    updateTimeLabel();
    // The button is still down when the recording ended without a click on it.
    if (m_bRecord->isChecked())
        m_bRecord->setChecked(false);
    m_bPlay->setEnabled(!m_lastRecordingPath.isEmpty());
}

void ScreenCamera::playFile()
{
    if (m_lastRecordingPath.isEmpty() || m_bRecord->isChecked())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_lastRecordingPath));
}

// While the record button is down the close button does nothing; the recording has to be stopped
// first.
void ScreenCamera::closeWidget()
{
    if (!m_bRecord->isChecked())
        close();
}

void ScreenCamera::showError(const QString &text)
{
    UserMessage::post(tr("Recording error. ") + text, false);
}

void ScreenCamera::selectInputRectangle()
{
    // The selector is made at the first use and kept as a child of this window, so its signals are
    // connected once.
    if (!m_selector) {
        m_selector = new ScreenWidget(this);
        m_selector->setRectangleOnly();
        connect(m_selector, &ScreenWidget::selectedRectangle, this, &ScreenCamera::setSelectedRectangle);
        // Queued, so the screenshot is taken from the event loop after selectInputRectangle has
        // returned.
        connect(this, &ScreenCamera::takeScreenShoot, m_selector, &ScreenWidget::makeScreenshot,
                Qt::QueuedConnection);
    }
    m_selector->setGeometry(Settings::instance()->currentScreenGeometry());
    emit takeScreenShoot(ScreenWidget::ST_RECT);
}

void ScreenCamera::setSelectedRectangle(QRect rectangle)
{
    // Without this test an empty drag would reach setSourceRectangle, which reads it as the whole
    // screen. The earlier rectangle stays.
    if (rectangle.width() == 0 || rectangle.height() == 0) {
        qDebug() << "ScreenCamera info: width or height == 0, select again";
        return;
    }
    setSourceRectangle(rectangle);
}

// Sizes are kept to multiples of 8 and the output follows the source's aspect ratio.
void ScreenCamera::resolutionValueChanged()
{
    // The box that was edited leads and its partner is computed. setValue does not emit
    // editingFinished, so these changes do not call the slot again.
    QObject *from = sender();
    if (from == m_outHeight) {
        m_outHeight->setValue(roundUpTo8(m_outHeight->value()));
        // Multiplying before dividing keeps the ratio in whole numbers: with a 1920 by 1080
        // source, a height of 720 gives 720 * 1920 / 1080 = 1280. The boxes' minimum of 2 rules
        // out a division by zero.
        m_outWidth->setValue(m_outHeight->value() * m_inWidth->value() / m_inHeight->value());
    } else if (from == m_outWidth) {
        m_outWidth->setValue(roundUpTo8(m_outWidth->value()));
        m_outHeight->setValue(m_outWidth->value() * m_inHeight->value() / m_inWidth->value());
    } else if (from == m_inHeight) {
        m_inHeight->setValue(roundUpTo8(m_inHeight->value()));
        // The output may not be taller than the typed source. The limit is set before the value,
        // so the computed height is held to it.
        m_outHeight->setMaximum(m_inHeight->value());
        m_outHeight->setValue(m_outWidth->value() * m_inHeight->value() / m_inWidth->value());
    } else if (from == m_inWidth) {
        m_inWidth->setValue(roundUpTo8(m_inWidth->value()));
        m_outWidth->setMaximum(m_inWidth->value());
        m_outWidth->setValue(m_outHeight->value() * m_inWidth->value() / m_inHeight->value());
    }
}
