/*
 * Extracts archives with BZipReader::extractTo and judges the result by what is then on the disk.
 * The archives come from fixtures in the test data folder, from BZipWriter writing into a buffer
 * and from Python's zipfile. Some tests look for files that got outside the destination; the
 * others compare a sorted listing of the files below it with the expected one. Each test works in
 * a temporary folder of its own.
 */
#include "files/zip/bzipreader.h"
#include "files/zip/bzipwriter.h"
#include "ziptesttools.h"

#include <QBuffer>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

using namespace ZipTest;

namespace {

// Every "lumora-evil-*" file in the places an escaping entry could reach.
QStringList evilFilesOutside(const QString &root)
{
    QStringList found;
    // QTemporaryDir usually makes its folder in the temporary path, so two of these places can be
    // the same and a file can be listed twice. That does no harm, as the callers only compare with
    // an empty list.
    const QStringList places{root, root + QStringLiteral("/.."), QDir::tempPath(), QStringLiteral("/")};
    for (const QString &place : places) {
        for (const QString &name :
             QDir(place).entryList({QStringLiteral("lumora-evil-*")}, QDir::Files | QDir::System))
            found.append(QDir(place).filePath(name));
    }
    return found;
}

QStringList filesBelow(const QString &folder)
{
    // Paths are relative and sorted, since the iterator promises no order. Folders are not listed,
    // a link to a file is listed under its own name, and links to folders are not descended into.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace

class TstBZipExtract : public QObject
{
    Q_OBJECT
private slots:
    void keepsEveryEntryInsideTheFolder_data();
    void keepsEveryEntryInsideTheFolder();
    void doesNotFollowLinkAlreadyInTheFolder();
    void extractsFoldersFilesAndLinks();
    void extractsFilesWhoseFoldersAreNotListed();
    void extractsArchivesThatListTheirFolders_data();
    void extractsArchivesThatListTheirFolders();
    void corruptEntryLeavesNoFile();
};

// The column inside names files that must exist below the destination afterwards. The refused rows
// leave it empty, so for them only the return value and the places outside are checked.
void TstBZipExtract::keepsEveryEntryInsideTheFolder_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("inside");
    // Dropping a leading ../ is no refusal: extraction succeeds and both files land directly in
    // the destination.
    QTest::newRow("leading ../ components are dropped")
        << "zip-entry-escapes-folder.zip" << true
        << QStringList{"lumora-evil-grandparent.txt", "lumora-evil-parent.txt"};
    QTest::newRow("an absolute name lands below the folder")
        << "zip-entry-absolute-path.zip" << true << QStringList{"tmp/lumora-evil-absolute.txt"};
    QTest::newRow("a .. inside the name is refused")
        << "zip-entry-dotdot-inside-path.zip" << false << QStringList();
    QTest::newRow("a link to ../.. is refused") << "zip-link-escapes-folder.zip" << false << QStringList();
    QTest::newRow("a link to an absolute folder is refused")
        << "zip-link-absolute-target.zip" << false << QStringList();
    QTest::newRow("a file is not written through a link")
        << "zip-file-through-link.zip" << false << QStringList();
}

void TstBZipExtract::keepsEveryEntryInsideTheFolder()
{
    QFETCH(QString, fixture);
    QFETCH(bool, result);
    QFETCH(QStringList, inside);
    QTemporaryDir root;
    // The destination is one level below the temporary root, so an entry that climbs a single
    // level lands in a folder the test can list completely.
    const QString destination = root.filePath(QStringLiteral("dest"));
    QVERIFY(QDir().mkpath(destination));
    // Checked before extracting as well, so that a file already lying in one of the shared places
    // is not blamed on this run.
    QCOMPARE(evilFilesOutside(root.path()), QStringList());

    BZipReader reader(QStringLiteral(TEST_DATA_DIR "/") + fixture);
    QCOMPARE(reader.status(), BZipReader::ZipNoError);
    QCOMPARE(reader.extractTo(destination), result);

    QCOMPARE(evilFilesOutside(root.path()), QStringList());
    // This catches whatever else appears beside the destination, under any name, where
    // evilFilesOutside knows only one pattern.
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList{QStringLiteral("dest")});
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/lumora-through.txt")));
    for (const QString &file : inside)
        QVERIFY2(QFileInfo(QDir(destination).filePath(file)).isFile(), qPrintable(file));
}

void TstBZipExtract::doesNotFollowLinkAlreadyInTheFolder()
{
    QTemporaryDir root;
    const QString destination = root.filePath(QStringLiteral("dest"));
    const QString outside = root.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(destination));
    QVERIFY(QDir().mkpath(outside));
    // The link is in place before extraction starts and no entry creates it, so checking the
    // archive's own links would not be enough. Written through it, out/planted.txt would appear as
    // outside/planted.txt.
    QVERIFY(QFile::link(outside, destination + QStringLiteral("/out")));

    QByteArray archive;
    QBuffer buffer(&archive);
    buffer.open(QIODevice::WriteOnly);
    BZipWriter writer(&buffer);
    writer.addDataEntry(QStringLiteral("out/planted.txt"), QByteArray("planted"));
    writer.close();

    buffer.open(QIODevice::ReadOnly);
    BZipReader reader(&buffer);
    // Extraction has to report failure as well as leave the folder behind the link empty.
    QVERIFY(!reader.extractTo(destination));
    QCOMPARE(filesBelow(outside), QStringList());
}

