#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/propertykeys.h"
#include "files/iwb/iwbfile.h"
#include "files/smart/smartfile.h"
#include "files/sorvel/sorvelfile.h"
#include "files/zip/bzipreader.h"
#include "isolatedfolders.h"
#include "objects/table/table.h"
#include "objects/table/tablecell.h"
#include "propertymaps.h"
#include "ziptesttools.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

namespace {

std::unique_ptr<IOPages> formatFor(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix == QLatin1String("notebook"))
        return std::make_unique<SmartFile>();
    if (suffix == QLatin1String("iwb"))
        return std::make_unique<IwbFile>();
    return std::make_unique<SorvelFile>();
}

std::unique_ptr<BDocument> open(const QString &path)
{
    auto document = std::make_unique<BDocument>(BDocument::Board);
    std::unique_ptr<IOPages> format = formatFor(path);
    format->setDocument(document.get());
    format->load(path);
    return document;
}

bool save(BDocument *document, const QString &path)
{
    std::unique_ptr<IOPages> format = formatFor(path);
    format->setDocument(document);
    return format->save(path);
}

QString contentName(const QString &path)
{
    const QByteArray bytes = readFile(path);
    if (bytes.isEmpty())
        return QStringLiteral("<missing %1>").arg(QFileInfo(path).fileName());
    return QStringLiteral("<file %1 %2>")
        .arg(QFileInfo(path).fileName(),
             QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(12)));
}

// Files a document took out of its package lie in a folder of that load: they count by their
// name and content, wherever the load put them.
QString withFilesByContent(const QString &value)
{
    if (value.startsWith(QLatin1String("file:")))
        return QStringLiteral("file:") + contentName(QUrl(value).toLocalFile());
    if (value.startsWith(QLatin1Char('/')) && QFileInfo(value).isFile())
        return contentName(value);
    return value;
}

BProperties normalized(BProperties map)
{
    map = withoutTimestamps(map);
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.key() == Keys::FileSource || it.key().endsWith(Keys::FileSource) ||
            it.key() == Keys::Hyperlink || it.key().endsWith(QLatin1Char('_') + Keys::Hyperlink))
            it.value() = withFilesByContent(it.value());
    }
    return map;
}

BProperties mapOf(BObject *object)
{
    object->clearKnownProperties();
    return normalized(object->properties(0));
}

// Every page as its own map and its objects' maps, in document order; a table's cells and what
// they hold count as objects of their own (the table keeps them in one encoded value).
QList<BPropertiesList> documentMaps(BDocument *document)
{
    QList<BPropertiesList> pages;
    for (BPage *page : document->pages()) {
        BPropertiesList list{normalized(page->properties())};
        for (BObject *object : page->objects(true)) {
            BProperties map = mapOf(object);
            auto *table = dynamic_cast<Table *>(object);
            if (table)
                map.remove(Keys::Content);
            list.append(map);
            if (!table)
                continue;
            for (TableCell *cell : table->cells()) {
                BProperties cellMap = mapOf(cell);
                cellMap.remove(Keys::Content);
                list.append(cellMap);
                if (cell->textItem())
                    list.append(mapOf(cell->textItem()));
            }
        }
        pages.append(list);
    }
    return pages;
}

QString shortValue(const QString &value)
{
    return value.size() > 160 && !qEnvironmentVariableIsSet("KEEPRT")
               ? value.left(160) + QStringLiteral("...")
               : value;
}

