#include "widgets/pixmappreload.h"

#include <QDirIterator>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QRunnable>
#include <QThreadPool>
#include <QWaitCondition>

#include <deque>
#include <memory>

namespace PixmapPreload {
namespace {

enum class State { Queued, Decoding, Done, Skipped };

struct Entry
{
    State state = State::Queued;
    QImage image;
};

struct Preload
{
    int largestArea = 0;
    QMutex mutex;
    QWaitCondition decoded;
    std::deque<QString> queue;
    QHash<QString, Entry> entries;
    QThreadPool pool;
};

std::unique_ptr<Preload> &current()
{
    static std::unique_ptr<Preload> preload;
    return preload;
}

QImage decode(const QString &path)
{
    QImageReader reader(path);
    return reader.read();
}

// Page backgrounds are left to the code that shows them; a header is read on a worker, not here.
bool isIcon(const QString &path, int largestArea)
{
    const QSize size = QImageReader(path).size();
    return size.isValid() && size.width() * size.height() <= largestArea;
}

class Worker : public QRunnable
{
public:
    explicit Worker(Preload *preload) : m_preload(preload) {}

    void run() override
    {
        QMutexLocker lock(&m_preload->mutex);
        while (!m_preload->queue.empty()) {
            const QString path = m_preload->queue.front();
            m_preload->queue.pop_front();
            auto it = m_preload->entries.find(path);
            if (it == m_preload->entries.end() || it->state != State::Queued)
                continue;
            it->state = State::Decoding;
            lock.unlock();
            QImage image;
            const bool icon = isIcon(path, m_preload->largestArea);
            if (icon)
                image = decode(path);
            lock.relock();
            Entry &entry = m_preload->entries[path];
            entry.image = std::move(image);
            entry.state = icon ? State::Done : State::Skipped;
            m_preload->decoded.wakeAll();
        }
    }

private:
    Preload *m_preload;
};

} // namespace

void start(const QString &root, int largestArea)
{
    if (current())
        return;
    auto preload = std::make_unique<Preload>();
    preload->largestArea = largestArea;
    QDirIterator it(root, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        preload->queue.push_back(path);
        preload->entries.insert(path, Entry());
    }
    // One core stays with the GUI thread, which builds the window meanwhile.
    const int workers = qMax(1, QThread::idealThreadCount() - 1);
    preload->pool.setMaxThreadCount(workers);
    for (int i = 0; i < workers; ++i)
        preload->pool.start(new Worker(preload.get()));
    current() = std::move(preload);
}

bool take(const QString &path, QImage *image)
{
    Preload *preload = current().get();
    if (!preload)
        return false;
    QMutexLocker lock(&preload->mutex);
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
        preload->decoded.wait(&preload->mutex);
        it = preload->entries.find(path);
    }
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
        QMutexLocker lock(&preload->mutex);
        preload->queue.clear();
    }
    preload->pool.waitForDone();
    preload.reset();
}

} // namespace PixmapPreload
