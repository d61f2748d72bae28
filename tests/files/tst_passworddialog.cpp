/*
 * Operates a modal prompt from inside its own event loop. prompt() does not return until the
 * dialog ends, so a test first queues a zero timer and only then calls it; the timer fires inside
 * the loop and types, clicks, closes or looks at the dialog. The two calls cannot be swapped,
 * because nothing would then end the dialog.
 */
#include "files/passworddialog.h"
#include "isolatedfolders.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
enum DialogAction { TypeAndAccept, AcceptEmpty, Cancel, Close };

// Acts on the dialog once its modal loop runs.
void actLater(PasswordDialog *dialog, DialogAction action, const QString &typed)
{
    // The lambda copies its values because actLater has returned by the time it runs. With the
    // dialog as context, the call is dropped should the dialog be destroyed first.
    QTimer::singleShot(0, dialog, [=] {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        switch (action) {
        case TypeAndAccept:
            QTest::keyClicks(edit, typed);
            buttons->button(QDialogButtonBox::Ok)->click();
            break;
        case AcceptEmpty:
            buttons->button(QDialogButtonBox::Ok)->click();
            break;
        case Cancel:
            // Text is typed before cancelling, so the row shows that it is discarded and not
            // returned.
            QTest::keyClicks(edit, typed);
            buttons->button(QDialogButtonBox::Cancel)->click();
            break;
        case Close:
            dialog->close();
            break;
        }
    });
}
} // namespace

class TstPasswordDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void promptReturnsWhatWasTyped_data();
    void promptReturnsWhatWasTyped();
    void formIsAModalPasswordField();
    void centresOnItsParent();
};

void TstPasswordDialog::initTestCase()
{
    // An unparented dialog asks the settings store for the main window's screen.
    QVERIFY(IsolatedFolders::forProgram().isValid());
}

void TstPasswordDialog::promptReturnsWhatWasTyped_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("isNull");
    QTest::newRow("typed password and OK") << int(TypeAndAccept) << "geheim 42"
                                           << "geheim 42" << false;
    QTest::newRow("OK with nothing typed is an empty password") << int(AcceptEmpty) << ""
                                                                << "" << false;
    QTest::newRow("Cancel gives no password") << int(Cancel) << "geheim" << QString() << true;
    QTest::newRow("closing gives no password") << int(Close) << "" << QString() << true;
}

void TstPasswordDialog::promptReturnsWhatWasTyped()
{
    QFETCH(int, action);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(bool, isNull);
    PasswordDialog dialog;
    // A second prompt starts from an empty field.
    for (int round = 0; round < 2; ++round) {
        // Were the text of the first round kept, the second would return "geheim 42geheim 42".
        actLater(&dialog, DialogAction(action), typed);
        const QString password = dialog.prompt(QStringLiteral("This file is encrypted. Enter password:"));
        QCOMPARE(password, result);
        // An empty and a null QString compare equal, so this separate check tells an accepted
        // empty password from a refusal.
        QCOMPARE(password.isNull(), isNull);
    }
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label"))->text(),
             QStringLiteral("This file is encrypted. Enter password:"));
}

void TstPasswordDialog::formIsAModalPasswordField()
{
    PasswordDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Password Protection?"));
    QCOMPARE(dialog.size(), QSize(281, 111));
    QVERIFY(dialog.isModal());
    QVERIFY(!dialog.isSizeGripEnabled());
    // Without a parent the dialog stays on top of other windows; with one, as below, the flag must
    // be absent.
    QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->echoMode(), QLineEdit::Password);

    QWidget parent;
    PasswordDialog child(&parent);
    QVERIFY(!(child.windowFlags() & Qt::WindowStaysOnTopHint));
}

void TstPasswordDialog::centresOnItsParent()
{
    QWidget parent;
    // Odd sizes give halves of .5, which makes the truncation visible: the dialog is 281 by 111,
    // so 140.5 and 55.5 become 140 and 55 and its corner lands on 360, 295.
    parent.setGeometry(100, 50, 801, 601);
    PasswordDialog dialog(&parent);
    QPoint seen;
    QTimer::singleShot(0, &dialog, [&] {
        // The position is read while the dialog is up, and reject() then ends the loop so that
        // prompt() returns.
        seen = dialog.pos();
        dialog.reject();
    });
    dialog.prompt(QStringLiteral("?"));
    // Centre 500.5, 350.5 truncated to 500, 350; then minus half the dialog, truncated.
    QCOMPARE(seen, QPoint(500 - 140, 350 - 55));
}

QTEST_MAIN(TstPasswordDialog)
#include "tst_passworddialog.moc"
