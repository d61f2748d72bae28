#pragma once

#include <QList>
#include <QString>

class CustomWidget;
class QFont;

// The captions of the classic bar's items: what each shows and how wide an item must be so that
// its caption is read whole, never elided.
namespace ClassicCaptions {

// The caption under an item: its name, except where the name means nothing to a teacher.
QString captionOf(const QString &name);
// An item's width: the icon's side, or the caption's advance with a small margin on each side
// when that is wider.
int widthFor(const QString &caption, const QFont &font, int iconSide, double scale);
// The width of a row of items with the given spacing between them.
int rowWidth(const QList<CustomWidget *> &items, int spacing);

} // namespace ClassicCaptions
