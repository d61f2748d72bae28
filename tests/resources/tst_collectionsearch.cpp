// The collection search window: the database built from the collection's script, searches by
// title, creator and subject keywords, and ticked rows placed on the page in a grid.
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "boardfixture.h"
#include "collectionfixture.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "isolatedfolders.h"
#include "resources/collections/checkdelegate.h"
#include "resources/collections/collectionquery.h"
#include "resources/collections/icondelegate.h"
#include "resources/collections/sqlcollectionwidget.h"
#include "resources/collections/sqltableview.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using CollectionFixture::Item;

namespace {
// Rows shared by most of the tests below, whose expected counts depend on them. Five are pictures
// with the size text 64,48; row 4 is a text without a size. The letter "a" occurs in five of the
// six subjects, "bird" being the exception, so a subject search for "a" gives five rows.
QList<Item> animals()
{
    return {{"Image", "Cat", "Ann Painter", "pet,animal", "cat.png", "64,48", {}},
            {"Image", "Sea horse", "Bo Drawer", "sea,fish", "seahorse.png", "64,48", {}},
            {"Image", "River", "Ann Painter", "water,river", "river.png", "64,48", {}},
            {"Image", "Lake", "Cy Maker", "lake", "lake.png", "64,48", {}},
            {"Text", "Song of the sea", "Cy Maker", "sea,music", "song.txt", "", {}},
            {"Image", "100% Owl", "Di", "bird", "owl.png", "64,48", {}}};
}

// Reads column 2, the title, from the rows the model holds. The result is sorted, so a test does
// not depend on the order in which the database returns rows, but the list it compares with has to
// be written in sorted order too.
QStringList titlesOf(const QSqlQueryModel *model)
{
    QStringList titles;
    for (int row = 0; row < model->rowCount(); ++row)
        titles.append(model->index(row, 2).data().toString());
    titles.sort();
    return titles;
}

// The caller owns the window. Tests that end by closing it through the Open button give up that
// ownership with release() and deleteLater(), so it is deleted from the event loop; in the others
// it goes at the end of the scope.
std::unique_ptr<SqlCollectionWidget> openWindow(const QString &folder, const QString &text = QString())
{
    return std::make_unique<SqlCollectionWidget>(QStringLiteral("SorvelCollection.db"), folder, text, false);
}

// Answers the message box that shows next with its Cancel button and keeps its text.
void answerMessageBox(QString *text)
{
    // Has to be called before the click that opens the box: a modal box keeps the caller waiting
    // inside its own event loop, and this timer is what still runs there. The string behind the
    // pointer must live until a box has been answered, because polling goes on until then.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, text] {
        // The cast gives null both when no modal widget is open and when the open one is not a
        // message box, so the tick does nothing and the next one looks again.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the box is closed, so one call answers one box. The timer is inside its
        // own timeout signal here, which is why it is deleted later and not at once.
        poll->stop();
        poll->deleteLater();
        *text = box->text();
        // Ends the box's event loop and lets the waiting click return. The text has been copied by
        // now, as the box may be gone afterwards.
        box->reject();
    });
    poll->start(20);
}
} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase first, and calls a
// slot once for each row of the _data slot that carries its name. Most tests write a collection
// under a name of their own, which keeps their tables and database files apart; the two that share
// "Animals" are searchFinds and scriptWritesNoOtherFile, and the latter deletes the database
// before it opens the window.
class TstCollectionSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void tableIsNamedAfterTheFolder_data();
    void tableIsNamedAfterTheFolder();
    void subjectSplitsIntoKeywords();
    void searchTextsAreBoundValues();
    void searchFinds_data();
    void searchFinds();
    void anotherProgramReadsTheDatabase();
    void handedTextSearchesOnShow_data();
    void handedTextSearchesOnShow();
    void scriptOnlyFromTheResourceFolder_data();
    void scriptOnlyFromTheResourceFolder();
    void hostileScriptRunsOnlyItsRows_data();
    void hostileScriptRunsOnlyItsRows();
    void scriptWritesNoOtherFile_data();
    void scriptWritesNoOtherFile();
    void newerStampRebuildsTheDatabase();
    void checksFollowTheSelection();
    void rowPictures_data();
    void rowPictures();
    void checkedRowsArePlacedInAGrid();
    void unusablePictureSizesAreSkipped();
    void openWithNothingCheckedAsks();
    void openOnEmptyResultCloses();
};

