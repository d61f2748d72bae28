/*
 * Writes flipcharts with a fixture builder, loads them through BDocumentManager and compares the
 * resulting board with the values that went in. One lesson is loaded when the program starts and
 * stays open in a shared manager; the tests of pages, shapes, text, grid and pictures only read
 * it, finding objects by ids derived from the fixture's element numbers. Tests that need odd
 * numbers, bad names or damaged bytes write their own file and load it into a manager of their
 * own. Others follow the import folder from its dumps to its removal when the document is closed.
 */
#include "import/flipchart/prometheanfile.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/bpathshapes.h"
#include "document/bsmartanimation.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"
#include "isolatedfolders.h"
#include "lessonfixture.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTransform>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace FlipchartWriter;
using M = BDocumentManager;

namespace {

// Builds the id under which the reader files an element: page 1 and element 205 give
// "PrometheanPage_1-205". Pages count from 0, and the element number is the one the builder
// returned.
QString objectId(int page, quint32 element)
{
    return QStringLiteral("PrometheanPage_%1-%2").arg(page).arg(element);
}

// Borders have no element number, so their id depends on the page alone: "PrometheanPage_1_Border"
// for the second page.
QString borderId(int page)
{
    return QStringLiteral("PrometheanPage_%1_Border").arg(page);
}

QTransform translated(double x, double y)
{
    return QTransform::fromTranslate(x, y);
}

// Objects in stacking order, by id.
QStringList stackedIds(BPage *page)
{
    QStringList ids;
    for (BObject *object : page->objects(true))
        ids.append(object->objectId());
    return ids;
}

} // namespace

// A whole flipchart opened through the document manager: pages, their borders and backgrounds,
// shapes, lines, texts, the grid, links and effects, checked against the values written into the
// fixture; the import folder and its dumps; saving refused; bad files.
class TstFlipchartImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pages();
    void borders_data();
    void borders();
    void shapes_data();
    void shapes();
    void arrowHeadsSitOnTheFirstSegment();
    void text();
    void grid();
    void pictures_data();
    void pictures();
    void backgroundPictureLiesLowest();
    void pictureNames_data();
    void pictureNames();
    void numbersBeyondReasonAreMissing_data();
    void numbersBeyondReasonAreMissing();
    void dumps();
    void importFolderGoesWithTheDocument();
    void savingIsRefused();
    void baseNameStopsAtTheFirstDot();
    void badFiles_data();
    void badFiles();
    void damagedFilesAreReported_data();
    void damagedFilesAreReported();
    void generateContentWritesNothing();

private:
    QString writeLesson(const QString &name);
    BObject *object(int page, const QString &id) const;

    // Declared before the manager, so it is destroyed after it and the lesson's file outlives the
    // document loaded from it.
    QScopedPointer<QTemporaryDir> m_folder;
    // Holds the lesson for the whole run. Tests that share it must leave its document as it is;
    // those that remove pages or load other files create their own manager.
    QScopedPointer<BDocumentManager> m_manager;
    // Both the source of the file and the record of its element numbers, from which the expected
    // ids are made.
    Lesson m_lesson;
    QString m_lessonPath;
};

// Qt Test runs this before the tests and before their data functions, so the rows may use the
// lesson's numbers. If a check fails here, the tests do not run.
void TstFlipchartImport::initTestCase()
{
    initProgramSettings();
    m_folder.reset(new QTemporaryDir);
    // Checked before anything is written, so that a fault in the fixture shows up here and not as
    // a wrong import later.
    QVERIFY(m_lesson.builder.ambiguousStreams().isEmpty());
    m_lessonPath = writeLesson(QStringLiteral("lesson.flipchart"));
    m_manager.reset(new BDocumentManager(nullptr));
    // The spies have to exist before load() is called, since the signals are sent while it runs
    // and are counted straight after it.
    QSignalSpy loaded(m_manager.data(), &M::fileLoaded);
    QSignalSpy errors(m_manager.data(), &M::loadError);
    m_manager->load(m_lessonPath, M::formatForFileName(m_lessonPath), true);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(errors.count(), 0);
}

// Closes the lesson's document explicitly, while the application and the temporary folder still
// exist.
void TstFlipchartImport::cleanupTestCase()
{
    m_manager.reset();
}

// Writes the same lesson under another name, for tests that depend on the file name. An empty path
// means that the file could not be written.
QString TstFlipchartImport::writeLesson(const QString &name)
{
    const QString path = m_folder->filePath(name);
    return writeFile(path, m_lesson.builder.build()) ? path : QString();
}

// Gives null both for a page that does not exist and for an id not found on it. Callers cast the
// result, which keeps null as null, and then verify it, so either case fails the test instead of
// crashing it.
BObject *TstFlipchartImport::object(int page, const QString &id) const
{
    BPage *found = m_manager->boardDocument()->page(page);
    return found ? found->findObject(id) : nullptr;
}

