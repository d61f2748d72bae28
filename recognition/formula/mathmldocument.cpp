/*
 * Turns MathML text into a painted formula: the reader builds a node tree, the layout makes one
 * box of it, and the box is kept for size, baseline and paint. The point size must be set before
 * setContent, since changing it does not lay out the kept box again.
 */
#include "recognition/formula/mathmldocument.h"

#include "recognition/formula/mathmllayout.h"
#include "recognition/formula/mathmlreader.h"

#include <QCoreApplication>

#include <cmath>

void MathMLDocument::setBaseFontPointSize(int pointSize)
{
    m_pointSize = qBound(1, pointSize, 1000);
}

void MathMLDocument::clear()
{
    m_box = MathMLBox();
    m_empty = true;
}

bool MathMLDocument::setContent(const QString &text, QString *errorMessage, int *errorLine, int *errorColumn)
{
    // The old formula goes first, so a failed read leaves the document empty.
    clear();
    MathMLNode root;
    MathMLReader::Error error;
    bool read = MathMLReader::read(text, root, error);
    if (read) {
        MathMLStyle style;
        // Points to pixels at 96 dots an inch: 12 points make 16 pixels.
        style.basePixelSize = m_pointSize * 96.0 / 72.0;
        m_box = MathMLLayout::layout(root, style);
        // Checked after layout, when the extent is known; the error then points at the root
        // element.
        if (m_box.width + 2 * margin() > MaxExtent || m_box.height() + 2 * margin() > MaxExtent) {
            error.message =
                QCoreApplication::translate("MathMLDocument", "The formula is larger than %1 pixels")
                    .arg(MaxExtent);
            error.line = root.line;
            error.column = root.column;
            m_box = MathMLBox();
            read = false;
        }
    }
    m_empty = !read;
    if (errorMessage)
        *errorMessage = read ? QString() : error.message;
    if (errorLine)
        *errorLine = read ? 0 : error.line;
    if (errorColumn)
        *errorColumn = read ? 0 : error.column;
    return read;
}

// Room for the antialiased edges and the ink that leans out of its box.
double MathMLDocument::margin() const
{
    // For 12 points, 16 times 0.08 is 1.28, rounded up to 2 pixels.
    return std::ceil(m_pointSize * 96.0 / 72.0 * 0.08);
}

int MathMLDocument::baseline() const
{
    return m_empty ? 0 : int(std::ceil(margin() + m_box.ascent));
}

QSize MathMLDocument::size() const
{
    if (m_empty)
        return QSize(0, 0);
    // Both parts are rounded up apart so that the baseline falls on a whole pixel: margin 2,
    // ascent 10.3 and descent 3.2 give a baseline of 13 and a height of 19.
    return QSize(int(std::ceil(m_box.width + 2 * margin())),
                 baseline() + int(std::ceil(m_box.descent + margin())));
}

void MathMLDocument::paint(QPainter *painter, const QPoint &origin) const
{
    if (m_empty || !painter)
        return;
    m_box.paint(painter, QPointF(origin.x() + margin(), origin.y() + baseline()));
}
