// Files dropped on the board that are not pictures: texts, Flash films, documents, media and
// folders. A file is taken only as the kind its contents show; anything else is named to the user
// and adds nothing.
#include "boardfixture.h"
#include "testclips.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bimage.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/btext.h"

#include <QDir>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Writes small files into a temporary folder, hands them to a board's view controller and checks
// what comes of it: the object added, the commands counted, the messages and the insertFile
// signals. The drops go to addDropItem() as file URLs, except one that arrives as a drop event on
// the scene and one that calls addFileItem(). Each data row builds its own Board, while the folder
// and the message list serve the whole run. The message handler is set before the first case and
// init() empties the list before each row, so a message found in a case came from that case.
class TstDroppedFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void textFileBecomesATextObject_data();
    void textFileBecomesATextObject();
    void refusedFileAddsNothing_data();
    void refusedFileAddsNothing();
    void flashFilmBecomesALinkedPlaceholder();
    void documentIsInsertedAsPages_data();
    void documentIsInsertedAsPages();
    void pictureDroppedOnTheSceneLandsAtTheDropPoint();
    void fileItemWithoutPositionGoesToTheMiddle();

private:
    QString write(const QString &name, const QByteArray &bytes);

    // Cases share this folder, and rows with the same name, such as film.swf, overwrite one
    // another; opening with WriteOnly truncates, so nothing of the earlier contents stays.
    QTemporaryDir m_files;
    QStringList m_messages;
};

void TstDroppedFiles::initTestCase()
{
    initProgramSettings();
    QVERIFY(m_files.isValid());
    // The lambda holds this, so cleanupTestCase() has to take the handler out before the test
    // object goes.
    UserMessage::setHandler([this](const QString &text, bool) { m_messages.append(text); });
}

void TstDroppedFiles::init()
{
    m_messages.clear();
}

void TstDroppedFiles::cleanupTestCase()
{
    UserMessage::setHandler(nullptr);
}

// Returns the full path, or an empty string if the file cannot be opened or takes fewer bytes than
// given. Empty input is no failure: 0 bytes written equal a size of 0, and an empty file is left.
QString TstDroppedFiles::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_files.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    // The QFile is closed and flushed as it leaves scope, so the caller gets the path of a
    // complete file.
    return path;
}

void TstDroppedFiles::textFileBecomesATextObject_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<bool>("bold");
    QTest::newRow("plain text") << "notes.txt" << QByteArray("Homework: page 12\nand 13")
                                << "Homework: page 12\nand 13" << false;
    // The capital suffix must be recognised too, and the umlaut in the name has to survive the way
    // through the URL.
    QTest::newRow("plain text with umlauts")
        << "Übung.TXT" << QByteArray("Brüche kürzen") << "Brüche kürzen" << false;
    QTest::newRow("html page") << "lesson.htm"
                               << QByteArray("<html><body><p><b>Bold</b> words</p></body></html>")
                               << "Bold words" << true;
    // The tags come back as characters and nothing turns bold, while similar markup in the .htm
    // row above is rendered.
    QTest::newRow("html markup in a txt stays text")
        << "markup.txt" << QByteArray("<b>not bold</b>") << "<b>not bold</b>" << false;
}

void TstDroppedFiles::textFileBecomesATextObject()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, plain);
    QFETCH(bool, bold);
    const QString path = write(name, bytes);
    QVERIFY(!path.isEmpty());
    Board board;
    const int commands = board.commandCount();
    // The cast gives null both for no object and for one of another kind, so the check below has
    // to come before any use.
    auto *text = dynamic_cast<BText *>(
        board.controller->addDropItem(QPointF(70, 90), QUrl::fromLocalFile(path).toString()));
    QVERIFY(text);
    QCOMPARE(text->toPlainText(), plain);
    // The number toHtml() writes for bold depends on the Qt version, so either weight counts.
    QCOMPARE(text->toHtml().contains(QLatin1String("font-weight:600")) ||
                 text->toHtml().contains(QLatin1String("font-weight:700")),
             bold);
    // The origin of the text sits on the drop point; the text is not centred on it as the Flash
    // placeholder is.
    QCOMPARE(text->mapToScene(QPointF(0, 0)), QPointF(70, 90));
    QVERIFY(board.page()->objects().contains(text));
    QCOMPARE(board.controller->selection()->selectedObjects(), BObjectList{text});
    // The whole drop is one command, so the single undo() below takes it back.
    QCOMPARE(board.commandCount(), commands + 1);
    QVERIFY(m_messages.isEmpty());
    board.document->undo();
    QVERIFY(!board.page()->objects().contains(text));
}

