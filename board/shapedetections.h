#pragma once

#include "board/recognitionhook.h"

#include <QPainterPath>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

class BPath;

// Strokes of the shape-recognition pen recognised beside the GUI thread, one after another in
// the order they were drawn: each one's result is handed to the board in a pass of the event
// loop as soon as it is known (the next frame shows it), and a board about to leave its page
// takes what is still under way at once. The stroke stays on the page until then. GUI thread
// only.
class ShapeDetections
{
public:
    struct Stroke
    {
        QPointer<BPath> item;
        int creationTime = 0;
    };
    using HandOver = std::function<void(const RecognitionHook::ShapeMaker &maker, const Stroke &stroke)>;

    explicit ShapeDetections(HandOver handOver);
    ~ShapeDetections();
    ShapeDetections(const ShapeDetections &) = delete;
    ShapeDetections &operator=(const ShapeDetections &) = delete;

    // Whether recognising the stroke is worth a thread: a small one is recognised in a moment.
    static bool worthAThread(const QPainterPath &stroke);
    void start(const QPainterPath &stroke, int creationTime, BPath *item);
    // Waits for what is under way and hands it all over now, in order.
    void finishAll();
    bool isBusy() const { return !m_jobs.empty(); }

private:
    struct Job;
    void handOverDone();

    HandOver m_handOver;
    std::deque<std::shared_ptr<Job>> m_jobs;
};
