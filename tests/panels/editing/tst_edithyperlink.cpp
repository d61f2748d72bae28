// The hyperlink editor: each kind of link written into the selected objects, read back when the
// editor opens again and followed from the board; links kept as typed; page numbers bound to the
// document; objects gone while the editor is open left alone.
#include "boardfixture.h"
#include "editingfixture.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "board/selection.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/btext.h"
#include "panels/editing/edithyperlink.h"
#include "widgets/customcheckbox.h"
#include "widgets/customcombobox.h"
#include "widgets/customlineedit.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>
#include <QUrl>

// Stands for the desktop's URL handler: it only notes what it was asked to open.
class LinkCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by the name given at registration, so it has to stay a slot
    // called "open" that takes a QUrl.
    void open(const QUrl &url) { opened.append(url); }
};

class TstEditHyperLink : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void choosingAKindLeavesOnlyItsBoxChecked_data();
    void choosingAKindLeavesOnlyItsBoxChecked();
    void eachKindIsWrittenAndReadBack_data();
    void eachKindIsWrittenAndReadBack();
    void anchorIsWrittenAndReadBack();
    void linkTextChoosesTheKindShown_data();
    void linkTextChoosesTheKindShown();
    void webSchemeStaysAsShown_data();
    void webSchemeStaysAsShown();
    void pageNumbersOutsideTheDocumentAreRefused_data();
    void pageNumbersOutsideTheDocumentAreRefused();
    void emptyFieldRemovesTheLink();
    void everySelectedObjectGetsTheLinkInOneStep();
    void objectGoneWhileTheEditorIsOpenIsSkipped_data();
    void objectGoneWhileTheEditorIsOpenIsSkipped();
    void linksAreFollowedFromTheBoard_data();
    void linksAreFollowedFromTheBoard();
    void pageLinksOutsideTheDocumentTurnNowhere_data();
    void pageLinksOutsideTheDocumentTurnNowhere();
    void editorFirstOpensOverTheMiddleOfTheWindow();

private:
    EditHyperLink *openEditor(const BObjectList &objects);
    void writeLink(const char *kindButton, const QString &field);
    CustomLineEdit *field() const;
    void addPages(int count);

    Board *board = nullptr;
    // Set by openEditor() and not owned here; null in tests that make an editor of their own.
    EditHyperLink *editor = nullptr;
    // A member rather than a local, because the URL handlers set once in initTestCase() go on
    // pointing to it in each test.
    LinkCatcher catcher;
    QStringList messages;
};

void TstEditHyperLink::initTestCase()
{
    initProgramSettings();
    // With these handlers a followed link reaches the catcher and starts no program of the
    // desktop.
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "open");
}

void TstEditHyperLink::init()
{
    board = new Board(QSize(900, 700), true);
    // The catcher and the messages outlive a test, unlike the board, so what an earlier test left
    // is cleared.
    catcher.opened.clear();
    messages.clear();
    Settings::instance()->setDesktopMode(false);
    UserMessage::setHandler([this](const QString &text, bool) { messages.append(text); });
}

void TstEditHyperLink::cleanup()
{
    // Closed but not deleted: the window is reused when the controller is next asked for the
    // editor.
    if (editor)
        editor->close();
    editor = nullptr;
    // Taken back because the handler is set for the whole program and captures this object.
    UserMessage::setHandler({});
    // The frame lets go of the objects while they still exist, before the board goes.
    board->controller->selection()->removeSelectedItems();
    delete board;
    board = nullptr;
}

// The editor as the selection's "Hyperlink" entry opens it.
EditHyperLink *TstEditHyperLink::openEditor(const BObjectList &objects)
{
    Selection *frame = board->controller->selection();
    // The controller's call takes no objects, so the frame is filled first with exactly those to
    // be edited.
    frame->removeSelectedItems();
    for (BObject *object : objects)
        frame->addObject(object);
    board->controller->itemEditHyperLink();
    // Reset before the search, so that a window that did not come gives null and not an old
    // pointer. A closed editor is found too, so a test that cares checks isVisible().
    editor = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<EditHyperLink *>(widget))
            editor = found;
    }
    return editor;
}

