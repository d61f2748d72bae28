// The manual connection dialog: both fields are needed, the address is remembered for the next
// time, and the teacher id goes on exactly as typed.
#include "app/settings/settings.h"
#include "classroom/panels/newclassdialog.h"
#include "isolatedfolders.h"
#include "widgets/customlineedit.h"

#include <QSignalSpy>
#include <QtTest>

// Fills in the dialog's address and id fields, confirms with the OK button or the Return key, and
// watches the addNewClass signal with a spy made before the confirmation. A confirmed entry sends
// the address and the id in that order, hides the dialog and stores the address in Settings; an
// incomplete one does none of this. As that stored address outlives the dialog, init() clears it
// before every test and data row.
class TstNewClassDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void bothFieldsAreNeeded_data();
    void bothFieldsAreNeeded();
    void theAddressIsRememberedAndTheIdKeepsItsCase();
    void enterInTheIdFieldAddsTheTeacher();
};

void TstNewClassDialog::initTestCase()
{
    initProgramSettings();
}

void TstNewClassDialog::init()
{
    Settings::instance()->setClassIP(QString());
}

void TstNewClassDialog::bothFieldsAreNeeded_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("id");
    QTest::newRow("no address") << QString() << QStringLiteral("a1b2c3");
    QTest::newRow("no teacher id") << QStringLiteral("10.0.0.7") << QString();
}

void TstNewClassDialog::bothFieldsAreNeeded()
{
    QFETCH(QString, address);
    QFETCH(QString, id);
    QWidget panel;
    // Owned by the panel, which deletes it when the test returns.
    auto *dialog = new NewClassDialog(&panel);
    dialog->showDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QSignalSpy added(dialog, &NewClassDialog::addNewClass);
    dialog->teacherIpEdit()->setText(address);
    dialog->teacherIdEdit()->setText(id);
    // The button is a CustomWidget found by its object name, so it is pressed with a mouse event
    // at its centre.
    QTest::mouseClick(dialog->findChild<CustomWidget *>(QStringLiteral("buttonOk")), Qt::LeftButton);
    QCOMPARE(added.count(), 0);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->teacherIpEdit()->text(), address);
    QCOMPARE(dialog->teacherIdEdit()->text(), id);
    // Holds for the second row too, where an address was given: without an id it is not
    // remembered.
    QVERIFY(Settings::instance()->classIP().isEmpty());
}

void TstNewClassDialog::theAddressIsRememberedAndTheIdKeepsItsCase()
{
    QWidget panel;
    auto *dialog = new NewClassDialog(&panel);
    // Having a parent would make it a part of the panel; the flag makes it a window of its own.
    QCOMPARE(dialog->windowFlags() & Qt::Window, Qt::Window);
    dialog->showDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QVERIFY(dialog->teacherIpEdit()->text().isEmpty());
    QSignalSpy added(dialog, &NewClassDialog::addNewClass);
    QTest::keyClicks(dialog->teacherIpEdit(), QStringLiteral("10.0.0.7"));
    QTest::keyClicks(dialog->teacherIdEdit(), QStringLiteral("AbC9eF"));
    QTest::mouseClick(dialog->findChild<CustomWidget *>(QStringLiteral("buttonOk")), Qt::LeftButton);
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(0).toString(), QStringLiteral("10.0.0.7"));
    QCOMPARE(added.at(0).at(1).toString(), QStringLiteral("AbC9eF"));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(Settings::instance()->classIP(), QStringLiteral("10.0.0.7"));

    // Shown a second time, the same dialog offers the stored address but starts with an empty id.
    dialog->showDialog();
    QCOMPARE(dialog->teacherIpEdit()->text(), QStringLiteral("10.0.0.7"));
    QVERIFY(dialog->teacherIdEdit()->text().isEmpty());
}

void TstNewClassDialog::enterInTheIdFieldAddsTheTeacher()
{
    QWidget panel;
    auto *dialog = new NewClassDialog(&panel);
    dialog->showDialog();
    QSignalSpy added(dialog, &NewClassDialog::addNewClass);
    dialog->teacherIpEdit()->setText(QStringLiteral("10.0.0.8"));
    QTest::keyClicks(dialog->teacherIdEdit(), QStringLiteral("d4e5f6"));
    // Return in the id field takes the place of the OK click, and must send the signal exactly
    // once.
    QTest::keyClick(dialog->teacherIdEdit(), Qt::Key_Return);
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(1).toString(), QStringLiteral("d4e5f6"));
}

QTEST_MAIN(TstNewClassDialog)
#include "tst_newclassdialog.moc"
