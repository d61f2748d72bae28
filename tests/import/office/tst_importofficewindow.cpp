/*
 * Drives ImportOfficeWindow without an importer behind it: the tests call its setters, click its
 * buttons or send it events, then read the child widgets and the signals it emits. Child widgets
 * are found by object name, so renaming one in the form ends the whole program. Where an import
 * may ask something, a QuestionRecorder stands in for the message hub and answers at once, so no
 * dialog blocks the run. A test that needs the import button must enable it after resetAndShow,
 * which disables it.
 */
#include "import/office/importofficewindow.h"

#include "formchild.h"
#include "isolatedfolders.h"
#include "questionrecorder.h"
#include "widgets/customdialogheader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

using ImportSpy = QSignalSpy;

namespace {
// These are compared letter for letter with what the window posts, so a change of wording there
// has to be made here too.
const QString longImport = QStringLiteral("Import may take long time. Continue?");
const QString noSpace =
    QStringLiteral("There is not enought space. This is not accurate estimation. Continue?");
const QString badRange = QStringLiteral("Incorrect import page range.");
} // namespace

// The import window: its form as built, the page range, the questions an import asks before it
// starts and what it emits, closing, dragging and a language change.
class TstImportOfficeWindow : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase first and then the other slots in this order; a slot ending in
    // _data fills the rows for the slot it is named after.
    void initTestCase();
    void builtForm();
    void pageRange_data();
    void pageRange();
    void startingImport_data();
    void startingImport();
    void unreadableResolutionUses150();
    void resetAndShow();
    void opensOverItsOwner();
    void longStatusIsShownWhole_data();
    void longStatusIsShownWhole();
    void closingEmitsCleanUp();
    void draggingKeepsPressedPointUnderCursor();
    void languageChangeKeepsChoices();
};

void TstImportOfficeWindow::initTestCase()
{
    // The settings have to be in place before the first window is built.
    initProgramSettings();
}

void TstImportOfficeWindow::builtForm()
{
    ImportOfficeWindow window;
    QCOMPARE(window.objectName(), QStringLiteral("ImportOfficeWindow"));
    QCOMPARE(window.windowModality(), Qt::ApplicationModal);
    QVERIFY(window.windowFlags().testFlag(Qt::Dialog));
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window.size(), QSize(265, 308));
    QCOMPARE(formChild<CustomDialogHeader>(window, "header")->titleLabel()->text(),
             QStringLiteral("Import Settings"));
    QCOMPARE(formChild<CustomDialogHeader>(window, "header")->height(), 40);
    QStringList resolutions;
    for (int i = 0; i < formChild<QComboBox>(window, "cB_Resolution")->count(); ++i)
        resolutions.append(formChild<QComboBox>(window, "cB_Resolution")->itemText(i));
    // The whole list is compared, so order and number of entries count as well. Other tests pick
    // entries by index: 4 is 150, 7 is 225 and 11 is 600.
    QCOMPARE(resolutions,
             QStringList({"50", "75", "100", "125", "150", "175", "200", "225", "250", "275", "300", "600"}));
    QCOMPARE(formChild<QComboBox>(window, "cB_Resolution")->currentIndex(), 4);
    QVERIFY(formChild<QCheckBox>(window, "cB_FontAliasing")->isChecked());
    QCOMPARE(formChild<QCheckBox>(window, "cB_FontAliasing")->text(), QStringLiteral("Use Font Aliasing"));
    QCOMPARE(formChild<QLabel>(window, "label_Status")->text(), QStringLiteral("Idle"));
    QVERIFY(formChild<QLabel>(window, "label_Status")->wordWrap());
    QCOMPARE(formChild<QPushButton>(window, "pB_Import")->text(), QStringLiteral("Import"));
    QCOMPARE(formChild<QPushButton>(window, "pB_Cancel")->text(), QStringLiteral("Cancel"));
    QCOMPARE(window.freeSpace(), quint64(0));
}

