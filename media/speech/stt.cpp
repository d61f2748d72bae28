/*
 * Turns chunks of 16-bit audio into text with pocketsphinx on a worker thread. addData queues a
 * chunk and starts the thread when no pass is running; run decodes the queued chunks in order and
 * ends once the queue is empty. m_mutex guards both the queue and m_running, which is how the two
 * sides agree on who handles a new chunk. The decoder is loaded in the constructor, used by the
 * worker, and freed after the destructor has waited for that worker.
 */
#include "media/speech/stt.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QMutexLocker>
#include <QVector>

#include <pocketsphinx.h>
#include <sphinxbase/cmn.h>
#include <sphinxbase/err.h>
#include <sphinxbase/feat.h>

#include <type_traits>

namespace {

const char kUtteranceId[] = "detectId1";

SttModel &chosenModel()
{
    static SttModel model;
    return model;
}

// A model file shipped beside the program wins; otherwise the one Debian installs.
QString pick(const QString &shipped, const QString &installed)
{
    return QFileInfo::exists(shipped) ? shipped : installed;
}

} // namespace

SttModel STT::defaultModel()
{
    const QString base = QCoreApplication::applicationDirPath();
    const QString installed = QStringLiteral("/usr/share/pocketsphinx/model/en-us/");
    return {pick(QStringLiteral("%1/sttModel/hmm/en_US/hub4wsj_sc_8k").arg(base),
                 installed + QStringLiteral("en-us")),
            pick(QStringLiteral("%1/sttModel/lm/en_US/wsj0vp.5000.DMP").arg(base),
                 installed + QStringLiteral("en-us.lm.bin")),
            pick(QStringLiteral("%1/sttModel/lm/en_US/cmu07a.dic").arg(base),
                 installed + QStringLiteral("cmudict-en-us.dict"))};
}

void STT::setModel(const SttModel &model)
{
    // Read when a decoder is loaded, so a decoder already in use keeps its files until it is
    // rebuilt.
    chosenModel() = model;
}

SttModel STT::model()
{
    const SttModel &model = chosenModel();
    // Only the hmm path decides: when it is empty, the lm and dict paths set with it are passed
    // over too.
    return model.hmm.isEmpty() ? defaultModel() : model;
}

STT::STT(QObject *parent) : QThread(parent)
{
    initDecoder();
}

STT::~STT()
{
    {
        // Nobody is left to take the text of chunks still waiting.
        QMutexLocker lock(&m_mutex);
        m_queue.clear();
    }
    // The worker may still be inside decode with the chunk it took, so the decoder can be freed
    // only after it ends. With the queue emptied, that chunk is the last.
    wait();
    freeDecoder();
}

bool STT::initDecoder()
{
    const SttModel files = model();
    const QByteArray hmm = files.hmm.toUtf8();
    const QByteArray lm = files.lm.toUtf8();
    const QByteArray dict = files.dict.toUtf8();
    // Stays false on every early return below, and decode then drops its chunks.
    m_ready = false;
    m_config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(), "-dict",
                           dict.constData(), nullptr);
    if (!m_config) {
        qWarning() << "STT: the recogniser's configuration could not be made from" << files.hmm << files.lm
                   << files.dict;
        return m_ready;
    }
    m_decoder = ps_init(m_config);
    if (!m_decoder) {
        qWarning() << "STT: the recogniser could not load its models" << files.hmm << files.lm << files.dict;
        return m_ready;
    }
    // Turns off the library's log output. Coming after ps_init, it lets the messages of a failed
    // first load through.
    err_set_logfp(nullptr);
    keepFirstCepstralMean();
    m_ready = true;
    return m_ready;
}

