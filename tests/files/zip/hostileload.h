#pragma once

#include "testmain.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class BDocument;
class IOPages;

// One hostile document opened by a format the way the program opens it, saved again as the
// program saves it, with what it cost.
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
    qint64 openMs = 0;
    // A loaded document saved again as a native file, and that file opened again.
    bool saved = false;
    qint64 saveMs = 0;
    int pagesReadBack = -1;
    int objectsReadBack = -1;
};

// Opens file with format into a fresh board document; inspect sees the document before it goes.
LoadOutcome open(IOPages &format, const QByteArray &file,
                 const std::function<void(BDocument &)> &inspect = {});
// The same for a format that reads its file by name: the bytes are written to a file of that
// suffix first, outside the temporary folder.
LoadOutcome openFile(IOPages &format, const QByteArray &file, const QString &suffix,
                     const std::function<void(BDocument &)> &inspect = {});

// One line of what a row cost, for the test's log.
QString costs(const LoadOutcome &outcome);

// What a test allows a hostile document above the baseline: 1 GiB. AddressSanitizer keeps freed
// memory in quarantine and pads every allocation, so its run allows twice as much.
inline qint64 memoryBoundKiB()
{
    return TestMain::sanitized() ? qint64(2) << 20 : qint64(1) << 20;
}

// What a row of a hostile-document table expects.
struct Expected
{
    bool loaded = false;
    int pages = 0;
    int objects = 0;
    QString told;                    // a text the user is told; empty: nothing is said
    qint64 tempBoundBytes = 1 << 20; // written into the temporary folder while open
};

// Opened or refused as expected, with what was said; a loaded one saved and read back whole;
// within the memory bound; nothing left in the temporary folder. Fails the running test.
void checkOutcome(const LoadOutcome &outcome, const Expected &expected);

} // namespace Hostile
