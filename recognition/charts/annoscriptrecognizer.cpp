/*
 * Reads handwriting as digits or label text for the chart recognisers and holds the geometry and
 * stroke-guarding helpers they share. A reading waits in a local event loop in readPaths until the
 * text recogniser answers through m_recognizedText. As that loop lets other events run, the paths
 * and the mode are fixed beforehand, a second reading is turned away, and a drawing counter shows
 * whether the drawing was dropped meanwhile. Callers check the result before they touch anything
 * they held.
 */
#include "recognition/charts/annoscriptrecognizer.h"

#include "app/messages/notification.h"
#include "document/bpath.h"
#include "document/toolselection.h"
#include "recognition/charts/chartlabels.h"
#include "recognition/handwriting/handrecognitiontext.h"
#include "recognition/handwriting/lookalikes.h"

#include <QDebug>
#include <QEventLoop>
#include <QTimer>

#include <QMap>

#include <algorithm>
#include <cmath>

namespace ChartStrokes {

GuardedStrokes guarded(const BObjectList &objects)
{
    GuardedStrokes strokes;
    for (BObject *object : objects) {
        if (auto *stroke = dynamic_cast<BPath *>(object))
            strokes.append(stroke);
    }
    return strokes;
}

BObjectList alive(const GuardedStrokes &strokes)
{
    BObjectList objects;
    for (const QPointer<BPath> &stroke : strokes) {
        // Deleted strokes are skipped, so indexes into the result need not match those of the
        // guarded list.
        if (stroke)
            objects.append(stroke.data());
    }
    return objects;
}

} // namespace ChartStrokes

namespace {
// The pause before a reading starts, so that the stroke just drawn is shown first.
constexpr int ReadingDelayMs = 100;
} // namespace

AnnoscriptRecognizer::AnnoscriptRecognizer(QObject *parent) : QObject(parent)
{
    m_textRecognizer = new HandRecognitionText(this);
    connect(m_textRecognizer, &HandRecognitionText::recognized, this, &AnnoscriptRecognizer::textRecognized);
}

AnnoscriptRecognizer::~AnnoscriptRecognizer() = default;

double AnnoscriptRecognizer::lineAngle(const QPointF &from, const QPointF &to)
{
    return std::atan2(to.x() - from.x(), from.y() - to.y()) - M_PI / 2;
}

double AnnoscriptRecognizer::toDegrees(double radians)
{
    // One added turn is enough because lineAngle stays above -3pi/2: straight up, -pi/2, becomes
    // 270.
    const double r = radians > 0 ? radians : radians + 2 * M_PI;
    return r * 360 / (2 * M_PI);
}

double AnnoscriptRecognizer::angleDifference(double a, double b)
{
    // The fraction is cut off before the folding. For 350 and 10, (340 + 180) % 360 - 180 is -20,
    // so the result is 20, the short way round.
    const int whole = int(std::trunc(std::fabs(a - b)));
    return std::abs((whole + 180) % 360 - 180);
}

double AnnoscriptRecognizer::distance(const QPointF &p, const QPointF &q)
{
    return std::sqrt((p.x() - q.x()) * (p.x() - q.x()) + (p.y() - q.y()) * (p.y() - q.y()));
}

QLineF AnnoscriptRecognizer::lineOfBox(int shapeClass, const QRectF &box)
{
    if (shapeClass == GeneralShapesRecognizer::LineRising)
        return QLineF(box.bottomLeft(), box.topRight());
    // Any class but LineRising counts as falling. Both lines run from the bottom of the box to its
    // top, so for a normalised box toDegrees puts them within [180, 360].
    return QLineF(box.bottomRight(), box.topLeft());
}

bool AnnoscriptRecognizer::isHorizontal(double degrees)
{
    // Ranges on one side of the horizontal are enough for the upward lines of lineOfBox: a rising
    // box 100 wide and 10 high gives about 354 degrees.
    return (degrees >= 180 && degrees <= 190) || (degrees >= 350 && degrees <= 360);
}

bool AnnoscriptRecognizer::isVertical(double degrees)
{
    return degrees >= 260 && degrees <= 280;
}

void AnnoscriptRecognizer::showMessage(const QString &text)
{
    qDebug().noquote() << "Annoscript:" << text;
    Notification::instance()->errorNotification(QStringLiteral("Annoscript"), text);
}

bool AnnoscriptRecognizer::isTextEntryMode()
{
    return ToolSelection::instance()->isAnnoscriptTextEditActive();
}

void AnnoscriptRecognizer::setTextEntryMode(bool active)
{
    ToolSelection::instance()->setAnnoscriptTextEditActive(active);
}

bool AnnoscriptRecognizer::isNoValue(const QString &text)
{
    return text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("|") ||
           text == QLatin1String("/") || text == QLatin1String("\\");
}