void TstFlipchartImport::pages()
{
    BDocument *document = m_manager->boardDocument();
    QCOMPARE(document->pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(document->page(i)->pageId(), QStringLiteral("PrometheanPage_%1").arg(i));
        QCOMPARE(document->page(i)->pageGroup(), QStringLiteral("Default"));
    }
    // Border first, then the items in stacking order of the flipchart.
    QCOMPARE(
        stackedIds(document->page(0)),
        (QStringList{borderId(0), objectId(0, m_lesson.rectangle), objectId(0, m_lesson.ellipse),
                     objectId(0, m_lesson.arrow), objectId(0, m_lesson.line), objectId(0, m_lesson.text)}));
}

// The colour in the rows with Qt::NoBrush only fills the column; the test compares colours just
// where there is a brush.
void TstFlipchartImport::borders_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<int>("brushStyle");
    QTest::addColumn<QColor>("brushColour");
    QTest::newRow("a coloured background")
        << 0 << QRectF(0, 0, 1024, 768) << int(Qt::SolidPattern) << Lesson::background;
    QTest::newRow("no background") << 1 << QRectF(0, 0, 1024, 768) << int(Qt::NoBrush) << QColor(Qt::black);
    QTest::newRow("a picture background leaves the border unfilled")
        << 2 << QRectF(0, 0, 800, 600) << int(Qt::NoBrush) << QColor(Qt::black);
}

void TstFlipchartImport::borders()
{
    QFETCH(int, page);
    QFETCH(QRectF, rect);
    QFETCH(int, brushStyle);
    QFETCH(QColor, brushColour);
    auto *border = dynamic_cast<BPath *>(object(page, borderId(page)));
    QVERIFY(border);
    QCOMPARE(border->objectType(), 1033);
    QCOMPARE(border->path().boundingRect(), rect);
    // White with an alpha of 0: the border is a real object with a rectangle for its path, but its
    // line is invisible.
    QCOMPARE(border->pen().color(), QColor(255, 255, 255, 0));
    QCOMPARE(int(border->brush().style()), brushStyle);
    if (brushStyle != Qt::NoBrush)
        QCOMPARE(border->brush().color(), brushColour);
    QCOMPARE(border->hyperlink(), QStringLiteral("pos://%1,0,1").arg(borderId(page)));
}

void TstFlipchartImport::shapes_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("type");
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<QColor>("penColour");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<int>("penStyle");
    QTest::addColumn<int>("brushStyle");
    QTest::addColumn<QColor>("brushColour");
    QTest::addColumn<QPointF>("firstPoint");
    QTest::addColumn<QPointF>("secondPoint");
    QTest::addColumn<QString>("hyperlink");

    const Lesson &lesson = m_lesson;
    // Page 2 of the lesson has index 1, so the link must name borderId(1). The address holds the
    // rectangle's own id, then the target's, then 1.
    QTest::newRow("rectangle: closed, filled, links to page 2")
        << 0 << objectId(0, lesson.rectangle) << 1024 << translated(100, 80) << QColor(20, 20, 120) << 3
        << int(Qt::SolidLine) << int(Qt::SolidPattern) << QColor(200, 30, 30) << QPointF(0, 0)
        << QPointF(200, 0) << QStringLiteral("pos://%1,%2,1").arg(objectId(0, lesson.rectangle), borderId(1));
    // QTransform applies the last call to a point first: rotated, then scaled, then moved. The
    // point (100, 0) turns to (86.6, 50), widens to (129.9, 50) and lands at (529.9, 130). With
    // scale and rotate swapped it would land at (529.9, 155), so the order of these calls is part
    // of what is tested.
    QTransform oval = translated(400, 80);
    oval.scale(1.5, 1);
    oval.rotate(30);
    QTest::newRow("ellipse: scaled, then rotated")
        << 0 << objectId(0, lesson.ellipse) << 1024 << oval << QColor(0, 0, 0) << 2 << int(Qt::SolidLine)
        << int(Qt::SolidPattern) << QColor(30, 160, 60) << Lesson::ellipsePoints().at(0)
        << Lesson::ellipsePoints().at(1) << QString();
    // An open outline is expected with type 772 and no brush, where the closed shapes have 1024
    // and a solid one. The empty colour is not compared.
    QTest::newRow("open shape: a line, never filled")
        << 0 << objectId(0, lesson.arrow) << 772 << translated(100, 300) << QColor(200, 0, 0) << 4
        << int(Qt::SolidLine) << int(Qt::NoBrush) << QColor() << QPointF(0, 0) << QPointF(300, 0)
        << QString();
    QTransform down = translated(700, 300);
    down.rotate(45);
    QTest::newRow("line: rotated, dotted, flat cap")
        << 0 << objectId(0, lesson.line) << 772 << down << QColor(0, 0, 200) << 2 << int(Qt::DotLine)
        << int(Qt::NoBrush) << QColor() << QPointF(0, 0) << QPointF(0, 150) << QString();
    QTest::newRow("triangle on a picture background")
        << 2 << objectId(2, lesson.triangle) << 1024 << translated(50, 60) << QColor(0, 0, 0) << 1
        << int(Qt::DashLine) << int(Qt::SolidPattern) << QColor(255, 200, 0) << QPointF(0, 0)
        << QPointF(80, 0) << QString();
}

