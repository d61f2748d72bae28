// The program's own save dialog: the default suffix taken from a filter, the password row that
// follows the file type and the owner's permission, and the places added to its sidebar.
#include "isolatedfolders.h"
#include "notebooktools.h"
#include "panels/savefiledialog.h"
#include "tools/presentation/notebook/notesmanager.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QStandardPaths>
#include <QtTest>

// Checks how the save dialog reacts to the chosen file type, to its permissions and to the notes
// that are loaded. Selecting a name filter drives both the password row and the notes box: they
// belong to the native type and are left out of the result for another. Hiding and showing the
// dialog again resets what the user entered. initTestCase applies the isolated folders before the
// tests, which matters because one of them creates and deletes standard folders.
class TstSaveFileDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void suffixComesFromTheFilter_data();
    void suffixComesFromTheFilter();
    void passwordRowFollowsTheType();
    void passwordRowStaysHiddenWhenNotAllowed();
    void sidebarGetsTheExistingPlacesOnce();
    void notesBoxFollowsTheNotesAndTheType_data();
    void notesBoxFollowsTheNotesAndTheType();

private:
    // A member, so that it lives as long as the test object and not just during initTestCase.
    IsolatedFolders m_folders;
};

namespace {
// The order counts: the tests take first() as the native type with password and notes, and last()
// as the type without them.
const QStringList filters = {QStringLiteral("Interactive White Board (*.sorvel)"),
                             QStringLiteral("SMART Notebook (*.notebook)")};

// Finds the box by its caption, so a changed or translated text looks like a missing box. A null
// result is the expected answer when there are no notes.
QCheckBox *notesBox(SaveFileDialog &dialog)
{
    for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
        if (box->text() == QStringLiteral("Save notes"))
            return box;
    return nullptr;
}

QLineEdit *passwordEdit(SaveFileDialog &dialog)
{
    return dialog.findChild<QLineEdit *>(QStringLiteral("passwordEdit"));
}
} // namespace

void TstSaveFileDialog::initTestCase()
{
    m_folders.apply();
}

void TstSaveFileDialog::suffixComesFromTheFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("native format") << filters.first() << QStringLiteral("sorvel");
    QTest::newRow("smart notebook") << filters.last() << QStringLiteral("notebook");
    // The suffix is what follows the dot, without the closing bracket: "sorvel)" becomes "sorvel".
    // Without a dot the whole text is taken and still loses its last character.
    QTest::newRow("a filter without a dot less its last character")
        << QStringLiteral("Anything (all)") << QStringLiteral("Anything (all");
}

void TstSaveFileDialog::suffixComesFromTheFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    SaveFileDialog dialog;
    dialog.setSuffixFromFilter(filter);
    QCOMPARE(dialog.defaultSuffix(), suffix);
}

void TstSaveFileDialog::passwordRowFollowsTheType()
{
    SaveFileDialog dialog;
    dialog.setNameFilters(filters);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *edit = passwordEdit(dialog);
    QVERIFY(edit);
    QVERIFY(edit->isVisible());
    edit->setText(QStringLiteral("secret"));
    QCOMPARE(dialog.password(), QStringLiteral("secret"));

    dialog.selectNameFilter(filters.last());
    QVERIFY(!edit->isVisible());
    // The hidden row counts as no password although the field keeps its text, which is why
    // "secret" is back once the native type is selected again.
    QCOMPARE(dialog.password(), QString());
    dialog.selectNameFilter(filters.first());
    QCOMPARE(dialog.password(), QStringLiteral("secret"));

    // Opened again, the dialog asks afresh.
    dialog.hide();
    dialog.show();
    // The same field is reused rather than a second row being added, and its old text is cleared.
    QCOMPARE(passwordEdit(dialog), edit);
    QCOMPARE(edit->text(), QString());
}

void TstSaveFileDialog::passwordRowStaysHiddenWhenNotAllowed()
{
    SaveFileDialog dialog;
    dialog.setNameFilters(filters);
    dialog.setPasswordAllowed(false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *edit = passwordEdit(dialog);
    QVERIFY(edit);
    QVERIFY(!edit->isVisible());
    // Text in the hidden field must not become a password when the owner does not allow one.
    edit->setText(QStringLiteral("typed"));
    QCOMPARE(dialog.password(), QString());
}

void TstSaveFileDialog::sidebarGetsTheExistingPlacesOnce()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QVERIFY(QDir().mkpath(desktop));
    QVERIFY(QDir().mkpath(music));
    // Deletes the folder with everything in it, so the standard paths must already lie in the
    // isolated folders.
    QDir(pictures).removeRecursively();
    SaveFileDialog dialog;
    dialog.addSidebarPlaces();
    // The second call must not add the places again, hence the counts of exactly 1 below.
    dialog.addSidebarPlaces();
    const QList<QUrl> urls = dialog.sidebarUrls();
    QCOMPARE(urls.count(QUrl::fromLocalFile(desktop)), 1);
    QCOMPARE(urls.count(QUrl::fromLocalFile(music)), 1);
    // A place whose folder does not exist is left out.
    QVERIFY(!urls.contains(QUrl::fromLocalFile(pictures)));
}

void TstSaveFileDialog::notesBoxFollowsTheNotesAndTheType_data()
{
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<bool>("unchecked");
    QTest::addColumn<bool>("saved");
    QTest::newRow("no notes: no box, notes not saved") << QStringList() << false << false;
    QTest::newRow("notes, box left checked") << QStringList({"one"}) << false << true;
    QTest::newRow("notes, box unchecked") << QStringList({"two"}) << true << false;
}

// The box exists only when there are notes, and applyNotesChoice hands its state to NotesManager,
// where saveNotes() reads it. A hidden box counts as no, whatever its check mark says.
void TstSaveFileDialog::notesBoxFollowsTheNotesAndTheType()
{
    QFETCH(QStringList, notes);
    QFETCH(bool, unchecked);
    QFETCH(bool, saved);
    if (!notes.isEmpty())
        NotesManager::instance()->loadNotes(NotebookTools::textNotes(notes));
    // Owned by a window, as the main window owns it.
    QWidget window;
    SaveFileDialog dialog(&window);
    dialog.setNameFilters(filters);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCheckBox *box = notesBox(dialog);
    QCOMPARE(box != nullptr, !notes.isEmpty());
    if (box) {
        // Shown and checked on the first show.
        QVERIFY(box->isVisible());
        QVERIFY(box->isChecked());
        // The user's choice has to survive the change of type and back: a box left checked ends
        // with true, an unchecked one with false.
        box->setChecked(!unchecked);
        // Another type hides it and leaves the notes out; the native type brings it back.
        dialog.selectNameFilter(filters.last());
        QVERIFY(!box->isVisible());
        dialog.applyNotesChoice();
        QVERIFY(!NotesManager::instance()->saveNotes());
        dialog.selectNameFilter(filters.first());
        QVERIFY(box->isVisible());
    }
    // Applied again because the call made under the other type left saveNotes() at false.
    dialog.applyNotesChoice();
    QCOMPARE(NotesManager::instance()->saveNotes(), saved);
    if (box) {
        // Opened again, the box is checked again.
        dialog.hide();
        dialog.show();
        QVERIFY(box->isVisible());
        QVERIFY(box->isChecked());
    }
    // NotesManager is a single instance that outlives this dialog, so the notebook is cleared
    // before the next row loads its notes.
    NotebookTools::clearNotebook();
}

QTEST_MAIN(TstSaveFileDialog)
#include "tst_savefiledialog.moc"
