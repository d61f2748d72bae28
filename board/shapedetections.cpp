#include "board/shapedetections.h"

#include "document/sidebyside.h"

#include <QCoreApplication>
#include <QRunnable>
#include <QThreadPool>

#include <future>

namespace {

// Below this box, in square pixels, a stroke is recognised within a millisecond or two.
constexpr double LeastAreaApart = 40000;

// One stroke at a time: a recognition shares its templates out over threads of its own.
QThreadPool *recognitionThread()
{
    static QThreadPool *pool = SideBySide::ownPool(1, 10000);
    return pool;
}

} // namespace

struct ShapeDetections::Job
{
    QPainterPath path;
    Stroke stroke;
    RecognitionHook::ShapeMaker maker;
    std::promise<void> made;
    std::future<void> done = made.get_future();
    // null once the detections are gone; read and cleared on the GUI thread only
    ShapeDetections *owner = nullptr;
};

ShapeDetections::ShapeDetections(HandOver handOver) : m_handOver(std::move(handOver)) {}

ShapeDetections::~ShapeDetections()
{
    // a recognition under way finishes on its own and hands nothing over
    for (const std::shared_ptr<Job> &job : m_jobs)
        job->owner = nullptr;
}

bool ShapeDetections::worthAThread(const QPainterPath &stroke)
{
    const QRectF box = stroke.controlPointRect();
    return box.width() * box.height() >= LeastAreaApart;
}

void ShapeDetections::start(const QPainterPath &stroke, int creationTime, BPath *item)
{
    auto job = std::make_shared<Job>();
    job->path = stroke;
    job->stroke.item = item;
    job->stroke.creationTime = creationTime;
    job->owner = this;
    m_jobs.push_back(job);
    recognitionThread()->start(QRunnable::create([job] {
        job->maker = RecognitionHook::recognizeShape(job->path);
        job->made.set_value();
        const std::weak_ptr<Job> known = job;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [known] {
                if (const std::shared_ptr<Job> ready = known.lock()) {
                    if (ready->owner)
                        ready->owner->handOverDone();
                }
            },
            Qt::QueuedConnection);
    }));
}

void ShapeDetections::handOverDone()
{
    while (!m_jobs.empty() &&
           m_jobs.front()->done.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        const std::shared_ptr<Job> job = m_jobs.front();
        m_jobs.pop_front();
        job->owner = nullptr;
        m_handOver(job->maker, job->stroke);
    }
}

void ShapeDetections::finishAll()
{
    while (!m_jobs.empty()) {
        m_jobs.front()->done.wait();
        handOverDone();
    }
}
