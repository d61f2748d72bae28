#pragma once

#include <QAudio>
#include <QAudioFormat>
#include <QObject>
#include <QStringList>

class QAudioInput;
class QAudioOutput;
class QIODevice;

// Plays what an audio input hears straight out through an audio output (listening through the
// speakers).
class AudioIO : public QObject
{
    Q_OBJECT
public:
    explicit AudioIO(QObject *parent = nullptr);

    void setFormat(const QAudioFormat &format) { m_format = format; }
    QAudioFormat format() const { return m_format; }
    void start(const QString &inputName, const QString &outputName);
    void stop();
    bool isRunning() const { return m_input || m_output; }
    // The names of the audio input devices in the platform's order, empty names left out.
    static QStringList availableInputDevices();

public slots:
    void readInputData();
    void audioStateChanged(QAudio::State newState);

private:
    QAudioInput *m_input = nullptr;
    QAudioOutput *m_output = nullptr;
    QIODevice *m_inputStream = nullptr;
    QIODevice *m_outputStream = nullptr;
    QAudioFormat m_format;
};