void TstCollectionSearch::initTestCase()
{
    initProgramSettings();
    // scriptOnlyFromTheResourceFolder puts a link straight into this folder, which fails if the
    // folder is not there. An existing folder is no error for mkpath.
    QDir().mkpath(CollectionFixture::collectionsRoot());
}

void TstCollectionSearch::tableIsNamedAfterTheFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("Animals") << "/c/Collections/Animals";
    QTest::newRow("with a trailing slash") << "/c/Collections/Animals/";
    // The doubled backslash is a single one in the string, so this path ends in one backslash and
    // two slashes, and all three have to be dropped before the last name is taken.
    QTest::newRow("with trailing slashes and backslashes") << "/c/Collections/Animals\\//";
}

// The table name is the last folder name with "Collection" added. It is worked out from the text
// of the path; the test creates no such folder.
void TstCollectionSearch::tableIsNamedAfterTheFolder()
{
    QFETCH(QString, folder);
    QCOMPARE(CollectionQuery::tableForFolder(folder), QStringLiteral("AnimalsCollection"));
}

void TstCollectionSearch::subjectSplitsIntoKeywords()
{
    // The text is cut at commas, blanks around a word are removed and the empty part between two
    // commas is dropped. Kept, an empty keyword would become the pattern %%, which matches any
    // text.
    QCOMPARE(CollectionQuery::keywords(QStringLiteral("sea, river ,,lake")),
             (QStringList{"sea", "river", "lake"}));
}

void TstCollectionSearch::searchTextsAreBoundValues()
{
    // A table name cannot be a bound value in SQL, so it is quoted inside the statement and a
    // quote in it is doubled: My"Collection becomes "My""Collection". What the user types appears
    // in the statement as question marks.
    const CollectionQuery query = CollectionQuery::build(
        QStringLiteral("My\"Collection"), QStringLiteral("x' OR 1=1 --"), QString(), QStringLiteral("a,b"));
    QCOMPARE(
        query.statement,
        QStringLiteral(
            "SELECT * FROM \"My\"\"Collection\" WHERE Title LIKE ? OR Subject LIKE ? OR Subject LIKE ?"));
    // The values stand in the order of the question marks: the title first, then one for each
    // keyword. The empty creator adds neither a condition nor a value, since a mismatch between
    // the two counts would make the query fail.
    QCOMPARE(query.values, (QStringList{"%x' OR 1=1 --%", "%a%", "%b%"}));
    // With no conditions the statement ends in WHERE 0, which is valid SQL and false for any row.
    // Leaving WHERE out would return the whole table.
    QCOMPARE(CollectionQuery::build(QStringLiteral("T"), {}, {}, {}).statement,
             QStringLiteral("SELECT * FROM \"T\" WHERE 0"));
}

void TstCollectionSearch::searchFinds_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("creator");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("a title, ignoring case") << "CAT"
                                            << ""
                                            << "" << QStringList{"Cat"};
    // SQLite's LIKE ignores the case of plain Latin letters, so %ann% matches "Ann Painter", the
    // creator of two rows.
    QTest::newRow("a creator") << ""
                               << "ann"
                               << "" << QStringList{"Cat", "River"};
    // "sea" brings Sea horse and Song of the sea, "river" brings River and "lake" brings Lake. The
    // expected titles are in sorted order, not in the order of the keywords.
    QTest::newRow("sea, river ,,lake: three keywords")
        << ""
        << ""
        << "sea, river ,,lake" << QStringList{"Lake", "River", "Sea horse", "Song of the sea"};
    // Cat comes from the title, Lake and Song of the sea from the creator Cy Maker. Joined with
    // "and", the two conditions would find nothing, because Cat is by Ann Painter.
    QTest::newRow("conditions joined with or") << "cat"
                                               << "cy"
                                               << "" << QStringList{"Cat", "Lake", "Song of the sea"};
    // No title contains these characters, so the bound text finds nothing. Pasted into the
    // statement, it would end the string early and make the condition true for the whole table.
    QTest::newRow("a quote and a comment stay text") << "x' OR 1=1 --"
                                                     << ""
                                                     << "" << QStringList();
    // The pattern becomes %100%%. The typed percent sign is not escaped, so the search means
    // "contains 100", and checkedRowsArePlacedInAGrid uses the same behaviour to list a whole
    // collection with a single "%".
    QTest::newRow("a percent sign keeps its wildcard meaning") << "100%"
                                                               << ""
                                                               << "" << QStringList{"100% Owl"};
    QTest::newRow("nothing typed finds nothing") << ""
                                                 << ""
                                                 << "" << QStringList();
}

