#pragma once

#include <QMetaObject>
#include <QModelIndexList>
#include <QPointer>
#include <QSqlDatabase>
#include <QWidget>

class CheckDelegate;
class IconDelegate;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSqlQueryModel;
class SqlTableView;

// The search window of one clip-art collection: a folder holding an SQLite database of its items,
// built from the collection's own SQL script. The user searches by title, creator or subject
// keywords, ticks rows and has them placed on the current page in a grid.
class SqlCollectionWidget : public QWidget
{
    Q_OBJECT
public:
    // The one window; the arguments are used only when there is none yet.
    static SqlCollectionWidget *instance(const QString &databaseFile, const QString &folder,
                                         const QString &searchText, bool prompt, QWidget *parent);
    // The window while one exists, else null.
    static SqlCollectionWidget *existing();

    SqlCollectionWidget(const QString &databaseFile, const QString &folder, const QString &searchText,
                        bool prompt, QWidget *parent = nullptr);
    ~SqlCollectionWidget() override;

    bool isConnected() const { return m_connected; }
    QSqlDatabase database() const { return m_database; }
    QString tableName() const { return m_tableName; }
    QString collectionFolder() const { return m_folder; }
    QString databasePath() const { return m_databasePath; }
    SqlTableView *tableView() const { return m_tableView; }
    QSqlQueryModel *resultModel() const { return m_model; }
    CheckDelegate *checkDelegate() const { return m_checkDelegate; }
    QLineEdit *titleField() const { return m_title; }
    QLineEdit *creatorField() const { return m_creator; }
    QLineEdit *subjectField() const { return m_subject; }
    QDialogButtonBox *searchButtons() const { return m_searchButtons; }
    QDialogButtonBox *openButtons() const { return m_openButtons; }

    // Takes the script's statements (one ends at a line ending in ";" or at an empty line) that
    // make the collection's table and its rows; false when the script cannot be read.
    bool runScript(const QString &scriptPath);
    void searchOnShow();
    void runSearch(const QString &title, const QString &creator, const QString &subject,
                   const QList<int> &hiddenColumns, int iconColumn, int rowHeight);

public slots:
    void applySearch();
    void openFiles();
    void cancel();
    void clear();
    void updateSelectedState(const QModelIndexList &selected);

private:
    void buildForm();
    void prepareDatabase(bool prompt);
    bool isInsideCollections(const QString &path) const;
    void placeCheckedRows();

    QSqlDatabase m_database;
    QSqlQueryModel *m_model = nullptr;
    IconDelegate *m_iconDelegate = nullptr;
    CheckDelegate *m_checkDelegate = nullptr;
    QString m_tableName;
    QString m_folder;
    QString m_databasePath;
    bool m_connected = true;
    QMetaObject::Connection m_selectionConnection;

    QLabel *m_labelSearch = nullptr;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_creator = nullptr;
    QLineEdit *m_subject = nullptr;
    QDialogButtonBox *m_searchButtons = nullptr;
    QLabel *m_labelResults = nullptr;
    SqlTableView *m_tableView = nullptr;
    QDialogButtonBox *m_openButtons = nullptr;
};
