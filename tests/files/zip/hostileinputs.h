#pragma once

#include "ziptesttools.h"

#include <QByteArray>
#include <QtGlobal>

// Hostile documents' parts, made in the test in a few megabytes however large they unpack: long
// runs of one byte are deflated once and the compressed piece repeated.
namespace Hostile {

struct Deflated
{
    QByteArray bytes; // raw deflate, or a zlib stream
    qint64 size = 0;  // inflated
    quint32 crc = 0;
    quint32 adler = 1;
};
// head, then count times fill, then tail, deflated.
Deflated deflateRun(const QByteArray &head, char fill, qint64 count, const QByteArray &tail,
                    bool zlib = false);

// A zip entry of that content with true sizes; declared, when given, replaces the inflated size
// its headers state.
ZipTest::CraftEntry runEntry(const QByteArray &name, const QByteArray &head, char fill, qint64 count,
                             const QByteArray &tail, qint64 declared = -1);

// A valid PNG of width x height transparent pixels.
QByteArray transparentPng(quint32 width, quint32 height);
// A JPEG whose header states width x height over the data of a small picture.
QByteArray oversizedJpeg(quint16 width, quint16 height);

// open repeated depth times, inner, close repeated depth times.
QByteArray nested(const QByteArray &open, const QByteArray &inner, const QByteArray &close, int depth);

// The peak resident memory of this process since the last reset, in KiB.
void resetPeakMemory();
qint64 peakMemoryKiB();
qint64 currentMemoryKiB();

} // namespace Hostile