CustomLineEdit *TstEditHyperLink::field() const
{
    // One field serves the kinds other than the anchor, which has its own; openEditor() must have
    // set the editor before.
    return editor->findChild<CustomLineEdit *>(QStringLiteral("lE_hyperLink"));
}

void TstEditHyperLink::writeLink(const char *kindButton, const QString &text)
{
    EditingFixture::clickButton(editor, kindButton);
    field()->setText(text);
    EditingFixture::clickButton(editor, "b_Link");
}

void TstEditHyperLink::addPages(int count)
{
    // Only lacking pages are added, so a count of 1 leaves a one-page document as it is.
    while (board->document->pageCount() < count)
        board->document->addPage(QString(), QStringLiteral("Default"));
    // The steps of the new pages would fill the undo stack up to its limit.
    board->document->undoStack()->clear();
}

void TstEditHyperLink::choosingAKindLeavesOnlyItsBoxChecked_data()
{
    // "pressed" lists the buttons in the order of the clicks; an empty list shows what a new
    // editor starts with.
    QTest::addColumn<QStringList>("pressed");
    QTest::addColumn<QString>("box");
    QTest::newRow("a new editor") << QStringList{} << "cb_File";
    QTest::newRow("a web address as the first choice") << QStringList{"linkURL"} << "cb_URL";
    QTest::newRow("a message") << QStringList{"linkMessage"} << "cb_Message";
    QTest::newRow("a page") << QStringList{"linkPage"} << "cb_PageIndex";
    QTest::newRow("a sound") << QStringList{"linkAudio"} << "cb_Audio";
    QTest::newRow("an anchor") << QStringList{"linkAnchor"} << "cb_Anchor";
    QTest::newRow("a page, then back to a file") << QStringList{"linkPage", "linkFile"} << "cb_File";
}

// The kind boxes show one choice: the File box a new editor starts with goes off with the next.
void TstEditHyperLink::choosingAKindLeavesOnlyItsBoxChecked()
{
    QFETCH(QStringList, pressed);
    QFETCH(QString, box);
    EditHyperLink fresh;
    for (const QString &button : pressed)
        EditingFixture::clickButton(&fresh, button.toLatin1().constData());
    // Collecting the names of the checked boxes catches two failures with one comparison: no box
    // checked, and two at once.
    QStringList checked;
    for (const char *name : {"cb_File", "cb_URL", "cb_Message", "cb_PageIndex", "cb_Audio", "cb_Anchor"}) {
        if (fresh.findChild<CustomCheckBox *>(QLatin1String(name))->isChecked())
            checked.append(QLatin1String(name));
    }
    QCOMPARE(checked, QStringList{box});
    // Comparing two bools holds each way: the kind is File exactly when the File box is the
    // expected one.
    QCOMPARE(fresh.currentKind() == EditHyperLink::File, box == "cb_File");
}

