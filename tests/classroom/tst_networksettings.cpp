// The classroom network page: locked until the panel password is typed (exactly, letter case
// included), locked again by every load and apply; only a valid IPv4 multicast group replaces
// the heartbeats' group; the new panel password is kept only as its hash.
#include "app/settings/multicastsettings.h"
#include "app/settings/settings.h"
#include "classroom/panels/networksettings.h"
#include "isolatedfolders.h"
#include "widgets/customwidget.h"
#include "widgets/keyboard/keyboard.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

namespace {
// Mixes upper and lower case, so that toLower() in the data table gives a different text,
// "op3n-sesame".
const QString PanelPassword = QStringLiteral("Op3n-Sesame");

// Types into the open password dialog and answers it.
void answerPasswordDialog(NetworkSettings &page, const QString &text, bool accept)
{
    // The dialog has to be open already, through unlockSettings() or changeAccessPassword(). By
    // default a failed check returns from this helper alone: the failure is recorded and the
    // calling test goes on.
    QInputDialog *dialog = page.passwordDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->textEchoMode(), QLineEdit::Password);
    // Replaces the whole text in one call, so that an empty answer is possible too.
    dialog->setTextValue(text);
    // The text is in the dialog either way, so a test can tell whether a cancelled entry still
    // counts.
    if (accept)
        dialog->accept();
    else
        dialog->reject();
}

// Checks nothing about the outcome, since tests also come here with a password that must be
// refused; the caller looks at isLocked() afterwards.
void unlock(NetworkSettings &page, const QString &password = PanelPassword)
{
    page.unlockSettings();
    answerPasswordDialog(page, password, true);
}
} // namespace

// Drives the page through its own widgets and its password dialog, then reads the outcome back
// from the Settings and MulticastSettings singletons. Those outlive each test, so init() puts the
// same password, group and TTL back before every test and data row. A test that edits fields
// follows the order of a user: load, unlock, edit, apply; the apply locks the page, so another
// edit needs another unlock.
class TstNetworkSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void passwordUnlocks_data();
    void passwordUnlocks();
    void applyWhileLockedStoresNothing();
    void groupAddress_data();
    void groupAddress();
    void newPasswordIsKeptAsItsHash();
    void firstPasswordIsChosenWhereNoneIsSet();
    void loadShowsTheValuesAndLocks();
    void addressLabelListsTheOwnAddresses();
    void groupFieldShowsTheAddressAsTyped_data();
    void groupFieldShowsTheAddressAsTyped();
    void passwordDialogTextStandsOut();
    void passwordDialogButtonsStandClearOfTheKeyboardIcon();
    void notesReadAsThisProgram();
};

// Runs once, ahead of the first init(), so that the settings are prepared before any test asks for
// an instance.
void TstNetworkSettings::initTestCase()
{
    initProgramSettings();
}

// Runs before each test and each data row. Without it the TTL of 4 or the new password stored by
// one test would be the starting point of the next.
void TstNetworkSettings::init()
{
    Settings::instance()->setNetworkWidgetPwd(PanelPassword);
    MulticastSettings *multicast = MulticastSettings::instance();
    // The tests that store or try to store something use other values than these (TTL 4 or 7, for
    // example), so that a change can be told from no change.
    multicast->setMulticasting(true);
    multicast->setGroupAddress(QHostAddress(QStringLiteral("239.0.0.1")));
    multicast->setTtl(1);
}

void TstNetworkSettings::passwordUnlocks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("unlocked");
    // How many times the wrong password message is expected, which tells a refusal from an entry
    // that is ignored.
    QTest::addColumn<int>("warnings");
    QTest::newRow("the right password unlocks") << PanelPassword << true << true << 0;
    QTest::newRow("the right password in other letter case is refused")
        << PanelPassword.toLower() << true << false << 1;
    QTest::newRow("a wrong password is refused with a warning") << "guess" << true << false << 1;
    // Leaves the page locked like a wrong password does, but without the warning.
    QTest::newRow("an empty entry does nothing") << "" << true << false << 0;
    // The text is judged however the dialog closes, so a rejected dialog that holds the right
    // password opens the page. Choosing a first password differs: there a cancel discards the
    // text.
    QTest::newRow("cancel after the right password still unlocks") << PanelPassword << false << true << 0;
}

