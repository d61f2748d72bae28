/*
 * Decodes small PNG pictures on worker threads ahead of their use and hands each over once. start
 * launches a Lister, which fills the queue and then decodes along with its helpers; take fetches a
 * picture, waiting or decoding it itself when needed; finish stops the work and saves which
 * pictures were asked for, as the next run's list. The workers and take share one Preload under
 * its mutex. The pointer to it is not guarded, so start and finish must not overlap with a take on
 * another thread.
 */
#include "widgets/pixmappreload.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QRunnable>
#include <QSaveFile>
#include <QSet>
#include <QThreadPool>
#include <QWaitCondition>

#include <deque>
#include <memory>

namespace PixmapPreload {
namespace {

// An entry goes from Queued to Decoding and ends as Done, or as Skipped when it is no icon. take
// removes it from the table.
enum class State { Queued, Decoding, Done, Skipped };

struct Entry
{
    State state = State::Queued;
    QImage image;
};

// The root, the area and the list's file name are set before the first worker starts and then only
// read, so they need no lock; the mutex guards the lists, flags, queue and entries the threads
// share.
struct Preload
{
    QString root;
    int largestArea = 0;
    QString rememberedList;
    QMutex mutex;
    QWaitCondition changed;
    bool listed = false;
    bool finishing = false;
    QStringList remembered;
    QStringList asked;
    QSet<QString> askedSet;
    std::deque<QString> queue;
    QHash<QString, Entry> entries;
    // Declared last and so destroyed first: its destructor waits for the workers while the members
    // they use still exist.
    QThreadPool pool;
};

std::unique_ptr<Preload> &current()
{
    static std::unique_ptr<Preload> preload;
    return preload;
}

QString rootPrefix(const QString &root)
{
    // The closing slash keeps a sibling out: "/a/pics2/x.png" does not start with "/a/pics/".
    return root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
}

bool isPicturePath(const QString &path, const QString &prefix)
{
    return path.startsWith(prefix) && path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
}

QImage decode(const QString &path)
{
    QImageReader reader(path);
    return reader.read();
}

// Page backgrounds are left to the code that shows them; a header is read on a worker, not here.
bool isIcon(const QString &path, int largestArea)
{
    // size() asks for the dimensions without decoding the picture. An unreadable file gives an
    // invalid size and counts as no icon.
    const QSize size = QImageReader(path).size();
    return size.isValid() && size.width() * size.height() <= largestArea;
}

// The list is the program's own file, but a broken or foreign one must not make the start read
// outside the root or without end: lines are bounded in count and length and kept under the root.
QStringList readRemembered(const QString &file, const QString &root)
{
    QFile list(file);
    if (!list.open(QIODevice::ReadOnly))
        return {};
    const QString prefix = rootPrefix(root);
    QStringList paths;
    QSet<QString> seen;
    for (int lines = 0; lines < RememberedMost && !list.atEnd(); ++lines) {
        // Cleaned before the prefix check, so that "root/../x.png" is seen as lying outside the
        // root. A line beyond the length limit is read in pieces, which count as lines of their
        // own.
        const QString path = QDir::cleanPath(QString::fromUtf8(list.readLine(4096).trimmed()));
        if (!isPicturePath(path, prefix) || seen.contains(path))
            continue;
        seen.insert(path);
        paths.append(path);
    }
    return paths;
}

void writeRemembered(const QString &file, const QStringList &paths)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    // QSaveFile replaces the old list only at commit, so a write that fails midway leaves the old
    // one in place.
    QSaveFile list(file);
    if (!list.open(QIODevice::WriteOnly))
        return;
    for (const QString &path : paths.mid(0, RememberedMost))
        list.write(path.toUtf8() + '\n');
    list.commit();
}

QStringList listPictures(const Preload &preload)
{
    // With a list file named, the root is not searched: a missing file means nothing is preloaded
    // this time, while take still records what is asked for the next run.
    if (!preload.rememberedList.isEmpty())
        return readRemembered(preload.rememberedList, preload.root);
    QStringList paths;
    QDirIterator it(preload.root, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    return paths;
}

void decodeQueued(Preload *preload)
{
    QMutexLocker lock(&preload->mutex);
    while (!preload->queue.empty()) {
        const QString path = preload->queue.front();
        preload->queue.pop_front();
        auto it = preload->entries.find(path);
        // take may have removed the entry to decode it itself, leaving its path in the queue.
        if (it == preload->entries.end() || it->state != State::Queued)
            continue;
        // Marked before the lock is released, so that take waits for this picture and neither
        // removes the entry nor decodes it a second time.
        it->state = State::Decoding;
        lock.unlock();
        QImage image;
        const bool icon = isIcon(path, preload->largestArea);
        if (icon)
            image = decode(path);
        lock.relock();
        // Looked up again because the table may have changed while unlocked, which makes the
        // earlier iterator unusable.
        Entry &entry = preload->entries[path];
        entry.image = std::move(image);
        entry.state = icon ? State::Done : State::Skipped;
        // Wakes all waiters, as they share one condition but may wait for different pictures.
        preload->changed.wakeAll();
    }
}

class Decoder : public QRunnable
{
public:
    explicit Decoder(Preload *preload) : m_preload(preload) {}
    void run() override { decodeQueued(m_preload); }

private:
    Preload *m_preload;
};

// Lists what to decode, off the GUI thread, then decodes with the others it starts.
class Lister : public QRunnable
{
public:
    explicit Lister(Preload *preload) : m_preload(preload) {}

    void run() override
    {
        const QStringList paths = listPictures(*m_preload);
        QMutexLocker lock(&m_preload->mutex);
        if (!m_preload->rememberedList.isEmpty())
            m_preload->remembered = paths;
        if (!m_preload->finishing) {
            for (const QString &path : paths) {
                m_preload->queue.push_back(path);
                m_preload->entries.insert(path, Entry());
            }
        }
        // Set even when finishing or when nothing was found; otherwise a take waiting for the list
        // would not return.
        m_preload->listed = true;
        m_preload->changed.wakeAll();
        // One core stays with the GUI thread, which builds the window meanwhile; a short list
        // needs few workers (each keeps a malloc arena of its own).
        const int helpers = qMin(m_preload->pool.maxThreadCount(), int(paths.size()) / 16 + 1) - 1;
        // decodeQueued takes the same mutex, which is not recursive, so holding it here would
        // deadlock.
        lock.unlock();
        for (int i = 0; i < helpers; ++i)
            m_preload->pool.start(new Decoder(m_preload));
        decodeQueued(m_preload);
    }

private:
    Preload *m_preload;
};

} // namespace

void start(const QString &root, int largestArea, const QString &rememberedList)
{
    if (current())
        return;
    auto preload = std::make_unique<Preload>();
    preload->root = root;
    preload->largestArea = largestArea;
    preload->rememberedList = rememberedList;
    preload->pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount() - 1));
    // The worker keeps the plain pointer; moving the unique_ptr below does not move the object.
    preload->pool.start(new Lister(preload.get()));
    current() = std::move(preload);
}

