// The main window's own save dialogs: the save-file dialog writes the document with or without a
// password and with or without the notes, and the password is written nowhere in the clear; the
// save-images dialog writes the chosen size, format and prefix.
#include "app/mainwindow/mainwindow.h"
#include "app/settings/logger.h"
#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "files/bdocumentmanager.h"
#include "isolatedfolders.h"
#include "notebooktools.h"
#include "panels/savefiledialog.h"
#include "panels/saveimagedialog.h"
#include "tools/presentation/notebook/notesmanager.h"
#include "widgets/customlineedit.h"
#include "widgets/customwidget.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

// Each test builds its own MainWindow, but Settings, Logger and NotesManager are single instances
// that outlive it, so init() resets the state a previous test could leave behind.
class TstMainWindowSaveDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void saveFileDialogWritesTheDocument_data();
    void saveFileDialogWritesTheDocument();
    void saveDialogReportsWhetherItSaved_data();
    void saveDialogReportsWhetherItSaved();
    void saveImagesDialogWritesEveryPage_data();
    void saveImagesDialogWritesEveryPage();
    void saveImagesDialogWritesTheCurrentPage();

private:
    QString path(const QString &name) const { return m_folders.path(name); }
    IsolatedFolders m_folders;
};

namespace {
// What one attempt to open a saved file led to. The defaults describe a load that never ended, so
// a time-out shows as settled being false.
struct Reading
{
    bool settled = false; // loaded, or the last answer cancelled
    bool loaded = false;
    // Counts every password question, including the one that was cancelled.
    int asked = 0;
    bool hasText = false;
    QStringList notes;
};

// Opens the file in a fresh manager, answering the password questions in turn (a null answer
// cancels); the manager asks again after a wrong answer.
Reading readBack(const QString &fileName, const QStringList &answers)
{
    Reading reading;
    // The notes are held outside the manager, so those left from the saving window would otherwise
    // pass for notes read from the file.
    NotebookTools::clearNotebook();
    BDocumentManager reader(nullptr);
    // Past the end of the list, value() gives a null string, so a question nobody planned for is
    // answered with a cancel. The lambda holds references to reading and answers, which outlive
    // the reader's load.
    reader.setPasswordPrompt([&](const QString &) { return answers.value(reading.asked++); });
    // Set up before load(), so a signal sent during the call itself is counted too.
    QSignalSpy loaded(&reader, &BDocumentManager::fileLoaded);
    reader.load(fileName, BDocumentManager::formatForFileName(fileName), true);
    // A cancelled question ends the load without a signal.
    const bool cancels = !answers.isEmpty() && answers.last().isNull();
    // The wait ends on the signal, on the cancelling answer, or on one question too many. With
    // {"wrong", null} it ends when asked reaches 2; with {"wrong", password} the second question
    // does not end it, and the signal must come. An extra question also sets settled, which is why
    // the callers compare asked as well.
    reading.settled = QTest::qWaitFor(
        [&] {
            return !loaded.isEmpty() || (cancels && reading.asked >= answers.size()) ||
                   reading.asked > answers.size();
        },
        5000);
    reading.loaded = !loaded.isEmpty();
    reading.hasText = reader.boardDocument()->findObject(QStringLiteral("lesson")) != nullptr;
    reading.notes = NotebookTools::notebookTexts();
    return reading;
}

// A file that can't be opened gives an empty array, just as an empty file does. Callers must
// reject an empty result before concluding that something is not in the file.
QByteArray fileContent(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Searches all descendants by object name and type, and returns null when either does not match. T
// may be a base class: QWidget is enough where only visibility matters.
template <typename T> T *named(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QString::fromLatin1(name));
}
} // namespace

void TstMainWindowSaveDialogs::initTestCase()
{
    // The folders are redirected first, so that the settings file and the log opened below both
    // land in the isolated place.
    m_folders.apply();
    writeFile(m_folders.settingsFolder() + QStringLiteral("settings.data"),
              "[General]\nstartWindowed=true\n");
    // Everything the program logs, so that a password written to the log would be found.
    Logger::instance()->open({QStringLiteral("/usr/bin/lumorateacher"), QStringLiteral("--log=2")});
}