void TstEditHyperLink::eachKindIsWrittenAndReadBack_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("pages");
    QTest::newRow("a file") << "linkFile" << int(EditHyperLink::File) << "/home/teacher/worksheet.pdf"
                            << "file:///home/teacher/worksheet.pdf"
                            << "/home/teacher/worksheet.pdf" << 1;
    QTest::newRow("a web address typed without its scheme")
        << "linkURL" << int(EditHyperLink::WebAddress) << "example.org/lesson"
        << "http://example.org/lesson"
        << "example.org/lesson" << 1;
    // A typed https is kept in the link though the field hides it, so both web rows show the same
    // text.
    QTest::newRow("a web address typed with https")
        << "linkURL" << int(EditHyperLink::WebAddress) << "https://example.org/lesson"
        << "https://example.org/lesson"
        << "example.org/lesson" << 1;
    QTest::newRow("a message") << "linkMessage" << int(EditHyperLink::Message) << "Read page two"
                               << "txt://Read page two"
                               << "Read page two" << 1;
    QTest::newRow("page 1 of 1") << "linkPage" << int(EditHyperLink::Page) << "1"
                                 << "pidx://0"
                                 << "1" << 1;
    // Numbers of two and three digits need a document that is long enough; 100 of 100 is the
    // highest that is still allowed.
    QTest::newRow("page 10 of 100") << "linkPage" << int(EditHyperLink::Page) << "10"
                                    << "pidx://9"
                                    << "10" << 100;
    QTest::newRow("page 20 of 100") << "linkPage" << int(EditHyperLink::Page) << "20"
                                    << "pidx://19"
                                    << "20" << 100;
    QTest::newRow("page 100 of 100") << "linkPage" << int(EditHyperLink::Page) << "100"
                                     << "pidx://99"
                                     << "100" << 100;
    // Sound links are file links: they open again with the file kind.
    QTest::newRow("a sound file") << "linkAudio" << int(EditHyperLink::File) << "/home/teacher/bell.mp3"
                                  << "file:///home/teacher/bell.mp3"
                                  << "/home/teacher/bell.mp3" << 1;
}

void TstEditHyperLink::eachKindIsWrittenAndReadBack()
{
    QFETCH(QString, button);
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(int, pages);
    addPages(pages);
    BText *text = EditingFixture::addText(board, QStringLiteral("<p>linked</p>"));
    QVERIFY(openEditor({text}));
    QVERIFY(editor->isVisible());
    const int before = board->commandCount();

    writeLink(button.toLatin1().constData(), typed);

    QCOMPARE(text->hyperlink(), stored);
    QVERIFY(!editor->isVisible());
    QCOMPARE(board->commandCount(), before + 1);

    QVERIFY(openEditor({text}));
    QCOMPARE(int(editor->currentKind()), kind);
    QCOMPARE(field()->text(), shown);
    QCOMPARE(editor->editedObjectIds(), QStringList{text->objectId()});

    // Applied again unchanged, the link stays what it was.
    EditingFixture::clickButton(editor, "b_Link");
    QCOMPARE(text->hyperlink(), stored);

    // setIndex() undoes whatever lies beyond the earlier count, so it does not matter whether the
    // second apply made a step too.
    board->document->undoStack()->setIndex(before);
    QCOMPARE(text->hyperlink(), QString());
}

void TstEditHyperLink::anchorIsWrittenAndReadBack()
{
    BText *target = EditingFixture::addText(board, QStringLiteral("<p>target</p>"), QPointF(600, 400));
    // The link of an anchor reads name, target id, animation flag. The direct call gives this text
    // an anchor of its own, which puts "Goal" in the list of targets below.
    target->setHyperlink(QStringLiteral("pos://Goal,0,0"));
    BText *text = EditingFixture::addText(board, QStringLiteral("<p>jump</p>"));
    QVERIFY(openEditor({text}));
    EditingFixture::clickButton(editor, "linkAnchor");
    QCOMPARE(editor->currentKind(), EditHyperLink::Anchor);
    auto *name = editor->findChild<CustomLineEdit *>(QStringLiteral("lE_locationName"));
    auto *targets = editor->findChild<CustomComboBox *>(QStringLiteral("cB_TargetLocations"));
    auto *animated = editor->findChild<CustomCheckBox *>(QStringLiteral("cb_Animated"));
    QVERIFY(name && targets && animated);
    // The end point, then every other anchor of the document.
    QCOMPARE(targets->count(), 2);
    QCOMPARE(targets->itemText(1), QStringLiteral("Goal"));
    name->setText(QStringLiteral("Start"));
    targets->setCurrentIndex(1);
    animated->setChecked(true);
    EditingFixture::clickButton(editor, "b_Link");

    QCOMPARE(text->hyperlink(), QStringLiteral("pos://Start,%1,1").arg(target->objectId()));

    QVERIFY(openEditor({text}));
    QCOMPARE(editor->currentKind(), EditHyperLink::Anchor);
    QCOMPARE(name->text(), QStringLiteral("Start"));
    // The list shows the anchor's name but keeps the target's id as its data. The three pointers
    // from the first opening are still good because the controller opens the same editor again.
    QCOMPARE(targets->currentData().toString(), target->objectId());
    QVERIFY(animated->isChecked());
}