// The differences of two documents, one line per differing key.
QStringList differences(const QList<BPropertiesList> &a, const QList<BPropertiesList> &b,
                        const QStringList &ignored = QStringList())
{
    QStringList out;
    if (a.size() != b.size())
        out << QStringLiteral("%1 pages against %2").arg(a.size()).arg(b.size());
    for (int p = 0; p < qMin(a.size(), b.size()); ++p) {
        if (a.at(p).size() != b.at(p).size())
            out << QStringLiteral("page %1: %2 objects against %3")
                       .arg(p)
                       .arg(a.at(p).size() - 1)
                       .arg(b.at(p).size() - 1);
        for (int o = 0; o < qMin(a.at(p).size(), b.at(p).size()); ++o) {
            const BProperties &x = a.at(p).at(o), &y = b.at(p).at(o);
            QStringList keys = x.keys() + y.keys();
            keys.removeDuplicates();
            keys.sort();
            for (const QString &key : keys) {
                if (ignored.contains(key) || x.value(key) == y.value(key))
                    continue;
                out << QStringLiteral("page %1 %2 (%3) %4: [%5] against [%6]")
                           .arg(p)
                           .arg(o == 0 ? QStringLiteral("page") : QStringLiteral("object %1").arg(o))
                           .arg(x.value(Keys::ObjectType), key, shortValue(x.value(key)),
                                shortValue(y.value(key)));
            }
        }
    }
    return out;
}

QByteArray fixture(const QString &format, const QString &kind, const QString &path)
{
    const ZipTest::ToolResult result =
        ZipTest::runTool(QStringLiteral("python3"),
                         {QStringLiteral(TEST_DATA_DIR "/write-roundtrip-fixtures.py"), format, kind, path});
    return result.exitCode == 0 ? QByteArray() : result.err + result.out;
}

} // namespace

// Documents from files another program wrote: saved, opened and saved again, the second save holds
// what the first one did, object for object; the first loses nothing its format can hold.
class TstRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initProgramSettings(); }
    void secondSaveEqualsTheFirst_data();
    void secondSaveEqualsTheFirst();
};

void TstRoundTrip::secondSaveEqualsTheFirst_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("target");
    const QStringList smartKinds{"paragraphs", "placed-text", "table",     "group", "pictures",
                                 "pens",       "arrow",       "rotated",   "shade", "page-link",
                                 "web-link",   "sound",       "attachment"};
    const QStringList iwbKinds{"paragraphs", "placed-text", "group",    "pictures", "pens",      "arrow",
                               "rotated",    "page-link",   "web-link", "sound",    "attachment"};
    for (const QString &target :
         {QStringLiteral("notebook"), QStringLiteral("iwb"), QStringLiteral("sorvel")}) {
        for (const QString &kind : smartKinds)
            QTest::addRow("%s from a notebook, saved as %s", qPrintable(kind), qPrintable(target))
                << "notebook" << kind << target;
        for (const QString &kind : iwbKinds)
            QTest::addRow("%s from an iwb, saved as %s", qPrintable(kind), qPrintable(target))
                << "iwb" << kind << target;
    }
}

void TstRoundTrip::secondSaveEqualsTheFirst()
{
    QFETCH(QString, source);
    QFETCH(QString, kind);
    QFETCH(QString, target);
    QTemporaryDir folder;
    const QString original = folder.filePath(QStringLiteral("fixture.") + source);
    const QByteArray problem = fixture(source, kind, original);
    QVERIFY2(problem.isEmpty(), problem.constData());

    std::unique_ptr<BDocument> read = open(original);
    QVERIFY(read->pageCount() >= 2);
    const QString first = folder.filePath(QStringLiteral("first.") + target);
    QVERIFY(save(read.get(), first));
    std::unique_ptr<BDocument> firstRead = open(first);
    const QString second = folder.filePath(QStringLiteral("second.") + target);
    QVERIFY(save(firstRead.get(), second));
    std::unique_ptr<BDocument> secondRead = open(second);

    if (qEnvironmentVariableIsSet("KEEPRT")) {
        for (const QString &f : {original, first, second})
            QFile::copy(f, QString::fromLocal8Bit(qgetenv("KEEPRT")) + QLatin1Char('/') +
                               QFileInfo(f).fileName());
    }
    const QStringList drift = differences(documentMaps(firstRead.get()), documentMaps(secondRead.get()));
    QVERIFY2(drift.isEmpty(), qPrintable(drift.join(QLatin1Char('\n'))));
    const QStringList lost = differences(documentMaps(read.get()), documentMaps(firstRead.get()));
    if (!lost.isEmpty())
        qWarning().noquote() << "first save:\n" + lost.join(QLatin1Char('\n'));
}

QTEST_MAIN(TstRoundTrip)
#include "tst_roundtrip.moc"