void TstDroppedFiles::refusedFileAddsNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("message");
    // Eight signature bytes and 64 zeros, 72 bytes in all, are saved under a .txt name; the row
    // expects them refused, not shown as text or as a picture.
    QByteArray binary("\x89PNG\r\n\x1a\n", 8);
    binary.append(QByteArray(64, '\0'));
    QTest::newRow("a folder") << "Unterricht" << QByteArray() << true << "Unterricht is a folder";
    // The folder check has to win over the suffix, or this would be opened as a picture.
    QTest::newRow("a folder named like a picture")
        << "shots.png" << QByteArray() << true << "shots.png is a folder";
    QTest::newRow("binary data named as text") << "fake.txt" << binary << false << "fake.txt holds no text";
    QTest::newRow("empty text file") << "empty.txt" << QByteArray() << false << "empty.txt holds no text";
    QTest::newRow("unknown kind") << "tool.exe" << QByteArray("MZ\x90") << false
                                  << "tool.exe is not a picture, medium or document";
    // The contents are readable text, yet that alone does not make a text object: the suffix is
    // not one taken as text.
    QTest::newRow("a shell script") << "run.sh" << QByteArray("#!/bin/sh\necho hi\n") << false
                                    << "run.sh is not a picture, medium or document";
    QTest::newRow("text named as a sound")
        << "song.mp3" << QByteArray("just words") << false << "song.mp3 cannot be played";
    QTest::newRow("text named as a video")
        << "film.mp4" << QByteArray("just words") << false << "film.mp4 cannot be played";
    QTest::newRow("text named as a flash film")
        << "film.swf" << QByteArray("just words") << false << "film.swf is no Flash film";
    // It starts as an MP4 does, so it is opened; the player finds nothing in it to play.
    QTemporaryDir clips;
    QFile cut(TestClips::cutShort(clips.path()));
    QVERIFY(cut.open(QIODevice::ReadOnly));
    // readAll() copies the bytes into the row, which must happen here because the clips folder is
    // deleted when this function returns.
    QTest::newRow("a video cut short")
        << "cut.mp4" << cut.readAll() << false
        << "cut.mp4 cannot be played on the board: it holds no sound or picture";
}

void TstDroppedFiles::refusedFileAddsNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, folder);
    QFETCH(QString, message);
    const QString path = m_files.filePath(name);
    if (folder)
        QVERIFY(QDir().mkpath(path));
    else
        QVERIFY(!write(name, bytes).isEmpty());
    Board board;
    QSignalSpy inserted(Settings::instance(), &Settings::insertFile);
    const int commands = board.commandCount();
    const int objects = board.page()->objects().size();
    QCOMPARE(board.controller->addDropItem(QPointF(10, 10), QUrl::fromLocalFile(path).toString()), nullptr);
    // Exactly one message is expected, which also makes first() valid in the next check.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().contains(message), qPrintable(m_messages.first()));
    QCOMPARE(board.page()->objects().size(), objects);
    // A refused file must not leave an empty step in the undo history.
    QCOMPARE(board.commandCount(), commands);
    QCOMPARE(inserted.count(), 0);
}

