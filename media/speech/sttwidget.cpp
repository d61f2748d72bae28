/*
 * Runs the dictation panel: two checkable buttons start and stop recording on one STTAudioInput,
 * whose signals drive the level bar, the state display and the text sent to the board. The audio
 * side is made by a timer after the panel, so m_audio is null until then and the slots that use it
 * check for that. While one mode records, the other button and the refresh button are disabled,
 * which keeps the two modes apart and the device list unchanged.
 */
#include "media/speech/sttwidget.h"

#include "media/speech/sttaudioinput.h"
#include "widgets/customcombobox.h"
#include "widgets/customdialogheader.h"
#include "widgets/customprogressbar.h"

#include <QLabel>
#include <QTimer>

namespace {

struct StateLook
{
    const char *text;
    const char *icon;
};

// Indexed by STTWidget::State, so the rows must stay in the order Initializing, Ready, Working,
// Error.
const StateLook kStates[] = {
    {QT_TRANSLATE_NOOP("STTWidget", "Initializing"), ":/icons/icons/STT/SttInitialising.png"},
    {QT_TRANSLATE_NOOP("STTWidget", "Ready"), ":/icons/icons/STT/SttReady.png"},
    {QT_TRANSLATE_NOOP("STTWidget", "Working"), ":/icons/icons/STT/SttWorking.png"},
    {QT_TRANSLATE_NOOP("STTWidget", "STT Error"), ":/icons/icons/STT/SttError.png"},
};

} // namespace

STTWidget::STTWidget(QWidget *parent) : CustomWidget(parent)
{
    buildForm();
    showState(Initializing);
    for (CustomWidget *button : {m_start, m_talk, m_refresh})
        button->setEnabled(false);
    // Loading the models takes a moment on the GUI thread; the panel shows itself first.
    QTimer::singleShot(250, this, &STTWidget::initAudioInput);
}

void STTWidget::initAudioInput()
{
    if (m_audio)
        return;
    m_audio = new STTAudioInput(this);
    updateAudioDevices();
    connect(m_audio, &STTAudioInput::textFound, this, &STTWidget::textFound);
    connect(m_audio, &STTAudioInput::sttStatusChanged, this, &STTWidget::sttStatusChanged);
    connect(m_audio, &STTAudioInput::audioValueChanged, this, &STTWidget::audioValueChanged);
    if (m_audio->isReady()) {
        showState(Ready);
        for (CustomWidget *button : {m_start, m_talk, m_refresh})
            button->setEnabled(true);
        // The loop above enables all three buttons; this second pass takes talk and start back
        // when no microphone is listed.
        updateAudioDevices();
    } else {
        showState(Error);
        m_talk->setEnabled(false);
        m_start->setEnabled(false);
    }
}

void STTWidget::updateAudioDevices()
{
    m_devices->clear();
    const QStringList devices = STTAudioInput::availableDevices();
    m_devices->addItems(devices);
    if (!devices.isEmpty())
        m_devices->setCurrentIndex(0);
    if (m_audio && !devices.isEmpty())
        m_audio->selectDevice(m_devices->currentText());
    const bool usable = !devices.isEmpty() && m_audio && m_audio->isReady();
    m_talk->setEnabled(usable);
    m_start->setEnabled(usable);
}

bool STTWidget::selectCurrentDevice()
{
    return m_audio && m_audio->selectDevice(m_devices->currentText());
}

void STTWidget::toggleAutoDetect()
{
    // The slot goes by the button's checked state: checked starts a recording, unchecked ends it.
    // If no device can be selected the button is unchecked again, so that it does not show a
    // recording that never began.
    if (m_talk->isChecked()) {
        if (selectCurrentDevice()) {
            m_start->setEnabled(false);
            m_refresh->setEnabled(false);
            m_audio->startAutomatic();
        } else {
            m_talk->setChecked(false);
            setLevel(0);
        }
        return;
    }
    m_start->setEnabled(true);
    m_refresh->setEnabled(true);
    if (m_audio)
        m_audio->stopRecording();
    setLevel(0);
}

void STTWidget::toggleManualDetect()
{
    if (m_start->isChecked()) {
        if (selectCurrentDevice()) {
            m_talk->setEnabled(false);
            m_refresh->setEnabled(false);
            m_audio->startManual();
        } else {
            m_start->setChecked(false);
            setLevel(0);
        }
    } else {
        m_talk->setEnabled(true);
        m_refresh->setEnabled(true);
        if (m_audio)
            m_audio->stopRecording();
        setLevel(0);
    }
    m_start->setText(m_start->isChecked() ? QStringLiteral("Stop") : QStringLiteral("Start"));
}

void STTWidget::closeSTTWidget()
{
    // Each button is unchecked before its toggle slot is called, so the slot takes its stopping
    // branch: it ends the recording, sends on the buffered sound and enables the other controls.
    if (m_talk->isChecked()) {
        m_talk->setChecked(false);
        toggleAutoDetect();
    }
    if (m_start->isChecked()) {
        m_start->setChecked(false);
        m_start->setText(QStringLiteral("Start"));
        toggleManualDetect();
    }
    hideWidget();
}

void STTWidget::sttStatusChanged(bool working)
{
    showState(working ? Working : Ready);
}

void STTWidget::textFound(const QString &text)
{
    emit addTextToScene(text);
}

void STTWidget::audioValueChanged(int value)
{
    setLevel(value);
}

void STTWidget::setLevel(int value)
{
    // Values outside 0 to 100 are cut to the nearer end, so 130 shows as 100.
    m_level->setValue(qBound(0, value, 100));
    m_level->setStyleSheet(m_level->styleSheet());
    m_level->update();
}

void STTWidget::showState(State state)
{
    m_state = state;
    m_statusText->setText(tr(kStates[state].text));
    m_statusIcon->setIconPaths(QString::fromLatin1(kStates[state].icon));
}
