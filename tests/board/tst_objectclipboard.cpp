// The in-app clipboard and the system clipboard: a single copied text or picture reaches other
// programs, and what another program copies becomes the object to paste.
#include "board/objectclipboard.h"
#include "document/bimage.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "document/toolselection.h"
#include "isolatedfolders.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

// Each test has an ObjectClipboard of its own, but all of them share the one system clipboard of
// the application, which init() sets to a known text. Copies are followed in both directions: from
// copy() to the system's data, and from the system's data through pasteAvailable() to paste().
class TstObjectClipboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void copyMirrorsOneTextOrPicture_data();
    void copyMirrorsOneTextOrPicture();
    void ownCopyIsNotTakenBackIn();
    void anotherProgramsCopyBecomesTheObjectToPaste_data();
    void anotherProgramsCopyBecomesTheObjectToPaste();
    void emptySystemContentChangesNothing();

private:
    QClipboard *system() const { return QGuiApplication::clipboard(); }
};

void TstObjectClipboard::initTestCase()
{
    initProgramSettings();
}

void TstObjectClipboard::init()
{
    // A known text, so that a copy which must not reach the system clipboard can be told by
    // "before" still being there.
    system()->setText(QStringLiteral("before"));
}

void TstObjectClipboard::copyMirrorsOneTextOrPicture_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("one text goes as HTML and plain text") << "text" << 1 << true;
    QTest::newRow("one picture goes as an image") << "image" << 1 << true;
    // The count alone makes the difference: the same kind of object and the same call to copy(),
    // yet nothing is mirrored.
    QTest::newRow("two texts stay inside the program") << "text" << 2 << false;
}

void TstObjectClipboard::copyMirrorsOneTextOrPicture()
{
    QFETCH(QString, kind);
    QFETCH(int, count);
    QFETCH(bool, mirrored);
    BObjectList objects;
    for (int i = 0; i < count; ++i) {
        if (kind == "text") {
            // Markup in the text lets the test tell the two forms apart: the plain text must come
            // out as "bold words", without the tags.
            objects.append(new BText(0, 0, 200, 40, QStringLiteral("<b>bold</b> words")));
        } else {
            auto *image = new BImage();
            // A size with unequal sides, so that swapped width and height would show.
            QPixmap pixmap(8, 6);
            pixmap.fill(Qt::red);
            image->setPixmap(QPointF(0, 0), pixmap);
            objects.append(image);
        }
    }
    ObjectClipboard clipboard;
    clipboard.copy(objects, true);
    QVERIFY(clipboard.hasObjects());
    const QMimeData *data = system()->mimeData();
    if (!mirrored) {
        QCOMPARE(data->text(), QStringLiteral("before"));
    } else if (kind == "text") {
        QCOMPARE(data->text(), QStringLiteral("bold words"));
        QVERIFY(data->html().contains(QStringLiteral("bold")));
    } else {
        const QImage image = system()->image();
        QCOMPARE(image.size(), QSize(8, 6));
        // One pixel inside the 8 x 6 picture; it was filled with one colour, so any would do.
        QCOMPARE(QColor(image.pixel(3, 3)), QColor(Qt::red));
    }
    // copy() leaves the objects with the caller, who still has to delete them.
    qDeleteAll(objects);
}

void TstObjectClipboard::ownCopyIsNotTakenBackIn()
{
    auto *text = new BText(0, 0, 200, 40, QStringLiteral("mine"));
    ObjectClipboard clipboard;
    // Connected before the copy, so that an announcement made during copy() is counted.
    QSignalSpy available(&clipboard, &ObjectClipboard::pasteAvailable);
    clipboard.copy({text}, true);
    // One announcement for the copy itself, none for a re-import of the same text.
    QCOMPARE(available.size(), 1);
    delete text;
}

void TstObjectClipboard::anotherProgramsCopyBecomesTheObjectToPaste_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("type");
    // The type goes into the table as an int, to match the int column it is read from.
    QTest::newRow("an image becomes a picture") << "image" << int(ToolSelection::T_IMAGE);
    QTest::newRow("HTML becomes a text") << "html" << int(ToolSelection::T_TEXT);
    QTest::newRow("plain text becomes a text") << "text" << int(ToolSelection::T_TEXT);
}

void TstObjectClipboard::anotherProgramsCopyBecomesTheObjectToPaste()
{
    QFETCH(QString, kind);
    QFETCH(int, type);
    // The clipboard has to exist before the system's content changes, as it learns of the change
    // by being notified.
    ObjectClipboard clipboard;
    QSignalSpy available(&clipboard, &ObjectClipboard::pasteAvailable);
    auto *data = new QMimeData;
    if (kind == "image") {
        QImage image(10, 4, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        data->setImageData(image);
    } else if (kind == "html") {
        data->setHtml(QStringLiteral("<i>from elsewhere</i>"));
    } else {
        data->setText(QStringLiteral("from elsewhere"));
    }
    // The system clipboard takes ownership of the data, so the test does not delete it.
    system()->setMimeData(data);
    // The notice may come through the event loop, hence the wait. Exactly one is expected for one
    // change.
    QTRY_COMPARE(available.size(), 1);
    BPage page(QStringLiteral("page.0001"));
    const BObjectList pasted = clipboard.paste(&page, QPointF(0, 0));
    QCOMPARE(pasted.size(), 1);
    QCOMPARE(pasted.first()->objectType(), type);
    if (type == ToolSelection::T_TEXT) {
        auto *text = dynamic_cast<BText *>(pasted.first());
        QVERIFY(text);
        // Holds for the HTML row too: the italics are formatting and do not show in the plain
        // text.
        QCOMPARE(text->document()->toPlainText(), QStringLiteral("from elsewhere"));
    }
}

void TstObjectClipboard::emptySystemContentChangesNothing()
{
    ObjectClipboard clipboard;
    auto *stored = new BText(0, 0, 100, 30, QStringLiteral("kept"));
    clipboard.copy({stored}, false);
    // The original is deleted before pasting, which shows that the clipboard holds a copy and not
    // the pointer it was given.
    delete stored;
    // Qt Test fails the test when an announced message does not appear, so this also proves that
    // the empty text was noticed.
    QTest::ignoreMessage(QtDebugMsg, "Info: OS clipboard has empty text");
    system()->setText(QString());
    // Called directly, so the outcome does not hang on the system clipboard sending a notice by
    // itself.
    clipboard.osClipboardChanged();
    BPage page(QStringLiteral("page.0002"));
    const BObjectList pasted = clipboard.paste(&page, QPointF(0, 0));
    QCOMPARE(pasted.size(), 1);
    // The empty text did not replace the stored object.
    QCOMPARE(dynamic_cast<BText *>(pasted.first())->document()->toPlainText(), QStringLiteral("kept"));
}

QTEST_MAIN(TstObjectClipboard)
#include "tst_objectclipboard.moc"