void TstBZipExtract::extractsFoldersFilesAndLinks()
{
    QByteArray archive;
    QBuffer buffer(&archive);
    buffer.open(QIODevice::WriteOnly);
    BZipWriter writer(&buffer);
    writer.addFolderEntry(QStringLiteral("images"));
    writer.addDataEntry(QStringLiteral("images/a.png"), QByteArray(300000, 'a'));
    writer.addDataEntry(QStringLiteral("pages.xml"), QByteArray("<sorvel/>"));
    writer.addLinkEntry(QStringLiteral("latest.png"), QStringLiteral("images/a.png"));
    writer.close();

    QTemporaryDir root;
    buffer.open(QIODevice::ReadOnly);
    BZipReader reader(&buffer);
    QVERIFY(reader.extractTo(root.path()));
    QCOMPARE(filesBelow(root.path()), (QStringList{"images/a.png", "latest.png", "pages.xml"}));
    // Opening the link reads the image's 300000 bytes, which proves that the relative target
    // resolves from the folder the link stands in.
    QFile image(root.filePath(QStringLiteral("latest.png")));
    QVERIFY(QFileInfo(image.fileName()).isSymLink());
    QVERIFY(image.open(QIODevice::ReadOnly));
    QCOMPARE(image.readAll(), QByteArray(300000, 'a'));
    // The mask takes in the owner's bits and reading by others, but not the group's. Mode 0600 or
    // 0660 passes, while 0644 fails because others could read the file.
    QCOMPARE(QFile::permissions(root.filePath(QStringLiteral("pages.xml"))) &
                 (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther),
             QFile::ReadOwner | QFile::WriteOwner);
}

void TstBZipExtract::extractsFilesWhoseFoldersAreNotListed()
{
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("python.zip"));
    // zipfile adds no entries for the parent folders of a name, so library and library/shapes
    // exist only as parts of file names.
    const ToolResult python =
        runPython(QStringLiteral("import sys, zipfile\n"
                                 "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                 "    z.writestr('top.txt', b'top')\n"
                                 "    z.writestr('library/shapes/star.svg', b'<svg/>')\n"
                                 "    z.writestr('library/index.xml', b'<index/>')\n"),
                  {path});
    QVERIFY2(python.exitCode == 0, python.err.constData());
    // None of these three levels exists yet; extraction has to create the destination along with
    // the folders inside it.
    const QString destination = root.filePath(QStringLiteral("not/yet/there"));
    BZipReader reader(path);
    QVERIFY(reader.extractTo(destination));
    QCOMPARE(filesBelow(destination),
             (QStringList{"library/index.xml", "library/shapes/star.svg", "top.txt"}));
}

void TstBZipExtract::extractsArchivesThatListTheirFolders_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::newRow("the archive's own folder as ./") << QStringList{"./"};
    QTest::newRow("a folder entry before its files") << QStringList{"images/"};
    // The folder is stored as ./images/ and its file as images/a.png; both spellings have to end
    // in the same folder.
    QTest::newRow("both, as other programs write them") << QStringList{"./", "./images/"};
}

void TstBZipExtract::extractsArchivesThatListTheirFolders()
{
    QFETCH(QStringList, folders);
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("folders.zip"));
    // The script grows by one indented block per folder, all inside the with statement, so the
    // spaces at the start of each piece are part of the Python syntax.
    QString script = QStringLiteral("import sys, zipfile\n"
                                    "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n");
    // The upper 16 bits hold the Unix mode, 040755 for a folder, and 0x10 is the DOS folder
    // attribute, so both conventions mark the entry as a folder.
    for (const QString &folder : folders)
        script += QStringLiteral("    i = zipfile.ZipInfo('%1'); i.external_attr = (0o40755 << 16) | 0x10\n"
                                 "    z.writestr(i, b'')\n")
                      .arg(folder);
    script += QStringLiteral("    z.writestr('content.xml', b'<iwb/>')\n"
                             "    z.writestr('images/a.png', b'png')\n");
    const ToolResult python = runPython(script, {path});
    QVERIFY2(python.exitCode == 0, python.err.constData());
    const QString destination = root.filePath(QStringLiteral("out"));
    BZipReader reader(path);
    QVERIFY(reader.extractTo(destination));
    QCOMPARE(filesBelow(destination), (QStringList{"content.xml", "images/a.png"}));
}

void TstBZipExtract::corruptEntryLeavesNoFile()
{
    QTemporaryDir root;
    BZipReader reader(QStringLiteral(TEST_DATA_DIR "/zip-entry-bad-crc.zip"));
    // The test also fails if this warning does not come. A CRC can only be compared once the data
    // has been inflated, so whatever was written by then has to be gone.
    QTest::ignoreMessage(QtWarningMsg, "BZip: CRC mismatch in \"page.xml\"");
    QVERIFY(!reader.extractTo(root.path()));
    QCOMPARE(filesBelow(root.path()), QStringList());
}

QTEST_MAIN(TstBZipExtract)
#include "tst_bzipextract.moc"
