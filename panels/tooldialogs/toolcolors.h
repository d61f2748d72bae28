#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace ToolColors {
// The rows of swatch colours of the colour pop-ups: the colour map at path (the built-in one for
// an empty path). A map without a single valid colour gives the built-in colours, so a pop-up
// never opens empty.
QList<QList<QColor>> colorRows(const QString &path = QString());
} // namespace ToolColors
