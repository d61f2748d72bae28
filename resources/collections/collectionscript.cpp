/*
 * Reads one SQL statement of a script and writes it anew from its tokens, so the script's own text
 * is not passed on. parse() tokenizes the whole text and, by the first word, lets parseCreate() or
 * parseInsert() walk the tokens through a Reader. These accept a small grammar on one given table,
 * quote the names and collect inserted values as rows for binding. Whatever falls outside the
 * grammar leaves the kind at None, with a reason for the caller.
 */
#include "resources/collections/collectionscript.h"

#include "resources/collections/collectionquery.h"

#include <QSet>

namespace CollectionScript {
namespace {

struct Token
{
    // Word and Name are kept apart because only an unquoted word can act as a keyword: a column
    // written "PRIMARY" in quotes is a Name and does not start a constraint.
    enum Type { Word, Name, Text, Number, Blob, Punct, End };
    Type type = End;
    // A word as written; a quoted name unquoted; a text literal's text; a number's digits.
    QString text;
};

// Splits the statement into tokens; false on anything SQL's plain tokens do not make.
bool tokenize(const QString &input, QList<Token> *tokens, QString *why)
{
    // The order of the branches below matters. Comments are tested before the punctuation "-", a
    // blob before a word, since its X is a letter, and a number before the punctuation ".", so
    // that .5 is one token.
    const int n = input.size();
    int i = 0;
    const auto isWordStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    const auto isWordPart = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    while (i < n) {
        const QChar c = input.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (input.midRef(i, 2) == QLatin1String("--")) {
            // The script's lines are joined without line breaks: a comment runs to the end.
            const int end = input.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
        } else if (input.midRef(i, 2) == QLatin1String("/*")) {
            const int end = input.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0) {
                *why = QStringLiteral("an unterminated comment");
                return false;
            }
            i = end + 2;
        } else if ((c == QLatin1Char('x') || c == QLatin1Char('X')) && i + 1 < n &&
                   input.at(i + 1) == QLatin1Char('\'')) {
            // For X'0aFF' the text between the quotes, 0aFF, is kept as digits; turning it into
            // bytes is left to takeValue().
            const int end = input.indexOf(QLatin1Char('\''), i + 2);
            const QString hex = end < 0 ? QString() : input.mid(i + 2, end - i - 2);
            // Two digits make one byte, so an odd number of them is refused; X'' is a valid empty
            // blob.
            const bool valid =
                end >= 0 && hex.size() % 2 == 0 && std::all_of(hex.begin(), hex.end(), [](QChar h) {
                    return h.isDigit() || QStringLiteral("abcdefABCDEF").contains(h);
                });
            if (!valid) {
                *why = QStringLiteral("a malformed blob");
                return false;
            }
            tokens->append({Token::Blob, hex});
            i = end + 1;
        } else if (isWordStart(c)) {
            int end = i + 1;
            while (end < n && isWordPart(input.at(end)))
                ++end;
            tokens->append({Token::Word, input.mid(i, end - i)});
            i = end;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') ||
                   c == QLatin1Char('[')) {
            // A bracket is closed by its counterpart, the other quotes by themselves.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString text;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (input.at(j) == close) {
                    // A doubled quote stands for itself; brackets have no escape.
                    if (close != QLatin1Char(']') && j + 1 < n && input.at(j + 1) == close) {
                        // 'it''s' is read as it's: the pair adds one quote and the scan goes on
                        // behind both.
                        text += close;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                text += input.at(j++);
            }
            if (!closed) {
                *why = QStringLiteral("an unterminated quote");
                return false;
            }
            // Single quotes make a text; double quotes, backticks and brackets make a name.
            tokens->append({c == QLatin1Char('\'') ? Token::Text : Token::Name, text});
            i = j + 1;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && input.at(i + 1).isDigit())) {
            // 12.5e-3 is taken in three steps: the digits 12, the fraction .5 and the exponent
            // e-3. The token keeps the spelling and is converted later.
            int end = i;
            while (end < n && input.at(end).isDigit())
                ++end;
            if (end < n && input.at(end) == QLatin1Char('.')) {
                ++end;
                while (end < n && input.at(end).isDigit())
                    ++end;
            }
            if (end < n && (input.at(end) == QLatin1Char('e') || input.at(end) == QLatin1Char('E'))) {
                // The exponent is accepted only with a digit behind it. In "12e+" the end stays
                // before the "e", and the test below then refuses the number.
                int exponent = end + 1;
                if (exponent < n &&
                    (input.at(exponent) == QLatin1Char('+') || input.at(exponent) == QLatin1Char('-')))
                    ++exponent;
                if (exponent < n && input.at(exponent).isDigit()) {
                    end = exponent;
                    while (end < n && input.at(end).isDigit())
                        ++end;
                }
            }
            // Refuses "12abc", which would otherwise fall apart into a number and a word.
            if (end < n && isWordPart(input.at(end))) {
                *why = QStringLiteral("a malformed number");
                return false;
            }
            tokens->append({Token::Number, input.mid(i, end - i)});
            i = end;
        } else if (QStringLiteral("(),;.+-").contains(c)) {
            // These single characters are all the punctuation there is. Operators such as "*" or
            // "=" fail the whole text, which keeps most expressions out before any parsing starts.
            tokens->append({Token::Punct, QString(c)});
            ++i;
        } else {
            *why = QStringLiteral("the character %1").arg(c);
            return false;
        }
    }
    // The closing End token means the list is never empty, which Reader relies on when it stays at
    // the last token.
    tokens->append({Token::End, QString()});
    return true;
}

