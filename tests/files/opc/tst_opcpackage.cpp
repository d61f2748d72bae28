/*
 * Writes zip packages with OpcPackage into a temporary folder and reads them back with
 * PackageReader, a separate reader, to check names, types, relationships and contents. The naming
 * functions are static and tested from tables without a package. The other tests follow the order
 * a package needs: open, register default types, create parts, write and relate them by the handle
 * createPart returned, then close. The last test covers OpcXmlWriter, whose output is parsed again
 * so that escaping is judged by what a parser sees.
 */
#include "files/opc/opcpackage.h"
#include "files/opc/opcxmlwriter.h"

#include "isolatedfolders.h"
#include "packagereader.h"

#include <QTemporaryDir>
#include <QtTest>

using Package = OpcPackage;

namespace {
const QString relsType = QStringLiteral("application/vnd.openxmlformats-package.relationships+xml");
const QString xmlType = QStringLiteral("application/xml");
// This type is not registered as a default by the tests, so a part that has it must be listed with
// a type of its own.
const QString mainType = QStringLiteral("application/vnd.example.main+xml");
const QString linkType = QStringLiteral("http://example.org/relationships/link");
} // namespace

// The package writer: part names and their equivalence, relative relationship targets, the
// content-type list, relationship parts, and a file that appears only once complete.
class TstOpcPackage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void normalizedName_data();
    void normalizedName();
    void relativeTarget_data();
    void relativeTarget();
    void relationshipPartName_data();
    void relationshipPartName();
    void refusedParts_data();
    void refusedParts();
    void takenRelationshipIdKeepsFirst();
    void writtenPackageReadsBack();
    void fileAppearsOnlyWhenComplete();
    void unwritableTargetFailsToOpen();
    void xmlWriterEscapesAndKeepsRawText();

private:
    // Shared by the tests and removed with its contents when the test object is destroyed. Each
    // test function uses file names of its own, so none depends on what another left behind.
    QTemporaryDir m_folder;
};

void TstOpcPackage::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, which could not write their files
    // without the folder.
    QVERIFY(m_folder.isValid());
}

// An empty result means the name is refused; a usable name comes back without its leading slash.
// The content-type list and relationship parts are refused as well, because the package writes
// those itself.
void TstOpcPackage::normalizedName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::newRow("leading slash dropped") << "/ppt/media/image1.jpeg"
                                           << "ppt/media/image1.jpeg";
    QTest::newRow("plain name kept") << "ppt/presentation.xml"
                                     << "ppt/presentation.xml";
    QTest::newRow("non-ASCII kept") << "word/Übung.xml"
                                    << "word/Übung.xml";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("only a slash") << "/"
                                  << "";
    // The trailing slash leaves an empty last segment, which is refused like the empty one in the
    // middle of "ppt//slide.xml".
    QTest::newRow("folder, no part") << "ppt/"
                                     << "";
    QTest::newRow("empty segment") << "ppt//slide.xml"
                                   << "";
    QTest::newRow("segment going up") << "ppt/../x.xml"
                                      << "";
    // The segment "." is itself a name ending in a dot, so no separate rule for the current folder
    // shows here.
    QTest::newRow("segment ending in a dot") << "ppt/./x.xml"
                                             << "";
    QTest::newRow("backslash") << "ppt\\x.xml"
                               << "";
    QTest::newRow("the content-type list") << "/[Content_Types].xml"
                                           << "";
    QTest::newRow("a relationship part") << "_rels/.rels"
                                         << "";
}

void TstOpcPackage::normalizedName()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QCOMPARE(Package::normalizedName(name), stored);
}

// The result is relative to the folder holding the source, not to the source itself. From
// a/b/c.xml that folder is a/b, so reaching x.xml at the root takes two steps up: ../../x.xml.
void TstOpcPackage::relativeTarget_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("relative");
    // An empty source stands for the package, whose targets start at the root.
    QTest::newRow("package to part") << ""
                                     << "ppt/presentation.xml"
                                     << "ppt/presentation.xml";
    QTest::newRow("down one folder") << "ppt/presentation.xml"
                                     << "ppt/slides/slide1.xml"
                                     << "slides/slide1.xml";
    QTest::newRow("sibling folder") << "ppt/slides/slide1.xml"
                                    << "ppt/media/image1.jpeg"
                                    << "../media/image1.jpeg";
    QTest::newRow("same folder") << "ppt/presentation.xml"
                                 << "ppt/presProps.xml"
                                 << "presProps.xml";
    QTest::newRow("two up") << "a/b/c.xml"
                            << "x.xml"
                            << "../../x.xml";
    // Folders must be compared segment by segment. A comparison by characters would find
    // "ppt/slides" in both names and miss the step up that leads from slides to slidesX.
    QTest::newRow("shared start of a name only") << "ppt/slides/s.xml"
                                                 << "ppt/slidesX/t.xml"
                                                 << "../slidesX/t.xml";
}

