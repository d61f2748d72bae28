// Pen and brush setters of BObject, honouring the attribute locks.
#include "document/bobject.h"

#include "app/settings/settings.h"
#include "document/toolselection.h"

#include <QGraphicsItem>

// The setters that report a change follow one pattern: a locked attribute returns without change
// or hook, otherwise the old value is copied before the change and passed to the hook. Copying it
// later would hand the hook the new value.
void BObject::setBrushColor(const QColor &color)
{
    if (!attributesUnlocked(LockFillColor))
        return;
    const QBrush old = _brush;
    _brush.setColor(color);
    brushChanged(old);
}

void BObject::setBrushStyle(Qt::BrushStyle style)
{
    if (!attributesUnlocked(LockFillStyle))
        return;
    const QBrush old = _brush;
    _brush.setStyle(style);
    brushChanged(old);
}

// Opacity is stored as the alpha of the fill colour, yet it is guarded by the style lock and not
// the colour lock. Values outside the range are clamped, so 1.4 becomes 1.0.
void BObject::setBrushOpacity(double opacity)
{
    if (!attributesUnlocked(LockFillStyle))
        return;
    QColor color = _brush.color();
    color.setAlphaF(qBound(0.0, opacity, 1.0));
    _brush.setColor(color);
}

// For a highlighter the alpha of the given colour is replaced by that of the default highlighter
// pen in the settings; other kinds take the colour as given.
void BObject::setPenColor(const QColor &color)
{
    if (!attributesUnlocked(LockPenColor))
        return;
    QColor value = color;
    // Highlighter strokes stay translucent whatever colour is chosen.
    if (_objectType == ToolSelection::T_PEN_HIGHTLIGHTER)
        value.setAlpha(
            Settings::instance()->defaultToolPen(ToolSelection::T_PEN_HIGHTLIGHTER).pen.color().alpha());
    const QPen old = _pen;
    _pen.setColor(value);
    penChanged(old);
}

void BObject::setPenWidth(int width)
{
    if (!attributesUnlocked(LockPenWidth))
        return;
    const QPen old = _pen;
    _pen.setWidth(width);
    penChanged(old);
}

void BObject::setPenWidthF(double width)
{
    if (!attributesUnlocked(LockPenWidth))
        return;
    const QPen old = _pen;
    _pen.setWidthF(width);
    penChanged(old);
}

void BObject::setPenCapStyle(Qt::PenCapStyle style)
{
    if (!attributesUnlocked(LockPenCapStyle))
        return;
    const QPen old = _pen;
    _pen.setCapStyle(style);
    penChanged(old);
}

void BObject::setPenJoinStyle(Qt::PenJoinStyle style)
{
    if (!attributesUnlocked(LockPenJoinStyle))
        return;
    const QPen old = _pen;
    _pen.setJoinStyle(style);
    penChanged(old);
}

void BObject::setPenStyle(Qt::PenStyle style)
{
    if (!attributesUnlocked(LockPenStyle))
        return;
    const QPen old = _pen;
    _pen.setStyle(style);
    penChanged(old);
}

// QPen changes its style to Qt::CustomDashLine when it gets a pattern, which is why the style lock
// applies here.
void BObject::setPenDashPattern(const QVector<qreal> &pattern)
{
    if (!attributesUnlocked(LockPenStyle))
        return;
    const QPen old = _pen;
    _pen.setDashPattern(pattern);
    penChanged(old);
}

void BObject::setPenDashOffset(double offset)
{
    if (!attributesUnlocked(LockPenStyle))
        return;
    const QPen old = _pen;
    _pen.setDashOffset(offset);
    penChanged(old);
}

void BObject::setBrush(const QBrush &brush)
{
    if (attributesUnlocked(LockFillColor | LockFillStyle)) {
        const QBrush old = _brush;
        _brush = brush;
        brushChanged(old);
        return;
    }
    // Gradients and textures of the new brush are not taken while part of the fill is locked.
    setBrushColor(brush.color());
    setBrushStyle(brush.style());
}

// One locked attribute is enough for the slower way: with only LockPenWidth (8) set, 8 & 124 is
// not 0. Each setter then checks its own lock, so the width stays and the rest is taken, with a
// penChanged() call for each change.
void BObject::setPen(const QPen &pen)
{
    if (attributesUnlocked(LockPenAll)) {
        const QPen old = _pen;
        _pen = pen;
        penChanged(old);
        return;
    }
    setPenColor(pen.color());
    setPenWidthF(pen.widthF());
    setPenCapStyle(pen.capStyle());
    setPenJoinStyle(pen.joinStyle());
    // The pattern brings the custom style with it, whereas setting that style alone would carry no
    // dashes over.
    if (pen.style() == Qt::CustomDashLine) {
        setPenDashPattern(pen.dashPattern());
        setPenDashOffset(pen.dashOffset());
    } else {
        setPenStyle(pen.style());
    }
}

// Copies locks, pen and brush directly, without regard to this object's own locks and without
// calling the hooks.
void BObject::copyStyle(const BObject *other)
{
    if (!other)
        return;
    _lockedAttributes = other->_lockedAttributes;
    _pen = other->_pen;
    _brush = other->_brush;
    if (_graphicsItem && other->_graphicsItem)
        _graphicsItem->setTransform(other->_graphicsItem->transform());
}
