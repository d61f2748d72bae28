// Listing and searching one folder of resource files on the thread pool.
#include "isolatedfolders.h"
#include "resources/bank/direntries.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

// The folder is filled once in initTestCase and only read afterwards, so the data rows can share
// it.
class TstDirEntries : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void findsNamesDirectlyInTheFolder_data();
    void findsNamesDirectlyInTheFolder();

private:
    QTemporaryDir m_folder;
};

void TstDirEntries::initTestCase()
{
    initProgramSettings();
    QVERIFY(m_folder.isValid());
    for (const char *name : {"Cat.PNG", "wildcat.jpg", "cat.xyz", "notes.txt", "dog.png", "lesson.pdf",
                             "sub/cat2.png", ".hidden-cat.png"})
        QVERIFY(writeFile(m_folder.filePath(QLatin1String(name)), "x"));
}

void TstDirEntries::findsNamesDirectlyInTheFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    const QString folder = m_folder.path();
    QTest::newRow("cat finds Cat.PNG and wildcat.jpg, not cat.xyz nor the subfolder's")
        << folder << "cat" << QStringList{"Cat.PNG", "wildcat.jpg"};
    // Left out are cat.xyz for its ending, the hidden file and the file in the subfolder.
    QTest::newRow("an empty text lists every resource file")
        << folder << "" << QStringList{"Cat.PNG", "dog.png", "lesson.pdf", "notes.txt", "wildcat.jpg"};
    QTest::newRow("a question mark is a wildcard") << folder << "d?g" << QStringList{"dog.png"};
    // The pattern may match part of a name: l*n covers "lesson" in lesson.pdf.
    QTest::newRow("an asterisk is a wildcard") << folder << "l*n" << QStringList{"lesson.pdf"};
    QTest::newRow("a folder that does not exist lists nothing") << folder + "/missing"
                                                                << "" << QStringList();
    QTest::newRow("an empty folder path lists nothing, not the working folder") << ""
                                                                                << "" << QStringList();
}

void TstDirEntries::findsNamesDirectlyInTheFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    // The working folder holds resource files too: an empty path must not list them.
    const QString before = QDir::currentPath();
    // The working folder belongs to the whole process, so it is put back once the task has ended.
    QDir::setCurrent(m_folder.path());
    DirEntries task;
    task.setFolder(folder);
    task.setSearchText(text);
    QSignalSpy names(&task, &DirEntries::filesFound);
    QSignalSpy finished(&task, &DirEntries::finished);
    // The task lives on the stack, so the pool must not delete it. The spies are connected first
    // and miss no signal.
    QThreadPool::globalInstance()->start(&task);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    // The finished signal is sent while the task is still running; waiting here lets the thread
    // leave it before it is read and destroyed.
    QThreadPool::globalInstance()->waitForDone();
    QDir::setCurrent(before);
    // Sent once even when nothing was found, and a missing folder still finishes with true.
    QCOMPARE(names.count(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(!task.isRunning());
    QStringList result = task.foundNames();
    result.sort(Qt::CaseInsensitive);
    found.sort(Qt::CaseInsensitive);
    QCOMPARE(result, found);
}

QTEST_MAIN(TstDirEntries)
#include "tst_direntries.moc"