void TstEditHyperLink::linkTextChoosesTheKindShown_data()
{
    QTest::addColumn<QString>("before"); // the kind button pressed before the editor opens, if any
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown"); // the link field, or the location name of an anchor
    QTest::newRow("a message") << ""
                               << "txt://Read page two" << int(EditHyperLink::Message) << "Read page two";
    QTest::newRow("a page index") << ""
                                  << "pidx://4" << int(EditHyperLink::Page) << "5";
    QTest::newRow("a file") << ""
                            << "file:///home/teacher/worksheet.pdf" << int(EditHyperLink::File)
                            << "/home/teacher/worksheet.pdf";
    // Sound links and other file links are written alike: the text does not tell them apart.
    QTest::newRow("a sound file opens as a file")
        << ""
        << "file:///home/teacher/bell.wav" << int(EditHyperLink::File) << "/home/teacher/bell.wav";
    // The link wins over the kind pressed before: after linkAudio, a file link still puts the
    // editor back on the file kind.
    QTest::newRow("a sound file opens as a file after the sound kind was chosen")
        << "linkAudio"
        << "file:///home/teacher/bell.mp3" << int(EditHyperLink::File) << "/home/teacher/bell.mp3";
    QTest::newRow("http") << ""
                          << "http://example.org/a" << int(EditHyperLink::WebAddress) << "example.org/a";
    QTest::newRow("https") << ""
                           << "https://example.org/a" << int(EditHyperLink::WebAddress) << "example.org/a";
    // The "i" before the scheme marks the board's web view; the field leaves it out together with
    // the scheme.
    QTest::newRow("http on the board's web view")
        << ""
        << "ihttp://example.org/a" << int(EditHyperLink::WebAddress) << "example.org/a";
    QTest::newRow("https on the board's web view")
        << ""
        << "ihttps://example.org/a" << int(EditHyperLink::WebAddress) << "example.org/a";
    QTest::newRow("an anchor") << ""
                               << "pos://Start,0,1" << int(EditHyperLink::Anchor) << "Start";
    QTest::newRow("no link keeps the kind chosen before") << "linkMessage"
                                                          << "" << int(EditHyperLink::Message) << "";
    QTest::newRow("an unknown scheme keeps the kind and shows the text whole")
        << ""
        << "mailto:teacher@example.org" << int(EditHyperLink::File) << "mailto:teacher@example.org";
}

// The text of a link decides the kind the editor opens with.
void TstEditHyperLink::linkTextChoosesTheKindShown()
{
    QFETCH(QString, before);
    QFETCH(QString, link);
    QFETCH(int, kind);
    QFETCH(QString, shown);
    BText *text = EditingFixture::addText(board, QStringLiteral("<p>linked</p>"));
    // Set directly on the object, so reading is tested without the editor's own writing.
    text->setHyperlink(link);
    EditHyperLink fresh;
    if (!before.isEmpty())
        EditingFixture::clickButton(&fresh, before.toLatin1().constData());
    fresh.editObjects({text});

    QCOMPARE(int(fresh.currentKind()), kind);
    // The names stand in the order of the editor's kind values, because the index is compared with
    // the kind. Moving a name or a kind value alone would break the check.
    const char *boxes[] = {"cb_File", "cb_URL", "cb_Message", "cb_PageIndex", "cb_Audio", "cb_Anchor"};
    for (int box = 0; box < 6; ++box)
        QCOMPARE(fresh.findChild<CustomCheckBox *>(QLatin1String(boxes[box]))->isChecked(), box == kind);
    const char *shownField = kind == EditHyperLink::Anchor ? "lE_locationName" : "lE_hyperLink";
    QCOMPARE(fresh.findChild<CustomLineEdit *>(QLatin1String(shownField))->text(), shown);
    fresh.close();
}

