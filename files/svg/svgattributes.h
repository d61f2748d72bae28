#pragma once

#include <QColor>
#include <QGradient>
#include <QHash>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QVector>
#include <QXmlStreamAttributes>

class QImage;
class QXmlStreamReader;
class QXmlStreamWriter;

// Attribute tables and the text forms of numbers, colours, point lists, path data and transforms
// shared by the SVG object codec and the formats built on it.
namespace Svg {

// Process-wide, built on first use and never changed afterwards.
const QHash<QString, QString> &svgCssNames();
const QHash<QString, QString> &svgTagReplacements();
const QHash<QString, Qt::PenCapStyle> &svgLineCaps();
const QHash<QString, Qt::PenJoinStyle> &svgLineJoins();
const QHash<QString, QGradient::Spread> &svgSpreadMethods();
const QHash<int, QString> &svgAlignments();
const QStringList &svgShapeElements();
const QStringList &svgTextElements();

// A number in user units, read as float; a length with an absolute unit (px, pt, pc, in, cm, mm)
// is converted. Unreadable text, other suffixes and values that are not finite read as 0.
float number(const QString &text);
float numberAttribute(const QXmlStreamAttributes &attributes, const QString &name);
// Truncation toward zero that stays defined for any value (clamped to the int range); a value
// within a millionth of a whole number is that number.
int truncated(double value);

// The numbers of a list as SVG writes them: separated by spaces, a comma, or only by the sign or
// the second point that starts the next one ("0-1-1", "-384.57-499.8", ".5.5"). A number keeps
// its unit suffix; text that is no number is one entry of its own (which reads as 0).
QStringList numberTokens(const QString &text);
// The points of a "points" list: pairs of numbers in any of those separations; a number left
// without its pair is dropped.
QVector<QPointF> pointList(const QString &text);

QString svgToCssName(const QString &name);
void putPointsFromString(QVector<QPointF> &points, const QString &text, const QString &pairSeparator,
                         const QString &coordinateSeparator);
bool parsePathData(QPainterPath &path, const QString &text);
// A transform list in SVG order. transposedMatrix reads "matrix" with its second and third numbers
// exchanged, as the program's older IWB files wrote them.
QTransform parseTransformList(const QString &text, bool transposedMatrix = false);
// The transform as "translate rotate skewX scale" terms, which no reader can take in another order;
// empty for the identity. A transform that flattens the plane stays a "matrix".
QString transformTerms(const QTransform &transform);
// The element's attributes with the presentation properties its "style" attribute gives, which
// win over the attributes of the same name.
QXmlStreamAttributes presentationAttributes(const QXmlStreamReader &reader);
// Whether the attributes give fill, stroke or opacity.
bool hasPaintAttributes(const QXmlStreamAttributes &attributes);
// The text properties an element passes on to the texts it holds: its own over those it got.
QXmlStreamAttributes inheritedTextAttributes(const QXmlStreamAttributes &inherited,
                                             const QXmlStreamAttributes &own);
// The element's own attributes with those it inherits where it has none of its own.
QXmlStreamAttributes withInherited(const QXmlStreamAttributes &own, const QXmlStreamAttributes &inherited);
float readNumberAttribute(QXmlStreamReader &reader, const QString &name, float defaultValue, float base);
QColor parseSvgColor(const QString &text);

void pathToPointsText(const QPainterPath &path, QString &text);
void pathToPathData(const QPainterPath &path, QString &text, bool sampleCurves);
void writeNumberList(const QVector<qreal> &numbers, QString &text, const QString &separator, qreal factor);
QTransform transformWithItemRotation(const QTransform &transform, const QRectF &rect);
// One "image" element that embeds the picture as PNG data.
void writeImageData(const QImage &image, QXmlStreamWriter *writer);

} // namespace Svg
