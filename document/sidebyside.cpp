/*
 * Shares numbered jobs out through one atomic counter, from which the caller and its helpers draw
 * until it passes the end. The caller then takes back unstarted helpers and waits for the rest.
 */
#include "document/sidebyside.h"

#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <vector>

namespace SideBySide {

void run(QThreadPool *pool, int count, const std::function<void(int)> &job)
{
    std::atomic<int> next{0};
    const std::function<void()> work = [&] {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1))
            job(i);
    };
    QSemaphore done;
    struct Helper : QRunnable
    {
        Helper(const std::function<void()> &work, QSemaphore &done) : work(work), done(done) {}
        void run() override
        {
            work();
            done.release();
        }
        const std::function<void()> &work;
        QSemaphore &done;
    };
    std::vector<std::unique_ptr<Helper>> started;
    // The caller is a worker too: 5 jobs on 8 threads need 4 helpers, and a single job none.
    const int wanted = qMin(pool->maxThreadCount(), count - 1);
    for (int i = 0; i < wanted; ++i) {
        started.push_back(std::make_unique<Helper>(work, done));
        // The vector owns the helpers, and tryTake() below still needs them after they have run.
        started.back()->setAutoDelete(false);
        pool->start(started.back().get());
    }
    work();
    int running = 0;
    for (const auto &helper : started) {
        if (!pool->tryTake(helper.get()))
            ++running;
    }
    // Helpers refer to this call's locals, so it must outlast them.
    done.acquire(running);
}

QThreadPool *ownPool(int maxThreads, int expiryMs)
{
    auto *threads = new QThreadPool;
    threads->setMaxThreadCount(maxThreads);
    threads->setExpiryTimeout(expiryMs);
    return threads;
}

} // namespace SideBySide
