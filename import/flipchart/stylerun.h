#pragma once

#include <QString>

namespace PrometheanImport {

// The seven style values a flipchart text uses, read from a style attribute: declarations split at
// ";", used only when they hold a known key and a ":", with every space removed from key and value.
struct TextStyle
{
    void parse(const QString &style);

    QString fontFamily;
    qint16 fontSize = 0; // points; any other unit reads as 0
    qint16 fontWeight = 0;
    QString color;
    QString fontStyle;
    QString textDecoration;
    QString verticalAlign;
};

// One styled piece of a flipchart's rich text: a "p", "span" or "li" element and its text.
struct StyleRun : TextStyle
{
    StyleRun(const QString &style, const QString &text, qint64 start);

    QString text;
    QString style;
    QString align;
    qint64 start = -1; // where the text lies in the item's HTML, -1 when it was not found
};

// The style of the last styled "body" element read in the process, and that style text.
struct BodyDefaults : TextStyle
{
    QString style;
};
BodyDefaults &bodyDefaults();

} // namespace PrometheanImport
