// Installed OCR languages and their download from a language repository, here a server on
// loopback: whole, chunked, redirected, cut short, oversized, stalled and cancelled transfers.
#include "localhttpserver.h"

#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "media/ocr/imageocrform.h"
#include "media/ocr/imageocrwidget.h"
#include "media/ocr/languageupdater.h"
#include "widgets/customcombobox.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// The name goes into the bytes, so a file saved under another's name would not compare equal. For
// "deu.traineddata" the size is 8 + 15 + 3000 = 3023 bytes, and the cut and size limits set
// further down (500, 1000, 2000) have to stay below that.
QByteArray content(const QString &name)
{
    return QByteArray("data of ") + name.toUtf8() + QByteArray(3000, 'x');
}

// Sorted by name, so results compare as plain lists. A leftover ".download" file would be listed
// as well, which lets the tests notice partial files.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// One updater wired to its own server and an empty folder. Tests queue replies on the server
// first, then call run().
struct Download
{
    // The server starts first because the updater's address is taken from it. setBaseUrl()
    // replaces the address the updater took from the settings when it was constructed.
    Download()
    {
        server.start();
        updater.setBaseUrl(QUrl(server.url(QStringLiteral("/repo/"))));
        updater.setDownloadFolder(folder.path() + QLatin1Char('/'));
    }

    // Serves every file of the language under the repository.
    void serve(const QString &code)
    {
        // The names come from the updater's own table, so a multi-file language is served
        // completely without repeating its list here.
        for (const QString &name : updater.files(code))
            server.setBody("/repo/" + name, content(name));
    }

    // Returns true once onFinished arrives, for failed transfers as well; the outcome is read from
    // the item. wait() counts only signals that arrive while it runs, so a signal sent from inside
    // download() would end in a timeout and false.
    bool run(const QString &code)
    {
        // The updater takes the language code from the user data of column 0; the item needs
        // nothing else.
        item.setData(0, Qt::UserRole, code);
        QSignalSpy finished(&updater, &LanguageUpdater::onFinished);
        updater.download(&item);
        return finished.wait(30000);
    }

    // Members are destroyed in reverse order: the item and the folder go before the updater, and
    // the server goes last.
    LocalHttpServer server;
    LanguageUpdater updater;
    QTemporaryDir folder;
    QTreeWidgetItem item;
};

} // namespace

