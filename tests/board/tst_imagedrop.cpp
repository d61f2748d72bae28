// Pictures dropped on the board: each becomes one selected image object, recorded once when its
// picture has arrived; a file that gives no picture leaves nothing behind but a message.
#include "boardfixture.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/toolselection.h"

#include <QBuffer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// Writes the picture to memory in the given format, so the rows can store it under any name or cut
// it short.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A new QImage has undefined pixels, so the fill is needed for the same bytes on each run.
QImage filled(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The width and height given here are the 40 x 30 the svg row expects of the finished object.
const QByteArray svgDrawing = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'>"
                              "<rect width='40' height='30' fill='blue'/></svg>";

} // namespace

// Each test writes its files into a temporary folder, hands their URLs to the controller as a drop
// would, and waits for loading to end in a recorded step or in a message. The Board is local to
// the test, while the folder and the message handler serve all of them; init() therefore empties
// the messages. Loading may go on after the drop call has returned, so results are mostly awaited
// with QTRY macros, which keep the event loop running.
class TstImageDrop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void droppedPictureIsRecordedOnceItHasArrived_data();
    void droppedPictureIsRecordedOnceItHasArrived();
    void brokenPictureLeavesNoObject_data();
    void brokenPictureLeavesNoObject();
    void twoFilesInOneDropSelectTheSecond();
    void pictureBeyondTheBoundsIsRefusedAsTooLarge();

private:
    QString write(const QString &name, const QByteArray &bytes);

    QTemporaryDir m_files;
    QStringList m_messages;
};

void TstImageDrop::initTestCase()
{
    initProgramSettings();
    QVERIFY(m_files.isValid());
    UserMessage::setHandler([this](const QString &text, bool) { m_messages.append(text); });
}

void TstImageDrop::init()
{
    m_messages.clear();
}

void TstImageDrop::cleanupTestCase()
{
    // The handler holds a pointer to this object, so it is taken off before the object goes.
    UserMessage::setHandler(nullptr);
}

// Gives the path, or an empty string if the file could not be written in full. Empty content
// counts as success, since 0 bytes written equals size 0; the rows with empty files rely on that.
// The file is closed as the function returns, before the caller uses it.
QString TstImageDrop::write(const QString &name, const QByteArray &bytes)
{
    QFile file(m_files.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return file.fileName();
}

void TstImageDrop::droppedPictureIsRecordedOnceItHasArrived_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("type");
    QTest::newRow("png loads on a thread") << "drop.png" << encoded(filled(QSize(30, 20), Qt::red), "PNG")
                                           << QSizeF(30, 20) << int(ToolSelection::T_IMAGE);
    QTest::newRow("svg loads on a thread")
        << "drop.svg" << svgDrawing << QSizeF(40, 30) << int(ToolSelection::T_IMAGE);
    // Taken from the document tests' data and written again under the name of the row. The object
    // it gives must have another type than the still pictures.
    QFile gif(QFINDTESTDATA("../document/data/three-frames-6x4.gif"));
    QVERIFY(gif.open(QIODevice::ReadOnly));
    QTest::newRow("gif loads at once")
        << "drop.gif" << gif.readAll() << QSizeF(6, 4) << int(ToolSelection::T_VIDEO_GIF);
}

void TstImageDrop::droppedPictureIsRecordedOnceItHasArrived()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSizeF, size);
    QFETCH(int, type);
    const QString path = write(name, bytes);
    QVERIFY(!path.isEmpty());
    // Without the plugin for a suffix the board could not load the picture at all, so the row is
    // skipped instead of failing.
    if (!Settings::instance()->isSupportedImageSuffix(QFileInfo(path).suffix()))
        QSKIP("The image plugins of this suffix are not installed");

    Board board;
    QSignalSpy updates(board.controller, &ViewController::documentUpdate);
    const int commands = board.commandCount();
    // The object comes back before its picture has to be there. The cast gives null for no object
    // as well as for one of another kind, so one check covers both.
    auto *image = dynamic_cast<BImage *>(
        board.controller->addDropItem(QPointF(50, 60), QUrl::fromLocalFile(path).toString()));
    QVERIFY(image);
    QVERIFY(board.page()->objects().contains(image));
    // Selected at once, whether or not the picture is there yet.
    QCOMPARE(board.controller->selection()->selectedObjects(), BObjectList{image});

    // Pictures loaded on a thread arrive through the event loop, which this macro keeps running
    // for up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!image->pixmap().isNull() && image->loadState() != 1, 10000);
    // The step is awaited separately, as it need not be there at the moment the picture is.
    QTRY_COMPARE_WITH_TIMEOUT(board.commandCount(), commands + 1, 10000);
    // Whatever else the load still delivers records nothing more.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(board.commandCount(), commands + 1);
    QCOMPARE(updates.count(), 1);
    QCOMPARE(image->objectType(), type);
    // The object takes the picture's own size at the drop point: for the png a rectangle at (50,
    // 60), 30 wide and 20 high.
    QCOMPARE(image->contentRect(), QRectF(QPointF(50, 60), size));
    QCOMPARE(image->mapToScene(QPointF(0, 0)), QPointF(50, 60));
    QVERIFY(m_messages.isEmpty());

    // A single undo must take the whole drop back, which needs placing and loading to share one
    // step.
    board.document->undo();
    QVERIFY(!board.page()->objects().contains(image));
}