void TstNetworkSettings::passwordUnlocks()
{
    QFETCH(QString, typed);
    QFETCH(bool, accept);
    QFETCH(bool, unlocked);
    QFETCH(int, warnings);
    NetworkSettings page;
    // Made before the dialog is answered, so that a warning the answer raises is among the
    // messages counted at the end.
    UserChannel channel;
    // A page is locked from its construction, before any loadSettings().
    QVERIFY(page.isLocked());
    page.unlockSettings();
    QCOMPARE(page.passwordDialog()->windowTitle(), QStringLiteral("Type password to access settings"));
    answerPasswordDialog(page, typed, accept);
    QCOMPARE(!page.isLocked(), unlocked);
    QCOMPARE(channel.messages.count(QStringLiteral("Warning! Provided password is wrong.")), warnings);
}

void TstNetworkSettings::applyWhileLockedStoresNothing()
{
    NetworkSettings page;
    page.loadSettings();
    // Setters called from code work on widgets that are closed to the user, so all three fields
    // now differ from the stored values and only the lock can keep applySettings() from storing
    // them.
    page.multicastBox()->setChecked(false);
    page.groupEdit()->setText(QStringLiteral("239.1.2.3"));
    page.ttlBox()->setValue(7);
    page.applySettings();
    const MulticastSettings *multicast = MulticastSettings::instance();
    QVERIFY(multicast->isMulticasting());
    QCOMPARE(multicast->groupAddress(), QHostAddress(QStringLiteral("239.0.0.1")));
    QCOMPARE(multicast->ttl(), 1);
}

void TstNetworkSettings::groupAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("a locally scoped group is stored") << "239.1.2.3"
                                                      << "239.1.2.3";
    // Each part is read in base 10: 010 gives 10, not the octal 8, and 000 gives 0, hence
    // 239.10.0.9.
    QTest::newRow("a group typed with padding zeros is read as decimal") << "239.010.000.009"
                                                                         << "239.10.0.9";
    QTest::newRow("an emptied field keeps the previous group") << ""
                                                               << "239.0.0.1";
    QTest::newRow("a unicast address keeps the previous group") << "10.0.0.1"
                                                                << "239.0.0.1";
    QTest::newRow("an incomplete address keeps the previous group") << "239.1"
                                                                    << "239.0.0.1";
    QTest::newRow("a number above 255 keeps the previous group") << "239.300.1.1"
                                                                 << "239.0.0.1";
}

void TstNetworkSettings::groupAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    NetworkSettings page;
    page.loadSettings();
    unlock(page);
    QVERIFY(!page.isLocked());
    // Emptied first, as the keys would otherwise be added to the loaded 239.0.0.1. Key events pass
    // through the field's own limits on input, as a user's typing does.
    page.groupEdit()->clear();
    QTest::keyClicks(page.groupEdit(), typed);
    // Differs from the 1 set in init(), so the check below proves that the apply stored something
    // even in the rows where the group has to stay.
    page.ttlBox()->setValue(4);
    page.applySettings();
    QVERIFY(page.isLocked());
    const MulticastSettings *multicast = MulticastSettings::instance();
    QCOMPARE(multicast->groupAddress(), QHostAddress(stored));
    QCOMPARE(multicast->ttl(), 4);
    // The field shows the group the heartbeats use.
    QCOMPARE(NetworkSettings::multicastGroupFromText(page.groupEdit()->text()), QHostAddress(stored));
}