// True means *image was filled from here; on false the caller has to load the picture itself. An
// entry serves one call, so a second request for the same path gives false.
bool take(const QString &path, QImage *image)
{
    Preload *preload = current().get();
    if (!preload)
        return false;
    QMutexLocker lock(&preload->mutex);
    // Recorded in the order of first asking, whether or not the picture was preloaded, since this
    // becomes the next list.
    if (isPicturePath(path, rootPrefix(preload->root)) && !preload->askedSet.contains(path)) {
        preload->askedSet.insert(path);
        preload->asked.append(path);
    }
    while (!preload->listed)
        preload->changed.wait(&preload->mutex);
    auto it = preload->entries.find(path);
    if (it == preload->entries.end())
        return false;
    if (it->state == State::Queued) {
        // Not reached by the workers yet: decoding here is quicker than waiting.
        preload->entries.erase(it);
        lock.unlock();
        if (!isIcon(path, preload->largestArea))
            return false;
        *image = decode(path);
        return true;
    }
    while (it->state == State::Decoding) {
        preload->changed.wait(&preload->mutex);
        // The wait releases the mutex, so other threads may have changed the table and the
        // iterator is fetched anew.
        it = preload->entries.find(path);
    }
    // Read before the entry is erased. A skipped picture leaves a null image in *image.
    const bool icon = it->state == State::Done;
    *image = std::move(it->image);
    preload->entries.erase(it);
    return icon;
}

void finish()
{
    std::unique_ptr<Preload> &preload = current();
    if (!preload)
        return;
    {
        // The lock ends with this block: the workers need the mutex to complete their current
        // picture, and waiting for them while holding it would hang.
        QMutexLocker lock(&preload->mutex);
        preload->finishing = true;
        preload->queue.clear();
    }
    preload->pool.waitForDone();
    // Read without the lock because the workers are done. The order counts too: the same pictures
    // asked for in another order are written again.
    if (!preload->rememberedList.isEmpty() && preload->asked != preload->remembered)
        writeRemembered(preload->rememberedList, preload->asked);
    preload.reset();
}

} // namespace PixmapPreload
