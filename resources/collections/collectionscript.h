#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// A collection's script comes from outside: it is read as data, never handed to the database as
// SQL. Only what a collection needs is taken: the creation of its own table (columns with plain
// types and constraints) and rows put into it (INSERT ... VALUES of plain values). Each statement
// taken is rebuilt from what was read, its values bound, so nothing else (another database, a
// query, a pragma, a trigger) can run.
namespace CollectionScript {

struct Statement
{
    enum Kind { None, CreateTable, Insert };
    Kind kind = None;
    // The rebuilt statement: for Insert one row's, with a placeholder per value.
    QString sql;
    // For Insert: the values of each row, in order.
    QList<QVariantList> rows;
};

// Reads one statement of the script for the collection table; None with the reason in why when it
// is not one a collection needs (or names another table). An empty statement (only blanks and
// comments) is None with an empty reason.
Statement parse(const QString &text, const QString &table, QString *why = nullptr);

} // namespace CollectionScript