void TstNetworkSettings::newPasswordIsKeptAsItsHash()
{
    NetworkSettings page;
    page.loadSettings();
    unlock(page);
    // Uses the same passwordDialog() accessor as the unlocking; the window title tells the two
    // dialogs apart.
    page.changeAccessPassword();
    QCOMPARE(page.passwordDialog()->windowTitle(), QStringLiteral("Type new password"));
    answerPasswordDialog(page, QStringLiteral("N3w-Pass"), true);
    page.applySettings();
    QVERIFY(page.isLocked());
    Settings *settings = Settings::instance();
    // A search for the text inside the stored value, rather than a comparison, also catches the
    // plain password with something put before or after it.
    QVERIFY(!settings->networkWidgetPwd().contains(QStringLiteral("N3w-Pass")));
    QVERIFY(settings->networkWidgetPwdMatches(QStringLiteral("N3w-Pass")));
    QVERIFY(!settings->networkWidgetPwdMatches(PanelPassword));
    // The old password no longer opens the page; the new one does.
    unlock(page, PanelPassword);
    // unlock() closed the dialog with the former password, and the page has to stay shut.
    QVERIFY(page.isLocked());
    unlock(page, QStringLiteral("N3w-Pass"));
    QVERIFY(!page.isLocked());
}

// No password is built in: on an installation that set none, the page says so and its Unlock
// chooses the first password; from then on it unlocks with it.
void TstNetworkSettings::firstPasswordIsChosenWhereNoneIsSet()
{
    Settings *settings = Settings::instance();
    // Takes back the password from init() before the page is made and loaded, so that the lock
    // note is the one for an installation without a password.
    settings->setNetworkWidgetPwd(QString());
    NetworkSettings page;
    UserChannel channel;
    page.loadSettings();
    QVERIFY(page.isLocked());
    QVERIFY2(page.lockNote()->text().contains(QStringLiteral("none is set yet")),
             qPrintable(page.lockNote()->text()));
    // Cancelled, or left empty: nothing is chosen.
    page.unlockSettings();
    QCOMPARE(page.passwordDialog()->windowTitle(), QStringLiteral("Type new password"));
    // Rejected with a text in the field: here a cancel counts, and hasNoPassword() must stay true.
    answerPasswordDialog(page, QStringLiteral("Ch0sen"), false);
    QVERIFY(page.isLocked());
    QVERIFY(NetworkSettings::hasNoPassword());
    page.unlockSettings();
    answerPasswordDialog(page, QString(), true);
    QVERIFY(page.isLocked());
    QVERIFY(NetworkSettings::hasNoPassword());
    page.unlockSettings();
    answerPasswordDialog(page, QStringLiteral("Ch0sen"), true);
    // The accepted choice opens the page at once, with no second dialog, and the password already
    // matches before any applySettings().
    QVERIFY(!page.isLocked());
    QVERIFY(settings->networkWidgetPwdMatches(QStringLiteral("Ch0sen")));
    QVERIFY(!settings->networkWidgetPwd().contains(QStringLiteral("Ch0sen")));
    // Covers all three answers so far, so neither the cancel nor the empty entry may raise a
    // message. It is checked before the wrong guess further down.
    QCOMPARE(channel.messages.size(), 0);
    // Locked again, the page now asks for that password.
    page.applySettings();
    QVERIFY(page.isLocked());
    QVERIFY2(page.lockNote()->text().contains(QStringLiteral("press Unlock")),
             qPrintable(page.lockNote()->text()));
    page.unlockSettings();
    QCOMPARE(page.passwordDialog()->windowTitle(), QStringLiteral("Type password to access settings"));
    // Now that a password exists, another text is refused and not taken as a new choice.
    answerPasswordDialog(page, QStringLiteral("guess"), true);
    QVERIFY(page.isLocked());
    unlock(page, QStringLiteral("Ch0sen"));
    QVERIFY(!page.isLocked());
}

