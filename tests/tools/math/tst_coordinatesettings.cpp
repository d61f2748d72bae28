// The coordinate-system dialog: the intervals it accepts and emits, the message for the ones it
// refuses, the two boxes acting as one radio group, and the 2D and 3D systems it puts on the page.
#include "boardfixture.h"

#include "app/messages/messagehubentry.h"
#include "app/messages/messagehubform.h"
#include "app/settings/settings.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "tools/math/coordinatesettingswidget.h"
#include "widgets/customcheckbox.h"
#include "widgets/customdialogheader.h"
#include "widgets/customlineedit.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

namespace {

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// The message hub is shared by all tests and can still hold the same text from earlier rows. A
// caller therefore compares the count before and after its own action rather than with a fixed
// number.
int messagesSaying(const QString &text)
{
    int count = 0;
    for (MessageHubEntry *entry : MessageHubForm::instance()->entries()) {
        if (entry->text() == text)
            ++count;
    }
    return count;
}

} // namespace

// The dialog tests build their own dialog, fill its fields and watch the coordSystem signal on
// Apply. systemsReachThePage uses the one dialog the view controller keeps under m_main, whose
// state carries over from row to row.
class TstCoordinateSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void defaultsEmitAUnitSystem();
    void validIntervalsAreEmitted_data();
    void validIntervalsAreEmitted();
    void invalidIntervalsAreRefused_data();
    void invalidIntervalsAreRefused();
    void boxesActAsOneRadioGroup();
    void closeControlsEmitNothing();
    void systemsReachThePage_data();
    void systemsReachThePage();

private:
    QWidget m_main;
};

void TstCoordinateSettings::initTestCase()
{
    initProgramSettings();
    Settings::instance()->setUiScale(1.0);
    m_main.setGeometry(20, 20, 1000, 700);
    Settings::instance()->setMainWindow(&m_main);
    ViewController::instanceWithParent(&m_main);
    // The refusal test reads the hub through instance(), so it is created here, once, with the
    // main window as its parent.
    MessageHubForm::instanceWithParent(&m_main);
    m_main.show();
}

void TstCoordinateSettings::defaultsEmitAUnitSystem()
{
    CoordinateSettingsWidget dialog;
    dialog.show();
    QVERIFY(dialog.box2D()->isChecked());
    QVERIFY(!dialog.box3D()->isChecked());
    for (int axis = 0; axis < 3; ++axis)
        QCOMPARE(dialog.field(axis)->text(), QStringLiteral("1"));
    QVERIFY(dialog.field(2)->isHidden());
    QVERIFY(dialog.label(2)->isHidden());
    QCOMPARE(dialog.header()->titleLabel()->text(), QStringLiteral("Co-ordinate System"));
    QSignalSpy emitted(&dialog, &CoordinateSettingsWidget::coordSystem);
    click(dialog.applyButton());
    QCOMPARE(emitted.count(), 1);
    // The order is kind (0 for 2D, 1 for 3D), X, Y, Z. The hidden Z field still holds "1", yet a
    // 2D system is emitted with 0 for Z.
    QCOMPARE(emitted.first(), (QVariantList{0, 1, 1, 0}));
    QVERIFY(dialog.isHidden());
}

// The three fields are given as X, Y, Z, and the expected list has the kind in front of them.
void TstCoordinateSettings::validIntervalsAreEmitted_data()
{
    QTest::addColumn<bool>("threeD");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QVariantList>("emitted");
    QTest::newRow("a negative interval") << false << QStringList{"-2", "3", "1"} << QVariantList{0, -2, 3, 0};
    // Text that would be refused in 3D does no harm here: in 2D the Z field is not checked, and 0
    // goes out in its place.
    QTest::newRow("the Z field is ignored in 2D")
        << false << QStringList{"2", "5", "abc"} << QVariantList{0, 2, 5, 0};
    QTest::newRow("a 3D system") << true << QStringList{"1", "2", "3"} << QVariantList{1, 1, 2, 3};
    // Fourteen zeros and a 7. The value has to come out as 7; keeping just the leading digits
    // would leave zeros, and a zero interval is refused.
    QTest::newRow("fifteen digits are cut to what an interval can be")
        << false << QStringList{"000000000000007", "1", "1"} << QVariantList{0, 7, 1, 0};
}

void TstCoordinateSettings::validIntervalsAreEmitted()
{
    QFETCH(bool, threeD);
    QFETCH(QStringList, fields);
    QFETCH(QVariantList, emitted);
    CoordinateSettingsWidget dialog;
    dialog.show();
    // The dialog opens in 2D, so the 3D rows have to switch first for the Z field to count.
    if (threeD)
        click(dialog.box3D());
    for (int axis = 0; axis < 3; ++axis)
        dialog.field(axis)->setText(fields.at(axis));
    QSignalSpy spy(&dialog, &CoordinateSettingsWidget::coordSystem);
    click(dialog.applyButton());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first(), emitted);
    QVERIFY(dialog.isHidden());
}

// Each row spoils one field and leaves the others at their default "1", so a refusal can only come
// from the axis named in the row.
void TstCoordinateSettings::invalidIntervalsAreRefused_data()
{
    QTest::addColumn<bool>("threeD");
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("text");
    QTest::newRow("a fraction") << false << 0 << "1.5";
    QTest::newRow("letters") << false << 1 << "abc";
    QTest::newRow("zero") << false << 0 << "0";
    QTest::newRow("empty") << false << 1 << "";
    // The same kind of text in Z passes in 2D, so both Z rows switch to 3D first.
    QTest::newRow("a Z of zero in 3D") << true << 2 << "0";
    QTest::newRow("an empty Z in 3D") << true << 2 << "";
    // Eleven nines are all digits, but the number is beyond 2147483647, the largest 32-bit int. It
    // must be refused and not wrap round to some other interval.
    QTest::newRow("past the integers") << false << 0 << "99999999999";
    QTest::newRow("a sign alone") << false << 0 << "-";
}