// Compares one imported shape with its row. The cast to BPath also fails for an object of another
// class, so a shape imported as something else is caught at the first check.
void TstFlipchartImport::shapes()
{
    QFETCH(int, page);
    QFETCH(QString, id);
    QFETCH(int, brushStyle);
    auto *shape = dynamic_cast<BPath *>(object(page, id));
    QVERIFY(shape);
    QFETCH(int, type);
    QCOMPARE(shape->objectType(), type);
    QFETCH(QTransform, transform);
    QCOMPARE(shape->transform(), transform);
    QFETCH(QColor, penColour);
    QCOMPARE(shape->pen().color(), penColour);
    QFETCH(int, penWidth);
    QCOMPARE(shape->pen().width(), penWidth);
    QFETCH(int, penStyle);
    QCOMPARE(int(shape->pen().style()), penStyle);
    QCOMPARE(int(shape->brush().style()), brushStyle);
    QFETCH(QColor, brushColour);
    if (brushStyle != Qt::NoBrush)
        QCOMPARE(shape->brush().color(), brushColour);
    QFETCH(QPointF, firstPoint);
    QFETCH(QPointF, secondPoint);
    // Two elements are enough to tell the outlines of the rows apart, and they hold for the arrow
    // too, whose heads come after its line in the same path.
    QCOMPARE(QPointF(shape->path().elementAt(0)), firstPoint);
    QCOMPARE(QPointF(shape->path().elementAt(1)), secondPoint);
    QFETCH(QString, hyperlink);
    QCOMPARE(shape->hyperlink(), hyperlink);
}

void TstFlipchartImport::arrowHeadsSitOnTheFirstSegment()
{
    auto *arrow = dynamic_cast<BPath *>(object(0, objectId(0, m_lesson.arrow)));
    QVERIFY(arrow);
    // The ends of the arrow's line in its own coordinates, the same two points as in its row of
    // the shapes test.
    const QPointF start(0, 0);
    const QPointF end(300, 0);
    // Heads of the line width + 15 at both ends, pointing outwards.
    const QPainterPath startHead = arrowHeadPath(QLineF(end, start), 4 + 15);
    const QPainterPath endHead = arrowHeadPath(QLineF(start, end), 4 + 15);
    const QPainterPath path = arrow->path();
    // The path is one sequence: elements 0 and 1 are the line, then comes the head at the start,
    // then the one at the end. The loops below rely on that layout, the second one skipping 2 plus
    // the length of the first head.
    QCOMPARE(path.elementCount(), 2 + startHead.elementCount() + endHead.elementCount());
    for (int i = 0; i < startHead.elementCount(); ++i)
        QCOMPARE(QPointF(path.elementAt(2 + i)), QPointF(startHead.elementAt(i)));
    for (int i = 0; i < endHead.elementCount(); ++i)
        QCOMPARE(QPointF(path.elementAt(2 + startHead.elementCount() + i)), QPointF(endHead.elementAt(i)));
    QCOMPARE(arrow->pen().capStyle(), Qt::RoundCap); // no cap record: round
}

// Checks the text's place and width, the formats of its two paragraphs and the effect attached to
// it, each against the lesson's HTML and records.
void TstFlipchartImport::text()
{
    auto *text = dynamic_cast<BText *>(object(0, objectId(0, m_lesson.text)));
    QVERIFY(text);
    QCOMPARE(text->transform(), translated(100, 450));
    QCOMPARE(text->textWidth(), 400.0);
    const QTextDocument *content = text->document();
    QCOMPARE(content->blockCount(), 2);
    QCOMPARE(content->firstBlock().text(), QStringLiteral("First paragraph"));
    QCOMPARE(content->lastBlock().text(), QStringLiteral("Second paragraph"));
    QTextCursor first(content->firstBlock());
    // charFormat() describes the character before the cursor, so one step forward makes it speak
    // of the paragraph's first letter.
    first.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(first.charFormat().foreground().color(), QColor(0x10, 0x20, 0xc0));
    QCOMPARE(first.charFormat().font().pointSize(), 20);
    QTextCursor second(content->lastBlock());
    second.movePosition(QTextCursor::NextCharacter);
    // The weight as the rich-text engine reads the same HTML.
    QTextDocument reference;
    reference.setHtml(Lesson::html);
    QTextCursor expected(reference.lastBlock());
    expected.movePosition(QTextCursor::NextCharacter);
    // Makes sure that the reference is bold at all. Without this, two normal weights would agree
    // and the comparison after it would prove nothing.
    QVERIFY(expected.charFormat().fontWeight() > QFont::Normal);
    QCOMPARE(second.charFormat().fontWeight(), expected.charFormat().fontWeight());
    QCOMPARE(second.charFormat().font().pointSize(), 14);
    // The fade-in action.
    BSmartAnimation *effect = text->smartAnimation();
    QVERIFY(effect);
    QCOMPARE(effect->type(), BSmartAnimation::FadeIn);
    QCOMPARE(effect->direction(), BSmartAnimation::NoDirection);
    QCOMPARE(effect->speed(), BSmartAnimation::Normal);
    QCOMPARE(effect->repeat(), BSmartAnimation::None);
    QCOMPARE(effect->trigger(), BSmartAnimation::Click);
}