void TstNetworkSettings::loadShowsTheValuesAndLocks()
{
    MulticastSettings *multicast = MulticastSettings::instance();
    multicast->setMulticasting(false);
    multicast->setGroupAddress(QHostAddress(QStringLiteral("224.0.0.1")));
    multicast->setTtl(9);
    NetworkSettings page;
    // A new page is locked anyway; only after an unlock does the check below show that
    // loadSettings() locks it.
    unlock(page);
    page.loadSettings();
    QVERIFY(page.isLocked());
    QVERIFY(!page.multicastBox()->isChecked());
    QCOMPARE(NetworkSettings::multicastGroupFromText(page.groupEdit()->text()),
             QHostAddress(QStringLiteral("224.0.0.1")));
    QCOMPARE(page.ttlBox()->value(), 9);
}

void TstNetworkSettings::addressLabelListsTheOwnAddresses()
{
    const QString text = NetworkSettings::addressText();
    QVERIFY(text.startsWith(QStringLiteral("Your IP address is:\n")));
    QVERIFY(!text.contains(QStringLiteral("127.0.0.1")));
    // mid(1) skips the heading. With no address to list, the loop has nothing to check and the
    // test still passes.
    for (const QString &line : text.split(QLatin1Char('\n')).mid(1)) {
        if (!line.isEmpty())
            QVERIFY2(line.contains(QStringLiteral(" : ")), qPrintable(line));
    }
    NetworkSettings page;
    page.show();
    // The label is read only once the page is on the screen, and must then hold the same text as
    // the static addressText().
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.addressLabel()->text(), text);
}

void TstNetworkSettings::groupFieldShowsTheAddressAsTyped_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // An empty "typed" means that no key is sent and the page stays locked, so the row looks at
    // the loaded text alone.
    QTest::newRow("the stored group shows as it reads") << "239.0.0.1"
                                                        << ""
                                                        << "239.0.0.1";
    QTest::newRow("a group typed whole shows as typed") << "239.0.0.1"
                                                        << "224.0.0.251"
                                                        << "224.0.0.251";
    // The a and the b are dropped and the rest is kept, which leaves 239.0.0.1. The field is
    // cleared before the typing, so this is not the stored text left over.
    QTest::newRow("letters are not taken") << "239.0.0.1"
                                           << "239.a0.b0.1"
                                           << "239.0.0.1";
    // The 0 after 239 is dropped, and the dot that follows still ends the first part: 2390.1.2.3
    // becomes 239.1.2.3.
    QTest::newRow("a fourth digit is not taken") << "239.0.0.1"
                                                 << "2390.1.2.3"
                                                 << "239.1.2.3";
}

// The field holds an address a user types and reads: no padding blanks, nothing but digits and
// the dots between them.
void TstNetworkSettings::groupFieldShowsTheAddressAsTyped()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    MulticastSettings::instance()->setGroupAddress(QHostAddress(stored));
    NetworkSettings page;
    page.loadSettings();
    QCOMPARE(page.groupEdit()->text(), stored);
    // displayText() would include the blanks of an input mask where text() leaves them out, so
    // both are compared.
    QCOMPARE(page.groupEdit()->displayText(), stored);
    if (!typed.isEmpty()) {
        unlock(page);
        page.groupEdit()->clear();
        QTest::keyClicks(page.groupEdit(), typed);
    }
    QCOMPARE(page.groupEdit()->displayText(), shown);
    QVERIFY(!page.groupEdit()->displayText().contains(QLatin1Char('_')));
}

