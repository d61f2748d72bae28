#include "menus/classic/classiccaptions.h"

#include "widgets/customwidget.h"

#include <QFont>
#include <QFontMetrics>

namespace ClassicCaptions {

QString captionOf(const QString &name)
{
    // The maker item opens the program's own menu; its name is the maker's.
    if (name == QLatin1String("Kestrovi"))
        return QStringLiteral("Menu");
    return name;
}

int widthFor(const QString &caption, const QFont &font, int iconSide, double scale)
{
    const int margin = qMax(1, int(3 * scale));
    return qMax(iconSide, QFontMetrics(font).horizontalAdvance(caption) + 2 * margin);
}

int rowWidth(const QList<CustomWidget *> &items, int spacing)
{
    int width = 0;
    for (const CustomWidget *item : items)
        width += item->width();
    return width + spacing * qMax(0, int(items.size()) - 1);
}

} // namespace ClassicCaptions
