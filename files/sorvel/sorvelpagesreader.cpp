#include "files/sorvel/sorvelpagesreader.h"

#include "document/objectidclaims.h"
#include "document/propertykeys.h"
#include "files/sorvel/sorvelreferences.h"

#include <QIODevice>
#include <QThread>

#include <cstdlib>

namespace {

// Items handed over together, and how much text may wait for the builder before the arranger
// waits in turn (a page's picture alone can be megabytes).
constexpr int BatchItems = 64;
constexpr qint64 BatchBytes = 256 << 10;
constexpr qint64 MaxWaiting = 2 << 20;
// The text is inflated in blocks of this size.
constexpr qint64 ReadBytes = 256 << 10;

int readerCount()
{
    // One core each for the inflating thread, the arranger and the caller's own work, which go in
    // step; the rest read, as reading the XML costs several times what inflating it does. Each
    // more keeps some memory of its own.
    return qBound(1, QThread::idealThreadCount() - 3, 6);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef LUMORA_ADDRESS_SANITIZER
#define LUMORA_ADDRESS_SANITIZER 0
#endif

// A worker's allocator arena grows its heap by the page it needs at the time, with a system call
// that waits on the whole process's memory map; a reader makes tens of megabytes of values. Grown
// here in large steps and given back at once (only the address range stays), the later growth is
// page faults alone. Below the size that the allocator maps by itself, the blocks come from the
// arena's heap.
void growArena()
{
    // a sanitizer's allocator keeps what is freed apart for a while instead
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !LUMORA_ADDRESS_SANITIZER
    constexpr size_t Block = 96 << 10;
    constexpr int Blocks = 256;
    std::vector<void *> blocks;
    blocks.reserve(Blocks);
    for (int i = 0; i < Blocks; ++i)
        blocks.push_back(std::malloc(Block));
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        std::free(*it);
#endif
}

} // namespace

SorvelPagesReader::SorvelPagesReader(QIODevice *xml, ObjectIdClaims *ids, Hooks hooks, int pieceBytes)
    : m_xml(xml), m_ids(ids), m_hooks(std::move(hooks)), m_pieceBytes(pieceBytes),
      m_readerCount(readerCount())
{
    m_cutter = std::thread([this]() { cutText(); });
    for (int i = 0; i < m_readerCount; ++i)
        m_readers.emplace_back([this]() { readPieces(); });
    m_arranger = std::thread([this]() { arrange(); });
}

SorvelPagesReader::~SorvelPagesReader()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        wakeAll();
    }
    joinAll();
}

void SorvelPagesReader::wakeAll()
{
    m_forReaders.notify_all();
    m_forArranger.notify_all();
    m_forCutter.notify_all();
    m_forCaller.notify_all();
    m_forRoom.notify_all();
}

void SorvelPagesReader::joinAll()
{
    if (m_cutter.joinable())
        m_cutter.join();
    for (std::thread &reader : m_readers) {
        if (reader.joinable())
            reader.join();
    }
    if (m_arranger.joinable())
        m_arranger.join();
}

bool SorvelPagesReader::next(QVector<SorvelPagesItem> &batch)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!batch.isEmpty() && !m_arranged)
        m_spent.push_back(std::move(batch));
    batch = {};
    m_forCaller.wait(lock, [this]() { return !m_ready.empty() || m_arranged; });
    if (m_ready.empty()) {
        m_stop = true; // an error may have left the others waiting
        wakeAll();
        lock.unlock();
        joinAll();
        m_spent.clear();
        return false;
    }
    batch = std::move(m_ready.front());
    m_ready.pop_front();
    for (const SorvelPagesItem &item : qAsConst(batch))
        m_queued -= item.bytes;
    m_forRoom.notify_one();
    return true;
}