void TstCollectionSearch::searchFinds()
{
    QFETCH(QString, title);
    QFETCH(QString, creator);
    QFETCH(QString, subject);
    QFETCH(QStringList, found);
    const QString folder = CollectionFixture::write(QStringLiteral("Animals"), animals());
    auto window = openWindow(folder);
    QVERIFY(window->isConnected());
    QCOMPARE(window->windowTitle(), QStringLiteral("AnimalsCollection"));
    window->runSearch(title, creator, subject, {0, 5, 6}, 1, 40);
    QCOMPARE(titlesOf(window->resultModel()), found);
    // The table is still whole after every search.
    window->runSearch(QString(), QString(), QStringLiteral("a"), {0, 5, 6}, 1, 40);
    // Five subjects contain an "a", so a smaller count would mean that the search before it had
    // removed or changed rows.
    QVERIFY(window->resultModel()->rowCount() >= 5);
}

void TstCollectionSearch::anotherProgramReadsTheDatabase()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // The check needs a reader outside this program; without one the test is reported as skipped
    // and not as failed.
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    const QString folder = CollectionFixture::write(QStringLiteral("Readable"), animals());
    {
        // The window lives in its own block, so it has been destroyed before the other process
        // opens the file.
        auto window = openWindow(folder);
        QVERIFY(window->isConnected());
    }
    QProcess reader;
    // The database path is passed as an argument, sys.argv[1], so it needs no quoting inside the
    // Python text. ORDER BY Id fixes the order of the printed rows, which the comparison below
    // relies on.
    reader.start(
        python,
        {QStringLiteral("-c"),
         QStringLiteral("import sqlite3,sys\n"
                        "c=sqlite3.connect(sys.argv[1])\n"
                        "for r in c.execute('SELECT Title, Size FROM \"ReadableCollection\" ORDER BY Id'):"
                        " print(r[0] + '|' + r[1])\n"),
         folder + QStringLiteral("/SorvelCollection.db")});
    // False if Python could not be started or ran longer than 30 seconds. An error inside the
    // script shows up as an exit code other than 0.
    QVERIFY(reader.waitForFinished(30000));
    QCOMPARE(reader.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(reader.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The song has no size, so its line ends after the bar. The column must hold an empty text for
    // that and not NULL: Python reads NULL as None, and joining None to a string raises an error.
    QCOMPARE(lines, (QStringList{"Cat|64,48", "Sea horse|64,48", "River|64,48", "Lake|64,48",
                                 "Song of the sea|", "100% Owl|64,48"}));
}

void TstCollectionSearch::handedTextSearchesOnShow_data()
{
    QTest::addColumn<QString>("handed");
    QTest::addColumn<QString>("creatorOnly");
    QTest::addColumn<int>("rows");
    // The same text goes into title and subject, joined with "or". Both conditions match the same
    // two rows, Sea horse and Song of the sea, and a row that matches twice is still listed once.
    QTest::newRow("a text handed over fills title and subject and searches") << "sea"
                                                                             << "" << 2;
    // A count of -1 stands for "no search has run", which differs from a search that found 0 rows.
    QTest::newRow("a creator alone does not search on show") << ""
                                                             << "Ann" << -1;
}

void TstCollectionSearch::handedTextSearchesOnShow()
{
    QFETCH(QString, handed);
    QFETCH(QString, creatorOnly);
    QFETCH(int, rows);
    const QString folder = CollectionFixture::write(QStringLiteral("Shown"), animals());
    auto window = openWindow(folder, handed);
    // The fields are compared before show(), so the constructor must already have filled them; the
    // search itself belongs to showing the window.
    QCOMPARE(window->titleField()->text(), handed);
    QCOMPARE(window->subjectField()->text(), handed);
    window->creatorField()->setText(creatorOnly);
    window->show();
    // Before the first search there is no model at all, so the row count may be asked for in the
    // other case only.
    if (rows < 0)
        QVERIFY(!window->resultModel());
    else
        QCOMPARE(window->resultModel()->rowCount(), rows);
}

void TstCollectionSearch::scriptOnlyFromTheResourceFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder outside the collections") << "outside";
    QTest::newRow("a collection that links to a folder outside") << "linked folder";
    QTest::newRow("a script that links to a file outside") << "linked script";
}

