/*
 * Measures the level of captured audio and cuts it into utterances. Each block written goes
 * through writeData, which gets the peak from peakOf, turns it into a percentage of the format's
 * full scale, and then buffers the block by the automatic or the manual rule. setFormat fixes that
 * full scale, so it must match the audio that is written. start empties the buffer and opens the
 * device for writing.
 */
#include "media/speech/audioinfo.h"

#include <QDebug>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

template <typename T> T readSample(const uchar *p, QAudioFormat::Endian order)
{
    return order == QAudioFormat::LittleEndian ? qFromLittleEndian<T>(p) : qFromBigEndian<T>(p);
}

// The magnitude of a signed sample; the most negative value does not fit and counts as full
// scale.
template <typename T> quint32 magnitude(T value)
{
    if (value == std::numeric_limits<T>::min())
        return quint32(std::numeric_limits<T>::max());
    // The lowest value was taken out above because negating it would overflow for qint32. So qint8
    // -128 gives 127, as does -127.
    return quint32(value < 0 ? -value : value);
}

} // namespace

AudioInfo::AudioInfo(const QAudioFormat &format, QObject *parent) : QIODevice(parent)
{
    setFormat(format);
}

void AudioInfo::setFormat(const QAudioFormat &format)
{
    m_format = format;
    // Zero marks a format that cannot be measured, such as 24-bit samples; writeData then keeps
    // the last level but still buffers the audio.
    m_maxAmplitude = 0;
    const QAudioFormat::SampleType type = format.sampleType();
    switch (format.sampleSize()) {
    case 8:
        if (type == QAudioFormat::SignedInt)
            m_maxAmplitude = 127;
        else if (type == QAudioFormat::UnSignedInt)
            m_maxAmplitude = 255;
        break;
    case 16:
        if (type == QAudioFormat::SignedInt)
            m_maxAmplitude = 32767;
        else if (type == QAudioFormat::UnSignedInt)
            m_maxAmplitude = 65535;
        break;
    case 32:
        // Floats share the signed full scale because peakOf multiplies them by 2^31.
        if (type == QAudioFormat::SignedInt || type == QAudioFormat::Float)
            m_maxAmplitude = 2147483647;
        else if (type == QAudioFormat::UnSignedInt)
            m_maxAmplitude = 4294967295U;
        break;
    default:
        break;
    }
}

void AudioInfo::start()
{
    qDebug() << "Audio Input foramt:" << m_format;
    m_voice = false;
    m_buffer.clear();
    open(QIODevice::ReadWrite);
}

qint64 AudioInfo::readData(char *, qint64)
{
    return 0;
}

quint32 AudioInfo::peakOf(const char *data, qint64 len) const
{
    const int bytesPerSample = m_format.sampleSize() / 8;
    const int channels = qMax(1, m_format.channelCount());
    // Also keeps the division below from dividing by zero.
    if (bytesPerSample <= 0)
        return 0;
    // Only whole frames are measured: 10 bytes of 16-bit stereo hold 2 frames, so 4 samples are
    // read and 2 bytes are left out.
    const qint64 frames = len / (qint64(bytesPerSample) * channels);
    const QAudioFormat::Endian order = m_format.byteOrder();
    const QAudioFormat::SampleType type = m_format.sampleType();
    const auto *p = reinterpret_cast<const uchar *>(data);
    quint32 peak = 0;
    for (qint64 i = 0; i < frames * channels; ++i, p += bytesPerSample) {
        quint32 value = 0;
        if (bytesPerSample == 1 && type == QAudioFormat::UnSignedInt) {
            value = *p;
        } else if (bytesPerSample == 1 && type == QAudioFormat::SignedInt) {
            value = magnitude(qint8(*p));
        } else if (bytesPerSample == 2 && type == QAudioFormat::UnSignedInt) {
            value = readSample<quint16>(p, order);
        } else if (bytesPerSample == 2 && type == QAudioFormat::SignedInt) {
            value = magnitude(readSample<qint16>(p, order));
        } else if (bytesPerSample == 4 && type == QAudioFormat::UnSignedInt) {
            value = readSample<quint32>(p, order);
        } else if (bytesPerSample == 4 && type == QAudioFormat::SignedInt) {
            value = magnitude(readSample<qint32>(p, order));
        } else if (bytesPerSample == 4 && type == QAudioFormat::Float) {
            float sample;
            std::memcpy(&sample, p, sizeof sample);
            // A sample of 0.5 becomes 1073741824, which writeData reports as level 50. The cap
            // comes before the conversion because a double beyond the range of quint32 has no
            // defined result; infinities and NaN count as 0.
            const double scaled = std::fabs(double(sample)) * 2147483648.0;
            value = std::isfinite(scaled) ? quint32(qMin(scaled, 4294967295.0)) : 0;
        }
        peak = qMax(peak, value);
    }
    return peak;
}

qint64 AudioInfo::writeData(const char *data, qint64 len)
{
    if (m_maxAmplitude) {
        // The clamp keeps the level within 0 to 100, and the fraction is cut off. In signed 16-bit
        // audio a peak of 327 gives level 0 and 328 gives 1, the first to exceed a threshold of 0.
        const quint32 peak = qMin(peakOf(data, len), m_maxAmplitude);
        m_level = int(double(peak) / double(m_maxAmplitude) * 100.0);
    }
    const QByteArray block(data, int(len));
    if (m_isAuto) {
        if (m_level > m_threshold) {
            // A loud block restarts the count, so a pause of up to nine silent blocks stays inside
            // the utterance.
            m_silentBlocks = 0;
            m_voice = true;
        } else {
            ++m_silentBlocks;
        }
        // Silent blocks before the first loud one are dropped; those after it are kept, the tenth
        // included.
        if (m_voice) {
            m_buffer.append(block);
            if (m_silentBlocks >= kSilentBlocksToEnd) {
                emit dataToRecognition(m_buffer);
                m_buffer.clear();
                m_voice = false;
            }
        }
    } else {
        m_buffer.append(block);
    }
    emit update(m_level);
    return len;
}