void TstOpcPackage::relativeTarget()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, relative);
    QCOMPARE(Package::relativeTarget(source, target), relative);
}

// The _rels folder goes in just before the last segment and .rels is added to the full file name,
// extension included. With an empty source nothing is left between the two, which gives
// _rels/.rels.
void TstOpcPackage::relationshipPartName_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("rels");
    QTest::newRow("the package") << ""
                                 << "_rels/.rels";
    QTest::newRow("a part in a folder") << "ppt/slides/slide1.xml"
                                        << "ppt/slides/_rels/slide1.xml.rels";
    QTest::newRow("a part at the root") << "doc.xml"
                                        << "_rels/doc.xml.rels";
}

void TstOpcPackage::relationshipPartName()
{
    QFETCH(QString, source);
    QFETCH(QString, rels);
    QCOMPARE(Package::relationshipPartName(source), rels);
}

// Each row creates one part, then tries a second in the same package; created tells whether the
// second is accepted.
void TstOpcPackage::refusedParts_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<bool>("created");
    QTest::newRow("same name") << "ppt/a.xml"
                               << "ppt/a.xml" << mainType << false;
    QTest::newRow("same name with a slash") << "ppt/a.xml"
                                            << "/ppt/a.xml" << mainType << false;
    // Names are equivalent regardless of case, so PPT/A.XML is taken once ppt/a.xml exists.
    QTest::newRow("name differing in case only") << "ppt/a.xml"
                                                 << "PPT/A.XML" << mainType << false;
    // A part cannot also serve as a folder. This row tries to go below an existing part, and the
    // next one tries to take the name of a folder that already holds one.
    QTest::newRow("below an existing part") << "ppt/a.xml"
                                            << "ppt/a.xml/b.xml" << mainType << false;
    QTest::newRow("around an existing part") << "ppt/a/b.xml"
                                             << "ppt/a" << mainType << false;
    // Only xml has a default in this test, so a .bin part without a type of its own has none to
    // fall back on.
    QTest::newRow("no type and no default") << "ppt/a.xml"
                                            << "ppt/b.bin" << QString() << false;
    QTest::newRow("invalid name") << "ppt/a.xml"
                                  << "ppt/../b.xml" << mainType << false;
    QTest::newRow("default type applies") << "ppt/a.xml"
                                          << "ppt/b.xml" << QString() << true;
    // Starting with the same letters is no conflict: ppt/ab.xml is neither equal to ppt/a.xml nor
    // below it.
    QTest::newRow("another name") << "ppt/a.xml"
                                  << "ppt/ab.xml" << mainType << true;
}

void TstOpcPackage::refusedParts()
{
    QFETCH(QString, existing);
    QFETCH(QString, name);
    QFETCH(QString, contentType);
    QFETCH(bool, created);
    Package package;
    // The package is not closed here, so no finished refused.zip appears and the rows can share
    // the name.
    QVERIFY(package.open(m_folder.filePath(QStringLiteral("refused.zip"))));
    package.registerDefault(QStringLiteral("xml"), xmlType);
    QVERIFY(package.createPart(existing, mainType) != Package::NoPart);
    const Package::Part part = package.createPart(name, contentType);
    QCOMPARE(part != Package::NoPart, created);
    // Handles count from 0 in order of creation. Finding the first part under 0 shows that the
    // second attempt, refused or not, left it in place.
    QCOMPARE(package.findPart(existing, mainType), Package::Part(0));
}

void TstOpcPackage::takenRelationshipIdKeepsFirst()
{
    Package package;
    QVERIFY(package.open(m_folder.filePath(QStringLiteral("ids.zip"))));
    // No default is registered in this test, so both parts have to bring their type.
    const Package::Part a = package.createPart(QStringLiteral("a.xml"), mainType);
    const Package::Part b = package.createPart(QStringLiteral("b.xml"), mainType);
    QVERIFY(package.addRelationship(a, QStringLiteral("rId1"), b, linkType));
    // The refused attempt points to a instead of b, so had it replaced the first relationship, the
    // target read back below would be a.xml and not b.xml.
    QVERIFY(!package.addRelationship(a, QStringLiteral("rId1"), a, linkType));
    // Another source may use the same id.
    QVERIFY(package.addRelationship(b, QStringLiteral("rId1"), a, linkType));
    // The id is free here; the missing target part is what makes the call fail.
    QVERIFY(!package.addRelationship(a, QStringLiteral("rId2"), Package::NoPart, linkType));
    QVERIFY(package.close());
    const PackageReader reader(m_folder.filePath(QStringLiteral("ids.zip")));
    QCOMPARE(reader.relationships(QStringLiteral("a.xml")).size(), 1);
    QCOMPARE(reader.target(QStringLiteral("a.xml"), QStringLiteral("rId1")), QStringLiteral("b.xml"));
}