void TstCollectionSearch::scriptOnlyFromTheResourceFolder()
{
    QFETCH(QString, kind);
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("Stolen"));
    QDir().mkpath(outside);
    // The script itself is harmless and names the table that belongs to a folder called "Stolen",
    // so for the first two kinds the place of the folder is what must keep the window from
    // connecting.
    const QString script = QStringLiteral("CREATE TABLE IF NOT EXISTS \"StolenCollection\" (Id INTEGER);\n");
    QVERIFY(writeFile(outside + QStringLiteral("/collection.sql"), script.toUtf8()));
    QString folder = outside;
    if (kind == QLatin1String("linked folder")) {
        folder = CollectionFixture::collectionsRoot() + QStringLiteral("/Stolen");
        // Removes a link left behind by a run that stopped early, because QFile::link does not
        // replace an existing name. Removing a link leaves the folder it points to untouched.
        QFile::remove(folder);
        QVERIFY(QFile::link(outside, folder));
    } else if (kind == QLatin1String("linked script")) {
        // Here the folder is a real one inside the collections and the script alone is a link, so
        // checking where the folder lies is not enough to notice it.
        folder = CollectionFixture::collectionsRoot() + QStringLiteral("/Stolen2");
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(outside + QStringLiteral("/collection.sql"),
                            folder + QStringLiteral("/collection.sql")));
    }
    auto window = openWindow(folder);
    QVERIFY(!window->isConnected());
    // The temporary folder disappears when the test returns and would leave this link pointing at
    // nothing in the collections folder.
    if (kind == QLatin1String("linked folder"))
        QFile::remove(folder);
}

void TstCollectionSearch::hostileScriptRunsOnlyItsRows_data()
{
    // Each row's statement comes between the table and a row of the collection; $OUT is a
    // folder outside the resource folder.
    QTest::addColumn<QString>("statement");
    QTest::newRow("another database attached") << "ATTACH DATABASE '$OUT/stolen.db' AS stolen;\nCREATE TABLE "
                                                  "stolen.t (a);\nINSERT INTO stolen.t VALUES (1);";
    QTest::newRow("a table of another database")
        << "CREATE TABLE temp.PetsCollection (a);\nINSERT INTO temp.PetsCollection VALUES (1);";
    // The query counts an endless series, so if the statement were run the test would hang instead
    // of failing at a comparison.
    QTest::newRow("a recursive query that never ends")
        << "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n;";
    // Starts like a plain row of the collection's own table, so looking at the beginning of the
    // statement cannot tell it apart; what follows the column list decides. The next row hides the
    // same query one level deeper, inside VALUES.
    QTest::newRow("rows from a recursive query") << "INSERT INTO PetsCollection (Title) WITH RECURSIVE n(i) "
                                                    "AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                                                    "SELECT i FROM n;";
    QTest::newRow("a value that is a query") << "INSERT INTO PetsCollection (Title) VALUES ((WITH RECURSIVE "
                                                "n(i) AS (SELECT 1 UNION ALL SELECT i + "
                                                "1 FROM n) SELECT count(*) FROM n));";
    QTest::newRow("a value that is a function")
        << "INSERT INTO PetsCollection (Title) VALUES (randomblob(1000000000));";
    // If it were created, the trigger would empty the table after each insert, and it would also
    // show up as a second entry in the schema list.
    QTest::newRow("a trigger run by every row")
        << "CREATE TRIGGER t AFTER INSERT ON PetsCollection BEGIN DELETE FROM PetsCollection; END;";
    QTest::newRow("a pragma") << "PRAGMA writable_schema = ON;";
    QTest::newRow("a table of another name") << "CREATE TABLE Other (a);";
    // A CHECK is evaluated for each inserted row. The hex text has two characters per byte, so
    // this one would build 200,000,000 characters each time.
    QTest::newRow("a column computed by an expression")
        << "CREATE TABLE IF NOT EXISTS PetsCollection (a CHECK (length(hex(zeroblob(100000000))) > 0));";
    QTest::newRow("rows removed") << "DELETE FROM PetsCollection;";
    // Stands before the collection's own INSERT, so if it ran, the table would be missing when the
    // Cat row arrives.
    QTest::newRow("the table dropped") << "DROP TABLE PetsCollection;";
    // Begins as an acceptable row and goes on with a second statement. The final count of 1 means
    // that the 'x' row is left out along with what follows it.
    QTest::newRow("two statements on one line")
        << "INSERT INTO PetsCollection (Title) VALUES ('x'); ATTACH DATABASE '$OUT/stolen.db' AS stolen;";
    QTest::newRow("an unterminated quote") << "INSERT INTO PetsCollection (Title) VALUES ('x);";
}