// Sorts the grid's lines by direction and checks their number, first and last. Only whole cells
// are drawn: 1024 / 50 is 20.48 and 768 / 50 is 15.36, so there are 20 columns and 15 rows, and
// the lines stop at 1000 and 750, short of the page's edges.
void TstFlipchartImport::grid()
{
    BPage *page = m_manager->boardDocument()->page(1);
    // 1024 x 768 at 50 units: 20 vertical lines down to 15 x 50, 15 horizontal ones across to 20 x 50.
    QList<QLineF> vertical;
    QList<QLineF> horizontal;
    for (BObject *object : page->objects(true)) {
        auto *path = dynamic_cast<BPath *>(object);
        // The page also holds its border and a picture. Neither is a path of type 772, so both are
        // passed over here.
        if (!path || object->objectType() != 772)
            continue;
        QCOMPARE(path->pen().color(), QColor(180, 180, 180));
        QCOMPARE(path->pen().style(), Qt::SolidLine);
        const QLineF line(path->path().elementAt(0), path->path().elementAt(1));
        (line.dx() == 0 ? vertical : horizontal).append(line);
    }
    QCOMPARE(vertical.size(), 20);
    QCOMPARE(horizontal.size(), 15);
    // First and last depend on the order in which the lines were added: verticals from left to
    // right at 0 to 19 x 50, horizontals from top to bottom at 0 to 14 x 50.
    QCOMPARE(vertical.first(), QLineF(0, 0, 0, 750));
    QCOMPARE(vertical.last(), QLineF(950, 0, 950, 750));
    QCOMPARE(horizontal.first(), QLineF(0, 0, 1000, 0));
    QCOMPARE(horizontal.last(), QLineF(0, 700, 1000, 700));
    // Drawn below the objects: right after the border.
    QCOMPARE(stackedIds(page).at(0), borderId(1));
    // Whatever follows the border must not be the picture, which shows that the grid lies between
    // the two.
    QVERIFY(stackedIds(page).at(1) != objectId(1, m_lesson.picture));
}

// The expected rectangles are in scene coordinates, with the scale already applied: 128 x 96 is
// twice a natural size of 64 x 48. The background row takes its size from the page, 800 x 600.
void TstFlipchartImport::pictures_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QRectF>("sceneRect");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("hyperlink");
    QTest::newRow("a picture at its place, twice its natural size, linked to a web page")
        << 1 << objectId(1, m_lesson.picture) << QRectF(300, 200, 128, 96) << QColor(40, 90, 200)
        << Lesson::webAddress;
    QTest::newRow("a background picture covers its page whatever its own size")
        << 2 << objectId(2, m_lesson.backgroundPicture) << QRectF(0, 0, 800, 600) << QColor(10, 120, 30)
        << QString();
}

void TstFlipchartImport::pictures()
{
    QFETCH(int, page);
    QFETCH(QString, id);
    auto *image = dynamic_cast<BImage *>(object(page, id));
    QVERIFY2(image, qPrintable(id + QStringLiteral(" is not a picture on the page")));
    QCOMPARE(image->objectType(), int(ToolSelection::T_IMAGE));
    QFETCH(QRectF, sceneRect);
    // Mapping the image's own bounds to the scene checks position and scale together, however the
    // two are divided between the picture and its transform.
    QCOMPARE(image->mapRectToScene(image->imageBounds()), sceneRect);
    QFETCH(QColor, colour);
    const QImage shown = image->toImage();
    QVERIFY(!shown.isNull());
    // The pixel in the middle is taken by the image's actual size, so the check holds whatever
    // resolution the picture is shown in.
    QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), colour);
    QFETCH(QString, hyperlink);
    QCOMPARE(image->hyperlink(), hyperlink);
}

void TstFlipchartImport::backgroundPictureLiesLowest()
{
    // Above the border, below every other object of its page.
    QCOMPARE(
        stackedIds(m_manager->boardDocument()->page(2)),
        (QStringList{borderId(2), objectId(2, m_lesson.backgroundPicture), objectId(2, m_lesson.triangle)}));
    // On the page with the grid the picture has to be the last in the stack, above the lines.
    QCOMPARE(stackedIds(m_manager->boardDocument()->page(1)).last(), objectId(1, m_lesson.picture));
}

// The rows separate two dots inside a name, which are harmless, from ".." as a folder of its own,
// with either kind of slash. A plain search for ".." would refuse the first two rows as well.
void TstFlipchartImport::pictureNames_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("shown");
    QTest::newRow("two dots before the suffix are part of the name") << "photo..png" << true;
    QTest::newRow("a name that starts with two dots") << "..photo.png" << true;
    QTest::newRow("a parent folder is refused") << "../x.png" << false;
    QTest::newRow("a parent folder the Windows way is refused") << "..\\x.png" << false;
}