void TstImportOfficeWindow::pageRange_data()
{
    // The first three columns go into setPageRange; the other four are what the form must show
    // afterwards.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("enabled");

    // A count of -1 means the number of pages is not known yet; both boxes then show -1 and the
    // range part is disabled.
    QTest::newRow("no page count yet") << -1 << -1 << -1 << -1 << -1 << -1 << false;
    QTest::newRow("counted pages, from 0 shows 1") << 0 << 12 << 12 << 1 << 12 << 12 << true;
    // Five pages cannot give a range up to 40, so the end box stops at 5 while the start stays at
    // 2.
    QTest::newRow("to beyond the count pulled back") << 2 << 40 << 5 << 2 << 5 << 5 << true;
    QTest::newRow("one page") << 1 << 1 << 1 << 1 << 1 << 1 << true;
}

void TstImportOfficeWindow::pageRange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, count);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, maximum);
    QFETCH(bool, enabled);
    ImportOfficeWindow window;
    // A different range comes first, so the second call has to replace old values and limits. In
    // the row without a count the boxes must go back from 1 to 3 to showing -1, and the range part
    // must be disabled again.
    window.setPageRange(0, 3, 3);
    window.setPageRange(from, to, count);
    QCOMPARE(formChild<QSpinBox>(window, "sB_Range_Start")->value(), start);
    QCOMPARE(formChild<QSpinBox>(window, "sB_Range_End")->value(), end);
    QCOMPARE(formChild<QSpinBox>(window, "sB_Range_Start")->maximum(), maximum);
    QCOMPARE(formChild<QSpinBox>(window, "sB_Range_End")->maximum(), maximum);
    // A spin box clamps its value to its limits, so -1 can show only while the minimum is -1 too;
    // with a known count the lowest page is 1.
    QCOMPARE(formChild<QSpinBox>(window, "sB_Range_Start")->minimum(), count == -1 ? -1 : 1);
    QCOMPARE(formChild<QWidget>(window, "wRangeImport")->isEnabled(), enabled);
}

void TstImportOfficeWindow::startingImport_data()
{
    // The first five columns set up the window and the answer to give; the last three are the
    // questions, the message and whether the import signal comes.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<quint64>("freeSpace");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("imports");

    const quint64 plenty = 1 << 30;
    // A start after the end is refused with a message, without a question, even though the answer
    // would have been yes.
    QTest::newRow("from after to refused")
        << 10 << 3 << 2 << plenty << true << QStringList() << badRange << false;
    QTest::newRow("one page") << 10 << 2 << 2 << plenty << true << QStringList() << QString() << true;
    // What counts is the end minus the start, not the number of pages: 26 - 1 = 25 is the largest
    // difference without a question, although it covers 26 pages.
    QTest::newRow("difference 25 asks nothing")
        << 30 << 1 << 26 << plenty << true << QStringList() << QString() << true;
    QTest::newRow("difference 26 asks about time")
        << 30 << 1 << 27 << plenty << true << QStringList{longImport} << QString() << true;
    QTest::newRow("long import cancelled")
        << 30 << 1 << 27 << plenty << false << QStringList{longImport} << QString() << false;
    // The difference is 25 and the expected need 125, five for each step, which is more than the
    // 100 free. The difference is also too small for the question about time, so one question is
    // expected.
    QTest::newRow("125 bytes over 100 free asks about space, then no more")
        << 30 << 1 << 26 << quint64(100) << true << QStringList{noSpace} << QString() << true;
    QTest::newRow("space question cancelled")
        << 30 << 1 << 26 << quint64(100) << false << QStringList{noSpace} << QString() << false;
    // The difference is 20, so the need is 5 * 20 = 100. That equals the free space, and an equal
    // amount is enough.
    QTest::newRow("just enough space")
        << 30 << 1 << 21 << quint64(100) << true << QStringList() << QString() << true;
    // Without a count there is no range to judge, so even no free space at all raises no question,
    // and the signal carries -1 for both ends.
    QTest::newRow("before the page count, all pages without questions")
        << -1 << -1 << -1 << quint64(0) << true << QStringList() << QString() << true;
}