void TstEditHyperLink::webSchemeStaysAsShown_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("http") << "http://example.org/a";
    QTest::newRow("https") << "https://example.org/a";
    QTest::newRow("https on the board's web view") << "ihttps://example.org/a";
    QTest::newRow("http on the board's web view") << "ihttp://example.org/a";
}

void TstEditHyperLink::webSchemeStaysAsShown()
{
    QFETCH(QString, link);
    BText *text = EditingFixture::addText(board, QStringLiteral("<p>site</p>"));
    text->setHyperlink(link);
    QVERIFY(openEditor({text}));
    QCOMPARE(editor->currentKind(), EditHyperLink::WebAddress);
    QCOMPARE(field()->text(), QStringLiteral("example.org/a"));

    // The address changed, the scheme it came with kept.
    field()->setText(QStringLiteral("example.org/b"));
    EditingFixture::clickButton(editor, "b_Link");

    QCOMPARE(text->hyperlink(), QString(link).replace(QLatin1String("/a"), QLatin1String("/b")));
}

void TstEditHyperLink::pageNumbersOutsideTheDocumentAreRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("pages");
    // Page 0 would be index -1, 6 is just past the end of 5, and 1000 has a digit more than the
    // document's page count.
    QTest::newRow("page 0") << "0" << 5;
    QTest::newRow("one page beyond the last") << "6" << 5;
    QTest::newRow("page 1000 of 100") << "1000" << 100;
}

void TstEditHyperLink::pageNumbersOutsideTheDocumentAreRefused()
{
    QFETCH(QString, typed);
    QFETCH(int, pages);
    addPages(pages);
    BText *text = EditingFixture::addText(board, QStringLiteral("<p>page</p>"));
    // A link of another kind is there before, so the check below shows that a refused number
    // neither overwrites nor removes it.
    text->setHyperlink(QStringLiteral("txt://before"));
    QVERIFY(openEditor({text}));
    const int before = board->commandCount();

    writeLink("linkPage", typed);

    QCOMPARE(text->hyperlink(), QStringLiteral("txt://before"));
    QCOMPARE(board->commandCount(), before);
    // The editor stays open for another try, and its description names the range, "1 to 5" for 5
    // pages.
    QVERIFY(editor->isVisible());
    auto *description = editor->findChild<QLabel *>(QStringLiteral("l_Description"));
    QVERIFY(description);
    QVERIFY2(description->text().contains(QStringLiteral("1 to %1").arg(pages)),
             qPrintable(description->text()));
}

void TstEditHyperLink::emptyFieldRemovesTheLink()
{
    BText *text = EditingFixture::addText(board, QStringLiteral("<p>link</p>"));
    text->setHyperlink(QStringLiteral("https://example.org"));
    board->controller->recordObjectChanges({text});
    QVERIFY(openEditor({text}));
    const int before = board->commandCount();
    // The kind is web address, read from the link; an empty field has to give no link at all and
    // not a bare scheme.
    field()->clear();
    EditingFixture::clickButton(editor, "b_Link");
    QVERIFY(!text->hasHyperlink());
    QCOMPARE(board->commandCount(), before + 1);
}

void TstEditHyperLink::everySelectedObjectGetsTheLinkInOneStep()
{
    BText *first = EditingFixture::addText(board, QStringLiteral("<p>one</p>"), QPointF(100, 100));
    BText *second = EditingFixture::addText(board, QStringLiteral("<p>two</p>"), QPointF(100, 300));
    QVERIFY(openEditor({first, second}));
    const int before = board->commandCount();
    writeLink("linkMessage", QStringLiteral("both"));
    QCOMPARE(first->hyperlink(), QStringLiteral("txt://both"));
    QCOMPARE(second->hyperlink(), QStringLiteral("txt://both"));
    // Two objects, one command: otherwise the teacher would have to undo once for each object.
    QCOMPARE(board->commandCount(), before + 1);
    board->document->undoStack()->undo();
    QVERIFY(!first->hasHyperlink());
    QVERIFY(!second->hasHyperlink());
}

