// Closing keeps the teacher's work or ends the program as asked: a message left in the hub never
// keeps the program running, closing the desktop view asks as the window does, a save cancelled
// at closing leaves the window open with the work, messages stand above the palettes, and the
// teacher's document comes back from a student's presenting as modified or saved as it was.
#include "app/mainwindow/mainwindow.h"
#include "app/messages/messagehubform.h"
#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "board/graphicsview.h"
#include "board/viewcontroller.h"
#include "boardfixture.h"
#include "document/bdocument.h"
#include "document/bobject.h"
#include "document/bpage.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "files/bdocumentmanager.h"
#include "isolatedfolders.h"
#include "panels/savefiledialog.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QtTest>

namespace {
// Visible windows of their own that would keep the program running once the main window closed.
QStringList windowsKeepingTheProgram()
{
    // By default Qt ends an application when the last visible window without a parent and with
    // WA_QuitOnClose is closed. A window listed here would therefore hold the program open; its
    // class and object name go into the failure message.
    QStringList kept;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !widget->parentWidget() && widget->testAttribute(Qt::WA_QuitOnClose))
            kept << widget->metaObject()->className() + QStringLiteral(" ") + widget->objectName();
    }
    return kept;
}
} // namespace

// Each test opens a MainWindow with or without unsaved work, closes it or lets a student present,
// and checks what became of the window, the work and the questions. Tests with a UserChannel read
// and answer the questions through it; those without one go through the real message hub.
// Settings, the hub and the tool selection are single instances shared by all the tests, so init
// resets the settings that they change.
class TstKeepWorkClosing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void closingEndsTheProgram_data();
    void closingEndsTheProgram();
    void answeredCloseQuestionEndsTheProgram_data();
    void answeredCloseQuestionEndsTheProgram();
    void messagesStandAboveThePalettes_data();
    void messagesStandAboveThePalettes();
    void closingTheDesktopViewAsks_data();
    void closingTheDesktopViewAsks();
    void cancelledSaveAtClosingKeepsTheWork_data();
    void cancelledSaveAtClosingKeepsTheWork();
    void presentingGivesBackTheTeachersWork_data();
    void presentingGivesBackTheTeachersWork();

private:
    IsolatedFolders m_folders;
};

void TstKeepWorkClosing::initTestCase()
{
    m_folders.apply();
    // Written before the first call to Settings::instance(), which init makes, so that the
    // settings can start from this file.
    writeFile(m_folders.settingsFolder() + QStringLiteral("settings.data"),
              "[General]\nstartWindowed=true\n");
}

void TstKeepWorkClosing::init()
{
    // Runs before every data row. Without it, the file path entered by
    // answeredCloseQuestionEndsTheProgram or the dialog kind chosen by
    // cancelledSaveAtClosingKeepsTheWork would carry over into the next row.
    Settings *settings = Settings::instance();
    settings->currentDocumentValues().clear();
    settings->setAutoSaveLastFilePath(QString());
    settings->setSystemSaveDialog(true);
    settings->setLastSavePath(m_folders.path(QStringLiteral("lesson.sorvel")));
}

void TstKeepWorkClosing::closingEndsTheProgram_data()
{
    QTest::addColumn<bool>("message");
    QTest::addColumn<bool>("desktop");
    QTest::newRow("nothing else is shown") << false << false;
    QTest::newRow("a message is still shown") << true << false;
    QTest::newRow("in desktop mode") << false << true;
    QTest::newRow("in desktop mode with a message still shown") << true << true;
}

void TstKeepWorkClosing::closingEndsTheProgram()
{
    QFETCH(bool, message);
    QFETCH(bool, desktop);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (desktop) {
        window.showDesktopMode();
        QTRY_VERIFY(window.desktopView()->isVisible());
    }
    MessageHubForm *hub = MessageHubForm::instance();
    if (message) {
        // No UserChannel exists in this test, so the message appears in the real hub window.
        UserMessage::post(QStringLiteral("Something to read before the lesson ends"));
        QTRY_VERIFY(hub->isVisible());
    }
    // A precondition: unsaved work would bring up the close question, and the window would stay
    // open waiting for an answer.
    QVERIFY(!window.documentManager()->isModified());

    window.close();
    QTRY_VERIFY(!window.isVisible());
    // The hub is a window of its own, so it has to go along with the main window and not wait to
    // be read.
    QVERIFY(!hub->isVisible());
    if (desktop)
        QVERIFY(!window.desktopView()->isVisible());
    QVERIFY2(windowsKeepingTheProgram().isEmpty(), qPrintable(windowsKeepingTheProgram().join(", ")));
}

void TstKeepWorkClosing::answeredCloseQuestionEndsTheProgram_data()
{
    QTest::addColumn<int>("answer");
    // The button roles travel as int in the data column and are turned back into a ButtonRole
    // where the button is looked for.
    QTest::newRow("discard") << int(QDialogButtonBox::DestructiveRole);
    QTest::newRow("save") << int(QDialogButtonBox::AcceptRole);
}