void TstImportOfficeWindow::startingImport()
{
    QFETCH(int, count);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(quint64, freeSpace);
    QFETCH(bool, answer);
    QFETCH(QStringList, questions);
    QFETCH(QString, message);
    QFETCH(bool, imports);

    // Declared before the window, so the recorder is destroyed after it and its handlers stay in
    // place for the window's whole life.
    QuestionRecorder hub(answer);
    ImportOfficeWindow window;
    ImportSpy imported(&window, &ImportOfficeWindow::import);
    window.setFreeSpace(freeSpace);
    window.resetAndShow();
    window.setPageRange(-1, -1, -1);
    if (count != -1) {
        // The full range comes first, since it raises the limits of the boxes; set earlier, 27
        // would be clamped to the old maximum. The chosen pages then go straight into the boxes,
        // as if typed by the user, which lets a start after the end through to the check.
        window.setPageRange(0, count, count);
        formChild<QSpinBox>(window, "sB_Range_Start")->setValue(from);
        formChild<QSpinBox>(window, "sB_Range_End")->setValue(to);
    }
    // resetAndShow has disabled the button, and a disabled button ignores the click, so this call
    // has to come after it.
    window.isAbleToStartImport(true);
    QTest::mouseClick(formChild<QPushButton>(window, "pB_Import"), Qt::LeftButton);

    QCOMPARE(hub.questions, questions);
    // The hub opens a question over its asker's window, here the import window.
    QCOMPARE(hub.askers.size(), questions.size());
    // Compared by address: the asker has to be this very window.
    for (const QObject *asker : qAsConst(hub.askers))
        QCOMPARE(asker, &window);
    QCOMPARE(hub.messages, message.isEmpty() ? QStringList() : QStringList{message});
    // The window stays open whether the import starts, is refused or is cancelled.
    QVERIFY(window.isVisible());
    QCOMPARE(imported.count(), imports ? 1 : 0);
    if (imports) {
        const QList<QVariant> arguments = imported.takeFirst();
        QCOMPARE(arguments.at(0).toInt(), from);
        QCOMPARE(arguments.at(1).toInt(), to);
        // The form was left as built in these two choices: entry 4 of the resolutions, which is
        // 150, and font aliasing on.
        QCOMPARE(arguments.at(2).toInt(), 150);
        QCOMPARE(arguments.at(3).toBool(), true);
    }
}

void TstImportOfficeWindow::unreadableResolutionUses150()
{
    QuestionRecorder hub;
    ImportOfficeWindow window;
    ImportSpy imported(&window, &ImportOfficeWindow::import);
    // Entry 11 is 600, which differs from the fallback of 150, so the first import shows that the
    // box is really read.
    formChild<QComboBox>(window, "cB_Resolution")->setCurrentIndex(11);
    formChild<QCheckBox>(window, "cB_FontAliasing")->setChecked(false);
    // Called directly, this emits the signal without the button and without a range being set.
    window.continueImportOffice(true);
    QCOMPARE(imported.count(), 1);
    QCOMPARE(imported.at(0).at(2).toInt(), 600);
    QCOMPARE(imported.at(0).at(3).toBool(), false);

    // The text of the chosen entry is replaced by one that is not a number, so the import has to
    // fall back to 150.
    formChild<QComboBox>(window, "cB_Resolution")->setItemText(11, QStringLiteral("many"));
    window.continueImportOffice(true);
    QCOMPARE(imported.count(), 2);
    QCOMPARE(imported.at(1).at(2).toInt(), 150);

    // A refusal emits nothing, so the count stays at 2.
    window.continueImportOffice(false);
    QCOMPARE(imported.count(), 2);
}

