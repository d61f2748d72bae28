// A selected object saved as a picture or a one-page PDF: a drawn object at its size on the board,
// on transparent or white, an image with its own pixels, and the names the save dialog gives.
#include "boardfixture.h"
#include "windowfixture.h"

#include "app/settings/settings.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/bpath.h"
#include "document/btext.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

BObject *makeStroke(BPage *page)
{
    // The pen is set before the stroke is made, so that it is drawn in red, the colour the pixel
    // check looks for.
    BoardFixture::setPen(6, Qt::red);
    auto *stroke = new BPath(ToolSelection::T_PEN_PEN);
    // The line runs from top left to bottom right, which leaves the top right corner of its
    // rectangle empty for the background check.
    QPainterPath path(QPointF(50, 60));
    path.lineTo(QPointF(170, 110));
    stroke->setPath(path, false);
    stroke->finishDrawing();
    page->addObject(stroke);
    return stroke;
}

BObject *makeText(BPage *page)
{
    auto *text = new BText(80, 90, 200, 40, QString());
    text->setPlainText(QStringLiteral("A note"), false);
    text->setDefaultTextColor(Qt::blue);
    // The turn gives the object a scene rectangle that differs from the text's own box, so the
    // size check really covers the rotated shape.
    text->setTransform(QTransform().rotate(30));
    page->addObject(text);
    return text;
}

// A small picture with a pixel pattern of its own, shown on the board twice its size.
QImage pattern()
{
    QImage image(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Red and green rise with x and y, at most 36 * 6 = 216 and 22 * 10 = 220, so they stay
        // below 256. Blue switches between 0 and 255 from one pixel to the next, so any scaling
        // mixes neighbours and changes the picture.
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 6, y * 10, (x + y) % 2 ? 255 : 0, 255));
    }
    return image;
}

BObject *makeImage(BPage *page, const QImage &picture)
{
    auto *image = new BImage();
    image->setPixmap(QPointF(40, 40), QPixmap::fromImage(picture));
    // On the board the image is twice as wide and high as its pixels, so a test can tell an export
    // of the pixels from one of the shown size.
    image->scaleToRect(QSizeF(picture.width() * 2, picture.height() * 2));
    page->addObject(image);
    return image;
}

// The width and height of the picture pdfimages finds in the file, an empty size when none.
QSize pdfImageSize(const QString &path)
{
    QProcess list;
    list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    // A tool that is not installed, fails or takes longer than 30 seconds gives the empty size,
    // which no expected size matches.
    if (!list.waitForFinished(30000) || list.exitCode() != 0)
        return QSize();
    // Matches the row for page 1, image 0, and takes the two numbers after the type, width and
    // height. The multiline option lets ^ match at every line, which is needed because heading
    // lines come first.
    const QRegularExpression row(QStringLiteral("^\\s*1\\s+0\\s+image\\s+(\\d+)\\s+(\\d+)"),
                                 QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = row.match(QString::fromUtf8(list.readAllStandardOutput()));
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

bool hasPixelLike(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Smooth edges and JPEG change colours a little, so each channel may be off by up to
            // 39: for pure red, (230, 20, 20) counts and (200, 0, 0) does not. Pixels that are
            // largely transparent are passed over.
            if (qAlpha(pixel) > 200 && qAbs(qRed(pixel) - qRed(colour)) < 40 &&
                qAbs(qGreen(pixel) - qGreen(colour)) < 40 && qAbs(qBlue(pixel) - qBlue(colour)) < 40)
                return true;
        }
    }
    return false;
}

} // namespace

// The tests put an object on a new board, save it through the controller and read the file back
// from disk, so they judge what was written and not what the program holds in memory.
// exportObject() is called directly where the background matters; itemExport() with a name goes
// through the selection. Every file has a name of its own in the shared folder, so no test reads
// the result of another.
class TstObjectExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void drawnObjectIsPicturedAtItsSize_data();
    void drawnObjectIsPicturedAtItsSize();
    void imageKeepsItsOwnPixels();
    void givenNameSavesTheFirstSelectedObject();
    void pdfHoldsOnePage_data();
    void pdfHoldsOnePage();
    void nothingSelectedWritesNothing();
    void dialogNameTakesTheFilterExtension_data();
    void dialogNameTakesTheFilterExtension();

