#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPainterPath>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QVector>

class BPath;
class InkMask;

// Template matching of one finished stroke: the stroke is drawn into a small picture of its
// bounding box, every class has template points and a template picture of that size, and the
// class with the lowest mean ink distance (both ways) wins when it scores below the threshold.
// Subclasses give the classes; a recogniser keeps only the box and picture of the last stroke.
class ShapeRecognizer : public QObject
{
    Q_OBJECT
public:
    explicit ShapeRecognizer(QObject *parent = nullptr);

    // The class of the stroke, or -1 when none scores below the threshold. The path is the
    // finished stroke, curves already flattened by the caller.
    int recognize(const QPainterPath &path);

    // A new object of the class, shaped in the box of the last recognised stroke; null here.
    virtual BPath *createShape(int classIndex);

    QRectF boundingBox() const { return m_boundingBox; }
    QImage strokeImage() const { return m_strokeImage; }

    // Distance in pixels from an integer point to the nearest ink: square rings of growing
    // radius, clamped into the image, up to 60; 120 when no ring holds ink.
    static int inkDistance(const QImage &image, int x, int y);
    static bool isInk(const QImage &image, int x, int y);

    // The score threshold: a class must score strictly below it.
    static constexpr double ScoreLimit = 42.0;

protected:
    // A class decided before scoring, or -1.
    virtual int preCheck(const QPainterPath &path);
    // Every class's template points and picture at once (none by default).
    virtual QHash<int, QVector<QPoint>> pointTemplates(QSize size);
    virtual QHash<int, QImage> imageTemplates(QSize size);
    // The classes scored at this size, in order, and one class's template points and picture: each
    // class is built and scored beside the others, on any thread. By default all are taken from the
    // lists above; a recognizer that builds one class at a time gives these three instead.
    virtual QVector<int> templateClasses(QSize size);
    virtual QVector<QPoint> pointTemplate(int index, QSize size);
    virtual QImage imageTemplate(int index, QSize size);
    // The classes 0 to count - 1.
    static QVector<int> classesUpTo(int count);

private:
    void renderStroke(const QPainterPath &path);
    // d1: from the class's template points to the stroke's ink; 2147483647.0 without points.
    static double meanInkDistance(const QVector<QPoint> &points, const InkMask &strokeInk);
    // d2: from every element of the stroke (in box coordinates) to the template's ink.
    static double meanTemplateDistance(const QPainterPath &path, const InkMask &templateInk);

    QRectF m_boundingBox;
    QImage m_strokeImage;
    // the lists of all templates, for the classes taken from them
    QHash<int, QVector<QPoint>> m_points;
    QHash<int, QImage> m_images;
};
