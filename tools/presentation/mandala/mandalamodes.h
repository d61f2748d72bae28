#pragma once

#include <QMetaType>
#include <QPainterPath>

// The mandala's symmetry modes. The values are the settings window's too.
enum class Modes { HORIZONTAL = 0, VERTICAL = 1, QUAD = 2, QUAD_DIAGONAL = 3, QUAD_STAR = 4, STAR = 5 };

// One row of the mode table: how many copies, the direction of the first guide ray and the turn
// between copies (degrees).
struct MandalaModeData
{
    Modes mode = Modes::HORIZONTAL;
    int count = -1;
    double startAngle = -90.0;
    double stepAngle = 0.0;
};

// One recorded stroke, and one path of the finished drawing.
struct MandalaStroke
{
    MandalaStroke() = default;
    MandalaStroke(const MandalaStroke &other);
    MandalaStroke &operator=(const MandalaStroke &other) = default;

    QPainterPath path;
    // The last path element already on the canvas.
    int drawnUpTo = 0;
    int colourGroup = 0;
    // The touch point that draws it; -1 for the mouse.
    int touchId = -1;
    // False once its finger is lifted.
    bool active = true;
    // The path grew since the canvas last showed it.
    bool dirty = false;
};

Q_DECLARE_METATYPE(Modes)