// Walks the tokens of one statement.
class Reader
{
public:
    // The reader keeps a reference, so the token list must outlive it.
    explicit Reader(const QList<Token> &tokens) : m_tokens(tokens) {}

    // A position past the end gives the End token, so the parsers need no bounds checks of their
    // own.
    const Token &peek(int ahead = 0) const { return m_tokens.at(qMin(m_at + ahead, m_tokens.size() - 1)); }
    Token take() { return m_tokens.at(qMin(m_at++, m_tokens.size() - 1)); }
    // Keywords match without regard to case, and only as unquoted words.
    bool isWord(const char *word, int ahead = 0) const
    {
        const Token &token = peek(ahead);
        return token.type == Token::Word && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    // The accept functions move on only when they match, so a caller can try one alternative after
    // another.
    bool acceptWord(const char *word)
    {
        if (!isWord(word))
            return false;
        ++m_at;
        return true;
    }
    bool isPunct(char p) const { return peek().type == Token::Punct && peek().text == QLatin1Char(p); }
    bool acceptPunct(char p)
    {
        if (!isPunct(p))
            return false;
        ++m_at;
        return true;
    }
    // A name: a word or a quoted name.
    bool takeName(QString *name)
    {
        // Keywords are taken as names too, so a column may be called Order without quotes.
        if (peek().type != Token::Word && peek().type != Token::Name)
            return false;
        *name = take().text;
        return true;
    }
    // The end of the statement: an optional ";" and nothing after it.
    bool atEnd()
    {
        // One ";" is skipped. In "...; DROP TABLE x" a word follows it, so the answer is false and
        // a second statement cannot ride along.
        acceptPunct(';');
        return peek().type == Token::End;
    }

private:
    const QList<Token> &m_tokens;
    int m_at = 0;
};

// "main." before the table, and the table that must be the collection's.
bool takeTable(Reader &in, const QString &table, QString *why)
{
    // The first name may be the database or the table; a "." behind it tells which. The
    // comparisons ignore case, as SQLite does with names.
    QString name;
    if (!in.takeName(&name)) {
        *why = QStringLiteral("no table named");
        return false;
    }
    if (in.acceptPunct('.')) {
        if (name.compare(QLatin1String("main"), Qt::CaseInsensitive) != 0) {
            *why = QStringLiteral("another database: %1").arg(name);
            return false;
        }
        if (!in.takeName(&name)) {
            *why = QStringLiteral("no table named");
            return false;
        }
    }
    if (name.compare(table, Qt::CaseInsensitive) != 0) {
        *why = QStringLiteral("another table: %1").arg(name);
        return false;
    }
    return true;
}

// A plain value as written in the script, as SQL text (for a column's default).
bool takeLiteralText(Reader &in, QString *sql)
{
    // The sign is a token of its own, so -5 arrives as "-" and 5 and is joined again below.
    QString sign;
    if (in.isPunct('+') || in.isPunct('-'))
        sign = in.take().text;
    const Token token = in.take();
    switch (token.type) {
    case Token::Number:
        *sql = sign + token.text;
        return true;
    case Token::Text:
        // A sign belongs before a number; before a text, a blob or a word the value is refused.
        if (!sign.isEmpty())
            return false;
        *sql = QLatin1Char('\'') + QString(token.text).replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
        return true;
    case Token::Blob:
        *sql = sign.isEmpty() ? QStringLiteral("X'") + token.text + QLatin1Char('\'') : QString();
        return sign.isEmpty();
    case Token::Word:
        // Only these three words pass. Others, such as CURRENT_TIMESTAMP or the name of a
        // function, are not plain values.
        if (sign.isEmpty() && (token.text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0 ||
                               token.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
                               token.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)) {
            *sql = token.text.toUpper();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// A plain value as written in the script, as the value bound for it.
bool takeValue(Reader &in, QVariant *value)
{
    QString sign;
    if (in.isPunct('+') || in.isPunct('-'))
        sign = in.take().text;
    const Token token = in.take();
    switch (token.type) {
    case Token::Number: {
        const QString text = sign + token.text;
        bool ok = false;
        // Whole numbers that fit 64 bits stay integers: -7 is bound as -7. 2.50 and
        // 9223372036854775808 fail here and are tried as a real number.
        const qlonglong whole = text.toLongLong(&ok);
        if (ok) {
            *value = whole;
            return true;
        }
        // A number beyond the range of double, such as 1e999, clears ok and is refused.
        const double real = text.toDouble(&ok);
        *value = real;
        return ok;
    }
    case Token::Text:
        // An empty text is a text, not NULL: a null string would be bound as NULL.
        *value = token.text.isNull() ? QStringLiteral("") : token.text;
        return sign.isEmpty();
    case Token::Blob:
        *value = QByteArray::fromHex(token.text.toLatin1());
        return sign.isEmpty();
    case Token::Word:
        if (!sign.isEmpty())
            return false;
        if (token.text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
            *value = QVariant();
            return true;
        }
        // SQLite has no boolean type of its own, so TRUE is bound as 1 and FALSE as 0.
        if (token.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
            token.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
            *value = qlonglong(token.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Reads "(a, b)" and appends the names already quoted, ready to be joined into SQL. An empty "()"
// is refused, because a name must follow the bracket and each comma.
bool takeNameList(Reader &in, QStringList *names)
{
    if (!in.acceptPunct('('))
        return false;
    do {
        QString name;
        if (!in.takeName(&name))
            return false;
        names->append(CollectionQuery::quotedIdentifier(name));
    } while (in.acceptPunct(','));
    return in.acceptPunct(')');
}

// "ON CONFLICT <resolution>" after a constraint.
bool takeConflict(Reader &in, QString *sql)
{
    // The clause is optional: without ON nothing is read or added and the answer is true. Once ON
    // is there, the rest must follow.
    if (!in.isWord("ON"))
        return true;
    in.take();
    if (!in.acceptWord("CONFLICT"))
        return false;
    // What is written comes from this list, not from the script.
    for (const char *resolution : {"ROLLBACK", "ABORT", "FAIL", "IGNORE", "REPLACE"}) {
        if (in.acceptWord(resolution)) {
            *sql += QStringLiteral(" ON CONFLICT ") + QLatin1String(resolution);
            return true;
        }
    }
    return false;
}

// One column's constraints; false at anything but the plain ones.
bool takeColumnConstraints(Reader &in, QString *sql, QString *why)
{
    // Stops at the "," or ")" that ends the column and leaves it for parseCreate(). If the text
    // ends first, the End token matches no constraint and falls to the last branch, so the loop
    // cannot run on.
    while (!in.isPunct(',') && !in.isPunct(')')) {
        if (in.acceptWord("CONSTRAINT")) {
            QString name;
            if (!in.takeName(&name))
                return false;
            *sql += QStringLiteral(" CONSTRAINT ") + CollectionQuery::quotedIdentifier(name);
        } else if (in.acceptWord("PRIMARY")) {
            if (!in.acceptWord("KEY"))
                return false;
            *sql += QStringLiteral(" PRIMARY KEY");
            if (in.acceptWord("ASC"))
                *sql += QStringLiteral(" ASC");
            else if (in.acceptWord("DESC"))
                *sql += QStringLiteral(" DESC");
            if (!takeConflict(in, sql))
                return false;
            // Comes after the conflict clause, which is where SQLite's grammar has it.
            if (in.acceptWord("AUTOINCREMENT"))
                *sql += QStringLiteral(" AUTOINCREMENT");
        } else if (in.acceptWord("NOT")) {
            if (!in.acceptWord("NULL"))
                return false;
            *sql += QStringLiteral(" NOT NULL");
            if (!takeConflict(in, sql))
                return false;
        } else if (in.acceptWord("NULL")) {
            *sql += QStringLiteral(" NULL");
        } else if (in.acceptWord("UNIQUE")) {
            *sql += QStringLiteral(" UNIQUE");
            if (!takeConflict(in, sql))
                return false;
        } else if (in.acceptWord("DEFAULT")) {
            QString literal;
            // DEFAULT (5) is written as DEFAULT 5. In DEFAULT (1+1) a "+" stands where the closing
            // bracket must be, so an expression is refused.
            const bool bracketed = in.acceptPunct('(');
            if (!takeLiteralText(in, &literal) || (bracketed && !in.acceptPunct(')')))
                return false;
            *sql += QStringLiteral(" DEFAULT ") + literal;
        } else if (in.acceptWord("COLLATE")) {
            bool known = false;
            // These are SQLite's built-in collations; others exist only where a program has
            // registered them with the connection.
            for (const char *collation : {"BINARY", "NOCASE", "RTRIM"}) {
                if (in.acceptWord(collation)) {
                    *sql += QStringLiteral(" COLLATE ") + QLatin1String(collation);
                    known = true;
                    break;
                }
            }
            if (!known)
                return false;
        } else {
            *why = QStringLiteral("a column constraint that is not plain: %1").arg(in.peek().text);
            return false;
        }
    }
    return true;
}

// Rebuilds a CREATE TABLE from the word after TABLE on. For the table t, "main.T (a int DEFAULT
// (5), UNIQUE (a))" becomes CREATE TABLE "t" ("a" int DEFAULT 5, UNIQUE ("a")). An early return
// hands back a statement whose kind was not set, which parse() treats as a refusal.
Statement parseCreate(Reader &in, const QString &table, QString *why)
{
    Statement statement;
    QString sql = QStringLiteral("CREATE TABLE ");
    if (in.acceptWord("IF")) {
        if (!in.acceptWord("NOT") || !in.acceptWord("EXISTS"))
            return statement;
        sql += QStringLiteral("IF NOT EXISTS ");
    }
    if (!takeTable(in, table, why))
        return statement;
    // Uses the caller's spelling of the table, so a "main." prefix and other letter case are gone.
    sql += CollectionQuery::quotedIdentifier(table) + QStringLiteral(" (");
    // CREATE TABLE ... AS SELECT fails here, as AS stands in place of the bracket.
    if (!in.acceptPunct('(')) {
        *why = QStringLiteral("a table made otherwise than from its columns");
        return statement;
    }
    QStringList definitions;
    do {
        QString definition;
        // An unquoted PRIMARY or UNIQUE in this place begins a constraint of the whole table; a
        // column of that name has to be quoted.
        if (in.isWord("PRIMARY") || in.isWord("UNIQUE")) {
            const bool primary = in.isWord("PRIMARY");
            in.take();
            if (primary && !in.acceptWord("KEY"))
                return statement;
            QStringList names;
            if (!takeNameList(in, &names))
                return statement;
            definition = (primary ? QStringLiteral("PRIMARY KEY (") : QStringLiteral("UNIQUE (")) +
                         names.join(QStringLiteral(", ")) + QLatin1Char(')');
            if (!takeConflict(in, &definition))
                return statement;
        } else {
            QString name;
            if (!in.takeName(&name))
                return statement;
            definition = CollectionQuery::quotedIdentifier(name);
            // The type: words, and a size in brackets.
            static const QSet<QString> constraintWords = {
                QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"), QStringLiteral("NOT"),
                QStringLiteral("NULL"),       QStringLiteral("UNIQUE"),  QStringLiteral("DEFAULT"),
                QStringLiteral("COLLATE"),    QStringLiteral("CHECK"),   QStringLiteral("REFERENCES"),
                QStringLiteral("GENERATED"),  QStringLiteral("AS")};
            // Type words are copied unquoted, which cannot alter the statement's structure, since
            // a Word holds just letters, digits and underscores. CHECK, REFERENCES, GENERATED and
            // AS are in the set although they are not supported: they end the type, and
            // takeColumnConstraints() then refuses them instead of their passing as part of it.
            while (in.peek().type == Token::Word && !constraintWords.contains(in.peek().text.toUpper()))
                definition += QLatin1Char(' ') + in.take().text;
            if (in.acceptPunct('(')) {
                QStringList sizes;
                do {
                    QString size;
                    if (!takeLiteralText(in, &size) || size.startsWith(QLatin1Char('\'')))
                        return statement;
                    sizes << size;
                } while (in.acceptPunct(','));
                // DECIMAL(10, 2) passes with two sizes; a third one is refused.
                if (!in.acceptPunct(')') || sizes.size() > 2)
                    return statement;
                definition += QLatin1Char('(') + sizes.join(QStringLiteral(", ")) + QLatin1Char(')');
            }
            if (!takeColumnConstraints(in, &definition, why))
                return statement;
        }
        definitions << definition;
    } while (in.acceptPunct(','));
    if (!in.acceptPunct(')'))
        return statement;
    sql += definitions.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (in.acceptWord("WITHOUT")) {
        if (!in.acceptWord("ROWID"))
            return statement;
        sql += QStringLiteral(" WITHOUT ROWID");
    }
    if (!in.atEnd())
        return statement;
    // The kind is set last, after the end of the text has been checked, so a half-read statement
    // does not count as one.
    statement.kind = Statement::CreateTable;
    statement.sql = sql;
    return statement;
}

// Reads from INTO on; verb is the opening that parse() has put together from fixed words. "t (a,
// b) VALUES (1, 'x'), (2, NULL)" gives INSERT INTO "t" ("a", "b") VALUES (?, ?) and two rows. The
// statement has marks for a single row, so each row is to be bound by itself.
Statement parseInsert(Reader &in, const QString &table, const QString &verb, QString *why)
{
    Statement statement;
    if (!in.acceptWord("INTO"))
        return statement;
    if (!takeTable(in, table, why))
        return statement;
    QStringList columns;
    // The column list may be left out; the rows are then compared with one another only, not with
    // the table.
    if (in.isPunct('(') && !takeNameList(in, &columns))
        return statement;
    // INSERT ... SELECT and DEFAULT VALUES end here.
    if (!in.acceptWord("VALUES")) {
        *why = QStringLiteral("rows that are not plain values");
        return statement;
    }
    do {
        if (!in.acceptPunct('('))
            return statement;
        QVariantList row;
        do {
            QVariant value;
            if (!takeValue(in, &value)) {
                *why = QStringLiteral("a value that is not plain");
                return statement;
            }
            row << value;
        } while (in.acceptPunct(','));
        if (!in.acceptPunct(')'))
            return statement;
        // The marks are counted from the first row, so a longer or shorter one could not be bound
        // to the same statement.
        if ((!columns.isEmpty() && row.size() != columns.size()) ||
            (!statement.rows.isEmpty() && row.size() != statement.rows.first().size())) {
            *why = QStringLiteral("rows of different lengths");
            return statement;
        }
        statement.rows << row;
    } while (in.acceptPunct(','));
    if (!in.atEnd())
        return statement;
    QStringList marks;
    // A first row exists at this point, because the loop above has added at least one or returned.
    for (int i = 0; i < statement.rows.first().size(); ++i)
        marks << QStringLiteral("?");
    statement.sql =
        verb + QStringLiteral(" INTO ") + CollectionQuery::quotedIdentifier(table) +
        (columns.isEmpty() ? QString()
                           : QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QLatin1Char(')')) +
        QStringLiteral(" VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    // A refused statement can still hold the rows read before the error, so the kind, not the
    // rows, tells whether it is usable.
    statement.kind = Statement::Insert;
    return statement;
}

} // namespace

Statement parse(const QString &text, const QString &table, QString *why)
{
    // The parsers write their reason without testing the pointer, so they get this local text; the
    // caller's why may be null.
    QString reason;
    QList<Token> tokens;
    Statement statement;
    // The whole text is tokenized first, so a bad character near the end refuses the statement
    // even if its beginning is fine.
    if (!tokenize(text, &tokens, &reason)) {
        if (why)
            *why = reason;
        return statement;
    }
    Reader in(tokens);
    // A text of blanks, comments or a lone ";" is nothing to run. It returns None with an empty
    // reason, which sets it apart from a refusal, where the reason is filled.
    if (in.atEnd()) {
        if (why)
            why->clear();
        return statement;
    }
    if (in.acceptWord("CREATE")) {
        if (in.acceptWord("TABLE"))
            statement = parseCreate(in, table, &reason);
        else
            reason = QStringLiteral("CREATE of something else than a table");
    } else if (in.acceptWord("INSERT")) {
        QString verb = QStringLiteral("INSERT");
        if (in.acceptWord("OR")) {
            for (const char *resolution : {"REPLACE", "IGNORE", "ABORT", "FAIL", "ROLLBACK"}) {
                if (in.acceptWord(resolution)) {
                    verb += QStringLiteral(" OR ") + QLatin1String(resolution);
                    break;
                }
            }
            // If no resolution matched, the verb is still the bare INSERT, and the reason set here
            // keeps parseInsert() from running.
            if (verb == QLatin1String("INSERT"))
                reason = QStringLiteral("an unknown conflict resolution");
        }
        if (reason.isEmpty())
            statement = parseInsert(in, table, verb, &reason);
    } else if (in.acceptWord("REPLACE")) {
        // REPLACE INTO is SQLite's short form of INSERT OR REPLACE INTO and is written out in
        // full.
        statement = parseInsert(in, table, QStringLiteral("INSERT OR REPLACE"), &reason);
    } else {
        reason = QStringLiteral("a statement a collection does not need: %1").arg(in.peek().text.toUpper());
    }
    // Many early returns in the parsers give no reason of their own; this general one stands in,
    // so a refusal does not look like an empty text.
    if (statement.kind == Statement::None && reason.isEmpty())
        reason = QStringLiteral("a statement that cannot be read");
    // On success the caller's reason is cleared, so a text from an earlier call does not linger.
    if (why)
        *why = statement.kind == Statement::None ? reason : QString();
    return statement;
}

} // namespace CollectionScript
