#pragma once

#include <QAudio>
#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QObject>
#include <QStringList>

class AudioInfo;
class QAudioInput;
class STT;

// The microphone side of the speech-to-text panel: the capture format, the input device,
// recording in automatic or manual mode, and the recogniser the recorded speech goes to.
class STTAudioInput : public QObject
{
    Q_OBJECT

public:
    explicit STTAudioInput(QObject *parent = nullptr);

    bool initializeAudio();
    static QStringList availableDevices();
    bool selectDevice(const QString &name);

    void startAutomatic();
    void startManual();
    void stopRecording();

    bool isReady() const { return m_ready; }
    bool isRecording() const { return m_input != nullptr; }
    AudioInfo *sink() const { return m_sink; }
    STT *recogniser() const { return m_stt; }
    QAudioFormat format() const { return m_format; }

public slots:
    void onNewData(const QByteArray &chunk);
    void audioState(QAudio::State state);

signals:
    void audioValueChanged(int level);
    void textFound(const QString &text);
    void sttStatusChanged(bool working);

private:
    void start(bool automatic);

    QAudioFormat m_format;
    QAudioInput *m_input = nullptr;
    AudioInfo *m_sink = nullptr;
    QAudioDeviceInfo m_device;
    STT *m_stt = nullptr;
    bool m_ready = false;
};