AnnoscriptRecognizer::ValueReading AnnoscriptRecognizer::readValue(BPath *stroke, const QPainterPath &path,
                                                                   const std::function<bool()> &stillPending,
                                                                   QString &text)
{
    // The stroke may be deleted while the reading runs its event loop, hence the guard.
    // stillPending is asked after the loop, since an earlier answer could be out of date; on Gone,
    // text keeps its old content.
    QPointer<BPath> guard(stroke);
    m_numberPath = path;
    if (!readHandwriting() || !guard || !stillPending())
        return ValueReading::Gone;
    text = m_recognizedText;
    if (isNoValue(text))
        return ValueReading::NoValue;
    bool number = false;
    text.toDouble(&number);
    return number ? ValueReading::Number : ValueReading::NotANumber;
}

bool AnnoscriptRecognizer::refuseDescription(BObject *stroke)
{
    showMessage(tr("Can't find chart base for description"));
    emit processAuxilaryObjects({}, {stroke});
    return false;
}

QList<QPainterPath> AnnoscriptRecognizer::pathsToRead() const
{
    if (!isTextEntryMode())
        return {m_numberPath};
    QList<QPainterPath> paths;
    for (const QPointer<BPath> &stroke : m_textStrokes) {
        if (stroke)
            paths.append(stroke->path());
    }
    return paths;
}

void AnnoscriptRecognizer::runTextRecognition()
{
    m_textRecognizer->recognizePaths(m_reading ? m_readingPaths : pathsToRead());
}

void AnnoscriptRecognizer::textRecognized(QString text)
{
    // A mode switch made during the loop must not change how the answer is treated, so the mode
    // kept at the start decides. The text is stored before textIsReady ends the loop.
    const bool textMode = m_reading ? m_readingTextMode : isTextEntryMode();
    m_recognizedText = textMode ? text : LookAlikes::asDigit(text);
    emit textIsReady();
}

bool AnnoscriptRecognizer::readHandwriting()
{
    return readPaths(pathsToRead(), isTextEntryMode());
}

bool AnnoscriptRecognizer::readPaths(const QList<QPainterPath> &paths, bool asText)
{
    // A nested reading would overwrite the paths, the mode and the text of the one still waiting.
    if (m_reading) {
        qWarning() << "AnnoscriptRecognizer: a reading is under way already";
        return false;
    }
    // dropDrawing raises the counter, so the comparison after the loop notices a clear even if a
    // new drawing has begun by then.
    const quint64 drawing = m_drawing;
    // The paths and the mode as they are now: the strokes, the mode and the drawing may all
    // change while the loop below lets input in.
    m_readingPaths = paths;
    m_readingTextMode = asText;
    m_recognizedText.clear();
    m_reading = true;
    QEventLoop loop;
    connect(this, &AnnoscriptRecognizer::textIsReady, &loop, &QEventLoop::quit);
    QTimer::singleShot(ReadingDelayMs, this, &AnnoscriptRecognizer::runTextRecognition);
    loop.exec();
    m_reading = false;
    m_readingPaths.clear();
    if (drawing != m_drawing) {
        qDebug() << "AnnoscriptRecognizer: the drawing was cleared while it was read";
        return false;
    }
    return true;
}

bool AnnoscriptRecognizer::refusesWhileReading(const char *what) const
{
    if (!m_reading)
        return false;
    qDebug() << "AnnoscriptRecognizer:" << what << "while a reading is under way is ignored";
    return true;
}

bool AnnoscriptRecognizer::readLabels(const QList<BObjectList> &groups, QStringList &labels)
{
    // Keys and paths first: the strokes may go while the first label is read.
    QList<double> keys;
    QList<QList<QPainterPath>> paths;
    for (const BObjectList &group : groups) {
        // With an empty group, one centred at 40 and another empty one, the keys are -100, 40 and
        // 40.1, which keeps the empty labels in their places.
        const double key = !group.isEmpty() ? ChartLabels::centreX(group.first())
                           : keys.isEmpty() ? -100.0
                                            : keys.last() + 0.1;
        keys.append(key);
        QList<QPainterPath> groupPaths;
        for (const QPointer<BPath> &stroke : ChartStrokes::guarded(group))
            groupPaths.append(stroke->path());
        paths.append(groupPaths);
    }
    setTextEntryMode(true);
    QMap<double, QString> texts;
    for (int i = 0; i < keys.size(); ++i) {
        // Labels are appended after the last reading, so a failure leaves the caller's list
        // untouched; text-entry mode stays on either way.
        if (!readPaths(paths.at(i), true))
            return false;
        texts.insert(keys.at(i), m_recognizedText);
    }
    // Sorted only now, because the loop above pairs keys with paths by index.
    std::sort(keys.begin(), keys.end());
    for (const double key : qAsConst(keys))
        labels.append(texts.value(key));
    return true;
}
