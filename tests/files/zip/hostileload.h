#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>

class BDocument;
class IOPages;

// One hostile document opened by a format the way the program opens it, with what it cost.
namespace Hostile {

struct LoadOutcome
{
    bool loaded = false;
    QStringList errors;  // loadError texts
    QStringList notices; // notice texts
    QString partial;     // where the reading stopped, of a file read only in part
    int pages = 0;
    int objects = 0;            // with the members of groups
    qint64 peakAboveKiB = 0;    // peak resident memory above what it was before the load
    qint64 tempBytesLoaded = 0; // in the temporary folder once loaded, beyond what was there
    QStringList leftInTemp;     // in the temporary folder once the document has gone
};

// Opens file with format into a fresh board document; inspect sees the document before it goes.
LoadOutcome open(IOPages &format, const QByteArray &file,
                 const std::function<void(BDocument &)> &inspect = {});

// What a test allows a hostile document above the baseline: 1 GiB. AddressSanitizer keeps freed
// memory in quarantine and pads every allocation, so its build allows twice as much.
#if defined(__SANITIZE_ADDRESS__) || defined(LUMORA_SANITIZED_BUILD)
constexpr qint64 MemoryBoundKiB = qint64(2) << 20;
#else
constexpr qint64 MemoryBoundKiB = qint64(1) << 20;
#endif

} // namespace Hostile