private:
    // Lives as long as the test object, so one folder serves all the tests.
    IsolatedFolders m_folders;
};

void TstObjectExport::initTestCase()
{
    initProgramSettings();
}

void TstObjectExport::drawnObjectIsPicturedAtItsSize_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QString>("file");
    QTest::newRow("a stroke to PNG on transparent") << "stroke" << true << "stroke.png";
    QTest::newRow("a rotated text to PNG on transparent") << "text" << true << "note.png";
    // JPEG has no transparency, so this row asks for the white background.
    QTest::newRow("a stroke to JPEG on white") << "stroke" << false << "stroke.jpg";
}

void TstObjectExport::drawnObjectIsPicturedAtItsSize()
{
    QFETCH(QString, kind);
    QFETCH(bool, transparent);
    QFETCH(QString, file);
    Board board;
    BObject *object = kind == QLatin1String("stroke") ? makeStroke(board.page()) : makeText(board.page());
    const QString name = m_folders.path(file);
    QVERIFY(board.controller->exportObject(object, name, transparent));

    const QImage saved(name);
    QVERIFY(!saved.isNull());
    // One pixel for each unit of the scene, rounded to whole pixels.
    QCOMPARE(saved.size(), object->graphicsItem()->sceneBoundingRect().size().toSize());
    // The corner away from the stroke's ends, where no ink (nor JPEG ringing) reaches.
    const QRgb corner = saved.pixel(saved.width() - 1, 0);
    if (transparent) {
        QCOMPARE(qAlpha(corner), 0);
    } else {
        QCOMPARE(qAlpha(corner), 255);
        // Nearly white is enough, as JPEG does not keep colours exactly.
        QVERIFY(qGray(corner) > 240);
    }
    // The size and the corner would also fit an empty picture; this shows that the object itself
    // was painted, red for the stroke and blue for the text.
    QVERIFY(hasPixelLike(saved, kind == QLatin1String("stroke") ? qRgb(255, 0, 0) : qRgb(0, 0, 255)));
}

void TstObjectExport::imageKeepsItsOwnPixels()
{
    Board board;
    const QImage picture = pattern();
    BObject *image = makeImage(board.page(), picture);
    // Makes sure the image really is shown larger than its 37 pixels; otherwise the size check
    // below would prove nothing.
    QVERIFY(image->graphicsItem()->sceneBoundingRect().width() > picture.width());
    const QString name = m_folders.path(QStringLiteral("picture.png"));
    QVERIFY(board.controller->exportObject(image, name, true));
    // The file may be loaded in another pixel format, so it is converted to that of pattern()
    // before the two are compared.
    const QImage saved = QImage(name).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(saved.size(), picture.size());
    QCOMPARE(saved, picture);
}

void TstObjectExport::givenNameSavesTheFirstSelectedObject()
{
    Board board;
    BObject *stroke = makeStroke(board.page());
    makeText(board.page());
    // The text is on the page too but is not selected; the size of the saved picture shows that
    // the stroke was taken.
    board.controller->selection()->addObject(stroke);
    const QString name = m_folders.path(QStringLiteral("given.png"));
    board.controller->itemExport(name);
    const QImage saved(name);
    QCOMPARE(saved.size(), stroke->graphicsItem()->sceneBoundingRect().size().toSize());
    // A given name never asks for a transparent background.
    QCOMPARE(qAlpha(saved.pixel(0, 0)), 255);
    // Exporting leaves the selection as it was and adds no undo step.
    QCOMPARE(board.controller->selection()->selectedObjects(), BObjectList{stroke});
    QCOMPARE(board.commandCount(), 0);
}