void TstImportOfficeWindow::resetAndShow()
{
    ImportOfficeWindow window;
    // The button is enabled and the progress and status are changed first, so that the reset has
    // something to undo.
    window.isAbleToStartImport(true);
    window.setStatus(0, QStringLiteral("Checking"));
    // With minimum and maximum both 0, QProgressBar shows a busy indicator instead of a share
    // done.
    QCOMPARE(formChild<QProgressBar>(window, "prBar_Import")->maximum(), 0);
    window.resetAndShow();
    QVERIFY(window.isVisible());
    QCOMPARE(formChild<QProgressBar>(window, "prBar_Import")->maximum(), 1);
    // One below the minimum is the value QProgressBar has after a reset; it shows no progress,
    // whereas the minimum itself would show 0%.
    QCOMPARE(formChild<QProgressBar>(window, "prBar_Import")->value(),
             formChild<QProgressBar>(window, "prBar_Import")->minimum() - 1);
    QCOMPARE(formChild<QLabel>(window, "label_Status")->text(), QStringLiteral("Idle"));
    QVERIFY(!formChild<QPushButton>(window, "pB_Import")->isEnabled());
}

void TstImportOfficeWindow::opensOverItsOwner()
{
    QWidget owner;
    owner.setGeometry(300, 200, 900, 700);
    owner.show();
    ImportOfficeWindow window(&owner);
    window.resetAndShow();
    // The window has a parent but must still be a top-level window, not a widget drawn inside its
    // owner.
    QVERIFY(window.isWindow());
    // The two centres may differ by 2 pixels in all, x and y added, which leaves room for rounding
    // with odd sizes such as a width of 265.
    QVERIFY2((window.geometry().center() - owner.frameGeometry().center()).manhattanLength() <= 2,
             qPrintable(QStringLiteral("window at %1,%2 size %3x%4")
                            .arg(window.x())
                            .arg(window.y())
                            .arg(window.width())
                            .arg(window.height())));

    // Moved by the user while open, it stays where it was put.
    window.move(10, 20);
    // Showing a window that is already visible must not centre it again.
    window.resetAndShow();
    QCOMPARE(window.pos(), QPoint(10, 20));
}

void TstImportOfficeWindow::longStatusIsShownWhole_data()
{
    // The status texts in the order they are set; the last one must show whole.
    QTest::addColumn<QStringList>("texts");
    // A converter's failure text runs over several lines at the window's width.
    const QString failure =
        QStringLiteral("The document could not be converted: LibreOffice ended without writing "
                       "a PDF of /tmp/some folder/a rather long file name.odt; please close "
                       "LibreOffice and try again.");
    // This text and the next are used together in a row where a short text is replaced by a longer
    // one, so the label has to grow after it was laid out for the short one.
    const QString renderFailure = QStringLiteral(
        "Error during document import. Unable to import Office documen...  close this window and try again");
    const QString importing = QStringLiteral("Importing Office Document ... please wait");
    QTest::newRow("a long text at once") << QStringList{failure};
    QTest::newRow("the renderer's failure after the importing text") << QStringList{importing, renderFailure};
    QTest::newRow("a longer text after a long one")
        << QStringList{QStringLiteral("Pdf info error. The PDF is damaged."), failure};
    // The short text in between lets the layout shrink again, so the second long text has to make
    // the window grow anew.
    QTest::newRow("a long text after Idle, then again")
        << QStringList{QStringLiteral("Idle"), renderFailure, QStringLiteral("Idle"), failure};
}

void TstImportOfficeWindow::longStatusIsShownWhole()
{
    QFETCH(QStringList, texts);
    ImportOfficeWindow window;
    window.resetAndShow();
    // Sizes are meaningful only once the window is really on screen and its layout has run.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLabel *status = formChild<QLabel>(window, "label_Status");
    for (const QString &text : qAsConst(texts)) {
        window.setStatus(1, text);
        // Each text is laid out before the next comes, as in a running import.
        QCoreApplication::sendPostedEvents();
    }
    // heightForWidth gives the height the wrapped text needs at the label's present width, so a
    // smaller label would cut lines off. The check is repeated because the window may take its new
    // size a little later.
    QTRY_VERIFY_WITH_TIMEOUT(status->height() >= status->heightForWidth(status->width()), 5000);
    // A label that is tall enough could still reach past its parent's lower edge and be clipped
    // there.
    QVERIFY(status->geometry().bottom() < status->parentWidget()->height());
    // The window itself has to follow as well: it may not stay smaller than its layout needs.
    QVERIFY(window.height() >= window.minimumSizeHint().height());
}

