// The audio loop-back: an input device's sound pushed to an output device as it comes.
#include "media/capture/camera/audioio.h"

#include <QAudioDeviceInfo>
#include <QAudioInput>
#include <QAudioOutput>
#include <QDebug>

// Sets the format to ask for, 44100 x 2 channels x 2 bytes = 176400 bytes a second. It is only a
// wish: start() takes the nearest format of a device that does not support it.
AudioIO::AudioIO(QObject *parent) : QObject(parent)
{
    m_format.setSampleRate(44100);
    m_format.setChannelCount(2);
    m_format.setSampleSize(16);
    m_format.setCodec(QStringLiteral("audio/pcm"));
    m_format.setSampleType(QAudioFormat::SignedInt);
    m_format.setByteOrder(QAudioFormat::LittleEndian);
}

QStringList AudioIO::availableInputDevices()
{
    QStringList names;
    for (const QAudioDeviceInfo &device : QAudioDeviceInfo::availableDevices(QAudio::AudioInput)) {
        if (!device.deviceName().isEmpty())
            names << device.deviceName();
    }
    return names;
}

// The devices are created only while their pointers are null, so the names and the format count
// only then; call stop() first to switch devices. An empty input name leaves everything as it is.
void AudioIO::start(const QString &inputName, const QString &outputName)
{
    qDebug() << "Audio start:" << inputName << outputName;
    if (inputName.isEmpty())
        return;
    if (!m_input) {
        QAudioDeviceInfo device;
        for (const QAudioDeviceInfo &candidate : QAudioDeviceInfo::availableDevices(QAudio::AudioInput)) {
            if (candidate.deviceName() == inputName) {
                device = candidate;
                break;
            }
        }
        // Without such a device the default input is used.
        if (device.isNull())
            device = QAudioDeviceInfo::defaultInputDevice();
        QAudioFormat format = m_format;
        if (!device.isFormatSupported(format)) {
            format = device.nearestFormat(format);
            qDebug() << "In Format not supported, using nearest";
        }
        m_input = new QAudioInput(device, format, this);
        connect(m_input, &QAudioInput::stateChanged, this, &AudioIO::audioStateChanged);
    }
    if (!m_output) {
        // Starting from the default means that an empty or unknown output name still gives sound.
        QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
        for (const QAudioDeviceInfo &candidate : QAudioDeviceInfo::availableDevices(QAudio::AudioOutput)) {
            if (!outputName.isEmpty() && candidate.deviceName() == outputName) {
                device = candidate;
                break;
            }
        }
        QAudioFormat format = m_format;
        if (!device.isFormatSupported(format)) {
            format = device.nearestFormat(format);
            qDebug() << "Out Format not supported, using nearest";
        }
        m_output = new QAudioOutput(device, format, this);
        connect(m_output, &QAudioOutput::stateChanged, this, &AudioIO::audioStateChanged);
    }
    // Started without a device of their own, both objects hand back a stream that they own, so it
    // is never deleted here. The output goes first so that its stream is there when the first
    // input data arrives.
    m_outputStream = m_output->start();
    m_inputStream = m_input->start();
    if (m_inputStream)
        connect(m_inputStream, &QIODevice::readyRead, this, &AudioIO::readInputData);
}

void AudioIO::readInputData()
{
    if (!m_input) {
        qDebug() << "Input null!";
        return;
    }
    const qint64 ready = m_input->bytesReady();
    if (ready <= 0 || !m_inputStream)
        return;
    const QByteArray data = m_inputStream->read(ready);
    if (m_outputStream && !data.isEmpty())
        m_outputStream->write(data);
}

// Cuts the input stream off first so that no more data is passed on during the teardown. The
// streams belong to the audio objects, so their pointers are just cleared. With nothing running,
// the call only logs.
void AudioIO::stop()
{
    qDebug() << Q_FUNC_INFO;
    if (m_inputStream)
        disconnect(m_inputStream, nullptr, this, nullptr);
    if (m_output) {
        m_output->stop();
        disconnect(m_output, nullptr, this, nullptr);
    }
    if (m_input) {
        m_input->stop();
        disconnect(m_input, nullptr, this, nullptr);
    }
    delete m_input;
    delete m_output;
    m_input = nullptr;
    m_output = nullptr;
    m_inputStream = nullptr;
    m_outputStream = nullptr;
}

// Both devices report here and sender() tells them apart. Only a stop caused by an error ends the
// loop-back, and then on both sides; an ordinary stop carries NoError and is ignored.
void AudioIO::audioStateChanged(QAudio::State newState)
{
    if (newState != QAudio::StoppedState)
        return;
    if (m_input && sender() == m_input && m_input->error() != QAudio::NoError) {
        qDebug() << "Audio input error:" << m_input->error();
        stop();
    } else if (m_output && sender() == m_output && m_output->error() != QAudio::NoError) {
        qDebug() << "Audio output error:" << m_output->error();
        stop();
    }
}