// The decoder moves its cepstral mean towards every utterance it hears; after one chunk the next
// is heard through that chunk's mean and the same words come out wrong. Each chunk starts from
// the model's own mean instead, as a decoder that is new for every recording does.
void STT::keepFirstCepstralMean()
{
    // The mean is copied to and from a vector of float, so a library built with another feature
    // type must stop the compilation here.
    static_assert(std::is_same<mfcc_t, float>::value, "the library is built with float features");
    m_firstMean.clear();
    const feat_t *features = ps_get_feat(m_decoder);
    const cmn_t *mean = features ? features->cmn_struct : nullptr;
    if (!mean || !mean->cmn_mean || mean->veclen <= 0)
        return;
    m_firstMean = QVector<float>(mean->cmn_mean, mean->cmn_mean + mean->veclen);
}

void STT::restoreFirstCepstralMean()
{
    const feat_t *features = ps_get_feat(m_decoder);
    cmn_t *mean = features ? features->cmn_struct : nullptr;
    // cmn_live_set reads veclen values from the pointer, so the lengths must agree. When no mean
    // could be saved, the vector is empty and nothing is restored.
    if (mean && mean->veclen == m_firstMean.size())
        cmn_live_set(mean, m_firstMean.constData());
}

void STT::freeDecoder()
{
    if (m_decoder)
        ps_free(m_decoder);
    if (m_config)
        cmd_ln_free_r(m_config);
    // Cleared pointers let a later call, such as the destructor's after a failed rebuild, pass
    // without freeing twice.
    m_decoder = nullptr;
    m_config = nullptr;
    m_ready = false;
    m_firstMean.clear();
}

void STT::addData(const QByteArray &chunk)
{
    QMutexLocker lock(&m_mutex);
    m_queue.append(chunk);
    // The running pass will take this chunk: run clears m_running under the same lock in which it
    // finds the queue empty, so no chunk can slip in between and be left behind.
    if (m_running)
        return;
    m_running = true;
    lock.unlock();
    // A pass that has found the queue empty may still be emitting its end; let it finish so that
    // the new pass really starts.
    wait();
    start();
}

void STT::run()
{
    // Emitted from the worker thread, once for a whole pass and not for each chunk.
    emit sttStatusChanged(true);
    for (;;) {
        QByteArray chunk;
        {
            QMutexLocker lock(&m_mutex);
            if (m_queue.isEmpty()) {
                m_running = false;
                break;
            }
            chunk = m_queue.takeFirst();
        }
        // Decoding happens outside the lock, so addData can queue more chunks meanwhile.
        decode(chunk);
    }
    emit sttStatusChanged(false);
}

void STT::decode(const QByteArray &chunk)
{
    if (chunk.isEmpty() || !m_ready)
        return;
    // Two bytes make a sample and an odd last byte is dropped: 32001 bytes give 16000 samples.
    const int samples = chunk.size() / 2;
    QVector<int16> buffer(samples);
    memcpy(buffer.data(), chunk.constData(), size_t(samples) * 2);
    qDebug() << "Sample size:" << samples << "data size:" << chunk.size();
    restoreFirstCepstralMean();
    if (ps_start_utt(m_decoder) < 0) {
        qDebug() << "ps_start_utt error!";
        return;
    }
    // The two FALSE arguments keep the search on while samples are processed and do not declare
    // the block a full utterance.
    if (ps_process_raw(m_decoder, buffer.constData(), size_t(samples), FALSE, FALSE) < 0) {
        qDebug() << "ps_process_raw error";
        return;
    }
    if (ps_end_utt(m_decoder) < 0) {
        qDebug() << "ps_end_utt error";
        return;
    }
    int32 score = 0;
    const char *hyp = ps_get_hyp(m_decoder, &score);
    if (hyp) {
        // The text is copied here because hyp belongs to the decoder.
        const QString text = QString::fromLatin1(hyp);
        if (!text.isEmpty())
            emit detectedText(text);
        qDebug() << "Detected:" << text << kUtteranceId;
        return;
    }
    qDebug() << "ps_get_hyp error" << score << "hyp:"
             << "";
    // With no hypothesis at all the decoder is rebuilt from the model now chosen, still on the
    // worker thread. An empty text does not lead here. If loading fails, m_ready stays false and
    // later chunks are ignored.
    freeDecoder();
    initDecoder();
}