// Loads a page whose single picture is stored under the row's entry name. The page must open in
// either case; a refused name costs only the picture.
void TstFlipchartImport::pictureNames()
{
    QFETCH(QString, entry);
    QFETCH(bool, shown);
    Builder builder;
    const int page = builder.addPage(640, 480);
    Placement place;
    place.x = 20;
    place.y = 30;
    place.naturalWidth = 40;
    place.naturalHeight = 20;
    place.order = 1;
    const quint32 picture =
        builder.addNamedImage(page, place, entry, pngPicture(QSize(40, 20), QColor(200, 40, 40)));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("names.flipchart"));
    QVERIFY(writeFile(path, builder.build()));
    BDocumentManager manager(nullptr);
    manager.load(path, M::PrometheanFormat, true);
    QCOMPARE(manager.boardDocument()->pageCount(), 1);
    auto *image = dynamic_cast<BImage *>(manager.boardDocument()->page(0)->findObject(objectId(0, picture)));
    QCOMPARE(image != nullptr, shown);
    if (image)
        QCOMPARE(image->mapRectToScene(image->imageBounds()), QRectF(20, 30, 40, 20));
    // Nothing beside the import folder: the refused name wrote no file anywhere.
    const QString output = PrometheanFile::outputFolderFor(path);
    // These are the places where "../x.png" could end up: one level above the import folder, or in
    // it when counted from its raw folder. Both are looked at while the manager is still open,
    // because closing the document removes the import folder and any file in it.
    QVERIFY(!QFileInfo::exists(QFileInfo(output).absolutePath() + QStringLiteral("/x.png")));
    QVERIFY(!QFileInfo::exists(output + QStringLiteral("/x.png")));
}

// The limit is a million, included: a page 1e6 wide is kept, while a point at 1e6 + 1 is dropped.
// Values above it, infinities and values that are not a number are treated as if the record were
// absent. The last two columns give what the shape should then look like.
void TstFlipchartImport::numbersBeyondReasonAreMissing_data()
{
    QTest::addColumn<QSizeF>("pageSize");
    QTest::addColumn<QList<double>>("placement"); // x, y, scale x, scale y, rotation
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QRectF>("border");
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<QList<QPointF>>("outline");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QList<double> plain{10, 20, 1, 1, 0};
    // Three points that do not return to the first, so the outline stays open and no element is
    // added to close it.
    const QList<QPointF> line{{0, 0}, {50, 0}, {50, 40}};
    const QTransform at = QTransform::fromTranslate(10, 20);
    QTest::newRow("a page 1e300 wide has no width")
        << QSizeF(1e300, 768) << plain << line << QRectF(0, 0, 0, 768) << at << line;
    QTest::newRow("a page of infinite height has no height")
        << QSizeF(1024, inf) << plain << line << QRectF(0, 0, 1024, 0) << at << line;
    QTest::newRow("a page width that is not a number is none")
        << QSizeF(nan, 768) << plain << line << QRectF(0, 0, 0, 768) << at << line;
    QTest::newRow("a page a million wide is kept")
        << QSizeF(1e6, 768) << plain << line << QRectF(0, 0, 1e6, 768) << at << line;
    QTest::newRow("a position that is not a number is the origin's")
        << QSizeF(1024, 768) << QList<double>{nan, 20, 1, 1, 0} << line << QRectF(0, 0, 1024, 768)
        << QTransform::fromTranslate(0, 20) << line;
    QTest::newRow("an infinite rotation is none") << QSizeF(1024, 768) << QList<double>{10, 20, 1, 1, inf}
                                                  << line << QRectF(0, 0, 1024, 768) << at << line;
    // A missing scale counts as 0, not as 1. The expected transform therefore flattens the shape
    // sideways while the other axis keeps its 2.
    QTest::newRow("a scale of 1e300 is a missing scale")
        << QSizeF(1024, 768) << QList<double>{10, 20, 1e300, 2, 0} << line << QRectF(0, 0, 1024, 768)
        << QTransform(at).scale(0, 2) << line;
    // Only the bad point goes. Its neighbours are joined directly, so three points leave an
    // outline of two.
    QTest::newRow("a point that is not a number leaves the outline")
        << QSizeF(1024, 768) << plain << QList<QPointF>{{0, 0}, {nan, 0}, {50, 40}} << QRectF(0, 0, 1024, 768)
        << at << QList<QPointF>{{0, 0}, {50, 40}};
    QTest::newRow("a point a million and one away leaves the outline")
        << QSizeF(1024, 768) << plain << QList<QPointF>{{0, 0}, {1e6 + 1, 0}, {50, 40}}
        << QRectF(0, 0, 1024, 768) << at << QList<QPointF>{{0, 0}, {50, 40}};
}