void TstObjectExport::pdfHoldsOnePage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("placed");
    // An A4 page at 91 dots per inch, inside the PDF writer's margins of 10 points, paints 726 x 1038 pixels.
    QTest::newRow("a picture smaller than the page keeps its size") << QSize(300, 200) << QSize(300, 200);
    // 726 / 1504 is about 0.483, and 400 times that gives 193. The height would have fitted, so
    // the width decides.
    QTest::newRow("a wide picture is scaled to the page width") << QSize(1504, 400) << QSize(726, 193);
    // Here the height decides: 1038 / 2126 is about 0.488, and 200 times that is 97.6, rounded to
    // 98.
    QTest::newRow("a tall picture is scaled to the page height") << QSize(200, 2126) << QSize(98, 1038);
}

void TstObjectExport::pdfHoldsOnePage()
{
    QFETCH(QSize, size);
    QFETCH(QSize, placed);
    Board board;
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::darkGreen);
    // makeImage() shows the picture at twice its size, 600 x 400 in the first row, yet 300 x 200
    // is expected in the PDF: the image's own pixels count.
    BObject *image = makeImage(board.page(), picture);
    board.controller->selection()->addObject(image);
    // The suffix is in capitals on purpose: a given name must lead to a PDF in either case. The
    // size in the name keeps the rows' files apart.
    const QString name =
        m_folders.path(QStringLiteral("object-%1x%2.PDF").arg(size.width()).arg(size.height()));
    board.controller->itemExport(name);
    QCOMPARE(pdfPageCount(name), 1);
    const QSize found = pdfImageSize(name);
    // One pixel either way is allowed for rounding. The empty size of a failed pdfImageSize() is
    // far outside that and fails as well.
    QVERIFY2(qAbs(found.width() - placed.width()) <= 1 && qAbs(found.height() - placed.height()) <= 1,
             qPrintable(QStringLiteral("placed %1 x %2").arg(found.width()).arg(found.height())));
}

void TstObjectExport::nothingSelectedWritesNothing()
{
    Board board;
    // There is an object on the page, but it is not selected, so the export must not fall back on
    // it.
    makeStroke(board.page());
    const QString name = m_folders.path(QStringLiteral("nothing.png"));
    board.controller->itemExport(name);
    QVERIFY(!QFileInfo::exists(name));
}

void TstObjectExport::dialogNameTakesTheFilterExtension_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("png");
    QTest::newRow("a bare name gets the filter's extension") << "note"
                                                             << "PNG (*.png)"
                                                             << "note.png" << true;
    // "note.PNG" does not end in ".png" as written, so the extension is added once more. The
    // suffix after the first dot is then "PNG.png", which is not taken for PNG.
    QTest::newRow("the extension test minds the case") << "note.PNG"
                                                       << "PNG (*.png)"
                                                       << "note.PNG.png" << false;
    QTest::newRow("a name with the extension stays") << "note.jpg"
                                                     << "JPG (*.jpg)"
                                                     << "note.jpg" << false;
    // The name ends in ".png" and stays as it is, but after its first dot comes "note.png", so
    // isPngFile() says no.
    QTest::newRow("a second dot hides the PNG suffix") << "my.note.png"
                                                       << "PNG (*.png)"
                                                       << "my.note.png" << false;
    QTest::newRow("a PDF") << "sheet"
                           << "PDF (*.pdf)"
                           << "sheet.pdf" << false;
}

void TstObjectExport::dialogNameTakesTheFilterExtension()
{
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QFETCH(QString, name);
    QFETCH(bool, png);
    // exportFileName() is static, so neither a board nor a dialog is needed.
    QCOMPARE(ViewController::exportFileName(chosen, filter), name);
    // PNG, and so a transparent background, is told from the whole suffix after the first dot.
    QCOMPARE(Settings::instance()->isPngFile(name), png);
}

QTEST_MAIN(TstObjectExport)
#include "tst_objectexport.moc"