void TstOpcPackage::writtenPackageReadsBack()
{
    const QString file = m_folder.filePath(QStringLiteral("Übung \"1\" 's.zip"));
    Package package;
    QVERIFY(package.open(file));
    package.registerDefault(QStringLiteral("xml"), xmlType);
    package.registerDefault(QStringLiteral("rels"), relsType);
    package.registerDefault(QStringLiteral("JPEG"), QStringLiteral("image/jpeg"));
    const Package::Part main = package.createPart(QStringLiteral("/doc/main.xml"), mainType);
    // Without a type the part relies on the default for its extension. That default was registered
    // as "JPEG" and the name ends in jpeg, so the lookup must ignore case.
    const Package::Part picture = package.createPart(QStringLiteral("/doc/media/p.jpeg"));
    const Package::Part extra = package.createPart(QStringLiteral("extra.xml"));
    // write() returns the number of bytes taken, and "<main/>" has seven.
    QCOMPARE(package.write(main, "<main/>"), qint64(7));
    QCOMPARE(package.write(picture, "JPEG"), qint64(4));
    // A second write to the same part appends, so the entry reads back as JPEGDATA.
    QCOMPARE(package.write(picture, "DATA"), qint64(4));
    // A handle that names no part gives -1, which cannot be mistaken for a count of bytes.
    QCOMPARE(package.write(Package::NoPart, "x"), qint64(-1));
    QVERIFY(package.addRelationship(Package::ThePackage, QStringLiteral("rId1"), main, linkType));
    QVERIFY(package.addRelationship(main, QStringLiteral("rId7"), picture, linkType));
    QVERIFY(package.addRelationship(main, QStringLiteral("rId8"), extra, linkType));
    QCOMPARE(package.findPart(QStringLiteral("doc/main.xml"), mainType), main);
    // findPart() matches name and type together; the right name under another type finds nothing.
    QCOMPARE(package.findPart(QStringLiteral("doc/main.xml"), xmlType), Package::NoPart);
    QVERIFY(package.close());

    const PackageReader reader(file);
    QVERIFY(reader.isValid());
    QCOMPARE(reader.entries().first(), QStringLiteral("[Content_Types].xml"));
    // A named list makes begin() and end() below belong to the same object, as building a set from
    // a pair of iterators requires.
    const QStringList entries = reader.entries();
    // Compared as sets, since only the content-type list has a fixed place. extra.xml was never
    // written to and still gets an entry, while a relationship part appears only for the package
    // and the main part, the two sources that have relationships.
    QCOMPARE(QSet<QString>(entries.begin(), entries.end()),
             QSet<QString>({"[Content_Types].xml", "_rels/.rels", "doc/main.xml", "doc/_rels/main.xml.rels",
                            "doc/media/p.jpeg", "extra.xml"}));
    // The outer parentheses keep the commas of the map from being taken as separators between the
    // macro's arguments. The extension registered as JPEG comes back in lower case.
    QCOMPARE(reader.defaults(),
             (QMap<QString, QString>{{"xml", xmlType}, {"rels", relsType}, {"jpeg", "image/jpeg"}}));
    // Only the main part is listed by name, because the other two have the default type of their
    // extension.
    QCOMPARE(reader.overrides(), (QMap<QString, QString>{{"doc/main.xml", mainType}}));
    QCOMPARE(reader.entry(QStringLiteral("doc/main.xml")), QByteArray("<main/>"));
    QCOMPARE(reader.entry(QStringLiteral("doc/media/p.jpeg")), QByteArray("JPEGDATA"));
    QCOMPARE(reader.target(QString(), QStringLiteral("rId1")), QStringLiteral("doc/main.xml"));
    const QList<PackageReader::Relationship> fromMain = reader.relationships(QStringLiteral("doc/main.xml"));
    QCOMPARE(fromMain.size(), 2);
    QCOMPARE(fromMain.at(0).target, QStringLiteral("media/p.jpeg"));
    // The main part lies in doc and extra.xml at the root, so the stored target goes one step up;
    // the reader resolves it back to the part name in the next check.
    QCOMPARE(fromMain.at(1).target, QStringLiteral("../extra.xml"));
    QCOMPARE(fromMain.at(1).part, QStringLiteral("extra.xml"));
    QCOMPARE(fromMain.at(0).type, linkType);
    QVERIFY(!reader.xml(QStringLiteral("_rels/.rels")).isNull());
}