// Exit with unsaved work and a message still in the hub: the question is answered in the hub.
void TstKeepWorkClosing::answeredCloseQuestionEndsTheProgram()
{
    QFETCH(int, answer);
    // The answer is part of the name, so a file saved in one row cannot be mistaken for the result
    // of the other.
    const QString file = m_folders.path(QStringLiteral("answered-%1.sorvel").arg(answer));
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MessageHubForm *hub = MessageHubForm::instance();
    UserMessage::post(QStringLiteral("Something to read before the lesson ends"));
    QTRY_VERIFY(hub->isVisible());
    window.boardDocument()->currentPage()->addTextObject(QStringLiteral("unsaved"), QStringLiteral("u1"));
    // Set explicitly, so that the close has unsaved work to ask about whatever adding the text
    // does to the flag.
    window.documentManager()->setModified(true);
    // Gives the document a known file, so the save answer can write at once without a dialog
    // asking for a name.
    Settings::instance()->currentDocumentValues().insert(QStringLiteral("filePath"), file);

    window.close();
    QAbstractButton *chosen = nullptr;
    // Evaluated again and again until the question's button is there. Only visible buttons count,
    // so those of a box that is not shown are passed over.
    QTRY_VERIFY([&] {
        for (QDialogButtonBox *box : hub->findChildren<QDialogButtonBox *>()) {
            for (QAbstractButton *button : box->buttons()) {
                if (button->isVisible() && box->buttonRole(button) == QDialogButtonBox::ButtonRole(answer))
                    chosen = button;
            }
        }
        return chosen != nullptr;
    }());
    chosen->click();
    QTRY_VERIFY(!window.isVisible());
    QTRY_VERIFY(!hub->isVisible());
    QVERIFY2(windowsKeepingTheProgram().isEmpty(), qPrintable(windowsKeepingTheProgram().join(", ")));
    // Saving must have written the file, and discarding must not have.
    QCOMPARE(QFileInfo::exists(file), answer == int(QDialogButtonBox::AcceptRole));
}

void TstKeepWorkClosing::messagesStandAboveThePalettes_data()
{
    QTest::addColumn<bool>("modal");
    QTest::newRow("a message to read") << false;
    QTest::newRow("a message to answer") << true;
}

void TstKeepWorkClosing::messagesStandAboveThePalettes()
{
    QFETCH(bool, modal);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MessageHubForm *hub = MessageHubForm::instance();
    // A message to answer came before; the one after it stands above the palettes all the same.
    UserMessage::post(QStringLiteral("First message"), true);
    QTRY_VERIFY(hub->isVisible());
    // Hidden again so that the wait below can be met only by the second message showing the hub
    // anew.
    hub->hide();
    UserMessage::post(QStringLiteral("Saving error: the folder is gone"), modal);
    QTRY_VERIFY(hub->isVisible());
    QVERIFY(hub->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The hub may be on top of everything, but it must not count among the windows that keep the
    // program running.
    QVERIFY(!hub->testAttribute(Qt::WA_QuitOnClose));
    // The hub outlives this test, so it is not left on the screen for the next one.
    hub->hide();
}

void TstKeepWorkClosing::closingTheDesktopViewAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    // Only the discard row ends with the views closed.
    QTest::newRow("cancel keeps the desktop view and the work") << int(QDialogButtonBox::RejectRole) << false;
    QTest::newRow("discard ends as the window's close does")
        << int(QDialogButtonBox::DestructiveRole) << true;
}

void TstKeepWorkClosing::closingTheDesktopViewAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    MainWindow window;
    UserChannel channel;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.boardDocument()->currentPage()->addTextObject(QStringLiteral("lesson"), QStringLiteral("l1"));
    window.documentManager()->setModified(true);
    window.showDesktopMode();
    GraphicsView *view = window.desktopView();
    QTRY_VERIFY(view->isVisible());

    // What a window manager's close or a close of every window does to the desktop view.
    view->close();
    // The close is turned into a question: the view refuses to go and stays visible until the
    // answer is there.
    QTRY_COMPARE(channel.questions.size(), 1);
    QCOMPARE(channel.questions.first().text,
             QStringLiteral("The document has been modified. Do you want to save your changes?"));
    QVERIFY(view->isVisible());
    channel.answerLast(QDialogButtonBox::ButtonRole(answer));
    if (closed) {
        QTRY_VERIFY(!view->isVisible());
        // The main window must not come back in place of the desktop view: discarding here closes
        // everything.
        QVERIFY(!window.isVisible());
    } else {
        QVERIFY(view->isVisible());
        QVERIFY(window.documentManager()->isModified());
        QVERIFY(window.boardDocument()->findObject(QStringLiteral("l1")));
    }
}

void TstKeepWorkClosing::cancelledSaveAtClosingKeepsTheWork_data()
{
    QTest::addColumn<bool>("systemDialog");
    QTest::newRow("the system's save dialog") << true;
    QTest::newRow("the window's own save dialog") << false;
}