void TstImageDrop::brokenPictureLeavesNoObject_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray png = encoded(filled(QSize(30, 20), Qt::red), "PNG");
    QTest::newRow("empty png") << "empty.png" << QByteArray();
    // The first third of a valid file: it begins like a png and then breaks off, unlike the next
    // row, whose content never was a picture.
    QTest::newRow("truncated png") << "cut.png" << png.left(png.size() / 3);
    QTest::newRow("text named as a jpeg") << "words.jpg" << QByteArray("not a picture at all");
    QTest::newRow("damaged svg") << "broken.svg"
                                 << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'><rect");
    QTest::newRow("empty gif") << "empty.gif" << QByteArray();
    QTest::newRow("text named as a gif") << "words.gif" << QByteArray("GIF but not really");
}

void TstImageDrop::brokenPictureLeavesNoObject()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = write(name, bytes);
    QVERIFY(!path.isEmpty());
    if (!Settings::instance()->isSupportedImageSuffix(QFileInfo(path).suffix()))
        QSKIP("The image plugins of this suffix are not installed");

    Board board;
    QSignalSpy updates(board.controller, &ViewController::documentUpdate);
    const int commands = board.commandCount();
    // Counted before the drop, so the check below holds whatever a new page already contains.
    const int objects = board.page()->objects().size();
    // The returned pointer is not kept, because the object is meant to disappear once loading
    // fails.
    board.controller->addDropItem(QPointF(10, 10), QUrl::fromLocalFile(path).toString());

    QTRY_COMPARE_WITH_TIMEOUT(m_messages.size(), 1, 10000);
    // The message must name the file, so that the user can tell which of several drops failed.
    QVERIFY2(m_messages.first().contains(name), qPrintable(m_messages.first()));
    // Message and removal are awaited one after the other, so the test does not depend on both
    // happening in the same pass of the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(board.page()->objects().size(), objects, 10000);
    QVERIFY(board.controller->selection()->selectedObjects().isEmpty());
    // A failed drop leaves no step either, so no undo or redo can bring the object back.
    QCOMPARE(board.commandCount(), commands);
    QCOMPARE(updates.count(), 0);
}

void TstImageDrop::twoFilesInOneDropSelectTheSecond()
{
    const QString first = write(QStringLiteral("one.png"), encoded(filled(QSize(8, 8), Qt::red), "PNG"));
    const QString second = write(QStringLiteral("two.png"), encoded(filled(QSize(9, 9), Qt::green), "PNG"));
    Board board;
    const int commands = board.commandCount();
    board.controller->addDroppedFiles(QPointF(20, 20), QUrl::fromLocalFile(first).toString() +
                                                           QUrl::fromLocalFile(second).toString());
    // Both objects are on the page as soon as the call returns, before the loading has been waited
    // for.
    QCOMPARE(board.page()->objects().size(), 2);
    BObject *last = board.page()->objects().last();
    QCOMPARE(board.controller->selection()->selectedObjects(), BObjectList{last});
    // Each file is recorded as a step of its own, so two drops add two.
    QTRY_COMPARE_WITH_TIMEOUT(board.commandCount(), commands + 2, 10000);
    // Both objects lie exactly at the drop point; the second is not shifted against the first.
    for (BObject *object : board.page()->objects())
        QCOMPARE(object->graphicsItem()->mapToScene(QPointF(0, 0)), QPointF(20, 20));
}

// A picture the board will not decode is no damaged file: the teacher is told it is too large.
void TstImageDrop::pictureBeyondTheBoundsIsRefusedAsTooLarge()
{
    const QString path = write(QStringLiteral("huge.png"), encoded(filled(QSize(100, 80), Qt::red), "PNG"));
    QVERIFY(!path.isEmpty());
    Settings *settings = Settings::instance();
    // The limit belongs to the shared settings, so the old value is kept to be put back for other
    // tests.
    const int side = settings->maxPictureSide();
    // With a limit of 64, the 100 x 80 picture is too large although the file itself is sound.
    settings->setMaxPictureSide(64);
    Board board;
    const int objects = board.page()->objects().size();
    board.controller->addDropItem(QPointF(10, 10), QUrl::fromLocalFile(path).toString());
    QTRY_COMPARE_WITH_TIMEOUT(m_messages.size(), 1, 10000);
    // Put back only once the message has come, since the loading may still need the limit after
    // the drop call. It also comes before the checks below, which leave the function when they
    // fail.
    settings->setMaxPictureSide(side);
    const QString message = m_messages.first();
    QVERIFY2(message.contains(QStringLiteral("huge.png")) && message.contains(QStringLiteral("too large")) &&
                 message.contains(QStringLiteral("100 x 80")),
             qPrintable(message));
    QVERIFY2(!message.contains(QStringLiteral("damaged")), qPrintable(message));
    QTRY_COMPARE_WITH_TIMEOUT(board.page()->objects().size(), objects, 10000);
}

QTEST_MAIN(TstImageDrop)
#include "tst_imagedrop.moc"