// Writes one page with one shape from the row's numbers, loads it, and compares border, transform
// and outline. It then checks the whole page for values that are not finite.
void TstFlipchartImport::numbersBeyondReasonAreMissing()
{
    QFETCH(QSizeF, pageSize);
    QFETCH(QList<double>, placement);
    QFETCH(QList<QPointF>, points);
    Builder builder;
    const int page = builder.addPage(pageSize.width(), pageSize.height());
    Placement place;
    // The list is in the order x, y, scale x, scale y, rotation; each row has to give all five.
    place.x = placement.at(0);
    place.y = placement.at(1);
    place.scaleX = placement.at(2);
    place.scaleY = placement.at(3);
    place.rotation = placement.at(4);
    place.order = 1;
    const quint32 element = builder.addShape(page, 3, place, points, Line{QColor(0, 0, 0), 2});
    QVERIFY(builder.ambiguousStreams().isEmpty());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("numbers.flipchart"));
    QVERIFY(writeFile(path, builder.build()));
    BDocumentManager manager(nullptr);
    manager.load(path, M::PrometheanFormat, true);
    BPage *imported = manager.boardDocument()->page(0);
    QVERIFY(imported);

    auto *frame = dynamic_cast<BPath *>(imported->findObject(borderId(0)));
    QVERIFY(frame);
    QFETCH(QRectF, border);
    QCOMPARE(frame->path().boundingRect(), border);
    auto *shape = dynamic_cast<BPath *>(imported->findObject(objectId(0, element)));
    QVERIFY(shape);
    QFETCH(QTransform, transform);
    QCOMPARE(shape->transform(), transform);
    QFETCH(QList<QPointF>, outline);
    // The counts are compared first, so the loop below cannot ask the path for an element it does
    // not have.
    QCOMPARE(shape->path().elementCount(), outline.size());
    for (int i = 0; i < outline.size(); ++i)
        QCOMPARE(QPointF(shape->path().elementAt(i)), outline.at(i));
    // Nothing that is not a number reaches what the page saves.
    for (BObject *object : imported->objects()) {
        const QTransform t = object->graphicsItem()->transform();
        // All nine entries of the matrix are tested, for the border as well as the shape.
        // isfinite() rejects infinities and NaN alike, and the bounds are checked in the same way
        // since a path can carry such a value without the transform showing it.
        for (double value : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
            QVERIFY(std::isfinite(value));
        const QRectF bounds = object->graphicsItem()->boundingRect();
        for (double value : {bounds.x(), bounds.y(), bounds.width(), bounds.height()})
            QVERIFY(std::isfinite(value));
    }
}

// Checks the two text files that the import leaves in its folder: graph.dot with one line for each
// reference between elements, and graph.dot.segments with the position of the records in each
// element.
void TstFlipchartImport::dumps()
{
    const QString folder = PrometheanFile::outputFolderFor(m_lessonPath);
    QCOMPARE(folder, Settings::instance()->tempPath() + QStringLiteral("/PrometheanImport_lesson"));
    const QString dot = QString::fromUtf8(readFile(folder + QStringLiteral("/graph.dot")));
    QVERIFY(dot.startsWith(QStringLiteral("digraph G{\n")));
    QVERIFY(dot.endsWith(QStringLiteral("}\n")));
    // The number from the file, not the index: entries are called by it, as in "201.fpg" for a
    // page numbered 201.
    const quint32 first = m_lesson.builder.pageNumber(0);
    // The index lists the pages, each page its objects with their kinds, each object its data.
    for (int page = 0; page < 3; ++page)
        QVERIFY(dot.contains(
            QStringLiteral("\"101.in(0)\" -> \"%1.fpg(0)\";\n").arg(m_lesson.builder.pageNumber(page))));
    QVERIFY(
        dot.contains(QStringLiteral("\"%1.fpg(0)\" -> \"%2.io(7)\";\n").arg(first).arg(m_lesson.rectangle)));
    // The number in brackets is the element's kind: the text is written as 11 here, the rectangle
    // as 7 above. In the next check the rectangle's data is the element numbered one higher, since
    // the builder hands out the two numbers in a row.
    QVERIFY(dot.contains(QStringLiteral("\"%1.fpg(0)\" -> \"%2.io(11)\";\n").arg(first).arg(m_lesson.text)));
    QVERIFY(dot.contains(QStringLiteral("\"%1.io(7)\" -> \"%2.ir(0)\";\n")
                             .arg(m_lesson.rectangle)
                             .arg(m_lesson.rectangle + 1)));

    const QString segments = QString::fromUtf8(readFile(folder + QStringLiteral("/graph.dot.segments")));
    const QString label = QStringLiteral("\"%1.io(7)\"\n").arg(m_lesson.rectangle);
    QVERIFY(segments.contains(label));
    // The rectangle's stacking order record, where the writer put it.
    const qint64 order = m_lesson.builder.streamOf(m_lesson.rectangle)->positions().at(0);
    // The offset is printed twice, first in hexadecimal and then in decimal; an offset of 18 would
    // read 0x12 and 18. The key is written both ways too: 0x60009 is 6 x 65536 + 9 = 393225.
    const QString line = QStringLiteral("\t0x60009 -> 0x%1\t\t[393225 -> %2]\n").arg(order, 0, 16).arg(order);
    // One comparison covers two faults. A missing line gives -1, which is less than the label's
    // position, and a line that stands before the label belongs to another element.
    QVERIFY(segments.indexOf(line) > segments.indexOf(label));
}

