/*
 * Keeps a drawing in two forms: the recorded strokes, and the canvas pixmap on which they are
 * already painted. The painting code and resultPaths() both take their copies from the mode table
 * through copyTransform(). setArea() has to come before any drawing, because it sizes the canvas
 * and places the buttons. A run ends with finished(): after Apply the strokes are still there for
 * results(), while Close, a tool change or a new UI scale drops them before the signal.
 */
#include "tools/presentation/mandala/mandala.h"

#include "app/settings/settings.h"
#include "document/toolselection.h"

#include <QDebug>

// A field added to the struct must be added to this list too, or copies get its default while
// assignment still carries it over. Declaring this constructor also rules out an implicit move, so
// a vector that relocates its strokes copies and logs each one.
MandalaStroke::MandalaStroke(const MandalaStroke &other)
    : path(other.path), drawnUpTo(other.drawnUpTo), colourGroup(other.colourGroup), touchId(other.touchId),
      active(other.active), dirty(other.dirty)
{
    qDebug() << "Path cpy ctr";
}

namespace {

const char *const buttonIcons[] = {
    ":/icons/icons/Tools/Mandala/Settings.png", ":/icons/icons/Tools/Mandala/Clear.png",
    ":/icons/icons/Tools/Mandala/close.png", ":/icons/icons/Tools/Mandala/Apply.png"};
constexpr int buttonSize = 48;

} // namespace

