#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QIODevice>

// The sink the audio capture writes into: measures every block's level for the meter and
// gathers the blocks into chunks of speech for the recogniser. In automatic mode an utterance
// starts with a block above the threshold and ends with the tenth silent block after it; in
// manual mode everything is kept until the capture stops.
class AudioInfo : public QIODevice
{
    Q_OBJECT

public:
    // Consecutive silent blocks that end an utterance.
    static constexpr int kSilentBlocksToEnd = 10;

    explicit AudioInfo(const QAudioFormat &format, QObject *parent = nullptr);

    void setFormat(const QAudioFormat &format);
    QAudioFormat format() const { return m_format; }
    quint32 maxAmplitude() const { return m_maxAmplitude; }
    int level() const { return m_level; }
    bool isAutoRecognition() const { return m_isAuto; }
    QByteArray buffer() const { return m_buffer; }

    void start();

public slots:
    void setIsAutoRecognition(bool isAuto) { m_isAuto = isAuto; }
    void clearData() { m_buffer.clear(); }

signals:
    void update(int level);
    void dataToRecognition(const QByteArray &chunk);

protected:
    qint64 readData(char *data, qint64 maxlen) override;
    qint64 writeData(const char *data, qint64 len) override;

private:
    quint32 peakOf(const char *data, qint64 len) const;

    QAudioFormat m_format;
    quint32 m_maxAmplitude = 0;
    int m_level = 0;
    bool m_isAuto = false;
    QByteArray m_buffer;
    bool m_voice = false;
    int m_silentBlocks = 0;
    int m_threshold = 0;
};
