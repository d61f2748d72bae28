/*
 * Loads a colour map and falls back to the built-in rows, with a warning, when it holds no valid
 * colour.
 */
#include "panels/tooldialogs/toolcolors.h"

#include "widgets/colormap.h"

#include <QDebug>

namespace ToolColors {

QList<QList<QColor>> colorRows(const QString &path)
{
    const ColorMap map(path);
    for (const QList<QColor> &row : map.rows()) {
        for (const QColor &color : row) {
            // One valid colour is enough; invalid entries stay in the returned rows.
            if (color.isValid())
                return map.rows();
        }
    }
    qWarning().noquote()
        << QStringLiteral("ToolColors: the colour map \"%1\" has no colours, using the built-in colours.")
               .arg(path);
    return ColorMap::defaultColorMap();
}

} // namespace ToolColors
