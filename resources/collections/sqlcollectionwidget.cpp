/*
 * Shows a search window over one folder's media collection, kept in an SQLite database that is
 * filled from the folder's collection.sql. The constructor builds the form, derives the table name
 * from the folder, opens and fills the database, and then connects the buttons. A search builds a
 * statement from the three text fields and gives the table view a new model and new delegates. One
 * window exists at a time, and it holds its own named connection, which the destructor releases
 * after the model that reads from it.
 */
#include "resources/collections/sqlcollectionwidget.h"

#include "app/settings/settings.h"
#include "resources/collections/checkdelegate.h"
#include "resources/collections/collectionquery.h"
#include "resources/collections/icondelegate.h"
#include "resources/collections/sqltableview.h"

#include <QDateTime>
#include <QDebug>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTextStream>

namespace {
// QPointer turns null by itself when the window is deleted, so instance can then create a new one.
QPointer<SqlCollectionWidget> theWindow;

// A statement of the script longer than this is no statement of a collection.
constexpr int MaxStatementLength = 1 << 20;
// The script's statements: a collection of a few thousand items has a few thousand.
constexpr int MaxStatements = 200000;

// A collection's script fills its own database: a statement that opens or writes another file
// (ATTACH, VACUUM INTO) or lets one go (DETACH) is no part of it. Its first word after white space
// and comments.
bool opensAnotherFile(const QString &statement)
{
    int at = 0;
    while (at < statement.size()) {
        if (statement.at(at).isSpace()) {
            ++at;
        } else if (statement.midRef(at, 2) == QLatin1String("--")) {
            // The index stops on the line break, which the next pass skips as white space. A
            // comment with no line break after it runs to the end, so no command follows.
            at = statement.indexOf(QLatin1Char('\n'), at);
            if (at < 0)
                return false;
        } else if (statement.midRef(at, 2) == QLatin1String("/*")) {
            at = statement.indexOf(QLatin1String("*/"), at + 2);
            if (at < 0)
                return false;
            at += 2;
        } else {
            break;
        }
    }
    // The whole run of letters is compared: "vacuum;" gives "vacuum" and matches in any case,
    // while "attached" doesn't match ATTACH.
    int end = at;
    while (end < statement.size() && statement.at(end).isLetter())
        ++end;
    const QStringRef word = statement.midRef(at, end - at);
    for (const char *command : {"ATTACH", "DETACH", "VACUUM"}) {
        if (word.compare(QLatin1String(command), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

class SqlCollectionShowFilter : public QObject
{
public:
    // The window is also the parent, so the filter is deleted with it and m_window stays valid for
    // the filter's life.
    explicit SqlCollectionShowFilter(SqlCollectionWidget *window) : QObject(window), m_window(window) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show)
            m_window->searchOnShow();
        // False lets the event go on to the window, which still has to handle being shown.
        return false;
    }

private:
    SqlCollectionWidget *m_window;
};

QDateTime creationTime(const QFileInfo &info)
{
    // Not every file system keeps a birth time; the last change stands in for it there.
    const QDateTime birth = info.birthTime();
    return birth.isValid() ? birth : info.lastModified();
}
} // namespace

SqlCollectionWidget *SqlCollectionWidget::instance(const QString &databaseFile, const QString &folder,
                                                   const QString &searchText, bool prompt, QWidget *parent)
{
    // The arguments count only when a window is created. While one is alive it is returned with
    // the folder and search text it already has.
    if (!theWindow)
        theWindow = new SqlCollectionWidget(databaseFile, folder, searchText, prompt, parent);
    return theWindow;
}

SqlCollectionWidget *SqlCollectionWidget::existing()
{
    return theWindow;
}

SqlCollectionWidget::SqlCollectionWidget(const QString &databaseFile, const QString &folder,
                                         const QString &searchText, bool prompt, QWidget *parent)
    : QWidget(parent)
{
    // The form comes first, because the lines below use its fields, buttons and table.
    buildForm();
    setWindowModality(Qt::WindowModal);
    // The same text goes into title and subject. searchOnShow then finds them filled and searches
    // as soon as the window appears.
    if (!searchText.isEmpty()) {
        m_title->setText(searchText);
        m_subject->setText(searchText);
    }
    m_folder = CollectionQuery::trimmedFolder(folder);
    m_tableName = CollectionQuery::tableForFolder(m_folder);
    setWindowTitle(m_tableName);
    // A connection of its own: a window deleted later must not take the next one's with it.
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                           QStringLiteral("SorvelCollection%1").arg(quintptr(this)));
    m_databasePath = m_folder + QLatin1Char('/') + databaseFile;
    // Needs the connection, m_folder and m_databasePath set above.
    prepareDatabase(prompt);

    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_searchButtons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &SqlCollectionWidget::applySearch);
    connect(m_searchButtons->button(QDialogButtonBox::Reset), &QPushButton::clicked, this,
            &SqlCollectionWidget::clear);
    connect(m_openButtons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &SqlCollectionWidget::cancel);
    for (QDialogButtonBox::StandardButton which :
         {QDialogButtonBox::Open, QDialogButtonBox::YesToAll, QDialogButtonBox::Reset})
        connect(m_openButtons->button(which), &QPushButton::clicked, this, &SqlCollectionWidget::openFiles);
    installEventFilter(new SqlCollectionShowFilter(this));
    setFocusProxy(m_tableView);
}