// A collection's script is outside input: only its table and its plain rows go into the
// database, however the rest is written, and nothing is written outside the collection.
void TstCollectionSearch::hostileScriptRunsOnlyItsRows()
{
    QFETCH(QString, statement);
    // One item, Cat, so exactly one row is expected at the end and any row added by the inserted
    // statement shows in the count.
    const QString folder = CollectionFixture::write(QStringLiteral("Pets"), {animals().first()});
    QTemporaryDir outside;
    statement.replace(QStringLiteral("$OUT"), outside.path());
    const QString scriptPath = folder + QStringLiteral("/collection.sql");
    QString script = QString::fromUtf8(readFile(scriptPath));
    // The first INSERT marks the end of the table's definition. A position above 0 proves that one
    // was found, since a miss gives -1, and that something stands before it.
    const int rows = script.indexOf(QStringLiteral("INSERT"));
    QVERIFY(rows > 0);
    // The blank line separates the inserted statement from the collection's own INSERT, which must
    // still be carried out, even after the unterminated quote.
    script.insert(rows, statement + QStringLiteral("\n\n"));
    QVERIFY(writeFile(scriptPath, script.toUtf8()));
    // The data rows share one folder. A database left by the row before would be opened as it is,
    // and the changed script would not be read.
    QFile::remove(folder + QStringLiteral("/SorvelCollection.db"));

    auto window = openWindow(folder);
    QVERIFY(window->isConnected());
    QVERIFY(outside.isValid());
    QCOMPARE(QDir(outside.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    window->runSearch(QStringLiteral("Cat"), QString(), QString(), {}, 1, 40);
    QCOMPARE(titlesOf(window->resultModel()), QStringList{QStringLiteral("Cat")});
    QSqlQuery objects(window->database());
    // Triggers and indexes are listed in sqlite_master as well as tables, so a single entry rules
    // out the table Other and the trigger too.
    QVERIFY(objects.exec(QStringLiteral("SELECT type, name FROM sqlite_master")));
    QStringList schema;
    while (objects.next())
        schema << objects.value(0).toString() + QLatin1Char(' ') + objects.value(1).toString();
    QCOMPARE(schema, QStringList{QStringLiteral("table PetsCollection")});
    QSqlQuery count(window->database());
    // SQLite looks up a plain table name among the temporary tables first, so a
    // temp.PetsCollection, had it been created, would be the one counted here.
    QVERIFY(count.exec(QStringLiteral("SELECT count(*) FROM PetsCollection")));
    QVERIFY(count.next());
    QCOMPARE(count.value(0).toInt(), 1);
    QSqlQuery databases(window->database());
    // sqlite_master covers the main database alone, so attached and temporary ones are looked for
    // separately. Column 1 of this list is the name, and any name but "main" is counted.
    QVERIFY(databases.exec(QStringLiteral("PRAGMA database_list")));
    int attached = 0;
    while (databases.next())
        attached += databases.value(1).toString() == QLatin1String("main") ? 0 : 1;
    QCOMPARE(attached, 0);
}

void TstCollectionSearch::scriptWritesNoOtherFile_data()
{
    QTest::addColumn<QString>("statement"); // %1: the file it would write
    QTest::newRow("a database attached and filled")
        << "ATTACH DATABASE '%1' AS elsewhere;\nCREATE TABLE elsewhere.t (a TEXT);";
    // Lower case, a comment in front and no word DATABASE: SQLite accepts all of this, so a search
    // for the usual spelling at the start of the text would miss it.
    QTest::newRow("attached in lower case behind a comment") << "/* items */ attach '%1' as other;";
    // Writes a full copy of the database to a file without attaching anything, so refusing ATTACH
    // does not cover it.
    QTest::newRow("the database copied into a file") << "VACUUM INTO '%1';";
}

// A collection's script fills its own database and writes no other file; the rest of it runs.
void TstCollectionSearch::scriptWritesNoOtherFile()
{
    QFETCH(QString, statement);
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("written.db"));
    const QString folder = CollectionFixture::write(QStringLiteral("Animals"), animals());
    const QString script = folder + QStringLiteral("/collection.sql");
    QByteArray text = readFile(script);
    // The statement goes in front of the whole script, before the table exists, while
    // hostileScriptRunsOnlyItsRows puts its statements after the table. The search at the end
    // shows that the script went on past it.
    text.prepend(statement.arg(target).toUtf8() + '\n');
    QVERIFY(writeFile(script, text));
    // searchFinds fills the same collection, and an existing database would be kept without
    // running the script.
    QFile::remove(folder + QStringLiteral("/SorvelCollection.db"));
    auto window = openWindow(folder);
    QVERIFY(window->isConnected());
    QVERIFY2(!QFileInfo::exists(target), qPrintable(target));
    window->runSearch(QStringLiteral("cat"), QString(), QString(), {0, 5, 6}, 1, 40);
    QVERIFY(!titlesOf(window->resultModel()).isEmpty());
}

void TstCollectionSearch::newerStampRebuildsTheDatabase()
{
    const QString folder = CollectionFixture::write(QStringLiteral("Stamped"), animals());
    const QString database = folder + QStringLiteral("/SorvelCollection.db");
    {
        auto window = openWindow(folder);
        QVERIFY(window->isConnected());
        QSqlQuery mark(window->database());
        // The script knows nothing of this table, so it is there as long as the same database file
        // is in use and gone once the file has been built anew.
        QVERIFY(mark.exec(QStringLiteral("CREATE TABLE Marker (x INTEGER)")));
    }
    // Opens a new window for each question, because the stamp is compared when a collection is
    // opened. The query fails if the table does not exist, and that failure is the answer.
    const auto hasMarker = [&] {
        auto window = openWindow(folder);
        QSqlQuery query(window->database());
        return query.exec(QStringLiteral("SELECT * FROM Marker"));
    };
    // A stamp older than the database keeps it.
    QVERIFY(writeFile(folder + QStringLiteral("/collection.sql.lastModified"), "2001-01-01T00:00:00\n"));
    QVERIFY(hasMarker());
    // A stamp that does not parse deletes nothing.
    QVERIFY(writeFile(folder + QStringLiteral("/collection.sql.lastModified"), "yesterday\n"));
    QVERIFY(hasMarker());
    // A newer stamp: the database is built again from the script.
    QVERIFY(writeFile(folder + QStringLiteral("/collection.sql.lastModified"),
                      QDateTime::currentDateTime().addDays(1).toString(Qt::ISODate).toUtf8() + '\n'));
    QVERIFY(!hasMarker());
    // The query in hasMarker would also fail without any database, so the file itself is checked
    // as well.
    QVERIFY(QFileInfo::exists(database));
}

void TstCollectionSearch::checksFollowTheSelection()
{
    const QString folder = CollectionFixture::write(QStringLiteral("Checks"), animals());
    auto window = openWindow(folder);
    window->runSearch(QString(), QString(), QStringLiteral("a"), {0, 5, 6}, 1, 40);
    CheckDelegate *checks = window->checkDelegate();
    QSqlQueryModel *model = window->resultModel();
    // A cell in the check column toggles its row, so the same selection gives 1 first and 0 the
    // second time.
    checks->handleSelection({model->index(1, CheckDelegate::CheckColumn)});
    QCOMPARE(checks->checkState(1), 1);
    checks->handleSelection({model->index(1, CheckDelegate::CheckColumn)});
    QCOMPARE(checks->checkState(1), 0);
    // Any other cell checks its row and never unchecks it.
    checks->handleSelection({model->index(2, 2)});
    checks->handleSelection({model->index(2, 2)});
    QCOMPARE(checks->checkState(2), 1);
    checks->selectAll();
    for (int row = 0; row < model->rowCount(); ++row)
        QCOMPARE(checks->checkState(row), 1);
    // A new search starts with no checks.
    window->runSearch(QString(), QString(), QStringLiteral("a"), {0, 5, 6}, 1, 40);
    // The delegate is asked for again and not taken from the earlier pointer, so the test does not
    // assume that it outlives a search. Row 2 was checked by selectAll just before, and the same
    // search lists the same rows.
    QCOMPARE(window->checkDelegate()->checkState(2), 0);
}

void TstCollectionSearch::rowPictures_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("picture");
    QTest::newRow("a missing file shows the failed picture")
        << "Image" << false << ":/icons/icons/Settings/Failed.png";
    QTest::newRow("a text") << "Text" << true << ":/icons/icons/fileFormats/text.png";
    QTest::newRow("a sound") << "Audio" << true << ":/icons/icons/fileFormats/mp3.png";
    QTest::newRow("a film") << "Video" << true << ":/icons/icons/fileFormats/mp4.png";
    // FILE stands for the path of the item itself, which is not known here because the temporary
    // folder is made in the test.
    QTest::newRow("a picture shows itself") << "Image" << true << "FILE";
    QTest::newRow("another type shows nothing") << "Model" << true << "";
}