void TstEditHyperLink::objectGoneWhileTheEditorIsOpenIsSkipped_data()
{
    QTest::addColumn<bool>("undone");
    QTest::newRow("deleted") << false;
    QTest::newRow("its creation undone") << true;
}

void TstEditHyperLink::objectGoneWhileTheEditorIsOpenIsSkipped()
{
    QFETCH(bool, undone);
    BText *kept = EditingFixture::addText(board, QStringLiteral("<p>kept</p>"), QPointF(100, 300));
    // Placed last, so its creation is the newest command and one undo takes back this text and
    // leaves the other. Opening the editor and typing must not add a command in between.
    BText *gone = EditingFixture::addText(board, QStringLiteral("<p>gone</p>"));
    QVERIFY(openEditor({gone, kept}));
    // The id is noted while the object exists; afterwards the pointer may dangle, and only the id
    // is looked up.
    const QString goneId = gone->objectId();
    EditingFixture::clickButton(editor, "linkMessage");
    field()->setText(QStringLiteral("hello"));

    board->controller->selection()->removeSelectedItems();
    if (undone)
        board->document->undoStack()->undo();
    else
        board->controller->removeSceneObject(gone);
    QVERIFY(!board->page()->findObject(goneId, true));
    QList<BObjectList> updated;
    const QMetaObject::Connection noted =
        connect(editor, &EditHyperLink::updatedHyperlinks, this,
                [&updated](const BObjectList &objects) { updated.append(objects); });

    EditingFixture::clickButton(editor, "b_Link");
    // The lambda refers to a local list and the editor outlives this test, so the connection is
    // cut before the function ends.
    disconnect(noted);

    QCOMPARE(updated, QList<BObjectList>{BObjectList{kept}});
    QCOMPARE(kept->hyperlink(), QStringLiteral("txt://hello"));
    // Writing the link must not put the object back on the page.
    QVERIFY(!board->page()->findObject(goneId, true));
}

void TstEditHyperLink::linksAreFollowedFromTheBoard_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("opened");  // what the desktop is asked to open, if anything
    QTest::addColumn<int>("page");        // the page turned to, -1 for none
    QTest::addColumn<QString>("message"); // the message shown, if any
    QTest::newRow("a file opens on the desktop") << "linkFile"
                                                 << "/home/teacher/worksheet.pdf"
                                                 << "file:///home/teacher/worksheet.pdf" << -1 << "";
    QTest::newRow("a web address opens on the desktop") << "linkURL"
                                                        << "https://example.org/lesson"
                                                        << "https://example.org/lesson" << -1 << "";
    // The board plays sounds itself; this one is not there, which the board says.
    QTest::newRow("a sound is played by the board, not the desktop")
        << "linkAudio"
        << "/home/teacher/bell.mp3"
        << "" << -1 << "bell.mp3 cannot be played on the board.";
    QTest::newRow("a page link turns to page 10") << "linkPage"
                                                  << "10"
                                                  << "" << 9 << "";
    QTest::newRow("a message is shown") << "linkMessage"
                                        << "Well done"
                                        << "" << -1 << "Message: Well done";
}