void TstDroppedFiles::flashFilmBecomesALinkedPlaceholder()
{
    // The size is passed because QByteArray would otherwise stop at the first zero byte and keep 4
    // of the 7 bytes.
    const QString path = write(QStringLiteral("film.swf"), QByteArray("FWS\x0a\x00\x00\x00", 7));
    Board board;
    const int commands = board.commandCount();
    const int objects = board.page()->objects().size();
    // Null comes back although an object is added, so the result alone does not tell this from a
    // refusal; the object count does.
    QCOMPARE(board.controller->addDropItem(QPointF(200, 150), QUrl::fromLocalFile(path).toString()), nullptr);
    QCOMPARE(board.page()->objects().size(), objects + 1);
    auto *placeholder = dynamic_cast<BImage *>(board.page()->objects().last());
    QVERIFY(placeholder);
    QCOMPARE(placeholder->hyperlink(), QUrl::fromLocalFile(path).toString());
    QVERIFY(!placeholder->pixmap().isNull());
    const QSize icon = placeholder->pixmap().size();
    // The icon is centred with integer division: one 33 px wide would start at 200 - 16 = 184.
    QCOMPARE(placeholder->graphicsItem()->mapToScene(QPointF(0, 0)),
             QPointF(200 - icon.width() / 2, 150 - icon.height() / 2));
    QCOMPARE(board.commandCount(), commands + 1);
    QCOMPARE(board.controller->selection()->selectedObjects(), BObjectList{placeholder});
    QVERIFY(m_messages.isEmpty());
}

void TstDroppedFiles::documentIsInsertedAsPages_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("notebook") << "lesson.notebook";
    QTest::newRow("whiteboard exchange") << "lesson.iwb";
    QTest::newRow("gallery item") << "shapes.galleryitem";
}

void TstDroppedFiles::documentIsInsertedAsPages()
{
    QFETCH(QString, name);
    // The four bytes a ZIP archive starts with are enough, since the case looks at the request to
    // insert and not at any pages.
    const QString path = write(name, QByteArray("PK\x03\x04", 4));
    Board board;
    QSignalSpy inserted(Settings::instance(), &Settings::insertFile);
    const int objects = board.page()->objects().size();
    QCOMPARE(board.controller->addDropItem(QPointF(10, 10), QUrl::fromLocalFile(path).toString()), nullptr);
    QCOMPARE(inserted.count(), 1);
    // The signal carries the local path, not the URL that was dropped.
    QCOMPARE(inserted.first().at(0).toString(), path);
    QCOMPARE(inserted.first().at(1).toBool(), false);
    QCOMPARE(inserted.first().at(2).toBool(), true);
    // The drop itself leaves the current page as it was; the document is only passed on through
    // the signal.
    QCOMPARE(board.page()->objects().size(), objects);
}

void TstDroppedFiles::pictureDroppedOnTheSceneLandsAtTheDropPoint()
{
    // Width and height differ, so a swapped size would show in the last check.
    QImage red(24, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString path = m_files.filePath(QStringLiteral("drop point.png"));
    QVERIFY(red.save(path));
    Board board;
    const int objects = board.page()->objects().size();
    QMimeData data;
    // The file comes as plain text holding a URL, with no URL list set, and the blank in its name
    // has to survive.
    data.setText(QUrl::fromLocalFile(path).toString());
    QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDrop);
    event.setMimeData(&data);
    // The event goes straight to the scene, so no view fills in the scene position.
    event.setScenePos(QPointF(123, 77));
    QCoreApplication::sendEvent(board.page()->scene(), &event);
    QCOMPARE(board.page()->objects().size(), objects + 1);
    auto *image = dynamic_cast<BImage *>(board.page()->objects().last());
    QVERIFY(image);
    // The pixmap may arrive after the drop, so this polls for up to 10 seconds; the size below
    // means something only once it is there.
    QTRY_VERIFY_WITH_TIMEOUT(!image->pixmap().isNull() && image->loadState() != 1, 10000);
    QCOMPARE(image->mapToScene(QPointF(0, 0)), QPointF(123, 77));
    QCOMPARE(image->contentRect().size(), QSizeF(24, 16));
}

void TstDroppedFiles::fileItemWithoutPositionGoesToTheMiddle()
{
    const QString path = write(QStringLiteral("middle.txt"), QByteArray("centre"));
    Board board;
    const QRect area = board.view->viewport()->rect();
    // QPoint(0, 0) is a null point and counts as no position, not as the top-left corner.
    board.controller->addFileItem(path, QPoint(0, 0));
    auto *text = dynamic_cast<BText *>(board.page()->objects().last());
    QVERIFY(text);
    // QRect::right() is left + width - 1 and the division is in integers, so a viewport 800 x 600
    // gives (399, 299).
    QCOMPARE(text->mapToScene(QPointF(0, 0)),
             QPointF((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2));
}

QTEST_MAIN(TstDroppedFiles)
#include "tst_droppedfiles.moc"
