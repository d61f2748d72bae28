/*
 * Records from a microphone and feeds the recogniser. QAudioInput writes the sound into the
 * AudioInfo sink, the sink hands chunks out through dataToRecognition, onNewData queues them with
 * the STT object, and the recognised text comes back out as textFound. A format and a sink must
 * exist before recording can start, and m_input is non-null from the start of a recording until it
 * is stopped.
 */
#include "media/speech/sttaudioinput.h"

#include "media/speech/audioinfo.h"
#include "media/speech/stt.h"

#include <QAudioInput>
#include <QDebug>

namespace {

QAudioFormat captureFormat()
{
    QAudioFormat format;
    format.setSampleRate(16000);
    format.setChannelCount(1);
    format.setSampleSize(16);
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(QAudioFormat::SignedInt);
    return format;
}

} // namespace

STTAudioInput::STTAudioInput(QObject *parent) : QObject(parent)
{
    initializeAudio();
    m_stt = new STT(this);
    // The recogniser works on a thread of its own, so its signals are queued and handled on this
    // object's thread. Readiness is read once, here; a recogniser that is not ready is not
    // connected.
    m_ready = m_stt->isReady();
    if (m_ready) {
        connect(m_stt, &STT::detectedText, this, &STTAudioInput::textFound, Qt::QueuedConnection);
        connect(m_stt, &STT::sttStatusChanged, this, &STTAudioInput::sttStatusChanged, Qt::QueuedConnection);
    }
}

bool STTAudioInput::initializeAudio()
{
    m_format = captureFormat();
    if (m_device.isNull()) {
        m_device = QAudioDeviceInfo::defaultInputDevice();
        qDebug() << "Current device null, defaulting to :" << m_device.deviceName();
    }
    if (m_device.isNull()) {
        qDebug() << "No input device found";
        return false;
    }
    if (!m_device.isFormatSupported(m_format)) {
        qDebug() << "Default format not supported - trying to use nearest";
        m_format = m_device.nearestFormat(m_format);
    }
    qDebug() << "Record in: " << m_format;
    // The sink and its connections are made once. Later calls only pass it the new format, since
    // connecting again would deliver each chunk twice.
    if (!m_sink) {
        m_sink = new AudioInfo(m_format, this);
        connect(m_sink, &AudioInfo::update, this, &STTAudioInput::audioValueChanged);
        connect(m_sink, &AudioInfo::dataToRecognition, this, &STTAudioInput::onNewData);
    } else {
        m_sink->setFormat(m_format);
    }
    return true;
}

namespace {

// Without a sound server the platform still lists one nameless null device, which cannot record.
QList<QAudioDeviceInfo> inputDevices()
{
    QList<QAudioDeviceInfo> devices;
    for (const QAudioDeviceInfo &device : QAudioDeviceInfo::availableDevices(QAudio::AudioInput)) {
        if (!device.isNull())
            devices << device;
    }
    return devices;
}

} // namespace

QStringList STTAudioInput::availableDevices()
{
    QStringList names;
    for (const QAudioDeviceInfo &device : inputDevices())
        names << device.deviceName();
    return names;
}

bool STTAudioInput::selectDevice(const QString &name)
{
    for (const QAudioDeviceInfo &device : inputDevices()) {
        if (device.deviceName() == name) {
            m_device = device;
            // No sink here means that no device was found earlier, so the set-up left undone then
            // is done now with the chosen device.
            if (!m_sink)
                initializeAudio();
            return true;
        }
    }
    qDebug() << "Audio input device not found" << name;
    return false;
}

void STTAudioInput::startAutomatic()
{
    start(true);
}

void STTAudioInput::startManual()
{
    start(false);
}

void STTAudioInput::start(bool automatic)
{
    if (!m_sink || m_input)
        return;
    m_input = new QAudioInput(m_device, m_format, this);
    connect(m_input, &QAudioInput::stateChanged, this, &STTAudioInput::audioState);
    // The sink is prepared first because the input may write to it as soon as it starts.
    m_sink->setIsAutoRecognition(automatic);
    m_sink->start();
    m_input->start(m_sink);
}

void STTAudioInput::stopRecording()
{
    if (!m_input)
        return;
    // The input stops first so that nothing more is written. Then the sound still held in the sink
    // is sent down the same path as the other chunks; otherwise the end of the recording would be
    // lost.
    m_input->stop();
    m_sink->close();
    const QByteArray buffered = m_sink->buffer();
    if (!buffered.isEmpty())
        emit m_sink->dataToRecognition(buffered);
    m_input->deleteLater();
    m_input = nullptr;
}

void STTAudioInput::onNewData(const QByteArray &chunk)
{
    m_stt->addData(chunk);
}

void STTAudioInput::audioState(QAudio::State state)
{
    switch (state) {
    case QAudio::ActiveState:
        qDebug() << "Audio processing";
        break;
    case QAudio::SuspendedState:
        qDebug() << "Audio suspended";
        break;
    case QAudio::StoppedState:
        qDebug() << "Audio stopped";
        break;
    case QAudio::IdleState:
        qDebug() << "Audio idle";
        break;
    default:
        qDebug() << "-Default state";
        break;
    }
}