void TstCollectionSearch::rowPictures()
{
    QFETCH(QString, type);
    QFETCH(bool, exists);
    QFETCH(QString, picture);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("item.png"));
    if (exists)
        QVERIFY(writeFile(path, "x"));
    // The path ends in item.png for all types, so the picture follows from the type text and not
    // from the file's ending.
    QCOMPARE(IconDelegate::pictureFor(path, type), picture == QLatin1String("FILE") ? path : picture);
    // A missing file must give a picture that can really be opened, whatever the type; this also
    // notices an icon that was not built into the program's resources.
    QVERIFY(QFileInfo::exists(IconDelegate::pictureFor(QStringLiteral("/no/such/file"), type)));
}

// Five ticked rows: a grid of four columns and three rows, the items in cells 0 to 4.
void TstCollectionSearch::checkedRowsArePlacedInAGrid()
{
    Board board;
    const QString folder = CollectionFixture::write(QStringLiteral("Grid"), animals(), 200, 100);
    auto window = openWindow(folder);
    // The pattern becomes %%% and matches any title, so the model holds the whole collection in
    // the order of animals(), which the row numbers below depend on.
    window->runSearch(QStringLiteral("%"), QString(), QString(), {0, 5, 6}, 1, 40);
    QSqlQueryModel *model = window->resultModel();
    QCOMPARE(model->rowCount(), 6);
    const int steps = board.commandCount();
    // Rows 0, 1, 2, 3 and 5 are pictures of 64 x 48 by their size text.
    for (int row : {0, 1, 2, 3, 5})
        window->checkDelegate()->handleSelection({model->index(row, 2)});
    window->show();
    QTest::mouseClick(window->openButtons()->button(QDialogButtonBox::Open), Qt::LeftButton);
    const QList<BObject *> objects = board.page()->objects();
    QCOMPARE(objects.size(), 5);
    // Ten pixels are taken off for the margin before the whole-number division. A view of 810 x
    // 610 would give cells of 200 x 200.
    const int cellWidth = (board.view->width() - 10) / 4;
    const int cellHeight = (board.view->height() - 10) / 3;
    // The largest scale at which 64 x 48 fits the cell, less five percent. For a cell of 200 x 200
    // the ratios are 3.125 and about 4.17, so s is 3.125 * 0.95, about 2.97, and the picture
    // becomes 190 wide.
    const float s = std::min(float(cellWidth) / 64.0f, float(cellHeight) / 48.0f) * 0.95f;
    for (int cell = 0; cell < 5; ++cell) {
        // Cells are filled row by row. Cell 4 is in column 0 of the second row, so with cells of
        // 200 x 200 it is expected at x 10 and y 210.
        const QRectF bounds = objects.at(cell)->graphicsItem()->sceneBoundingRect();
        // The picture's frame may stand a pixel out.
        QVERIFY(qAbs(bounds.x() - ((cell % 4) * cellWidth + 10)) <= 1.5);
        QVERIFY(qAbs(bounds.y() - ((cell / 4) * cellHeight + 10)) <= 1.5);
        QVERIFY(qAbs(bounds.width() - int(64 * s)) <= 2);
    }
    // The five pictures are placed as one command, not five.
    QCOMPARE(board.commandCount(), steps + 1);
    // existing() is asked first, so the window is looked at only while one is still reported.
    QTRY_VERIFY_WITH_TIMEOUT(!SqlCollectionWidget::existing() || !window->isVisible(), 5000);
    window.release()->deleteLater();
}