void TstKeepWorkClosing::cancelledSaveAtClosingKeepsTheWork()
{
    QFETCH(bool, systemDialog);
    // The two kinds of dialog are cancelled in different ways below, yet must leave the same state
    // behind.
    Settings::instance()->setSystemSaveDialog(systemDialog);
    MainWindow window;
    UserChannel channel;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.boardDocument()->currentPage()->addTextObject(QStringLiteral("unsaved"), QStringLiteral("u1"));
    window.documentManager()->setModified(true);
    bool answered = false;
    if (systemDialog) {
        // Arranged before the question is answered, because that answer is what brings the dialog
        // up.
        answerFileDialog([&answered](QFileDialog *dialog) {
            answered = true;
            dialog->reject();
        });
    }

    window.close();
    // Compared without waiting: the question must already have been put when close() returns.
    QCOMPARE(channel.questions.size(), 1);
    channel.answerLast(QDialogButtonBox::AcceptRole);
    if (systemDialog) {
        QTRY_VERIFY(answered);
    } else {
        // The dialog is created on demand, so the search may return null at first; the check
        // before isVisible guards against that.
        QTRY_VERIFY(window.findChild<SaveFileDialog *>() &&
                    window.findChild<SaveFileDialog *>()->isVisible());
        window.findChild<SaveFileDialog *>()->reject();
    }
    // Escape in the dialog: the program stays open with the work.
    QVERIFY(window.isVisible());
    QVERIFY(window.documentManager()->isModified());
    QVERIFY(window.boardDocument()->findObject(QStringLiteral("u1")));
    // Cancelling is the teacher's own choice and must not be reported as a saving error.
    QVERIFY(channel.messages.isEmpty());

    // A later save is a save, not the end of the program.
    const QString later = m_folders.path(QStringLiteral("later-%1.sorvel").arg(systemDialog));
    QVERIFY(window.saveFile(later));
    // A close still pending from the cancelled attempt would get its chance to run here, and the
    // visibility check after it would fail.
    QCoreApplication::processEvents();
    QVERIFY(window.isVisible());
    QVERIFY(!window.documentManager()->isModified());
    // Closing now ends without a question.
    window.close();
    QTRY_VERIFY(!window.isVisible());
    // The first question left the list when it was answered, so an empty list means that the
    // second close asked nothing.
    QVERIFY(channel.questions.isEmpty());
}

void TstKeepWorkClosing::presentingGivesBackTheTeachersWork_data()
{
    QTest::addColumn<bool>("modified");
    QTest::newRow("unsaved work stays unsaved") << true;
    QTest::newRow("saved work stays saved") << false;
}

void TstKeepWorkClosing::presentingGivesBackTheTeachersWork()
{
    QFETCH(bool, modified);
    MainWindow window;
    UserChannel channel;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    BDocument *board = window.boardDocument();
    // The teacher's stroke, drawn with the pen.
    ToolSelection::instance()->setCurrentTool(ToolSelection::T_PEN_PEN);
    GraphicsView *view = window.boardView();
    // The points are scene coordinates turned into viewport positions, so the stroke lies at the
    // same place on the board whatever the view's scroll and zoom.
    BoardFixture::drag(view->viewport(), view->mapFromScene(QPointF(100, 100)),
                       view->mapFromScene(QPointF(260, 180)), 12);
    QCOMPARE(board->currentPage()->objects().size(), 1);
    // The stroke is followed by its id, since the object itself may be replaced when the board is
    // taken away and restored.
    const QString mine = board->currentPage()->objects().first()->objectId();
    // Set after the stroke, so that the row decides the state to be kept and not the drawing.
    window.documentManager()->setModified(modified);
    ViewController *controller = ViewController::instance();

    // The student's board comes in while the student presents: the teacher's one is kept aside.
    window.saveUndoStateBeforeStudentPromoted();
    BDocument elsewhere(BDocument::Board);
    BObject *shown =
        elsewhere.currentPage()->addTextObject(QStringLiteral("the student's"), QStringLiteral("s1"));
    BProperties shownMap = shown->properties();
    // The text was made in another document and carries that document's page id. It is replaced by
    // the id of the board's current page, so that the update refers to a page the board has.
    shownMap.insert(QString(Keys::PageId), board->currentPage()->pageId());
    controller->onDocumentUpdate({shownMap}, false);
    controller->onDocumentUpdate(controller->getDocumentProperties(), true);
    // Makes sure that the student's object really arrived; otherwise its absence after the restore
    // would prove nothing.
    QVERIFY(board->findObject(QStringLiteral("s1")));

    // The presenting ends.
    window.restoreUndoStateAfterStudentPromoted();
    QVERIFY(board->findObject(mine));
    QVERIFY(!board->findObject(QStringLiteral("s1")));
    // Neither the student's updates nor the restore may alter the flag: modified work still has to
    // be asked about at closing, and saved work must not be.
    QCOMPARE(window.documentManager()->isModified(), modified);
}

QTEST_MAIN(TstKeepWorkClosing)
#include "tst_keepworkclosing.moc"
