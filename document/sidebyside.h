#pragma once

#include <functional>

class QThreadPool;

// Work shared out between a pool's threads and the thread that asks for it.
namespace SideBySide {

// Runs job(0) ... job(count - 1) on the pool's threads, the calling thread taking jobs too, and
// returns once all are done. A helper the pool has not started by the time the jobs are done is
// taken back, so the caller never waits for a thread to come free: a job may share out work of
// its own on the same pool.
void run(QThreadPool *pool, int count, const std::function<void(int)> &job);

// A pool of the caller's own, so that work queued in the global one (pictures being read) never
// holds up its jobs; its threads go after being idle for the given time. Made once, kept until exit.
QThreadPool *ownPool(int maxThreads, int expiryMs);

} // namespace SideBySide