void TstImportOfficeWindow::closingEmitsCleanUp()
{
    ImportOfficeWindow window;
    // The spy lives through both closings, so the counts add up: 1 after Cancel and 2 after the
    // header's request. Each way of closing must emit the signal once and hide the window.
    QSignalSpy cleanUp(&window, &ImportOfficeWindow::cleanUp);
    window.resetAndShow();
    QTest::mouseClick(formChild<QPushButton>(window, "pB_Cancel"), Qt::LeftButton);
    QCOMPARE(cleanUp.count(), 1);
    QVERIFY(!window.isVisible());

    window.resetAndShow();
    // Signals are public members in Qt 5, so the test can emit the header's request itself instead
    // of looking for its close button.
    emit formChild<CustomDialogHeader>(window, "header")->hideWidgetRequest();
    QCOMPARE(cleanUp.count(), 2);
    QVERIFY(!window.isVisible());
}

void TstImportOfficeWindow::draggingKeepsPressedPointUnderCursor()
{
    ImportOfficeWindow window;
    window.resetAndShow();
    window.move(100, 100);
    // Window systems may apply a move later, and the press below takes its global position from
    // where the window is.
    QTRY_COMPARE(window.pos(), QPoint(100, 100));
    const QPoint press(30, 20);
    // Events go straight to the window with chosen positions, so the real cursor is not involved.
    // sendEvent delivers them before it returns.
    auto send = [&window](QEvent::Type type, QPoint local, QPoint global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    };
    send(QEvent::MouseButtonPress, press, window.mapToGlobal(press), Qt::LeftButton);
    send(QEvent::MouseMove, press + QPoint(50, 40), QPoint(400, 300), Qt::LeftButton);
    // The window's corner must lie at the cursor minus the pressed point: (400, 300) - (30, 20) =
    // (370, 280). The distance moved inside the window plays no part in that.
    QTRY_COMPARE(window.pos(), QPoint(400, 300) - press);
    send(QEvent::MouseButtonRelease, press, QPoint(400, 300), Qt::NoButton);
    // Without a press no move drags.
    send(QEvent::MouseMove, press, QPoint(600, 600), Qt::LeftButton);
    // The last move still reports the left button as held, so the window has to remember the
    // release itself. Were it to drag, it would go to (570, 580).
    QCOMPARE(window.pos(), QPoint(400, 300) - press);
}

void TstImportOfficeWindow::languageChangeKeepsChoices()
{
    ImportOfficeWindow window;
    // Both choices differ from the form's defaults, entry 4 and checked, so a form that was simply
    // filled again would be noticed.
    formChild<QComboBox>(window, "cB_Resolution")->setCurrentIndex(7);
    formChild<QCheckBox>(window, "cB_FontAliasing")->setChecked(false);
    // Made after the choice above, so that the test's own change is not counted.
    QSignalSpy resolution(formChild<QComboBox>(window, "cB_Resolution"),
                          QOverload<int>::of(&QComboBox::currentIndexChanged));
    // The event is sent without installing a translator, so the texts stay as they were and only
    // the handling of the change is tested.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&window, &change);
    QCOMPARE(formChild<QComboBox>(window, "cB_Resolution")->currentIndex(), 7);
    QCOMPARE(formChild<QComboBox>(window, "cB_Resolution")->currentText(), QStringLiteral("225"));
    QVERIFY(!formChild<QCheckBox>(window, "cB_FontAliasing")->isChecked());
    QCOMPARE(formChild<CustomDialogHeader>(window, "header")->titleLabel()->text(),
             QStringLiteral("Import Settings"));
    // Setting the texts again must not report a new resolution, not even one that is put back at
    // once.
    QCOMPARE(resolution.count(), 0);
}

// As the test class is defined here, its moc output is included below; QTEST_MAIN supplies the
// application object the widgets need.
QTEST_MAIN(TstImportOfficeWindow)
#include "tst_importofficewindow.moc"