// Qt Test runs this before every data row, not just once for each test function.
void TstMainWindowSaveDialogs::init()
{
    Settings *settings = Settings::instance();
    settings->currentDocumentValues().clear();
    settings->setLastSavePath(QString());
    // The tests take a cleared modified flag as the sign that the dialog has saved, so automatic
    // saving must not interfere.
    settings->setAutoSaveFile(false);
    // The tests find the program's own SaveFileDialog among the window's children and drive it,
    // which a system dialog would not allow.
    settings->setSystemSaveDialog(false);
    NotebookTools::clearNotebook();
}

void TstMainWindowSaveDialogs::saveFileDialogWritesTheDocument_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("notes");
    // Rows without notes have false here, but the value is not applied to a box then. The notes
    // expected back are the given ones when this is true and none otherwise.
    QTest::addColumn<bool>("keepNotes");

    QTest::newRow("no password, no notes") << QString() << QStringList() << false;
    QTest::newRow("password, no notes") << QStringLiteral("Kw7#secret") << QStringList() << false;
    QTest::newRow("password, notes kept")
        << QStringLiteral("Zq9$hidden") << QStringList({"first lesson"}) << true;
    QTest::newRow("no password, notes kept") << QString() << QStringList({"plain"}) << true;
    QTest::newRow("password, notes left out")
        << QStringLiteral("Pm4!quiet") << QStringList({"dropped"}) << false;
}

