#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

// One stroke as an ink engine takes it: its points in ink coordinates, whole numbers.
using InkStroke = QVector<QPoint>;

// The engine behind the handwriting reader: it lists the installed recognisers, opens one by
// name and reads a set of strokes as one line of text, synchronously. An engine serves one
// request at a time; StrokesRecognizer makes one per request.
class InkEngine
{
public:
    enum class Status {
        NoResult,   // the recognition failed or found nothing
        NoBestText, // it ran, but its best text could not be had
        Text
    };
    struct Result
    {
        Status status = Status::NoResult;
        QString text;
    };

    virtual ~InkEngine();

    // The installed recognisers that read at least one language, in the engine's order.
    virtual QStringList recognizers() = 0;
    // Opens the recogniser of that name for the next recognitions; false when it cannot.
    virtual bool open(const QString &name) = 0;
    virtual Result recognize(const QList<InkStroke> &strokes) = 0;

    // The engine the program uses is registered by its own file; tests put a scripted one in
    // its place. setFactory returns the factory it replaces.
    using Factory = std::function<std::unique_ptr<InkEngine>()>;
    static Factory setFactory(Factory factory);
    // A new engine, or null when none is registered.
    static std::unique_ptr<InkEngine> create();
};
