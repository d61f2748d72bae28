/*
 * Maps a text that is a single look-alike character to its digit through a constant hash table.
 */
#include "recognition/handwriting/lookalikes.h"

#include <QHash>

namespace LookAlikes {

QString asDigit(const QString &text)
{
    // Built at the first call and then reused. Keys are compared whole and by case: "g" gives "9"
    // but "G" gives "6", while "so" is no key and comes back unchanged.
    static const QHash<QString, QString> digits = {
        {QStringLiteral("o"), QStringLiteral("0")}, {QStringLiteral("O"), QStringLiteral("0")},
        {QStringLiteral("I"), QStringLiteral("1")}, {QStringLiteral("^"), QStringLiteral("1")},
        {QStringLiteral("z"), QStringLiteral("2")}, {QStringLiteral("Z"), QStringLiteral("2")},
        {QStringLiteral("}"), QStringLiteral("3")}, {QStringLiteral("y"), QStringLiteral("4")},
        {QStringLiteral("Y"), QStringLiteral("4")}, {QStringLiteral("s"), QStringLiteral("5")},
        {QStringLiteral("S"), QStringLiteral("5")}, {QStringLiteral("G"), QStringLiteral("6")},
        {QStringLiteral("g"), QStringLiteral("9")},
    };
    return digits.value(text, text);
}

} // namespace LookAlikes