Mandala::Mandala(QGraphicsItem *parent) : QGraphicsObject(parent)
{
    setFlag(ItemIsSelectable, true);
    setFlag(ItemIsFocusable, true);
    setFlag(ItemIsMovable, false);
    // Makes paint() receive the rectangle that really needs repainting instead of the whole
    // bounding rectangle.
    setFlag(ItemUsesExtendedStyleOption, true);
    setAcceptTouchEvents(true);
    m_pen = QPen(QBrush(Qt::black, Qt::SolidPattern), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    m_guidePen = QPen(QBrush(Qt::darkGray, Qt::SolidPattern), 2, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    for (int i = 0; i < ButtonCount; ++i) {
        m_buttonPixmaps[i] =
            QPixmap(QLatin1String(buttonIcons[i]))
                .scaled(buttonSize, buttonSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_buttonRects[i] = QRectF(0, 0, buttonSize, buttonSize);
    }
    // In each row count times step angle is 360, for example 16 * 22.5. copyTransform() relies on
    // this: its last copy is a full turn and so lands on the stroke itself.
    m_modeTable = {{Modes::HORIZONTAL, 2, 0.0, 180.0}, {Modes::VERTICAL, 2, -90.0, 180.0},
                   {Modes::QUAD, 4, -90.0, 90.0},      {Modes::QUAD_DIAGONAL, 4, 45.0, 90.0},
                   {Modes::QUAD_STAR, 8, 45.0, 45.0},  {Modes::STAR, 16, 45.0, 22.5}};
    connect(Settings::instance(), &Settings::scaleUpdateRequest, this, &Mandala::onScaleChanged);
}

QRectF Mandala::boundingRect() const
{
    return m_area;
}

void Mandala::setArea(const QRectF &rect)
{
    // Has to run while boundingRect() still returns the old area, so that the scene can update its
    // index.
    prepareGeometryChange();
    m_area = rect;
    m_strokes.clear();
    m_drawing = false;
    const QSize size = rect.size().toSize();
    // An empty area still gets one pixel, since a painter cannot work on a null pixmap.
    m_canvas = QPixmap(size.isEmpty() ? QSize(1, 1) : size);
    m_canvas.fill(m_backgroundColor);
    layoutButtons();
    update();
}

void Mandala::setMode(Modes mode)
{
    m_strokes.clear();
    m_mode = mode;
    // The picture of the strokes just dropped would no longer belong to the drawing.
    m_canvas.fill(m_backgroundColor);
    update();
}

void Mandala::setPenColor(const QColor &color)
{
    m_pen.setColor(color);
    // Groups count from 1 in the order of choice: red then blue gives 1 = red and 2 = blue.
    // Strokes begun before the first choice carry group 0.
    if (m_keepColours) {
        ++m_colourGroup;
        m_colourGroups.insert(m_colourGroup, color);
    }
}

void Mandala::setKeepColours(bool on)
{
    m_keepColours = on;
    if (!on) {
        m_colourGroup = 0;
        m_colourGroups.clear();
    }
}

void Mandala::clear()
{
    // The canvas keeps its picture and no repaint is requested; the Clear button does both itself.
    m_strokes.clear();
    m_drawing = false;
    m_colourGroup = 0;
    m_colourGroups.clear();
}

QColor Mandala::pathColor(int group) const
{
    qDebug() << "--- getPathColor" << group;
    // The newest group number equals the size of the table and falls through to the pen, which
    // holds that same colour. With groups 1 and 2, group 1 is looked up and group 2 takes the
    // pen's colour. Once the table is emptied, every group gets the pen's colour.
    if (!m_colourGroups.isEmpty() && group > 0 && group < m_colourGroups.size())
        return m_colourGroups.value(group);
    return m_pen.color();
}

std::optional<MandalaModeData> Mandala::modeData(Modes mode) const
{
    for (const MandalaModeData &data : m_modeTable) {
        if (data.mode == mode)
            return data;
    }
    return std::nullopt;
}

// Moves the centre to the origin, mirrors, turns and moves back; the start angle is only the
// guides'.
QTransform Mandala::copyTransform(const MandalaModeData &data, int k) const
{
    const QPointF c(m_area.x() + m_area.width() * 0.5, m_area.y() + m_area.height() * 0.5);
    QTransform transform;
    // Each call acts on a point before the ones above it, so the steps take effect from the bottom
    // up. With flip in HORIZONTAL, copy 0 turns an offset (x, y) from the centre into (-x, y),
    // then by 180 degrees into (x, -y): a mirror image across the horizontal axis.
    transform.translate(c.x(), c.y());
    transform.rotate(data.stepAngle * (k + 1), Qt::ZAxis);
    if (m_flip && k < data.count - 1)
        transform.scale(m_mode == Modes::HORIZONTAL ? -1 : 1, m_mode == Modes::VERTICAL ? -1 : 1);
    transform.translate(-c.x(), -c.y());
    return transform;
}

// Consecutive strokes of one colour group share one path; a group that comes back after another
// starts a new one.
QVector<MandalaStroke> Mandala::resultPaths() const
{
    QVector<MandalaStroke> result;
    const std::optional<MandalaModeData> data = modeData(m_mode);
    if (!data) {
        qDebug() << "Error, unable retrieve mode data.";
        return result;
    }
    // No stroke has a negative group, so the first one always opens a path. Groups 1, 1, 2, 1 give
    // three paths, with groups 1, 2 and 1.
    int previousGroup = -1;
    for (int i = 0; i < m_strokes.size(); ++i) {
        const MandalaStroke &stroke = m_strokes.at(i);
        qDebug() << "---- path:" << i << "color group id:" << stroke.colourGroup;
        if (stroke.colourGroup != previousGroup) {
            MandalaStroke group;
            group.colourGroup = stroke.colourGroup;
            result.append(group);
            previousGroup = stroke.colourGroup;
        }
        for (int k = 0; k < data->count; ++k)
            result.last().path.addPath(copyTransform(*data, k).map(stroke.path));
    }
    return result;
}

QVector<MandalaPath> Mandala::results() const
{
    QVector<MandalaPath> paths;
    for (const MandalaStroke &stroke : resultPaths())
        paths.append({stroke.path, stroke.colourGroup});
    return paths;
}

void Mandala::selectMandalaTool(bool restore)
{
    ToolSelection *tools = ToolSelection::instance();
    if (!restore) {
        m_oldTool = tools->currentTool();
        tools->setCurrentTool(ToolSelection::T_MANDALA);
        return;
    }
    // Zero means that no tool is remembered, so each remembered tool is restored only once.
    if (m_oldTool != 0) {
        tools->setCurrentTool(m_oldTool);
        m_oldTool = 0;
    } else {
        qDebug() << "Warning, mandala old tool mismatch, got none.";
    }
}

void Mandala::trackToolChanges(bool disconnect)
{
    // If switching the tool emits this signal while connected, onToolChanged() drops the strokes.
    // Connect after selecting the mandala tool, and disconnect before restoring the old one.
    ToolSelection *tools = ToolSelection::instance();
    if (disconnect)
        QObject::disconnect(tools, &ToolSelection::currentToolChanged, this, &Mandala::onToolChanged);
    else
        connect(tools, &ToolSelection::currentToolChanged, this, &Mandala::onToolChanged,
                Qt::UniqueConnection);
}

// Another tool or another UI scale ends the run without adding anything.
void Mandala::onToolChanged()
{
    clear();
    emit finished();
}

void Mandala::onScaleChanged()
{
    clear();
    emit finished();
}

QString Mandala::modeName(Modes mode)
{
    switch (mode) {
    case Modes::HORIZONTAL:
        return QStringLiteral("Modes::HORIZONTAL");
    case Modes::VERTICAL:
        return QStringLiteral("Modes::VERTICAL");
    case Modes::QUAD:
        return QStringLiteral("Modes::QUAD");
    case Modes::QUAD_DIAGONAL:
        return QStringLiteral("Modes::QUAD_DIAGONAL");
    case Modes::QUAD_STAR:
        return QStringLiteral("Modes::QUAD_STAR");
    case Modes::STAR:
        return QStringLiteral("Modes::STAR");
    }
    return QStringLiteral("Unsupported mode");
}

// One row near the bottom right, 25 pixels apart: Clear, Settings, Close, Apply.
void Mandala::layoutButtons()
{
    // In an area from (0, 0) to (1000, 800), Clear starts at x = 687 and Apply covers 906 to 954,
    // all between y = 654 and 702.
    const double right = m_area.right();
    const double top = m_area.bottom() - 146;
    m_buttonRects[ClearButton] = QRectF(right - 313, top, buttonSize, buttonSize);
    m_buttonRects[SettingsButton] = QRectF(right - 240, top, buttonSize, buttonSize);
    m_buttonRects[CloseButton] = QRectF(right - 167, top, buttonSize, buttonSize);
    m_buttonRects[ApplyButton] = QRectF(right - 94, top, buttonSize, buttonSize);
}

// True means the press was used up by a button, and the callers then start no stroke.
bool Mandala::handleButtonPress(const QPointF &point)
{
    if (m_buttonRects[SettingsButton].contains(point)) {
        emit showSettings();
    } else if (m_buttonRects[ClearButton].contains(point)) {
        m_canvas.fill(m_backgroundColor);
        clear();
        update();
    } else if (m_buttonRects[CloseButton].contains(point)) {
        hide();
        // Emptied before the signal, so a listener finds hasStrokes() false; Apply leaves the
        // strokes in place for results().
        m_strokes.clear();
        emit finished();
    } else if (m_buttonRects[ApplyButton].contains(point)) {
        hide();
        emit finished();
    } else {
        return false;
    }
    return true;
}
