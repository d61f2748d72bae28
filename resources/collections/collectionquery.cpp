/*
 * Builds the search over a collection table as a statement with placeholders and a matching list
 * of values, and derives the table's name from a folder path. Texts typed by the user go into the
 * values, while the table name goes into the statement in quoted form.
 */
#include "resources/collections/collectionquery.h"

QString CollectionQuery::quotedIdentifier(const QString &name)
{
    // The name a"b becomes "a""b", so a quote in it cannot end the identifier early.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QStringList CollectionQuery::keywords(const QString &subject)
{
    // Spaces inside a keyword go too: "red fox, ,cat" gives "redfox" and "cat".
    return QString(subject).remove(QLatin1Char(' ')).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QString CollectionQuery::trimmedFolder(QString folder)
{
    while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    return folder;
}

QString CollectionQuery::tableForFolder(const QString &folder)
{
    const QString trimmed = trimmedFolder(folder);
    // For "lessons/Maths/" the cut is at 7 and the result "MathsCollection". Without a separator
    // it is -1, and mid(0) keeps the whole text.
    const int cut = qMax(trimmed.lastIndexOf(QLatin1Char('/')), trimmed.lastIndexOf(QLatin1Char('\\')));
    return trimmed.mid(cut + 1) + QStringLiteral("Collection");
}

CollectionQuery CollectionQuery::build(const QString &table, const QString &title, const QString &creator,
                                       const QString &subject)
{
    CollectionQuery query;
    QStringList conditions;
    // Condition and value are added together, so the nth placeholder belongs to the nth value.
    const auto like = [&](const QString &column, const QString &value) {
        conditions.append(column + QStringLiteral(" LIKE ?"));
        query.values.append(QLatin1Char('%') + value + QLatin1Char('%'));
    };
    if (!title.isEmpty())
        like(QStringLiteral("Title"), title);
    if (!creator.isEmpty())
        like(QStringLiteral("Creator"), creator);
    for (const QString &keyword : keywords(subject))
        like(QStringLiteral("Subject"), keyword);
    query.statement = QStringLiteral("SELECT * FROM ") + quotedIdentifier(table);
    // No field filled: no condition holds, so no row is found.
    query.statement += conditions.isEmpty()
                           ? QStringLiteral(" WHERE 0")
                           : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" OR "));
    return query;
}