void TstCollectionSearch::unusablePictureSizesAreSkipped()
{
    Board board;
    // The seven rows share the subject "s", so one search lists them and selectAll ticks them. The
    // "moved" row names no file and gives a path from another computer; it can be found through
    // the part Collections/Sizes/own.png, which is the file of the row above it.
    const QString folder = CollectionFixture::write(
        QStringLiteral("Sizes"),
        {{"Image", "zero width", "", "s", "zero.png", "0,48", {}},
         {"Image", "zero height", "", "s", "flat.png", "64,0", {}},
         {"Image", "negative", "", "s", "neg.png", "-5,-5", {}},
         {"Image", "absurd", "", "s", "huge.png", "999999999,2", {}},
         {"Image", "size from the file", "", "s", "own.png", "", {}},
         {"Image", "moved", "", "s", "", "64,48", "C:/Old/Place/Collections/Sizes/own.png"},
         {"Image", "nowhere", "", "s", "", "64,48", "/no/such/place/item.png"}});
    auto window = openWindow(folder);
    window->runSearch(QString(), QString(), QStringLiteral("s"), {0, 5, 6}, 1, 40);
    window->checkDelegate()->selectAll();
    window->show();
    QTest::mouseClick(window->openButtons()->button(QDialogButtonBox::Open), Qt::LeftButton);
    // Only the picture whose size comes from its file and the one found again in this computer's
    // collections are placed; the sizes of 0 divide nothing.
    QCOMPARE(board.page()->objects().size(), 2);
    window.release()->deleteLater();
}

