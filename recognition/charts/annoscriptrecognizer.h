#pragma once

#include "document/bobject.h"
#include "document/bproperties.h"
#include "recognition/shapes/generalshapesrecognizer.h"

#include <QLineF>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

class BPath;
class HandRecognitionText;

// The strokes of a pending drawing stay on the page, where a page that goes, undo or an update
// may delete them behind the recogniser's back: a guarded entry then reads null.
using GuardedStrokes = QList<QPointer<BPath>>;

namespace ChartStrokes {
// The strokes among the objects, guarded; other objects are left out.
GuardedStrokes guarded(const BObjectList &objects);
// The strokes still there, as page objects.
BObjectList alive(const GuardedStrokes &strokes);
} // namespace ChartStrokes

// The base of the recognisers of the chart tools: the shape recogniser that classifies single
// strokes, the handwriting reader for numbers and labels, the user's hints and the geometry
// helpers. Whatever a recogniser wants on or off the page it emits as object lists.
class AnnoscriptRecognizer : public QObject
{
    Q_OBJECT
public:
    explicit AnnoscriptRecognizer(QObject *parent = nullptr);
    ~AnnoscriptRecognizer() override;

    // A stroke drawn in text-entry mode; a recogniser without text handling of its own takes it
    // as any other stroke.
    virtual bool addDescription(BObject *stroke, const QPainterPath &path)
    {
        return processStroke(stroke, path);
    }

    QString recognizedText() const { return m_recognizedText; }
    // A reading of handwriting is under way: its loop lets other input in, which the
    // recognisers turn away (a clear still ends the drawing).
    bool isReading() const { return m_reading; }

    // The direction from one point to another in radians: 0 to the right, pi/2 downwards,
    // -pi/2 upwards and -pi to the left, within (-3pi/2, pi/2].
    static double lineAngle(const QPointF &from, const QPointF &to);
    // Radians of lineAngle as degrees within (0, 360]; 0 gives 360.
    static double toDegrees(double radians);
    // Two angles in degrees, the difference folded into [0, 180] in whole degrees.
    static double angleDifference(double a, double b);
    static double distance(const QPointF &p, const QPointF &q);
    // A stroke of a line class taken as the diagonal of its box: a falling line (class 2) from the
    // bottom-right to the top-left corner, a rising one (class 3) from the bottom-left to the
    // top-right corner.
    static QLineF lineOfBox(int shapeClass, const QRectF &box);
    // Directions in degrees of (0, 360] within 10 degrees, bounds included, of the horizontal
    // ([180, 190] or [350, 360]) and of the vertical ([260, 280]).
    static bool isHorizontal(double degrees);
    static bool isVertical(double degrees);
    // A hint to the user: an error notification titled "Annoscript", and a log line.
    static void showMessage(const QString &text);

public slots:
    // True: the recogniser keeps the stroke; false: the caller deletes it.
    virtual bool processStroke(BObject *stroke, const QPainterPath &path) = 0;
    virtual void buildChart() = 0;
    virtual void clear() = 0;
    void runTextRecognition();
    void textRecognized(QString text);

signals:
    void textIsReady();
    void recognitionFinished(BObjectList objectsToAdd, BObjectList objectsToRemove);
    void processAuxilaryObjects(BObjectList objectsToAdd, BObjectList objectsToRemove);
    void descriptionTimerTimeout();

protected:
    // Reads numberPath (number mode) or the strokes of textStrokes (text-entry mode) into
    // recognizedText: a 100 ms single-shot runTextRecognition and a local loop until textIsReady.
    // False when the drawing was cleared meanwhile: what the caller held of it is gone.
    bool readHandwriting();
    // The same for paths taken before their strokes were let go, read as text or as a number
    // (look-alike letters become digits).
    bool readPaths(const QList<QPainterPath> &paths, bool asText);
    // Each group of label strokes read as one label (text-entry mode on). The labels come by the
    // groups' keys, ascending: the horizontal centre of a group's first stroke; for an empty group
    // the key before it plus 0.1, or -100 for the first. A key met twice gives its last text twice.
    // False when the drawing was cleared meanwhile.
    bool readLabels(const QList<BObjectList> &groups, QStringList &labels);
    // While a reading is under way: logged, and true.
    bool refusesWhileReading(const char *what) const;
    // The pending drawing is dropped: a reading under way reports it.
    void dropDrawing() { ++m_drawing; }
    static bool isTextEntryMode();
    static void setTextEntryMode(bool active);
    // A reading that is no value: empty, or exactly "-", "|", "/" or a backslash (a lone stroke).
    static bool isNoValue(const QString &text);

    // A value stroke read as a number (its path as numberPath) for a drawing that must still be
    // pending once the reading is over.
    enum class ValueReading { Gone, NoValue, NotANumber, Number };
    ValueReading readValue(BPath *stroke, const QPainterPath &path, const std::function<bool()> &stillPending,
                           QString &text);

    // Of the charts, the one whose area (area(chart) as a rectangle) has its centre nearest the
    // centre of path; null when there is none.
    template <typename Chart, typename Area>
    static std::shared_ptr<Chart> nearestChart(const std::vector<std::shared_ptr<Chart>> &charts,
                                               const QPainterPath &path, Area area)
    {
        const QPointF centre = path.controlPointRect().normalized().center();
        std::shared_ptr<Chart> nearest;
        double best = std::numeric_limits<double>::max();
        for (const std::shared_ptr<Chart> &chart : charts) {
            const double d = distance(centre, area(*chart).center());
            if (d < best) {
                best = d;
                nearest = chart;
            }
        }
        return nearest;
    }
    // A description with no chart to belong to: the user is told and the stroke goes. False.
    bool refuseDescription(BObject *stroke);

    GeneralShapesRecognizer m_shapeRecognizer;
    HandRecognitionText *m_textRecognizer = nullptr;
    QString m_recognizedText;
    QPainterPath m_numberPath;
    GuardedStrokes m_textStrokes;

private:
    QList<QPainterPath> pathsToRead() const;

    bool m_reading = false;
    bool m_readingTextMode = false;
    QList<QPainterPath> m_readingPaths;
    quint64 m_drawing = 0;
};