void SorvelPagesReader::cutText()
{
    // Pieces waiting for a reader or for the arranger. The arranger takes them in order, so a few
    // per reader keep the others going while one piece takes long; more would only hold memory.
    const int maxInFlight = 4 * m_readerCount;
    SorvelPagesSplitter splitter(m_pieceBytes);
    std::vector<SorvelPagesPiece> cut;
    QByteArray block(int(ReadBytes), Qt::Uninitialized);
    bool ended = false;
    while (!ended && !m_stop) {
        qint64 size;
        {
            std::lock_guard<std::mutex> device(m_device);
            size = m_xml->read(block.data(), ReadBytes);
        }
        if (size > 0) {
            splitter.add(block.constData(), size, cut);
            ended = splitter.refused();
        } else {
            splitter.finish(cut);
            ended = true;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        for (SorvelPagesPiece &piece : cut) {
            m_forCutter.wait(lock, [&]() { return m_inFlight < maxInFlight || m_stop; });
            if (m_stop)
                break;
            ++m_inFlight;
            m_cutAll = piece.last;
            m_pieces.push_back(std::move(piece));
            m_forReaders.notify_one();
        }
        cut.clear();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cutAll = true;
    m_forReaders.notify_all();
    m_forArranger.notify_one();
}

void SorvelPagesReader::readPieces()
{
    growArena();
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_forReaders.wait(lock, [this]() { return !m_pieces.empty() || m_cutAll || m_stop; });
        if (m_stop || m_pieces.empty())
            break;
        SorvelPagesPiece piece = std::move(m_pieces.front());
        m_pieces.pop_front();
        std::deque<QVector<SorvelPagesItem>> spent;
        spent.swap(m_spent);
        lock.unlock();
        spent.clear();
        SorvelPagesParse parse = parsePagesPiece(piece, m_stop);
        lock.lock();
        const int index = piece.index;
        m_parsed.emplace(index, Parsed{std::move(piece), std::move(parse)});
        m_forArranger.notify_one();
    }
}

// Waits for the piece of index; false when the reading stops first.
bool SorvelPagesReader::take(int index, Parsed &parsed)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_forArranger.wait(lock,
                       [&]() { return m_parsed.count(index) || m_stop || (m_cutAll && m_inFlight == 0); });
    const auto found = m_parsed.find(index);
    if (found == m_parsed.end())
        return false;
    parsed = std::move(found->second);
    m_parsed.erase(found);
    --m_inFlight;
    m_forCutter.notify_one();
    return true;
}

void SorvelPagesReader::arrange()
{
    for (int index = 0;; ++index) {
        Parsed parsed;
        if (!take(index, parsed))
            break;
        bool last = parsed.piece.last;
        if (parsed.parse.end == SorvelPagesParse::Astray) {
            // The cut fell where the reader did not stand (a text that is not well formed): this
            // piece and all that follows are read as one text, as they would be without cuts.
            SorvelPagesPiece rest = std::move(parsed.piece);
            while (!last) {
                Parsed following;
                if (!take(++index, following))
                    break;
                rest.bytes.append(following.piece.bytes.constData() + following.piece.headBytes,
                                  following.piece.bytes.size() - following.piece.headBytes);
                last = following.piece.last;
            }
            rest.last = true;
            parsed.parse = parsePagesPiece(rest, m_stop);
            last = true;
        }
        arrangeItems(parsed.parse.items);
        if (parsed.parse.end == SorvelPagesParse::Error) {
            m_error = parsed.parse.error;
            last = true;
        }
        if (last || m_stop)
            break;
    }
    hand(true);
}

// In the order of the text: what only the whole text up to an item can say.
void SorvelPagesReader::arrangeItems(QVector<SorvelPagesItem> &items)
{
    for (SorvelPagesItem &item : items) {
        if (item.kind == SorvelPagesItem::Storage) {
            m_internal = item.internal;
        } else if (item.kind == SorvelPagesItem::Page) {
            item.mediaFolder = m_hooks.mediaFolder();
        } else if (item.kind == SorvelPagesItem::Object && item.path.mapless) {
            m_ids->keepApart(item.path.object.objectId.value, "SorvelFile");
        } else if (item.kind == SorvelPagesItem::Object) {
            m_ids->keepApart(item.map, "SorvelFile");
            if (m_internal)
                item.map.insert(Keys::IsInternal, QString());
            if (!SorvelReferences::find(item.map).isEmpty()) {
                std::lock_guard<std::mutex> device(m_device);
                m_hooks.resolve(item.map, m_internal);
            }
        }
        item.internal = m_internal;
        if (m_batch.isEmpty())
            m_batch.reserve(BatchItems);
        m_batchBytes += item.bytes;
        m_batch.append(std::move(item));
        if (m_batch.size() >= BatchItems || m_batchBytes >= BatchBytes)
            hand(false);
    }
    items.clear();
}

void SorvelPagesReader::hand(bool last)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_batch.isEmpty()) {
        m_forRoom.wait(lock, [this]() { return m_queued < MaxWaiting || m_ready.empty() || m_stop; });
        m_queued += m_batchBytes;
        m_ready.push_back(std::move(m_batch));
    }
    if (last) {
        m_arranged = true;
        m_stop = true; // the cutter and the readers have nothing more to do
    }
    // The readers free what the caller has used while they are there; then it is left to this one.
    std::deque<QVector<SorvelPagesItem>> spent;
    if (m_cutAll && m_pieces.empty())
        spent.swap(m_spent);
    if (last)
        wakeAll();
    else
        m_forCaller.notify_one();
    lock.unlock();
    spent.clear();
    m_batch = {};
    m_batchBytes = 0;
}
