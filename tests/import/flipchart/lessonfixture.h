#pragma once

#include "flipchartwriter.h"

#include <QColor>
#include <QList>
#include <QPointF>

#include <functional>

// The first page of the lesson: a coloured background, a rectangle that links to the next page, an
// ellipse, a line with arrows at both ends, a dotted line and a styled text of two paragraphs that
// fades in. Returns the page's index in the builder and the elements' ids.
struct LessonPage
{
    int page = 0;
    quint32 rectangle = 0;
    quint32 ellipse = 0;
    quint32 arrow = 0;
    quint32 line = 0;
    quint32 text = 0;
};
LessonPage addLessonPage(FlipchartWriter::Builder &builder);

// The three-page lesson of the import tests, with the values written into it.
struct Lesson
{
    Lesson();

    FlipchartWriter::Builder builder;
    // Page 1: as addLessonPage makes it.
    quint32 rectangle = 0;
    quint32 ellipse = 0;
    quint32 arrow = 0;
    quint32 line = 0;
    quint32 text = 0;
    // Page 2: a grid, and a picture that links to a web page.
    quint32 picture = 0;
    // Page 3: a picture as its background, and a triangle.
    quint32 backgroundPicture = 0;
    quint32 triangle = 0;

    static const QColor background;
    static const QString html;
    static const QString webAddress;
    static QList<QPointF> ellipsePoints();
};

// A flipchart of that many pages whose containers all hold the records of the first page's
// rectangle (its element and its outline) once more; change may alter the outline's stream bytes
// first, given the element's id.
QByteArray pagesSharingRecords(int pages,
                               const std::function<void(QByteArray &outline, quint32 element)> &change = {});

// A PNG picture of one colour.
QByteArray pngPicture(const QSize &size, const QColor &colour);
