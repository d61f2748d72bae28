#pragma once

#include <QByteArray>
#include <QString>

struct SttModel;

namespace SpeechFixture {
// The test's own 13-word language model and dictionary with the installed acoustic model.
SttModel smallModel();
// A model whose files do not exist.
SttModel missingModel();
// "hello world" spoken by espeak-ng (en-us, 120 words a minute, 8 units between words) as 16 kHz
// mono 16-bit PCM, with 300 ms of silence before and 500 ms after; empty when it cannot be made.
QByteArray helloWorld();
// Silence of that length in the same format.
QByteArray silence(int milliseconds);
// One block of samples of that value, in the same format.
QByteArray block(qint16 value, int samples = 320);
} // namespace SpeechFixture
