/*
 * Runs one recognition request from lists of points to a text or an error. recognize first clears
 * the old outcome, then has an engine created and a recogniser opened, converts the strokes to
 * integer ink and asks the engine for its best text. Its ways out all lead through finish, which
 * drops the engine and emits the answer. The text and error members carry the outcome between
 * these steps, and the error stays readable after the signal.
 */
#include "recognition/handwriting/strokesrecognizer.h"

#include "app/settings/settings.h"

#include <QDebug>

#include <cmath>
#include <limits>

namespace {

// Both limits are exact as doubles: 2147483647 passes and 2147483648 does not. Converting a double
// outside the range of int would be undefined behaviour.
bool fitsInk(double value)
{
    // Ink coordinates are 32-bit integers; NaN fails both tests.
    return value >= double(std::numeric_limits<int>::min()) &&
           value < double(std::numeric_limits<int>::max()) + 1.0;
}

} // namespace

StrokesRecognizer::StrokesRecognizer(QObject *parent) : QObject(parent) {}

StrokesRecognizer::~StrokesRecognizer() = default;

QStringList StrokesRecognizer::availableLanguages()
{
    const std::unique_ptr<InkEngine> engine = InkEngine::create();
    const QStringList names = engine ? engine->recognizers() : QStringList();
    if (names.isEmpty())
        qDebug() << "System don't have any recognizers installed.";
    return names;
}

void StrokesRecognizer::recognize(const QList<QList<QPointF>> &strokes)
{
    m_text.clear();
    m_error.clear();
    if (strokes.isEmpty()) {
        // Nothing to read: answered at once, without starting the engine.
        qDebug() << "Can't recognize / Empty string";
        // The error was cleared above, so an empty request counts as answered without an error.
        finish();
        return;
    }
    if (!initRecognizer()) {
        qDebug() << "Error while initializing recognizer!";
        finish();
        return;
    }

    QList<InkStroke> ink;
    bool failed = false;
    qint64 total = 0;
    for (const QList<QPointF> &points : strokes) {
        InkStroke stroke;
        // Counted before the test, and also for strokes that are then refused. With strokes of
        // 20000 points the tenth brings the total to exactly 200000 and passes; the eleventh
        // fails, and so does every one after it.
        total += points.size();
        // A stroke that cannot be made is skipped; the others are still made.
        if (ink.size() >= MaxStrokes || total > MaxPoints || !createStroke(points, stroke)) {
            failed = true;
            continue;
        }
        ink << stroke;
    }
    // One refused stroke, even one without points, fails the whole request: the engine is never
    // asked to read a partial drawing.
    if (failed) {
        qDebug() << "Error while creating strokes.";
        m_error = tr("Error: unable to create strokes object");
        finish();
        return;
    }

    const InkEngine::Result result = m_engine->recognize(ink);
    switch (result.status) {
    // Leaves both text and error empty, unlike NoBestText, which sets an error.
    case InkEngine::Status::NoResult:
        qDebug() << "Can't recognize / Empty string";
        break;
    case InkEngine::Status::NoBestText:
        qDebug() << "Problem getting topString / Empty string";
        m_error = tr("Error: unable to recognize text");
        break;
    case InkEngine::Status::Text:
        m_text = result.text;
        qDebug().noquote() << "Recognized: " + m_text;
        break;
    }
    finish();
}

bool StrokesRecognizer::initRecognizer()
{
    m_engine = InkEngine::create();
    if (!chooseRecognizer()) {
        qDebug() << "The default recognizer is NOT installed. We can NOT reco Ink.";
        m_error = tr("Error: unable to find recognizer. Recognition for current language not installed.");
        qDebug() << "Got some ERROR while creating reco.";
        return false;
    }
    return true;
}

bool StrokesRecognizer::chooseRecognizer()
{
    if (!m_engine)
        return false;
    const QStringList names = m_engine->recognizers();
    if (names.isEmpty()) {
        qDebug() << "System don't have any recognizers installed.";
        return false;
    }
    // Read anew for every request, so a change of the setting takes effect at the next one.
    const QString wanted = Settings::instance()->hrLanguage();
    // An empty setting takes the first name; otherwise the name must match exactly. If the chosen
    // recogniser does not open, the search ends without trying another.
    for (const QString &name : names) {
        if (!wanted.isEmpty() && wanted != name)
            continue;
        if (!m_engine->open(name)) {
            qDebug() << "Error: unable to create context from recognizer.";
            return false;
        }
        qDebug().noquote() << "Using recognizer: " + name;
        return true;
    }
    return false;
}

bool StrokesRecognizer::createStroke(const QList<QPointF> &points, InkStroke &stroke)
{
    if (points.isEmpty() || points.size() > MaxPointsPerStroke)
        return false;
    stroke.reserve(points.size());
    for (const QPointF &point : points) {
        // Truncated before the range test, so the test sees the very value that is converted: 3.9
        // becomes 3 and -3.9 becomes -3.
        const double x = std::trunc(point.x());
        const double y = std::trunc(point.y());
        if (!fitsInk(x) || !fitsInk(y))
            return false;
        stroke << QPoint(int(x), int(y));
    }
    return true;
}

// Emits the single answer of a request. For an empty request no engine was created, and the reset
// does nothing.
void StrokesRecognizer::finish()
{
    // Nothing of the engine lives from one request to the next.
    m_engine.reset();
    emit recognized(m_text);
}