SqlCollectionWidget::~SqlCollectionWidget()
{
    // The order matters: the model holds a query on the connection, and removeDatabase expects no
    // query or open handle to be using it. The name is read before m_database is replaced by an
    // empty handle, since it can't be asked for afterwards.
    delete m_model;
    m_model = nullptr;
    const QString connection = m_database.connectionName();
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection);
}

void SqlCollectionWidget::buildForm()
{
    setObjectName(QStringLiteral("SqlCollectionDialog"));
    resize(586, 448);
    auto *layout = new QGridLayout(this);
    m_labelSearch = new QLabel(tr("Search:"), this);
    m_labelSearch->setObjectName(QStringLiteral("_labelSearchBoxes"));
    layout->addWidget(m_labelSearch, 0, 0, 1, 2);
    // Each entry describes one label and its line edit. target points to the member that receives
    // the created field, so one loop can fill m_title, m_creator and m_subject.
    const struct
    {
        const char *label;
        const char *field;
        QString caption;
        QString tip;
        QLineEdit **target;
    } fields[] = {
        {"_labelSearchTitle", "_lineEditSearchTitle", tr("Title"),
         tr("<html><head/><body><p>Enter title to search (if none available, uses media "
            "name)</p></body></html>"),
         &m_title},
        {"_labelSearchCreator", "_lineEditSearchCreator", tr("Creator"),
         tr("<html><head/><body><p>Enter author's name to search</p></body></html>"), &m_creator},
        {"_labelSearchSubject", "_lineEditSearchSubject", tr("Subject keywords"),
         tr("<html><head/><body><p>Enter a comma separated list of keywords to search</p></body></html>"),
         &m_subject}};
    // Row 0 holds the search label. The three fields take rows 1 to 3, the search buttons 4, the
    // result label 5, the table 6 and the open buttons 7.
    int row = 1;
    for (const auto &entry : fields) {
        auto *label = new QLabel(entry.caption, this);
        label->setObjectName(QLatin1String(entry.label));
        auto *field = new QLineEdit(this);
        field->setObjectName(QLatin1String(entry.field));
        field->setToolTip(entry.tip);
        layout->addWidget(label, row, 0);
        layout->addWidget(field, row, 1);
        *entry.target = field;
        ++row;
    }
    m_searchButtons = new QDialogButtonBox(QDialogButtonBox::Apply | QDialogButtonBox::Reset, this);
    m_searchButtons->setObjectName(QStringLiteral("_buttonBoxSearch"));
    m_searchButtons->setCenterButtons(true);
    m_searchButtons->setLayoutDirection(Qt::RightToLeft);
    layout->addWidget(m_searchButtons, row++, 0, 1, 2);
    m_labelResults = new QLabel(tr("Found:"), this);
    m_labelResults->setObjectName(QStringLiteral("_labelResults"));
    layout->addWidget(m_labelResults, row++, 0, 1, 2);
    m_tableView = new SqlTableView(this);
    m_tableView->setObjectName(QStringLiteral("_tableView"));
    m_tableView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_tableView, row++, 0, 1, 2);
    m_openButtons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::YesToAll |
                                             QDialogButtonBox::Reset | QDialogButtonBox::Cancel,
                                         this);
    m_openButtons->setObjectName(QStringLiteral("_buttonBoxOpen"));
    layout->addWidget(m_openButtons, row, 0, 1, 2);
}