void TstMainWindowSaveDialogs::saveFileDialogWritesTheDocument()
{
    QFETCH(QString, password);
    QFETCH(QStringList, notes);
    QFETCH(bool, keepNotes);
    // The row's tag becomes the file name: "password, notes kept" gives password_notes_kept. Each
    // row therefore writes a file of its own.
    const QString target = path(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_').remove(','));
    {
        // The block destroys the window before the file is read back, so nothing of the saving
        // window takes part in the reading.
        MainWindow window;
        window.boardDocument()->currentPage()->addTextObject(QStringLiteral("lesson"),
                                                             QStringLiteral("lesson"));
        // Set by hand so that there is a flag for the save to clear; the wait after accept()
        // depends on it.
        window.documentManager()->setModified(true);
        // The notes have to be loaded before the dialog opens, because the box for saving them is
        // expected only when there are some.
        if (!notes.isEmpty())
            NotesManager::instance()->loadNotes(NotebookTools::textNotes(notes));
        window.saveFileDialog();
        auto *dialog = window.findChild<SaveFileDialog *>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        auto *passwordEdit = named<QLineEdit>(dialog, "passwordEdit");
        QVERIFY(passwordEdit);
        QVERIFY(passwordEdit->isVisible());
        passwordEdit->setText(password);
        QCheckBox *notesBox = nullptr;
        // The box is found by its English label, so the interface has to be untranslated here.
        for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
            if (box->text() == QStringLiteral("Save notes"))
                notesBox = box;
        // Checks both directions: the box shows when there are notes and is missing or hidden when
        // there are none.
        QCOMPARE(notesBox != nullptr && notesBox->isVisible(), !notes.isEmpty());
        if (notesBox)
            notesBox->setChecked(keepNotes);
        // The name without its suffix: the dialog's suffix is added.
        dialog->selectFile(target);
        // accept() is public and virtual in QDialog, so calling it through the base still runs the
        // dialog's own override.
        static_cast<QDialog *>(dialog)->accept(); // as the Save button does
        QTRY_VERIFY(!window.documentManager()->isModified());
        // Brings the settings file up to date, so the search for the password below sees what this
        // save left in the settings.
        Settings::instance()->writeSettings();
    }
    const QString saved = target + QStringLiteral(".sorvel");
    QVERIFY2(QFileInfo::exists(saved), qPrintable(saved));

    if (password.isEmpty()) {
        // No answers are given, so a single question would make asked 1 and fail the row.
        const Reading reading = readBack(saved, {});
        QVERIFY(reading.settled);
        QVERIFY(reading.loaded);
        QCOMPARE(reading.asked, 0);
        QVERIFY(reading.hasText);
        QCOMPARE(reading.notes, keepNotes ? notes : QStringList());
    } else {
        // The wrong password is the first question and the cancel the second, so asked is 2 and no
        // document may appear.
        const Reading refused = readBack(saved, {QStringLiteral("wrong"), QString()});
        QVERIFY(refused.settled);
        QVERIFY(!refused.loaded);
        QCOMPARE(refused.asked, 2);
        QVERIFY(!refused.hasText);
        // The same file opens once the right password follows the wrong one, which shows that the
        // refusal above came from the password and not from a damaged file.
        const Reading reading = readBack(saved, {QStringLiteral("wrong"), password});
        QVERIFY(reading.settled);
        QVERIFY(reading.loaded);
        QCOMPARE(reading.asked, 2);
        QVERIFY(reading.hasText);
        QCOMPARE(reading.notes, keepNotes ? notes : QStringList());

        // The password is in none of the log, the settings and the saved file itself.
        const QString settingsFolder = Settings::instance()->settingsPath();
        // Each file must have content, or a missing log would pass as one without the password.
        for (const QString &file : {settingsFolder + QStringLiteral("iwb-current.log"),
                                    Settings::instance()->settingsFilePath(), saved}) {
            const QByteArray content = fileContent(file);
            QVERIFY2(!content.isEmpty(), qPrintable(file));
            QVERIFY2(!content.contains(password.toUtf8()), qPrintable(file));
            // Looks for the string's UTF-16 form as well, two bytes for each unit: "Kw7#secret" is
            // 10 units and 20 bytes. The zero bytes between its letters would hide it from the
            // UTF-8 search.
            QVERIFY2(!content.contains(
                         QByteArray(reinterpret_cast<const char *>(password.utf16()), password.size() * 2)),
                     qPrintable(file));
        }
        QVERIFY(!reading.notes.contains(password.toUtf8()));
    }
}

void TstMainWindowSaveDialogs::saveDialogReportsWhetherItSaved_data()
{
    // Plain literals fit this column because Qt Test turns a const char * into a QString.
    QTest::addColumn<QString>("answer"); // "save" or "cancel"
    QTest::addColumn<bool>("saved");
    QTest::newRow("a saved document") << "save" << true;
    QTest::newRow("a cancelled dialog") << "cancel" << false;
}

// What waits for a save (the update page's "Save" before installing) learns whether it happened;
// documentSaved comes in every case.
void TstMainWindowSaveDialogs::saveDialogReportsWhetherItSaved()
{
    QFETCH(QString, answer);
    QFETCH(bool, saved);
    MainWindow window;
    window.documentManager()->setModified(true);
    // Watches from before the dialog opens, so the count covers everything the dialog triggers.
    QSignalSpy finished(&window, &MainWindow::documentSaveFinished);
    window.saveFileDialog();
    auto *dialog = window.findChild<SaveFileDialog *>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    if (answer == QLatin1String("cancel")) {
        dialog->reject();
    } else {
        dialog->selectFile(path(QStringLiteral("report")));
        static_cast<QDialog *>(dialog)->accept(); // as the Save button does
    }
    // Waits for the signal, which has to come after a cancel too. Its first argument tells the two
    // outcomes apart.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), saved);
    // A cancelled dialog must leave the document marked as modified.
    QCOMPARE(window.documentManager()->isModified(), !saved);
}

void TstMainWindowSaveDialogs::saveImagesDialogWritesEveryPage_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("prefix");
    // In name order, as the folder is listed that way; the numbers start at 0.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QSize>("written");

    QTest::newRow("320x240 png, prefix")
        << QStringLiteral("320x240") << QStringLiteral("png") << QStringLiteral("prefix")
        << QStringList{QStringLiteral("prefix_0.png"), QStringLiteral("prefix_1.png"),
                       QStringLiteral("prefix_2.png")}
        << QSize(320, 240);
    QTest::newRow("800x600 bmp, lesson")
        << QStringLiteral("800x600") << QStringLiteral("bmp") << QStringLiteral("lesson")
        << QStringList{QStringLiteral("lesson_0.bmp"), QStringLiteral("lesson_1.bmp"),
                       QStringLiteral("lesson_2.bmp")}
        << QSize(800, 600);
    QTest::newRow("empty prefix is file")
        << QStringLiteral("640x480") << QStringLiteral("jpg") << QString()
        << QStringList{QStringLiteral("file_0.jpg"), QStringLiteral("file_1.jpg"),
                       QStringLiteral("file_2.jpg")}
        << QSize(640, 480);
}