void TstCoordinateSettings::invalidIntervalsAreRefused()
{
    QFETCH(bool, threeD);
    QFETCH(int, axis);
    QFETCH(QString, text);
    CoordinateSettingsWidget dialog;
    dialog.show();
    if (threeD)
        click(dialog.box3D());
    dialog.field(axis)->setText(text);
    const QString message = QStringLiteral("Please enter a valid number");
    // Earlier rows leave the same message in the hub, so the count is taken just before Apply.
    const int before = messagesSaying(message);
    QSignalSpy spy(&dialog, &CoordinateSettingsWidget::coordSystem);
    click(dialog.applyButton());
    QCOMPARE(spy.count(), 0);
    // One message for one refusal, even though Apply looks at more than one field.
    QCOMPARE(messagesSaying(message), before + 1);
    QVERIFY(!MessageHubForm::instance()->isModalMode());
    // After a refusal the dialog stays open with the text untouched, so the user can correct it. A
    // valid Apply hides the dialog.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.field(axis)->text(), text);
}

void TstCoordinateSettings::boxesActAsOneRadioGroup()
{
    CoordinateSettingsWidget dialog;
    dialog.show();
    // A click on the box that is already checked must leave it checked; an ordinary check box
    // would go off and leave neither system chosen. The second click on the 3D box below tests the
    // same for the other side.
    click(dialog.box2D());
    QVERIFY(dialog.box2D()->isChecked());
    QVERIFY(!dialog.box3D()->isChecked());
    click(dialog.box3D());
    QVERIFY(dialog.box3D()->isChecked());
    QVERIFY(!dialog.box2D()->isChecked());
    // The Z field and its label follow the 3D box: shown with it, hidden again when 2D is picked.
    QVERIFY(dialog.field(2)->isVisible());
    QVERIFY(dialog.label(2)->isVisible());
    click(dialog.box3D());
    QVERIFY(dialog.box3D()->isChecked());
    QVERIFY(dialog.field(2)->isVisible());
    click(dialog.box2D());
    QVERIFY(dialog.box2D()->isChecked());
    QVERIFY(!dialog.box3D()->isChecked());
    QVERIFY(dialog.field(2)->isHidden());
}

void TstCoordinateSettings::closeControlsEmitNothing()
{
    CoordinateSettingsWidget dialog;
    dialog.show();
    // A value other than the default "1", so the last comparison can tell kept text from a reset.
    dialog.field(0)->setText(QStringLiteral("4"));
    QSignalSpy spy(&dialog, &CoordinateSettingsWidget::coordSystem);
    click(dialog.closeButton());
    QVERIFY(dialog.isHidden());
    // Shown again so that the header's signal has an open dialog to hide. The spy goes on
    // counting, so its zero at the end covers both ways of closing.
    dialog.show();
    emit dialog.header()->hideWidgetRequest();
    QVERIFY(dialog.isHidden());
    QCOMPARE(spy.count(), 0);
    // The fields keep what was typed for the next showing.
    QCOMPARE(dialog.field(0)->text(), QStringLiteral("4"));
}

void TstCoordinateSettings::systemsReachThePage_data()
{
    QTest::addColumn<bool>("threeD");
    QTest::newRow("2D") << false;
    QTest::newRow("3D") << true;
}

void TstCoordinateSettings::systemsReachThePage()
{
    QFETCH(bool, threeD);
    Board board;
    ViewController *controller = ViewController::instance();
    ToolSelection::instance()->selectMathTool(ToolSelection::MMT_COORDINATE_SYSTEM);
    auto *dialog = qobject_cast<CoordinateSettingsWidget *>(
        controller->toolWindow(QStringLiteral("CoordinateSettingsWidget")));
    QVERIFY(dialog);
    QCOMPARE(dialog->parentWidget(), &m_main);
    QTRY_VERIFY(dialog->isVisible());
    // The dialog is shared between the rows and remembers its last box. The click is made only
    // when the wanted system is not the checked one: the 2D row finds 2D already set, the 3D row
    // after it has to switch.
    if (threeD != dialog->box3D()->isChecked())
        click(threeD ? dialog->box3D() : dialog->box2D());
    BPage *page = board.page();
    const int objects = page->objects().size();
    const int steps = board.commandCount();
    click(dialog->applyButton());
    QCOMPARE(page->objects().size(), objects + 1);
    // The new system must be a single undo step; the one undo below relies on it to bring the page
    // back to its old count.
    QCOMPARE(board.commandCount(), steps + 1);
    QCOMPARE(page->objects().last()->objectType(),
             int(threeD ? ToolSelection::T_SHAPE_3DCOORDSYSTEM : ToolSelection::T_SHAPE_2DCOORDSYSTEM));
    QVERIFY(dialog->isHidden());
    board.document->undoStack()->undo();
    QCOMPARE(page->objects().size(), objects);
    ToolSelection::instance()->selectMathTool(ToolSelection::MMT_COORDINATE_SYSTEM);
    // Asking for the tool again brings back the same dialog, with the box as it was at the last
    // Apply.
    QCOMPARE(controller->toolWindow(QStringLiteral("CoordinateSettingsWidget")), dialog);
    QCOMPARE(dialog->box3D()->isChecked(), threeD);
    dialog->hide();
}

QTEST_MAIN(TstCoordinateSettings)
#include "tst_coordinatesettings.moc"