class TestOcrLanguages : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the other slots, which rely on Settings::instance().
    void initTestCase() { initProgramSettings(); }

    void theTablesOfLanguages()
    {
        LanguageUpdater updater;
        // The window's list must show the same number of rows, see
        // theWindowListsInstalledLanguages(); a new language changes both numbers.
        QCOMPARE(updater.languages.size(), 107);
        QCOMPARE(updater.languageName("deu_frak"), QStringLiteral("German (Fraktur)"));
        // An unknown code serves as its own name. The window depends on this to show a file such
        // as "xyz.traineddata".
        QCOMPARE(updater.languageName("xyz"), QStringLiteral("xyz"));
        QCOMPARE(updater.files("deu"), QStringList{"deu.traineddata"});
        QCOMPARE(updater.files("rus").size(), 7);
        QCOMPARE(updater.files("hin").size(), 8);
        QVERIFY(!updater.files("hin").contains("hin.cube.size"));
    }

    void theRepositoryIsASetting_data()
    {
        QTest::addColumn<QString>("setting"); // "<server>" stands for the test's server
        QTest::addColumn<QString>("expected");
        QTest::newRow("a folder address") << "<server>/repo/"
                                          << "<server>/repo/";
        // With the slash added, "repo" stays a folder and the file is requested as
        // /repo/deu.traineddata.
        QTest::newRow("a folder address without its slash") << "<server>/repo"
                                                            << "<server>/repo/";
        QTest::newRow("an empty setting is the built-in repository")
            << "" << Settings::defaultOcrLanguageRepository();
    }

    void theRepositoryIsASetting()
    {
        QFETCH(QString, setting);
        QFETCH(QString, expected);
        LocalHttpServer server;
        server.start();
        const QString root = server.url(QString());
        setting.replace(QLatin1String("<server>"), root);
        expected.replace(QLatin1String("<server>"), root);
        // The updater reads the setting in its constructor, so the changed value is needed only
        // around that line. It is put back before the first check because a failing QCOMPARE
        // leaves the function at once and would pass the changed setting on to later tests.
        const QString before = Settings::instance()->ocrLanguageRepository();
        Settings::instance()->setOcrLanguageRepository(setting);
        LanguageUpdater updater;
        Settings::instance()->setOcrLanguageRepository(before);
        QCOMPARE(updater.baseUrl(), QUrl(expected));
        // The row with the empty setting ends here: its address is the built-in repository, and
        // the test must not send requests there.
        if (!expected.startsWith(root))
            return;
        QTemporaryDir folder;
        updater.setDownloadFolder(folder.path() + QLatin1Char('/'));
        server.setBody("/repo/deu.traineddata", content("deu.traineddata"));
        QTreeWidgetItem item;
        item.setData(0, Qt::UserRole, QStringLiteral("deu"));
        QSignalSpy finished(&updater, &LanguageUpdater::onFinished);
        updater.download(&item);
        QVERIFY(finished.wait(30000));
        // One path in the list means exactly one request, made below the folder given in the
        // setting.
        QCOMPARE(server.requestedPaths(), QStringList{"/repo/deu.traineddata"});
        QCOMPARE(item.text(2), QStringLiteral("Done"));
    }

    void downloadsEveryFileOfTheLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("files");
        QTest::newRow("German, one file") << "deu" << 1;
        QTest::newRow("English, nine files") << "eng" << 9;
    }

    void downloadsEveryFileOfTheLanguage()
    {
        QFETCH(QString, code);
        QFETCH(int, files);
        Download d;
        d.serve(code);
        QVERIFY(d.run(code));
        // Column 1 says whether the language is installed, column 2 holds the state of its
        // download. The user data of column 2 must be gone once the download is over.
        QCOMPARE(d.item.text(1), QStringLiteral("Yes"));
        QCOMPARE(d.item.text(2), QStringLiteral("Done"));
        QVERIFY(!d.item.data(2, Qt::UserRole).isValid());
        QStringList expected = d.updater.files(code);
        QCOMPARE(expected.size(), files);
        QStringList paths;
        for (const QString &name : expected)
            paths << "/repo/" + name;
        // Compared before sorting: the files must be requested in the order of the table, each of
        // them once.
        QCOMPARE(d.server.requestedPaths(), paths);
        // The folder listing is ordered by name, so the table's order no longer fits.
        expected.sort();
        QCOMPARE(filesIn(d.folder.path()), expected);
        for (const QString &name : expected) {
            QFile file(d.folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content(name));
        }
    }

    void transfers_data()
    {
        // "kind" selects the branch in transfers() that prepares the server, "status" is the final
        // text of column 2, and "files" is all that may remain in the folder. The failing rows
        // expect an empty folder, so a partial file counts as an error too.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("chunked, length unknown") << "chunked"
                                                 << "Done" << QStringList{"deu.traineddata"};
        QTest::newRow("302 on the same server") << "302"
                                                << "Done" << QStringList{"deu.traineddata"};
        QTest::newRow("302 named elsewhere keeps the table's name")
            << "302 outside"
            << "Done" << QStringList{"deu.traineddata"};
        QTest::newRow("302 to a local file refused") << "302 file"
                                                     << "Error" << QStringList{};
        QTest::newRow("302 to plain http elsewhere refused") << "302 http"
                                                             << "Error" << QStringList{};
        // Only the status code differs from the "302" row, which succeeds.
        QTest::newRow("301 fails") << "301"
                                   << "Error" << QStringList{};
        QTest::newRow("404 fails") << "404"
                                   << "Error" << QStringList{};
        QTest::newRow("cut short") << "cut"
                                   << "Error" << QStringList{};
        QTest::newRow("oversized") << "oversized"
                                   << "Error" << QStringList{};
        QTest::newRow("server gone") << "refused"
                                     << "Error" << QStringList{};
        QTest::newRow("download again replaces the old file") << "again"
                                                              << "Done" << QStringList{"deu.traineddata"};
    }

    // Each branch prepares one situation; the download and the checks after it are shared by all
    // rows.
    void transfers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, status);
        QFETCH(QStringList, files);
        Download d;
        const QByteArray body = content("deu.traineddata");
        LocalHttpServer::Response response;
        response.body = body;
        if (kind == "chunked") {
            // A chunked reply has no Content-Length, so the updater cannot compare the received
            // size with an announced one.
            response.chunkSize = 100;
            d.server.setResponse("/repo/deu.traineddata", response);
        } else if (kind == "302") {
            d.server.setRedirect("/repo/deu.traineddata", "/mirror/deu.traineddata");
            d.server.setBody("/mirror/deu.traineddata", body);
        } else if (kind == "302 outside") {
            // The last part of this address decodes to "../../evil". The file must still be saved
            // under the name from the table, which the check for "/../evil" near the end confirms.
            d.server.setRedirect("/repo/deu.traineddata", d.server.url("/mirror/..%2F..%2Fevil").toUtf8());
            // The body is stored under the encoded and the decoded path, so the request is
            // answered whichever form the server looks up.
            d.server.setBody("/mirror/..%2F..%2Fevil", body);
            d.server.setBody("/mirror/../../evil", body);
        } else if (kind == "302 file") {
            d.server.setRedirect("/repo/deu.traineddata", "file:///etc/hostname");
        } else if (kind == "302 http") {
            d.server.setRedirect("/repo/deu.traineddata", "http://127.0.0.2:9/deu.traineddata");
        } else if (kind == "301") {
            // The target does exist, so the expected error can come only from the 301 itself and
            // not from a missing file.
            d.server.setRedirect("/repo/deu.traineddata", "/mirror/deu.traineddata", 301);
            d.server.setBody("/mirror/deu.traineddata", body);
        } else if (kind == "cut") {
            // The connection ends after 1000 of the 3023 bytes.
            response.cutAfter = 1000;
            d.server.setResponse("/repo/deu.traineddata", response);
        } else if (kind == "oversized") {
            // The limit of 2000 bytes is below the 3023 bytes of the body, which is otherwise
            // served in full.
            d.updater.setMaximumFileSize(2000);
            d.server.setResponse("/repo/deu.traineddata", response);
        } else if (kind == "refused") {
            // Replaces the address set by the fixture with a loopback port on which nothing
            // listens.
            d.updater.setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/repo/").arg(closedLoopbackPort())));
        } else if (kind == "again") {
            // Leaves an older finished file and a stale partial one behind. Afterwards the folder
            // may hold only "deu.traineddata" with exactly the new body, so neither "old data" nor
            // "stale" may survive, not even as a beginning to which the download is appended.
            QFile old(d.folder.filePath("deu.traineddata"));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old data");
            old.close();
            QFile stale(d.folder.filePath("deu.traineddata.download"));
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.write("stale");
            stale.close();
            d.server.setBody("/repo/deu.traineddata", body);
        }
        // "404" serves nothing.
        QVERIFY(d.run("deu"));
        // run() succeeds for errors too, so the result has to be read from column 2.
        QCOMPARE(d.item.text(2), status);
        QCOMPARE(filesIn(d.folder.path()), files);
        // All failing rows share one tooltip, whatever the cause; a change of its wording has to
        // be made here as well.
        if (status == "Error")
            QCOMPARE(d.item.data(2, Qt::ToolTipRole).toString(), QStringLiteral("File size don't match up"));
        // Only the rows that end in "Done" have a file to compare.
        if (!files.isEmpty()) {
            QFile file(d.folder.filePath(files.first()));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), body);
        }
        QVERIFY(!QFileInfo::exists(d.folder.path() + "/../evil"));
        QVERIFY(!d.updater.isDownloading());
    }

    void cancelAStalledTransfer()
    {
        Download d;
        LocalHttpServer::Response response;
        response.body = content("deu.traineddata");
        // Sends 500 bytes and then keeps the connection open, so the transfer neither completes
        // nor fails by itself and only cancelling can end it.
        response.cutAfter = 500;
        response.stallAfterCut = true;
        d.server.setResponse("/repo/deu.traineddata", response);
        d.server.setBody("/repo/fra.traineddata", content("fra.traineddata"));
        QTreeWidgetItem waiting;
        waiting.setData(0, Qt::UserRole, QStringLiteral("spa"));
        d.item.setData(0, Qt::UserRole, QStringLiteral("deu"));
        QSignalSpy finished(&d.updater, &LanguageUpdater::onFinished);
        // The same item is handed over twice, with another language behind it. While the first
        // transfer stalls, the server must have seen one request for "deu".
        d.updater.download(&d.item);
        d.updater.download(&d.item);
        d.updater.download(&waiting);
        // Qt reports the progress of a quick first piece late or not at all: the file tells.
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(d.folder.filePath("deu.traineddata.download")).size(),
                                  qint64(500), 30000);
        QCOMPARE(d.server.requests("/repo/deu.traineddata"), 1);
        d.updater.cancelDownload(&d.item);
        // A single signal ends the whole queue, although three downloads were asked for.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QCOMPARE(d.item.text(2), QStringLiteral("Canceled download"));
        // The waiting language is dropped without a status of its own, and the server never sees a
        // request for it.
        QVERIFY(waiting.text(2).isEmpty());
        QVERIFY(!d.updater.isDownloading());
        // The partial file, seen above with its 500 bytes, has to be deleted on cancelling.
        QVERIFY(filesIn(d.folder.path()).isEmpty());
        QCOMPARE(d.server.requests("/repo/spa.traineddata"), 0);
    }

    void destroyedDuringATransfer()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        LocalHttpServer::Response response;
        // The reply is held back, so the transfer is certain to be still open when the updater is
        // destroyed.
        response.hold = true;
        server.setResponse("/repo/deu.traineddata", response);
        QTemporaryDir folder;
        // Declared outside the inner block, so the item outlives the updater and can be examined
        // afterwards.
        QTreeWidgetItem item;
        item.setData(0, Qt::UserRole, QStringLiteral("deu"));
        {
            LanguageUpdater updater;
            updater.setBaseUrl(QUrl(server.url("/repo/")));
            updater.setDownloadFolder(folder.path() + QLatin1Char('/'));
            updater.download(&item);
            // Waits until the request has reached the server; without this the updater could be
            // destroyed before any transfer began.
            QTRY_COMPARE_WITH_TIMEOUT(server.requests("/repo/deu.traineddata"), 1, 30000);
        }
        // Gives events still queued from the transfer a chance to run. None of them may write a
        // status into the item now that the updater is gone.
        QCoreApplication::processEvents();
        QVERIFY(item.text(2).isEmpty());
    }

    // The window lists installed languages by name, from the settings folder's "tessdata", and
    // tidies up unfinished downloads there.
    void theWindowListsInstalledLanguages()
    {
        const QString folder = Settings::instance()->settingsPath() + QStringLiteral("tessdata");
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        // The files stay empty, since the name alone makes a language count as installed. "xyz" is
        // not in the table, "osd" is no language to read, and the last name is an unfinished
        // download.
        for (const char *name : {"eng.traineddata", "deu.traineddata", "xyz.traineddata", "osd.traineddata",
                                 "eng.cube.lm.download"}) {
            QFile file(folder + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // An empty folder in place of the system's one, so languages installed on the test machine
        // do not alter the counts.
        QTemporaryDir system;
        ImageOcrWidget window;
        window.setSystemLanguageFolder(system.path());
        CustomComboBox *box = window.form()->cB_Languages;
        QCOMPARE(box->count(), 3);
        // The order follows the codes, not the names shown: "deu" comes before "eng", hence German
        // before English.
        QCOMPARE(box->itemText(0), QStringLiteral("German"));
        QCOMPARE(box->itemText(1), QStringLiteral("English"));
        QCOMPARE(box->itemText(2), QStringLiteral("xyz"));
        // Each entry carries the folder in Qt::UserRole and the code in the role after it. Folders
        // are compared as absolute paths, so a trailing slash makes no difference.
        QCOMPARE(box->itemData(1, Qt::UserRole + 1).toString(), QStringLiteral("eng"));
        QCOMPARE(QDir(box->itemData(1, Qt::UserRole).toString()).absolutePath(), QDir(folder).absolutePath());
        QCOMPARE(box->currentIndex(), 0);
        QVERIFY(!QFileInfo::exists(folder + "/eng.cube.lm.download"));

        window.getAvailableLangList();
        QTreeWidget *list = window.form()->tW_Langauges;
        QCOMPARE(list->topLevelItemCount(), 107);
        // Counts "eng", "deu" and "osd". The box above also has three entries, but other ones: it
        // shows "xyz", which has no row in this table, and leaves out "osd".
        int installed = 0;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = list->topLevelItem(i);
            const bool yes = item->text(1) == "Yes";
            installed += yes;
            if (item->data(0, Qt::UserRole).toString() == "eng")
                QVERIFY(yes);
            // installed, though not offered for recognition
            if (item->data(0, Qt::UserRole).toString() == "osd")
                QVERIFY(yes);
        }
        QCOMPARE(installed, 3);

        // No language: recognise and analyse cannot be pressed.
        QDir(folder).removeRecursively();
        // Scans again with our folder gone and the system's folder empty; the entries of the first
        // scan must not stay in the box.
        window.searchForLanguageFiles();
        QCOMPARE(box->count(), 0);
        QVERIFY(!window.form()->ocrImage->isEnabled());
        QVERIFY(!window.form()->analyseImage->isEnabled());
    }
    // The system's language data counts as installed; that folder is only read.
    void systemLanguagesCountAsInstalled_data()
    {
        // "codes" and "folders" run in parallel: entry i of "folders" tells where the language
        // codes[i] was found. A lone "-" in "system" means that the folder does not exist.
        QTest::addColumn<QStringList>("ours");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("folders");
        // The orientation data reads no text: it is never offered as a language.
        QTest::newRow("fresh install") << QStringList() << QStringList{"eng.traineddata", "osd.traineddata"}
                                       << QStringList{"eng"} << QStringList{"system"};
        QTest::newRow("orientation data of our own")
            << QStringList{"osd.traineddata", "deu.traineddata"} << QStringList{"eng.traineddata"}
            << QStringList{"deu", "eng"} << QStringList{"ours", "system"};
        // "eng" lies in both folders but appears once, from ours. Our folder is listed first, so
        // the result is "eng", "deu" and not the order of the alphabet.
        QTest::newRow("downloaded copy comes first")
            << QStringList{"eng.traineddata"} << QStringList{"deu.traineddata", "eng.traineddata"}
            << QStringList{"eng", "deu"} << QStringList{"ours", "system"};
        // In our own folder such a ".download" file is tidied away; here it has to stay, and
        // neither it nor the text file becomes a language.
        QTest::newRow("unfinished file there is kept")
            << QStringList() << QStringList{"eng.traineddata", "fra.traineddata.download", "notes.txt"}
            << QStringList{"eng"} << QStringList{"system"};
        QTest::newRow("no folder") << QStringList{"deu.traineddata"} << QStringList{"-"} << QStringList{"deu"}
                                   << QStringList{"ours"};
    }

    void systemLanguagesCountAsInstalled()
    {
        QFETCH(QStringList, ours);
        QFETCH(QStringList, system);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, folders);
        const QString own = Settings::instance()->settingsPath() + QStringLiteral("tessdata");
        QDir(own).removeRecursively();
        QVERIFY(QDir().mkpath(own));
        QTemporaryDir temporary;
        const QString systemFolder =
            system == QStringList{"-"} ? temporary.path() + "/missing" : temporary.path();
        // Opening a file for writing is enough to create it. The "-" is skipped before open() is
        // reached. Failure is returned as false because a QVERIFY in here would leave only the
        // lambda, not the test.
        const auto create = [](const QString &folder, const QStringList &names) {
            for (const QString &name : names) {
                QFile file(folder + "/" + name);
                if (name != "-" && !file.open(QIODevice::WriteOnly))
                    return false;
            }
            return true;
        };
        QVERIFY(create(own, ours));
        QVERIFY(create(systemFolder, system));

        ImageOcrWidget window;
        // The box is read straight after this call, so setting the folder has to refresh the list
        // by itself.
        window.setSystemLanguageFolder(systemFolder);
        CustomComboBox *box = window.form()->cB_Languages;
        QStringList gotCodes;
        QStringList gotFolders;
        for (int i = 0; i < box->count(); ++i) {
            gotCodes << box->itemData(i, Qt::UserRole + 1).toString();
            const QString folder = QDir(box->itemData(i, Qt::UserRole).toString()).absolutePath();
            // Paths become the short words used in the rows. An unexpected path is kept as it is,
            // so it shows up in the failure message.
            gotFolders << (folder == QDir(own).absolutePath()            ? "ours"
                           : folder == QDir(systemFolder).absolutePath() ? "system"
                                                                         : folder);
        }
        QCOMPARE(gotCodes, codes);
        QCOMPARE(gotFolders, folders);
        QCOMPARE(box->currentIndex(), 0);
        QVERIFY(window.form()->ocrImage->isEnabled());
        // Nothing there is deleted, and downloads go to our own folder.
        for (const QString &name : system)
            QVERIFY(name == "-" || QFileInfo::exists(systemFolder + "/" + name));
        QCOMPARE(QDir(window.languageUpdater()->downloadFolder()).absolutePath(), QDir(own).absolutePath());
        // Leaves no languages in the settings folder for whatever runs next.
        QDir(own).removeRecursively();
    }
};

// The windows need the application object this macro creates. The moc file is included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestOcrLanguages)
#include "tst_ocrlanguages.moc"