void TstMainWindowSaveDialogs::saveImagesDialogWritesEveryPage()
{
    QFETCH(QString, size);
    QFETCH(QString, format);
    QFETCH(QString, prefix);
    QFETCH(QStringList, files);
    QFETCH(QSize, written);
    // The first seven characters keep the rows apart: "320x240", "800x600" and "empty p". Each row
    // needs its own folder because the whole listing is compared.
    const QString folder =
        path(QStringLiteral("pictures_") + QString::fromLatin1(QTest::currentDataTag()).left(7));
    QVERIFY(QDir().mkpath(folder));

    MainWindow window;
    // Three pages, to match the three file names in every row.
    fillPages(window.boardDocument(), 3);
    window.savePictureFileDialog();
    auto *dialog = window.findChild<SaveImageDialog *>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    auto *sizes = named<QComboBox>(dialog, "cB_Resolutions");
    auto *formats = named<QComboBox>(dialog, "cB_SupportedWriteFormat");
    QVERIFY(sizes && formats);
    QVERIFY(named<QWidget>(dialog, "imageFormat")->isVisible());
    // An unknown size gives index -1, which selects nothing; the image sizes compared at the end
    // would show it.
    sizes->setCurrentIndex(sizes->findText(size));
    QVERIFY(formats->findText(format) >= 0);
    formats->setCurrentIndex(formats->findText(format));
    named<QLineEdit>(dialog, "lE_Prefix")->setText(prefix);
    named<QLineEdit>(dialog, "lE_SavePath")->setText(folder);
    auto *apply = named<CustomWidget>(dialog, "tB_Apply");
    QVERIFY(apply);
    QTest::mouseClick(apply, Qt::LeftButton);
    QTRY_VERIFY(!dialog->isVisible());
    // Comparing the full listing catches surplus files as well as missing ones.
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), files);
    for (const QString &file : files) {
        const QImage image(folder + QLatin1Char('/') + file);
        // An image that can't be read has size 0x0, so this also proves that each file decodes.
        QCOMPARE(image.size(), written);
    }
}

void TstMainWindowSaveDialogs::saveImagesDialogWritesTheCurrentPage()
{
    MainWindow window;
    fillPages(window.boardDocument(), 2);
    window.exportPageFileDialog();
    auto *dialog = window.findChild<SaveImageDialog *>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    // The same dialog class serves a single page, but without the format choice; the file name
    // given below carries the suffix.
    QVERIFY(!named<QWidget>(dialog, "imageFormat")->isVisible());
    auto *sizes = named<QComboBox>(dialog, "cB_Resolutions");
    sizes->setCurrentIndex(sizes->findText(QStringLiteral("320x240")));
    // Set after the size is chosen, so that 200 replaces the 240 of 320x240. The width must stay
    // 320, giving 320x200 rather than an image scaled in proportion.
    named<QSpinBox>(dialog, "sB_Height")->setValue(200);
    const QString file = path(QStringLiteral("single.png"));
    named<CustomLineEdit>(dialog, "lE_SavePathFile")->setText(file);
    QTest::mouseClick(named<CustomWidget>(dialog, "tB_Apply"), Qt::LeftButton);
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(QImage(file).size(), QSize(320, 200));
}

QTEST_MAIN(TstMainWindowSaveDialogs)
#include "tst_mainwindowsavedialogs.moc"