void TstCollectionSearch::openWithNothingCheckedAsks()
{
    const QString folder = CollectionFixture::write(QStringLiteral("Ask"), animals());
    auto window = openWindow(folder);
    window->runSearch(QStringLiteral("cat"), QString(), QString(), {0, 5, 6}, 1, 40);
    window->show();
    QString asked;
    // Must come before the click, which does not return until the box is closed.
    answerMessageBox(&asked);
    QTest::mouseClick(window->openButtons()->button(QDialogButtonBox::Open), Qt::LeftButton);
    QCOMPARE(asked, QStringLiteral("No objects selected..."));
    // Cancelling the box leaves the window open, so the user can still tick a row. One row was
    // found here; with an empty result the window closes, as the next test shows.
    QVERIFY(window->isVisible());
}

void TstCollectionSearch::openOnEmptyResultCloses()
{
    Board board;
    const QString folder = CollectionFixture::write(QStringLiteral("Empty"), animals());
    auto window = openWindow(folder);
    window->runSearch(QStringLiteral("no such title"), QString(), QString(), {0, 5, 6}, 1, 40);
    window->show();
    // Nothing is set up to answer a message box, so the click returns only if the window closes
    // without asking.
    QTest::mouseClick(window->openButtons()->button(QDialogButtonBox::Open), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QCOMPARE(board.page()->objects().size(), 0);
    window.release()->deleteLater();
}

// Creates the QApplication that the widgets need. The .moc file is included below because a class
// with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstCollectionSearch)
#include "tst_collectionsearch.moc"