// Follows the import folder through a document's life: it is there after loading, stays while
// pages are left, and goes once the document is cleared. Own file and manager are used because the
// test destroys what it loads.
void TstFlipchartImport::importFolderGoesWithTheDocument()
{
    BDocumentManager manager(nullptr);
    const QString path = writeLesson(QStringLiteral("closing.flipchart"));
    const QString folder = PrometheanFile::outputFolderFor(path);
    manager.load(path, M::PrometheanFormat, true);
    QCOMPARE(manager.boardDocument()->pageCount(), 3);
    QVERIFY(QFileInfo(folder + QStringLiteral("/raw")).isDir());
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/graph.dot")));
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/graph.dot.segments")));
    // the pictures the board opens by their path are files; the records stay in memory
    const QStringList files = QDir(folder + QStringLiteral("/raw")).entryList(QDir::Files);
    QVERIFY2(!files.filter(QStringLiteral(".png")).isEmpty(), qPrintable(files.join(' ')));
    QVERIFY(!files.contains(QStringLiteral("101.in")));
    // No entry with one of these four suffixes may have been written to the disk.
    QVERIFY(files.filter(QRegularExpression(QStringLiteral("\\.(io|ir|in|fpg)$"))).isEmpty());
    // The folder is private to the user, inside the program's temporary folder.
    QVERIFY(folder.startsWith(Settings::instance()->tempPath() + QLatin1Char('/')));
    // Masks the folder's permissions with the read and write bits of group and others, and expects
    // nothing to remain.
    QCOMPARE(QFileInfo(Settings::instance()->tempPath()).permissions() &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());

    // Removing some pages keeps it; closing the document removes it.
    manager.boardDocument()->removePage(QStringLiteral("PrometheanPage_0"));
    // Deletions put off until the event loop are carried out now. Otherwise the folder might still
    // be there only because the removed page had not been deleted yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(QFileInfo::exists(folder));
    manager.boardDocument()->clear();
    // The removal may take a few turns of the event loop, so this keeps processing events and
    // asking again until the folder is gone or the time runs out.
    QTRY_VERIFY(!QFileInfo::exists(folder));
}

// A refused save is reported through loadError, the same signal that loading uses, so the spy
// watches that one. The target must not exist afterwards, not even as an empty file.
void TstFlipchartImport::savingIsRefused()
{
    MessageCapture log;
    QSignalSpy errors(m_manager.data(), &M::loadError);
    const QString target = m_folder->filePath(QStringLiteral("saved.flipchart"));
    QVERIFY(!m_manager->save(target, M::formatForFileName(target), QString()));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(),
             QStringLiteral("Save not supported for format: PrometheanFormat"));
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(!m_manager->format(M::PrometheanFormat)->canSave());
}

// The folder's name takes the file name up to its first dot: "Unit 3.draft.flipchart" gives
// "PrometheanImport_Unit 3", with the space kept. The load after it shows that the reader really
// writes there.
void TstFlipchartImport::baseNameStopsAtTheFirstDot()
{
    QCOMPARE(PrometheanFile::outputFolderFor(QStringLiteral("/lessons/Unit 3.draft.flipchart")),
             Settings::instance()->tempPath() + QStringLiteral("/PrometheanImport_Unit 3"));
    BDocumentManager manager(nullptr);
    manager.load(writeLesson(QStringLiteral("Unit 3.draft.flipchart")), M::PrometheanFormat, true);
    QCOMPARE(manager.boardDocument()->pageCount(), 3);
    QVERIFY(QFileInfo::exists(Settings::instance()->tempPath() +
                              QStringLiteral("/PrometheanImport_Unit 3/graph.dot")));
}

// Each row pairs a file with a piece of text that must appear in the log, so that it fails for the
// expected reason and not for some other one.
void TstFlipchartImport::badFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("logged");
    QTest::newRow("empty file") << QByteArray() << "Flipchart extraction failed for: ";
    QTest::newRow("not a flipchart") << QByteArray("Plain notes, not a flipchart.\n").repeated(50)
                                     << "Error, graph vertex data is null.";
    // A container that is valid but has no page index, only one object. It is read without an
    // error and yields no pages.
    Container noPages;
    noPages.entry(QStringLiteral("100.io"), ObjectStream(qint16(1)).data());
    QTest::newRow("a document without pages") << noPages.data() << "# Pages: 0";
    // Twelve containers around an innermost one make 13 levels, which is past the limit of 8 named
    // in the message.
    QByteArray nested = Container().entry(QStringLiteral("deep.txt"), "bottom of the nesting").data();
    for (int depth = 0; depth < 12; ++depth)
        nested = Container().entry(QStringLiteral("%1.fpg").arg(depth), nested).data();
    QTest::newRow("containers nested without end") << nested << "its containers are nested more than 8 deep";
    Container bomb;
    // 300 << 20 is 314,572,800 bytes of zeros, which compress to a small fraction of that.
    const QByteArray zeros = compressedZeros(qint64(300) << 20);
    bomb.storedEntry(QStringLiteral("bomb.bin"), zeros, zeros.size());
    QTest::newRow("an entry that inflates beyond its limit") << bomb.data() << "uncompresses to more than";
}