void TstEditHyperLink::linksAreFollowedFromTheBoard()
{
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(QString, opened);
    QFETCH(int, page);
    QFETCH(QString, message);
    addPages(12);
    BText *text = EditingFixture::addText(board, QStringLiteral("<p>follow me</p>"));
    QVERIFY(openEditor({text}));
    writeLink(button.toLatin1().constData(), typed);
    QVERIFY(text->hasHyperlink());
    Selection *frame = board->controller->selection();
    frame->removeSelectedItems();

    // The first tap selects the text and brings up the badge; the second, on the badge, follows
    // the link. The frame is empty beforehand, so the selection comes from the tap.
    board->tap(board->toView(text->sceneBoundingRect().center()));
    QCOMPARE(frame->selectedObjects(), BObjectList{text});
    QVERIFY(frame->hasHyperlinkBadge());
    board->tap(board->toView(frame->handleRect(Selection::HyperlinkBadge).center()));

    // The effect may come after the tap returns, so it is awaited.
    if (!opened.isEmpty())
        QTRY_COMPARE(catcher.opened, QList<QUrl>{QUrl(opened)});
    if (page >= 0)
        QTRY_COMPARE(board->document->currentPageIndex(), page);
    if (!message.isEmpty())
        QTRY_COMPARE(messages, QStringList{message});
    // Counted after the waits above: a sound, page or message must not reach the desktop as well,
    // and a file or web address only once.
    QCOMPARE(catcher.opened.size(), opened.isEmpty() ? 0 : 1);
}

void TstEditHyperLink::pageLinksOutsideTheDocumentTurnNowhere_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("a page beyond the last, from a longer document") << "pidx://50";
    QTest::newRow("a negative page") << "pidx://-3";
    QTest::newRow("no number") << "pidx://next";
}

// A stored link the editor would refuse now, followed from the board: the view stays.
void TstEditHyperLink::pageLinksOutsideTheDocumentTurnNowhere()
{
    QFETCH(QString, link);
    addPages(3);
    // The view starts on the middle one of three pages. A fall back to index 0, as "next" read as
    // a number would give, and a stop at the last page for 50 would both show.
    board->document->setCurrentPage(1);
    // The document's current page and the controller's page are separate, so both are set here and
    // both are compared at the end.
    board->controller->setPage(board->document->currentPage());
    BPage *shown = board->controller->page();
    BText *text = EditingFixture::addText(board, QStringLiteral("<p>old link</p>"));
    text->setHyperlink(link);
    board->controller->itemHyperLinkClicked(link, 2);
    QCOMPARE(board->controller->page(), shown);
    QCOMPARE(board->document->currentPageIndex(), 1);
}

// Without a window manager a new dialog window would open in the screen's corner, away from the
// program's window.
void TstEditHyperLink::editorFirstOpensOverTheMiddleOfTheWindow()
{
    // The controller makes its editor once: drop the one an earlier case made without a window.
    QList<QPointer<EditHyperLink>> earlier;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<EditHyperLink *>(widget))
            earlier.append(found);
    }
    // A QPointer turns null when its editor has gone along with another one, and deleting null
    // does nothing.
    for (const QPointer<EditHyperLink> &found : earlier)
        delete found.data();
    QWidget window;
    window.setGeometry(300, 200, 800, 600);
    window.show();
    QObject *oldParent = board->controller->parent();
    // The controller is a child of the window just while the editor is made, so that the editor
    // gets the window as its parent.
    board->controller->setParent(&window);
    BText *text = EditingFixture::addText(board, QStringLiteral("<p>middle</p>"));
    Selection *frame = board->controller->selection();
    frame->addObject(text);
    board->controller->itemEditHyperLink();
    // Put back before the checks, which may return early: the window is a local, and its
    // destructor would delete a controller that is still its child.
    board->controller->setParent(oldParent);
    // Found only as a child of the window, with which it is deleted at the end. The member
    // "editor" stays null, so cleanup() leaves this one alone.
    auto *opened = window.findChild<EditHyperLink *>();
    QVERIFY(opened);
    QVERIFY(opened->isVisible());
    // QRect rounds its centre down: x from 300 with a width of 800 gives (300 + 1099) / 2 = 699,
    // not 700.
    QCOMPARE(opened->geometry().center(), window.geometry().center());
    opened->close();
}

QTEST_MAIN(TstEditHyperLink)
#include "tst_edithyperlink.moc"
