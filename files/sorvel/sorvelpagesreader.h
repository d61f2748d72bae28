#pragma once

#include "document/bproperties.h"
#include "document/decodedpath.h"

#include <QPair>
#include <QString>
#include <QVector>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class ObjectIdClaims;
class QIODevice;

// One thing pages.xml says, in the order it says it.
struct SorvelPagesItem
{
    enum Kind { Metadata, Storage, Page, Actions, Object, Notes };
    Kind kind = Object;
    BProperties map;                           // Page, Object
    QVector<QPair<QString, QString>> metadata; // Metadata, in the order of the attributes
    QString text;                              // Actions: the element as XML; Notes: their base64
    bool internal = true;                      // whether the package holds the media at this point
    QString mediaFolder;                       // Page: the media folder as it stood at the page
    DecodedPath path;                          // Object: its stroke's path, read ahead
    qint64 bytes = 0;                          // what its texts take, for the reader's queue
};

// Reads pages.xml on a worker thread, while the caller builds the document from what was read:
// the text is inflated and parsed, each map is made from its attributes, its ids kept apart and
// its file references resolved there; a second thread then reads the strokes' paths ahead. The package's
// device belongs to the worker until the last batch has been taken or the reader is gone.
class SorvelPagesReader
{
public:
    struct Hooks
    {
        // Rewrites the file references of a map (extracting media from the package).
        std::function<void(BProperties &map, bool internal)> resolve;
        // The media folder as it stands.
        std::function<QString()> mediaFolder;
    };

    SorvelPagesReader(QIODevice *xml, ObjectIdClaims *ids, Hooks hooks);
    ~SorvelPagesReader();

    // Replaces batch, whose items have been used, by the next items in order; false once the whole
    // text has been read. Used items go back to the worker, which made them: freeing memory made
    // on another thread would have both threads wait on the allocator's locks.
    bool next(QVector<SorvelPagesItem> &batch);
    // Why the text stopped early ("line 12: ..."); empty after a whole text. Valid once next() has
    // returned empty.
    QString errorString() const { return m_error; }

private:
    void work();
    void decode();
    void hand(QVector<SorvelPagesItem> &batch, qint64 &bytes, bool last);

    QIODevice *m_xml;
    ObjectIdClaims *m_ids;
    Hooks m_hooks;
    QString m_error;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QVector<SorvelPagesItem>> m_queue; // read, for the decoder
    std::deque<QVector<SorvelPagesItem>> m_ready; // decoded, for the caller
    std::deque<QVector<SorvelPagesItem>> m_spent;
    qint64 m_queued = 0;
    bool m_done = false;    // the whole text is read
    bool m_decoded = false; // and all of it decoded
    bool m_stop = false;
    std::thread m_worker;
    std::thread m_decoder;
};