// Loads each bad file under the same name. The rows do not disturb each other, because the manager
// is local and closes its document when the row ends.
void TstFlipchartImport::badFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, logged);
    MessageCapture log;
    const QString path = m_folder->filePath(QStringLiteral("bad.flipchart"));
    QVERIFY(writeFile(path, content));
    BDocumentManager manager(nullptr);
    QSignalSpy errors(&manager, &M::loadError);
    manager.load(path, M::PrometheanFormat, true);
    QVERIFY(log.contains(logged));
    // Either the load error and the restored page, or the one empty page of a flipchart without
    // pages: never a crash, never more.
    QCOMPARE(manager.boardDocument()->pageCount(), 1);
    QVERIFY(manager.boardDocument()->page(0)->objects().isEmpty());
    // a refused file says why after that
    if (!errors.isEmpty())
        QVERIFY(errors.at(0).at(0).toString().startsWith(
            QStringLiteral("File %1 could not be loaded").arg(path)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The manager is still open at this point: a failed import has to remove its folder by itself
    // and not wait for the document to be closed.
    QVERIFY(!QFileInfo::exists(PrometheanFile::outputFolderFor(path)));
}

// The damage is placed by searching the finished file for the names of its pages, so the rows stay
// right when the lesson's content changes in length.
void TstFlipchartImport::damagedFilesAreReported_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("message");
    const QByteArray lesson = m_lesson.builder.build();
    // Where a page's container starts: its name, as the entry header writes it.
    auto pageAt = [&](int page) {
        return lesson.indexOf(FlipchartWriter::text(QString::number(m_lesson.builder.pageNumber(page)) +
                                                    QStringLiteral(".fpg")));
    };
    // The cuts below assume that the pages lie in the file in order. indexOf() gives -1 for a name
    // it does not find, which fails here too.
    QVERIFY(pageAt(0) > 0 && pageAt(1) > pageAt(0) && pageAt(2) > pageAt(1));
    // The first %1 is left open for the number of pages that came through, which the rows fill in
    // with arg().
    const QString cut =
        QStringLiteral("The flipchart damaged.flipchart could not be read completely: %1 of its "
                       "3 pages came through.");

    QTest::newRow("an intact lesson says nothing") << lesson << 3 << QString();
    QTest::newRow("cut inside the last page") << lesson.left(lesson.size() - 40) << 2 << cut.arg(2);
    // 120 bytes past the start of the second page's name its container has begun but is not
    // complete, so only the first page survives.
    QTest::newRow("cut inside the second page") << lesson.left(pageAt(1) + 120) << 1 << cut.arg(1);
    QByteArray flipped = lesson;
    // Halfway between the starts of the first two pages lies inside the first page's container.
    // The exclusive or with 0x5a changes the byte whatever it was, and only that page is lost: 2
    // of 3 come through.
    const int middle = (pageAt(0) + pageAt(1)) / 2;
    flipped[middle] = char(flipped.at(middle) ^ 0x5a);
    QTest::newRow("a damaged byte in the first page") << flipped << 2 << cut.arg(2);
    // With no page read the document still has one, the empty page it falls back to, so 1 is
    // expected although the message says that none came through.
    QTest::newRow("cut inside the page index")
        << lesson.left(60) << 1
        << QStringLiteral(
               "The flipchart damaged.flipchart could not be read: none of its pages came through.");
    QTest::newRow("not a flipchart")
        << QByteArray("Plain notes, not a flipchart.\n").repeated(50) << 1
        << QStringLiteral(
               "The flipchart damaged.flipchart could not be read: none of its pages came through.");
}

// A damaged file is no load error: what can be read is shown, and the user gets exactly one
// message, or none for the intact lesson.
void TstFlipchartImport::damagedFilesAreReported()
{
    QFETCH(QByteArray, content);
    QFETCH(int, pages);
    QFETCH(QString, message);
    const QString path = m_folder->filePath(QStringLiteral("damaged.flipchart"));
    QVERIFY(writeFile(path, content));
    QStringList told;
    // The handler writes to a local list, so it has to be taken away again before this function
    // ends.
    UserMessage::setHandler([&told](const QString &text, bool) { told.append(text); });
    BDocumentManager manager(nullptr);
    QSignalSpy errors(&manager, &M::loadError);
    manager.load(path, M::PrometheanFormat, true);
    // Reset before the first check on the result, because a failing QCOMPARE returns at once and
    // would leave a handler that refers to a list that no longer exists.
    UserMessage::setHandler(nullptr);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(manager.boardDocument()->pageCount(), pages);
    QCOMPARE(told, message.isEmpty() ? QStringList() : QStringList{message});
}

// Calls the reader directly, without a document or a manager. Writing must return false, leave the
// buffer empty and say so in the log.
void TstFlipchartImport::generateContentWritesNothing()
{
    MessageCapture log;
    PrometheanFile file;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(!file.generateContent(QStringLiteral("secret"), &buffer));
    QCOMPARE(buffer.size(), qint64(0));
    QVERIFY(log.contains(
        QStringLiteral("Promethean support is read-only. Can't generate file contents. Bailing out.")));
    // Reading content answers "1" even here, where the buffer is empty and open for writing only,
    // so the answer does not come from the device.
    QCOMPARE(file.readContent(QStringLiteral("secret"), &buffer), QByteArray("1"));
}

QTEST_MAIN(TstFlipchartImport)
#include "tst_flipchartimport.moc"