// The script runs on the database as SQL: only a collection of the resource folder's own
// Collections may hand one over.
bool SqlCollectionWidget::isInsideCollections(const QString &path) const
{
    // The folder name is appended without a separator, so resourcePath has to end in one. The
    // canonical path resolves links and "..", and is empty for a path that doesn't exist, which
    // makes the answer false.
    const QString root =
        QFileInfo(Settings::instance()->resourcePath() + QStringLiteral("Collections")).canonicalFilePath();
    const QString real = QFileInfo(path).canonicalFilePath();
    // The added slash keeps out neighbours: with the root /r/Collections, /r/CollectionsOld
    // doesn't match, but /r/Collections/a does.
    return !root.isEmpty() && !real.isEmpty() && (real == root || real.startsWith(root + QLatin1Char('/')));
}

// Settles m_connected, which is true at the end only if the folder and its script lie inside
// Collections, the database opened and the script could be read. The early returns leave the
// database closed.
void SqlCollectionWidget::prepareDatabase(bool prompt)
{
    const QString script = m_folder + QStringLiteral("/collection.sql");
    const QString stamp = script + QStringLiteral(".lastModified");
    if (!isInsideCollections(m_folder)) {
        qWarning() << "SqlCollectionWidget:" << m_folder << "is no collection of the resource folder";
        m_connected = false;
        return;
    }
    const bool present = QFileInfo::exists(m_databasePath) || QFileInfo::exists(script);
    if (!prompt && present) {
        QFile stampFile(stamp);
        if (QFileInfo::exists(m_databasePath) && stampFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // Only the first line counts, at most 32 bytes of it, read as an ISO date. Text that
            // is no such date leaves the database file in place.
            const QDateTime stamped =
                QDateTime::fromString(QString::fromUtf8(stampFile.readLine(32)).trimmed(), Qt::ISODate);
            // A database created at 10:00 with a stamp of 12:00 is older than the stamp and is
            // removed. This has to happen before open, which creates a missing SQLite file that
            // the script then fills.
            if (stamped.isValid() && creationTime(QFileInfo(m_databasePath)) < stamped)
                QFile::remove(m_databasePath);
        }
    } else {
        m_connected = false;
        QMessageBox box(QMessageBox::Question, QString(), tr("The database files may be out of date - "),
                        QMessageBox::Yes | QMessageBox::No);
        box.setInformativeText(tr("Do you want to update?"));
        box.setDefaultButton(QMessageBox::Yes);
        box.exec();
    }
    if (!m_connected)
        return;
    m_database.setDatabaseName(m_databasePath);
    if (!m_database.open()) {
        qDebug() << m_database.lastError().text() << "Failed to connect.";
        m_connected = false;
        return;
    }
    qDebug() << "DB connected!";
    // The script must be the collection's own file, not one a link puts elsewhere.
    m_connected = isInsideCollections(script) && runScript(script);
}

// Fails only when the script can't be opened. A statement that can't be prepared or executed is
// passed over and the rest still run, so true doesn't mean that each one succeeded.
bool SqlCollectionWidget::runScript(const QString &scriptPath)
{
    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    int statements = 0;
    // One transaction: a statement each would wait for the disk thousands of times.
    m_database.transaction();
    while (!in.atEnd() && statements < MaxStatements) {
        QString statement;
        // Collects lines until one is empty or ends with a semicolon, or the text grows too long.
        // "CREATE TABLE t (" followed by "a TEXT);" becomes "CREATE TABLE t (a TEXT);", joined
        // without a line break. A semicolon inside a line doesn't end the statement.
        while (!in.atEnd()) {
            const QString line = in.readLine();
            statement += line;
            if (line.isEmpty() || line.endsWith(QLatin1Char(';')) || statement.size() > MaxStatementLength)
                break;
        }
        // Blank lines and overlong text are dropped without counting towards MaxStatements. The
        // loop still advances, because a line was read.
        if (statement.isEmpty() || statement.size() > MaxStatementLength)
            continue;
        if (opensAnotherFile(statement)) {
            qWarning() << "SqlCollectionWidget: a statement of" << scriptPath
                       << "that opens another file is left out:" << statement.left(80);
            ++statements;
            continue;
        }
        QSqlQuery query(m_database);
        if (query.prepare(statement))
            query.exec();
        ++statements;
    }
    // The rows of the whole script are written to disk together here.
    m_database.commit();
    qDebug() << "Read DB";
    return true;
}

