/*
 * Animates one property of one page object between two serialized values. The page, object id,
 * property name, texts and duration are set first; parseValues then turns the texts into start and
 * end values, whose type largely decides how interpolated computes a frame. Qt calls interpolated
 * as the animation's time moves, and onBaseValueChanged passes each new value on with the property
 * name and object id. Path steps also look up the live object on the page, because its tool type
 * selects the way of drawing.
 */
#include "objects/replay/bpropertyanimation.h"

#include "document/bobject.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/propertykeys.h"
#include "document/streamvalue.h"

#include <QBrush>
#include <QDebug>
#include <QPen>
#include <QTransform>

#include <limits>

namespace {

// The head Qt's rich-text export writes before the body.
const char HtmlHead[] = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
                        "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
                        "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
                        "p, li { white-space: pre-wrap; }\n"
                        "</style></head>";

// Callers multiply in 64 bits and clamp here, so a long step cannot overflow int, and a negative
// product becomes 0.
int clampedDuration(qint64 milliseconds)
{
    return int(qBound<qint64>(0, milliseconds, std::numeric_limits<int>::max()));
}

// The size qCompress wrote in front of the data: what unpacking would allocate.
quint32 packedSize(const QByteArray &packed)
{
    if (packed.size() < 4)
        return 0;
    const auto *b = reinterpret_cast<const uchar *>(packed.constData());
    // The length is big-endian: the bytes 00 10 00 00 give 1048576, which is exactly the limit and
    // still accepted.
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

QString unpackedState(const QString &part)
{
    if (part.isEmpty())
        return QString();
    const QByteArray packed = QByteArray::fromBase64(part.toUtf8());
    // The check must come before qUncompress, which allocates by this header and not by the amount
    // of data that really follows.
    if (packedSize(packed) > quint32(BPropertyAnimation::MaximumHtmlStateBytes)) {
        qDebug() << "Replay: a text state larger than" << BPropertyAnimation::MaximumHtmlStateBytes
                 << "bytes is left out";
        return QString();
    }
    return QString::fromUtf8(qUncompress(packed));
}

// Both values of a step read from their texts; from scratch the start keeps its default.
template <typename T>
bool readBoth(const QString &fromText, const QString &toText, bool fromScratch, T &from, T &to)
{
    return (fromScratch || readStreamValue(fromText, from)) && readStreamValue(toText, to);
}

QTransform blend(const QTransform &a, const QTransform &b, double p)
{
    // The nine elements are mixed independently: an m11 going from 1 to 3 is 1.5 at progress 0.25.
    const auto mix = [p](double from, double to) { return from * (1 - p) + to * p; };
    return QTransform(mix(a.m11(), b.m11()), mix(a.m12(), b.m12()), mix(a.m13(), b.m13()),
                      mix(a.m21(), b.m21()), mix(a.m22(), b.m22()), mix(a.m23(), b.m23()),
                      mix(a.m31(), b.m31()), mix(a.m32(), b.m32()), mix(a.m33(), b.m33()));
}

} // namespace

BPropertyAnimation::BPropertyAnimation(QObject *parent) : QVariantAnimation(parent)
{
    // The class's own three-argument signal hides the base signal of the same name, so the base
    // one is named in full and picked by its argument.
    connect(this, qOverload<const QVariant &>(&QVariantAnimation::valueChanged), this,
            &BPropertyAnimation::onBaseValueChanged);
}

void BPropertyAnimation::setBaseDuration(int milliseconds)
{
    // Qt refuses a negative duration and would keep the old one; with the clamp both durations
    // stay equal.
    m_baseDuration = qMax(0, milliseconds);
    setDuration(m_baseDuration);
}

void BPropertyAnimation::setPage(BPage *page)
{
    m_page = page;
}

BObject *BPropertyAnimation::object() const
{
    // The page is held by a QPointer, so a destroyed page gives null here instead of a dangling
    // pointer.
    return m_page ? m_page->findObject(m_objectId, false) : nullptr;
}

void BPropertyAnimation::onBaseValueChanged(const QVariant &newValue)
{
    emit valueChanged(newValue, m_propertyName, m_objectId);
}

// A false result leaves the start value, end value and duration as they were, because they are set
// only after the checks have passed.
bool BPropertyAnimation::parseValues(bool fromScratch)
{
    const QString &key = m_propertyName;
    // Equal texts normally mean no change, but an html step may pass through intermediate states
    // and come back to the same text.
    const bool textWithStates = key == Keys::HtmlText && !m_htmlStatesText.isEmpty();
    if (m_toText == m_fromText && !textWithStates)
        return false;
    if (key == Keys::Path)
        return parsePath(fromScratch);
    if (key == Keys::HtmlText)
        return parseHtml(fromScratch);
    if (key == Keys::Brush) {
        QBrush from;
        QBrush to;
        if (!readBoth(m_fromText, m_toText, fromScratch, from, to) || from.color() == to.color())
            return false;
        setStartValue(from.color());
        setEndValue(to.color());
        return true;
    }
    if (key == Keys::Pen) {
        QPen from;
        QPen to;
        if (!readBoth(m_fromText, m_toText, fromScratch, from, to))
            return false;
        // Colour takes precedence: if both colour and width differ, only the colour is animated.
        // The width is compared and animated with integer precision.
        if (from.color() != to.color()) {
            setStartValue(from.color());
            setEndValue(to.color());
            return true;
        }
        if (from.width() == to.width())
            return false;
        setStartValue(from.width());
        setEndValue(to.width());
        return true;
    }
    if (key == Keys::Transform) {
        QTransform from;
        QTransform to;
        if (!readBoth(m_fromText, m_toText, fromScratch, from, to) || from == to)
            return false;
        setStartValue(from);
        setEndValue(to);
        return true;
    }
    if (key == Keys::FileSource || key == Keys::Pixmap || key == Keys::DeleteObject ||
        key == Keys::AnimationEraserParent) {
        // These texts are not blended. They give the step valid end points, while interpolated
        // reports the bare progress.
        setStartValue(m_fromText);
        setEndValue(m_toText);
        return true;
    }
    return false;
}

bool BPropertyAnimation::parsePath(bool fromScratch)
{
    QPainterPath from;
    QPainterPath to;
    // An empty start text is allowed and leaves an empty path, so the drawing then begins at the
    // target's first point.
    if (!fromScratch && !m_fromText.isEmpty() && !readStreamValue(m_fromText, from))
        return false;
    if (!readStreamValue(m_toText, to))
        return false;
    BObject *target = object();
    const int type = target ? target->objectType() : 0;
    if (type == ToolSelection::T_PEN_LASER)
        return false;
    if (!fromScratch && (type == ToolSelection::T_LINE_PARALLEL || type == ToolSelection::T_LINE_WAVE))
        return false;
    if (from == to)
        return false;
    // The duration set beforehand counts as the time for one segment: 4 elements at 100 ms give
    // 300 ms. Parsing the same step a second time would multiply it again. A path without elements
    // gives a negative product, clamped to 0.
    if (fromScratch && type == ToolSelection::T_LINE_LINE) {
        auto *line = dynamic_cast<BPath *>(target);
        const int elements = line ? line->path().elementCount() : to.elementCount();
        setBaseDuration(clampedDuration(qint64(elements - 1) * duration()));
    }
    setStartValue(QVariant::fromValue(from));
    setEndValue(QVariant::fromValue(to));
    return true;
}

bool BPropertyAnimation::parseHtml(bool fromScratch)
{
    const QString from = fromScratch ? QString() : m_fromText;
    if (from == m_toText && m_htmlStatesText.isEmpty())
        return false;
    buildHtmlStates(from);
    // The states must be built first, as their number sets the duration. Two packed parts give 1 +
    // 2 + 3 = 6 states, so 480 ms at 80 ms each.
    setBaseDuration(clampedDuration(qint64(m_htmlStates.size()) * m_htmlStateInterval));
    setStartValue(from);
    setEndValue(m_toText);
    return true;
}

void BPropertyAnimation::buildHtmlStates(const QString &first)
{
    m_htmlStates = QStringList{first};
    if (!m_htmlStatesText.isEmpty()) {
        QStringList parts = m_htmlStatesText.split(QLatin1Char('#'));
        if (parts.size() > MaximumHtmlStates) {
            qDebug() << "Replay: only the last" << MaximumHtmlStates << "of" << parts.size()
                     << "text states are shown";
            parts = parts.mid(parts.size() - MaximumHtmlStates);
        }
        // A part refused for its size still adds a state, only without its text, so the number of
        // states and the timing do not change.
        for (const QString &part : qAsConst(parts))
            m_htmlStates.append(QLatin1String(HtmlHead) + unpackedState(part) +
                                QLatin1String("</body></html>"));
    }
    // The last index is reached only at progress 1, so a single final text would show for just the
    // last frame. With 6 states the final text already appears at index 3, from progress 0.6 on.
    for (int i = 0; i < 3; ++i)
        m_htmlStates.append(m_toText);
}

// The property name is tested before the type, since several properties share string values but
// report different things. Colours and pen widths fall through to Qt's own interpolation.
QVariant BPropertyAnimation::interpolated(const QVariant &from, const QVariant &to, qreal progress) const
{
    if (m_propertyName == Keys::AnimationEraserParent)
        return progress;
    const int kind = to.userType();
    if (kind == QMetaType::QTransform)
        return blend(from.value<QTransform>(), to.value<QTransform>(), progress);
    if (kind == QMetaType::QString) {
        if (m_propertyName != Keys::HtmlText)
            return progress;
        if (m_htmlStates.isEmpty())
            return QString();
        // The bound keeps the index valid even if an easing curve takes the progress outside 0 to
        // 1.
        const int index = qBound(0, int((m_htmlStates.size() - 1) * progress), m_htmlStates.size() - 1);
        return m_htmlStates.at(index);
    }
    if (kind == qMetaTypeId<QPainterPath>())
        return interpolatePath(from, to, progress);
    return QVariantAnimation::interpolated(from, to, progress);
}

QVariant BPropertyAnimation::interpolatePath(const QVariant &from, const QVariant &to, double progress) const
{
    BObject *target = object();
    if (!target) {
        qDebug() << "Animation error: unable to find object" << m_objectId;
        return QVariant();
    }
    const int type = target->objectType();
    if (target->objectCategory() == ToolSelection::T_LINE && type != ToolSelection::T_LINE_LINE &&
        type != ToolSelection::T_LINE_ARC)
        return interpolateLine(ToolSelection::Tools(type), progress, from, to, target->pen().width());
    const QPainterPath start = from.value<QPainterPath>();
    const QPainterPath end = to.value<QPainterPath>();
    // A brush frame holds only what was added since the progress stored in the stroke object.
    // Computing a frame therefore moves that mark, and a frame that is computed but not drawn
    // loses its part. A progress below the mark means a new run and starts again from 0.
    if (type == ToolSelection::T_PEN_PAINT_BRUSH) {
        auto *stroke = dynamic_cast<BPath *>(target);
        double previous = stroke ? stroke->animationValue() : 0;
        if (progress < previous)
            previous = 0;
        if (stroke)
            stroke->setAnimationValue(progress);
        return QVariant::fromValue(ReplayPaths::brushStep(end, previous, progress));
    }
    if (type == ToolSelection::T_SHAPE_ELLIPSE || type == ToolSelection::T_SHAPE_CIRCLE ||
        type == ToolSelection::T_LINE_ARC)
        return QVariant::fromValue(
            ReplayPaths::trace(start, end, progress, type != ToolSelection::T_LINE_ARC));
    return QVariant::fromValue(ReplayPaths::reveal(start, end, progress));
}

QVariant BPropertyAnimation::interpolateLine(ToolSelection::Tools tool, double progress, const QVariant &from,
                                             const QVariant &to, int penWidth) const
{
    // The start value has no influence here: the line tools are grown from the target's own
    // points.
    Q_UNUSED(from)
    return QVariant::fromValue(ReplayPaths::line(tool, to.value<QPainterPath>(), progress, penWidth));
}
