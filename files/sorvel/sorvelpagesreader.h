#pragma once

#include "document/bproperties.h"
#include "files/sorvel/sorvelpagesitem.h"
#include "files/sorvel/sorvelpagesparse.h"
#include "files/sorvel/sorvelpagessplitter.h"

#include <QString>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

class ObjectIdClaims;
class QIODevice;

// Reads pages.xml on worker threads while the caller builds the document from what was read. One
// thread inflates the text and cuts it into pieces (SorvelPagesSplitter); a few read the pieces side
// by side, making the maps and decoding the strokes' paths; one more takes the pieces in order,
// keeps the objects' ids apart and resolves their file references, and hands the items on in the
// order the text says them, as if the text had been read in one pass. The package's device belongs
// to the workers until the last batch has been taken or the reader is gone.
class SorvelPagesReader
{
public:
    // Small enough to spread over the readers and keep little in memory, large enough that reading
    // the head again in front of each piece costs nothing.
    static constexpr int DefaultPieceBytes = 128 << 10;

    struct Hooks
    {
        // Rewrites the file references of a map (extracting media from the package).
        std::function<void(BProperties &map, bool internal)> resolve;
        // The media folder as it stands.
        std::function<QString()> mediaFolder;
    };

    // pieceBytes: how much text a piece holds before it is cut (see SorvelPagesSplitter).
    SorvelPagesReader(QIODevice *xml, ObjectIdClaims *ids, Hooks hooks, int pieceBytes = DefaultPieceBytes);
    ~SorvelPagesReader();

    // Replaces batch, whose items have been used, by the next items in order; false once the whole
    // text has been read. Used items go back to the workers, which made them: freeing memory made
    // on another thread would have both threads wait on the allocator's locks.
    bool next(QVector<SorvelPagesItem> &batch);
    // Why the text stopped early ("line 12: ..."); empty after a whole text. Valid once next() has
    // returned empty.
    QString errorString() const { return m_error; }

private:
    struct Parsed
    {
        SorvelPagesPiece piece;
        SorvelPagesParse parse;
    };

    void cutText();
    void readPieces();
    void arrange();
    bool take(int index, Parsed &parsed);
    void arrangeItems(QVector<SorvelPagesItem> &items);
    void hand(bool last);
    void wakeAll();
    void joinAll();

    QIODevice *m_xml;
    ObjectIdClaims *m_ids;
    Hooks m_hooks;
    QString m_error;
    const int m_pieceBytes;
    const int m_readerCount;

    std::mutex m_device; // the package's: the text is inflated from it while media are extracted
    std::mutex m_mutex;
    // each side waits on its own, so that a change wakes only who can go on
    std::condition_variable m_forReaders, m_forArranger, m_forCutter, m_forCaller, m_forRoom;
    std::deque<SorvelPagesPiece> m_pieces; // cut, for the readers
    std::map<int, Parsed> m_parsed;        // read, for the arranger
    int m_inFlight = 0;                    // cut and not yet arranged
    bool m_cutAll = false;
    std::deque<QVector<SorvelPagesItem>> m_ready; // arranged, for the caller
    std::deque<QVector<SorvelPagesItem>> m_spent;
    qint64 m_queued = 0;
    bool m_arranged = false; // the whole text, or all of it up to an error
    std::atomic<bool> m_stop{false};

    // the arranger's own
    bool m_internal = true; // a file without a storage element keeps its media inside
    QVector<SorvelPagesItem> m_batch;
    qint64 m_batchBytes = 0;

    std::thread m_cutter;
    std::vector<std::thread> m_readers;
    std::thread m_arranger;
};