void SqlCollectionWidget::searchOnShow()
{
    // The creator isn't consulted: the constructor presets just the title and subject, and an
    // untouched form should not start a search.
    if (!m_title->text().isEmpty() || !m_subject->text().isEmpty())
        applySearch();
}

void SqlCollectionWidget::applySearch()
{
    qDebug() << "Calling db search";
    // Columns 0, 5 and 6 are hidden from view but stay in the model, where the icon delegate still
    // reads the path from column 5.
    runSearch(m_title->text(), m_creator->text(), m_subject->text(), {0, 5, 6}, IconDelegate::TypeColumn, 40);
}

void SqlCollectionWidget::runSearch(const QString &title, const QString &creator, const QString &subject,
                                    const QList<int> &hiddenColumns, int iconColumn, int rowHeight)
{
    // The search words travel apart from the statement, in values, and are bound below instead of
    // being written into the SQL.
    const CollectionQuery built = CollectionQuery::build(m_tableName, title, creator, subject);
    qDebug().noquote() << "Searching DB, expression:\n\t" << built.statement;
    delete m_model;
    m_model = new QSqlQueryModel;
    QSqlQuery query(m_database);
    if (query.prepare(built.statement)) {
        // Placeholders are numbered from 0, so values has to keep the order in which they appear
        // in the statement.
        for (int i = 0; i < built.values.size(); ++i)
            query.bindValue(i, built.values.at(i));
        query.exec();
    }
    // The model takes a query that has already been executed. If preparing or running it failed,
    // the model is empty and the table shows no rows.
    m_model->setQuery(query);
    // Without this a second search would leave two connections, and each selection would be
    // handled twice. Before the first search there is nothing to disconnect, which does no harm.
    QObject::disconnect(m_selectionConnection);
    m_tableView->reset();
    m_tableView->setModel(m_model);
    m_tableView->setUpdatesEnabled(true);
    // Rows the model fetches later get the height as well.
    m_tableView->verticalHeader()->setDefaultSectionSize(rowHeight);
    // Has to follow setModel, since the header has no columns to hide until the model supplies
    // them.
    for (int column : hiddenColumns)
        m_tableView->hideColumn(column);
    // A view doesn't take ownership of its delegates, so the previous one is deleted here.
    // Otherwise each search would leave another behind until the window goes.
    delete m_iconDelegate;
    m_iconDelegate = new IconDelegate(this);
    m_tableView->setItemDelegateForColumn(iconColumn, m_iconDelegate);
    delete m_checkDelegate;
    m_checkDelegate = new CheckDelegate(m_tableView);
    m_tableView->setItemDelegateForColumn(CheckDelegate::CheckColumn, m_checkDelegate);
    m_selectionConnection =
        connect(m_tableView, &SqlTableView::updateSelected, this, &SqlCollectionWidget::updateSelectedState);
}

void SqlCollectionWidget::updateSelectedState(const QModelIndexList &selected)
{
    // Goes through the member, so a selection reaches the delegate of the latest search.
    if (m_checkDelegate)
        m_checkDelegate->handleSelection(selected);
}

void SqlCollectionWidget::clear()
{
    // Only the fields are emptied. The results of the last search stay in the table until the next
    // one.
    m_title->clear();
    m_creator->clear();
    m_subject->clear();
}

void SqlCollectionWidget::cancel()
{
    qDebug() << "Sql search widget now closed or cancelled";
    hide();
    close();
    // This runs inside the click of one of the window's own buttons, so deletion waits for the
    // event loop. theWindow turns null only then.
    deleteLater();
}
