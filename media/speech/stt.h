#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QVector>

struct ps_decoder_s;
struct cmd_ln_s;

// The three files the recogniser decodes with.
struct SttModel
{
    QString hmm;
    QString lm;
    QString dict;
};

// Turns chunks of recorded speech (16-bit little-endian mono PCM at 16 kHz) into text on a
// thread of its own, one utterance per chunk, in arrival order.
class STT : public QThread
{
    Q_OBJECT

public:
    explicit STT(QObject *parent = nullptr);
    ~STT() override;

    // The models below the program's folder when they are there, else the installed
    // pocketsphinx English models.
    static SttModel defaultModel();
    // The model every recogniser made afterwards uses; an empty model restores the default.
    static void setModel(const SttModel &model);
    static SttModel model();

    bool initDecoder();
    void addData(const QByteArray &chunk);
    bool isReady() const { return m_ready; }

signals:
    void detectedText(const QString &text);
    void sttStatusChanged(bool working);

protected:
    void run() override;

private:
    void decode(const QByteArray &chunk);
    void freeDecoder();
    void keepFirstCepstralMean();
    void restoreFirstCepstralMean();

    QList<QByteArray> m_queue;
    bool m_running = false;
    ps_decoder_s *m_decoder = nullptr;
    cmd_ln_s *m_config = nullptr;
    bool m_ready = false;
    QMutex m_mutex;
    // The model's cepstral mean, as the decoder starts with it (float as the library's mfcc_t).
    QVector<float> m_firstMean;
};