// Within the see-through settings page, the password dialog's label is drawn in a colour apart
// from the background behind it (a see-through window shows black).
void TstNetworkSettings::passwordDialogTextStandsOut()
{
    QWidget content;
    // A style sheet passes on to child widgets, so the page and its dialog inherit the transparent
    // background that could make the label unreadable.
    content.setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 0)"));
    auto *page = new NetworkSettings(&content);
    content.resize(500, 400);
    content.show();
    QVERIFY(QTest::qWaitForWindowExposed(&content));
    page->unlockSettings();
    QInputDialog *dialog = page->passwordDialog();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QLabel *label = nullptr;
    for (QLabel *each : dialog->findChildren<QLabel *>()) {
        if (each->text() == QStringLiteral("Panel password:"))
            label = each;
    }
    QVERIFY(label);
    QImage shot(dialog->size(), QImage::Format_ARGB32_Premultiplied);
    // Stands for the black that shows through wherever the dialog paints no background of its own.
    shot.fill(Qt::black);
    dialog->render(&shot);
    const QRect area(label->mapTo(dialog, QPoint()), label->size());
    // One pixel in from the label's corner, taken as the background colour that the others are
    // measured against.
    const QRgb behind = shot.pixel(area.topLeft() + QPoint(1, 1));
    int apart = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // Counts pixels whose grey value is more than 100 away from the background: on black (0) a
        // grey of 120 counts and one of 80 does not. Over 20 such pixels are needed, so a few
        // stray ones do not pass for text.
        for (int x = area.left(); x <= area.right(); ++x)
            apart += qAbs(qGray(shot.pixel(x, y)) - qGray(behind)) > 100 ? 1 : 0;
    }
    QVERIFY2(apart > 20, qPrintable(QString::number(apart)));
    dialog->reject();
}

// The keyboard icon that shows below the focused password field covers neither button, and both
// read their captions whole.
void TstNetworkSettings::passwordDialogButtonsStandClearOfTheKeyboardIcon()
{
    QWidget window;
    Keyboard::instance(&window);
    auto *page = new NetworkSettings(&window);
    window.resize(600, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    page->unlockSettings();
    QInputDialog *dialog = page->passwordDialog();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *field = dialog->findChild<QLineEdit *>();
    QVERIFY(field);
    dialog->activateWindow();
    field->setFocus();
    // The icon follows the focus with a delay, so this polls; its geometry is read only once it is
    // visible.
    QTRY_VERIFY(Keyboard::instance()->isIconVisible());
    const QRect icon = Keyboard::instance()->keyboardIconGeometry();
    const QList<QAbstractButton *> buttons = dialog->findChild<QDialogButtonBox *>()->buttons();
    // Also keeps the loop below from passing because it found no buttons.
    QCOMPARE(buttons.size(), 2);
    for (QAbstractButton *button : buttons) {
        // Button positions are relative to their parent, so they are mapped to screen coordinates
        // before the comparison with the icon.
        const QRect onScreen(button->mapToGlobal(QPoint()), button->size());
        QVERIFY2(!onScreen.intersects(icon),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 under the icon at %6,%7")
                                .arg(button->text())
                                .arg(onScreen.x())
                                .arg(onScreen.y())
                                .arg(onScreen.width())
                                .arg(onScreen.height())
                                .arg(icon.x())
                                .arg(icon.y())));
        const int advance = button->fontMetrics().horizontalAdvance(button->text());
        // The caption in the button's own font has to be narrower than the button, or it would be
        // cut off.
        QVERIFY2(advance < button->width(), qPrintable(button->text()));
    }
    dialog->reject();
}

// The notes speak of this program as it runs here, with no misspelling.
void TstNetworkSettings::notesReadAsThisProgram()
{
    NetworkSettings page;
    QStringList texts;
    // findChildren() searches at every depth, so labels inside group boxes are read too.
    for (QLabel *label : page.findChildren<QLabel *>())
        texts << label->text();
    const QString all = texts.join(QLatin1Char('\n'));
    QVERIFY(all.contains(QStringLiteral("Changes made to network settings require application restart.")));
    QVERIFY(!all.contains(QStringLiteral("settigns")));
    QVERIFY(!all.contains(QStringLiteral("Android")));
}

// Supplies main() with an application object and runs the private slots. The moc include after it
// is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstNetworkSettings)
#include "tst_networksettings.moc"