void TstOpcPackage::fileAppearsOnlyWhenComplete()
{
    const QString file = m_folder.filePath(QStringLiteral("kept.zip"));
    QVERIFY(writeFile(file, "the user's earlier file"));
    {
        // The inner scope destroys the package without close(), which has to discard everything
        // written so far.
        Package package;
        QVERIFY(package.open(file));
        package.write(package.createPart(QStringLiteral("a.xml"), mainType), "<a/>");
        // The part has been written by now, yet the path must still hold the earlier bytes: the
        // new data may not go to the target before close().
        QCOMPARE(readFile(file), QByteArray("the user's earlier file"));
        // Dropped without close: nothing replaces the file.
    }
    QCOMPARE(readFile(file), QByteArray("the user's earlier file"));
    // The pattern asks for at least one character after kept.zip, so it matches a leftover such as
    // kept.zip.tmp but not the file itself. Hidden files are included, as a temporary file may be
    // one.
    const QStringList leftovers =
        QDir(m_folder.path()).entryList({QStringLiteral("kept.zip?*")}, QDir::Files | QDir::Hidden);
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(QLatin1Char(' '))));

    Package package;
    QVERIFY(package.open(file));
    package.write(package.createPart(QStringLiteral("a.xml"), mainType), "<a/>");
    QVERIFY(package.close());
    QCOMPARE(PackageReader(file).entry(QStringLiteral("a.xml")), QByteArray("<a/>"));
    // The first close() ended the package, so a second one has nothing to complete and reports
    // failure.
    QVERIFY(!package.close());
}

void TstOpcPackage::unwritableTargetFailsToOpen()
{
    Package package;
    // open() does not create missing folders, and it fails at once instead of leaving the error to
    // close().
    QVERIFY(!package.open(m_folder.filePath(QStringLiteral("no/such/folder/x.zip"))));
    QVERIFY(!package.isOpen());
    // After a failed open the object can still be called; each call reports failure through its
    // return value.
    QCOMPARE(package.createPart(QStringLiteral("a.xml"), mainType), Package::NoPart);
    QVERIFY(!package.close());
}

void TstOpcPackage::xmlWriterEscapesAndKeepsRawText()
{
    OpcXmlWriter xml;
    // The name holds characters that need escaping in an attribute, and one beyond ASCII. The
    // number goes in as qint64 and is read back below as the text -216.
    xml.start("root", {{"name", QStringLiteral("a \"b\" & <c> Ü")}, {"n", qint64(-216)}});
    xml.textElement("t", QStringLiteral("x < y & z"));
    // Raw text must pass unchanged. If the ampersands were escaped here, the parser would return
    // the references as literal text instead of the two quotation marks checked below.
    xml.rawElement("r", "&#x2039;#&#x203A;");
    xml.empty("e");
    // Closes root, which start() left open; textElement(), rawElement() and empty() each write a
    // complete element.
    xml.end();
    bool ok = false;
    const QByteArray text = xml.finish(&ok);
    QVERIFY(ok);
    // The XML declaration is left out unless the constructor is given true, as the second writer
    // below shows.
    QVERIFY(!text.startsWith("<?xml"));
    QVERIFY(text.contains("&#x2039;#&#x203A;"));
    QDomDocument document;
    QVERIFY(document.setContent(text));
    const QDomElement root = document.documentElement();
    QCOMPARE(root.attribute(QStringLiteral("name")), QStringLiteral("a \"b\" & <c> Ü"));
    QCOMPARE(root.attribute(QStringLiteral("n")), QStringLiteral("-216"));
    QCOMPARE(root.firstChildElement(QStringLiteral("t")).text(), QStringLiteral("x < y & z"));
    QCOMPARE(root.firstChildElement(QStringLiteral("r")).text(), QString::fromUtf8("\u2039#\u203A"));
    QVERIFY(!root.firstChildElement(QStringLiteral("e")).isNull());

    OpcXmlWriter declared(true);
    declared.empty("x");
    QVERIFY(declared.finish().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
}

QTEST_MAIN(TstOpcPackage)
#include "tst_opcpackage.moc"
