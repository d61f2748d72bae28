/*
 * Turns the text of a style attribute into typed fields, both for single runs of text and for the
 * body defaults. The two share one parser, which leaves a field the style does not name as it was.
 * The body defaults are a single object for the whole process, handed out by reference so that one
 * text's parsing can set what later code reads.
 */
#include "import/flipchart/stylerun.h"

#include <QStringList>

namespace PrometheanImport {

void TextStyle::parse(const QString &style)
{
    static const QStringList keys = {QStringLiteral("font-family"),   QStringLiteral("font-size"),
                                     QStringLiteral("font-weight"),   QStringLiteral("color"),
                                     QStringLiteral("font-style"),    QStringLiteral("text-decoration"),
                                     QStringLiteral("vertical-align")};
    for (const QString &declaration : style.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool known = false;
        // A first filter by substring: "background-color:red" passes because it contains "color",
        // but its whole key equals none of those compared below, so it sets nothing.
        for (const QString &key : keys)
            known = known || declaration.contains(key);
        if (!known || !declaration.contains(QLatin1Char(':')))
            continue;
        const QStringList parts = declaration.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (parts.size() < 2)
            continue;
        const QString key = QString(parts.at(0)).remove(QLatin1Char(' '));
        const QString value = QString(parts.at(1)).remove(QLatin1Char(' '));
        // Numbers must be whole: "12pt" gives 12, while "12.5pt", or "bold" as a weight, fails in
        // toShort() and stores 0, which fitHtml() leaves out.
        if (key == keys.at(0))
            fontFamily = QString(value).remove(QLatin1Char('\''));
        else if (key == keys.at(1))
            fontSize = QString(value).remove(QLatin1String("pt")).toShort();
        else if (key == keys.at(2))
            fontWeight = value.toShort();
        else if (key == keys.at(3))
            color = value;
        else if (key == keys.at(4))
            fontStyle = value;
        else if (key == keys.at(5))
            textDecoration = value;
        else if (key == keys.at(6))
            verticalAlign = value;
    }
}

StyleRun::StyleRun(const QString &style, const QString &text, qint64 start)
    : text(text), style(style), start(start)
{
    // Set before parse(), so that a value in the style replaces them and they stay only where it
    // names none.
    color = QStringLiteral("#000000");
    fontStyle = QStringLiteral("normal");
    parse(style);
}

BodyDefaults &bodyDefaults()
{
    static BodyDefaults defaults;
    return defaults;
}

} // namespace PrometheanImport
