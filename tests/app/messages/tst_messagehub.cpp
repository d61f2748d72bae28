// The message hub: entries newest on top, answers to the asking object's slot in the form its
// signature names, and the hub's modal mode following the entries that wait.
#include "app/messages/messagehubentry.h"
#include "app/messages/messagehubform.h"
#include "app/services/usermessage.h"
#include "app/settings/settings.h"
#include "isolatedfolders.h"
#include "widgets/customdialogheader.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Drives the one shared message hub by adding entries, clicking their buttons and then looking at
// the entry list, the window state and what the asker received. An asker records each answer in
// one of two lists, depending on which slot the hub called, so a test can tell both the value and
// the form of the answer. Entries reach the hub directly or through the user message functions.
// All tests work on the same hub instance, so whatever a test leaves waiting is answered after it,
// before the next one starts.
class Asker : public QWidget
{
    Q_OBJECT
public:
    QList<bool> accepted;
    QList<int> roles;
public slots:
    void continueCloseEvent(bool value) { accepted.append(value); }
    void finishCloseEvent(QDialogButtonBox::ButtonRole role) { roles.append(int(role)); }
};

// QVERIFY returns from this helper only: with the button missing, the test is marked as failed and
// the null pointer is not used, but the calling test runs on to its next line.
void press(MessageHubEntry *entry, QDialogButtonBox::StandardButton which)
{
    QPushButton *button = entry->buttonBox()->button(which);
    QVERIFY(button);
    button->click();
}
} // namespace

class TstMessageHub : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void newestOnTop();
    void answers_data();
    void answers();
    void lastAnswerHidesTheHub();
    void modalModeFollowsTheWaitingEntries();
    void hidingByTheHeaderKeepsTheEntries();
    void wrappedTextIsNeverCut();
    void hubIsTheUserMessageChannel();
    void laterParentsGetTheSameHub();
    void questionsOpenOverTheAskingWindow_data();
    void questionsOpenOverTheAskingWindow();
};

void TstMessageHub::initTestCase()
{
    initProgramSettings();
    // Asked for here without a parent, ahead of the tests. laterParentsGetTheSameHub depends on
    // this order, as it expects the hub to have no parent.
    MessageHubForm::instance();
}

// Runs after each test. Any button ends an entry, so the first one will do. The entry may leave
// the list only once the event loop runs, hence the wait. A question left open by a test is
// answered here after that test's local asker has been destroyed.
void TstMessageHub::cleanup()
{
    MessageHubForm *hub = MessageHubForm::instance();
    for (MessageHubEntry *entry : hub->entries()) {
        QAbstractButton *button = entry->buttonBox()->buttons().first();
        button->click();
    }
    QTRY_VERIFY(hub->entries().isEmpty());
}

void TstMessageHub::newestOnTop()
{
    MessageHubForm *hub = MessageHubForm::instance();
    // The spy has to exist before the first message, because it counts only signals sent after it
    // was made.
    QSignalSpy available(hub, &MessageHubForm::newMessageAvailable);
    hub->addMessage(QStringLiteral("first"));
    hub->addMessage(QStringLiteral("second"));
    QCOMPARE(hub->entries().size(), 2);
    QCOMPARE(hub->entries().at(0)->text(), QStringLiteral("second"));
    QCOMPARE(hub->entries().at(1)->text(), QStringLiteral("first"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                .match(hub->entries().at(0)->timeText())
                .hasMatch());
    QCOMPARE(available.count(), 2);
    QVERIFY(available.at(1).first().toBool());
    QVERIFY(hub->isVisible());
    // A message added with the text alone is not modal, unlike a question, whose default is modal.
    QVERIFY(!hub->isModalMode());
}

void TstMessageHub::answers_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("role");
    // The flags travel as int because the columns are declared as int; QFETCH needs exactly the
    // declared type, and answers() casts them back.
    const int question = int(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    const int save = int(QDialogButtonBox::Save | QDialogButtonBox::Discard | QDialogButtonBox::Cancel);
    // SLOT() turns the signature into a string, and from that string the hub has to find out
    // whether the receiver wants a bool or a button role.
    const QByteArray boolSlot = SLOT(continueCloseEvent(bool));
    const QByteArray roleSlot = SLOT(finishCloseEvent(QDialogButtonBox::ButtonRole));
    // A role of -1 marks the rows answered through the bool slot. The marker has to be negative,
    // since AcceptRole is 0 and so a real expected value.
    QTest::newRow("Close of a plain message accepts")
        << int(QDialogButtonBox::Close) << int(QDialogButtonBox::Close) << boolSlot << true << -1;
    QTest::newRow("Ok of a question accepts")
        << question << int(QDialogButtonBox::Ok) << boolSlot << true << -1;
    QTest::newRow("Cancel of a question refuses")
        << question << int(QDialogButtonBox::Cancel) << boolSlot << false << -1;
    QTest::newRow("Save answers with the accept role")
        << save << int(QDialogButtonBox::Save) << roleSlot << true << int(QDialogButtonBox::AcceptRole);
    // Here the two results differ in detail: messageFinished carries false, as it does for Cancel,
    // and only the role, DestructiveRole, tells the asker that Discard was pressed.
    QTest::newRow("Discard answers with the destructive role")
        << save << int(QDialogButtonBox::Discard) << roleSlot << false
        << int(QDialogButtonBox::DestructiveRole);
    QTest::newRow("Cancel answers with the reject role")
        << save << int(QDialogButtonBox::Cancel) << roleSlot << false << int(QDialogButtonBox::RejectRole);
}

void TstMessageHub::answers()
{
    QFETCH(int, buttons);
    QFETCH(int, pressed);
    QFETCH(QByteArray, slot);
    QFETCH(bool, accepted);
    QFETCH(int, role);
    MessageHubForm *hub = MessageHubForm::instance();
    QSignalSpy finished(hub, &MessageHubForm::messageFinished);
    Asker asker;
    hub->addMessage(QStringLiteral("Save the lesson?"), false, QDialogButtonBox::StandardButtons(buttons),
                    &asker, slot.constData());
    // The newest entry is on top, so first() is the question just added.
    press(hub->entries().first(), QDialogButtonBox::StandardButton(pressed));
    // Checked without waiting: the signal and the slot call must both have happened by the time
    // click() returns.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), accepted);
    // Exactly one list may hold the answer. Comparing with a list of one value also catches an
    // answer delivered twice, and the other list must stay empty.
    if (role < 0) {
        QCOMPARE(asker.accepted, QList<bool>{accepted});
        QVERIFY(asker.roles.isEmpty());
    } else {
        QCOMPARE(asker.roles, QList<int>{role});
        QVERIFY(asker.accepted.isEmpty());
    }
}

void TstMessageHub::lastAnswerHidesTheHub()
{
    MessageHubForm *hub = MessageHubForm::instance();
    QSignalSpy available(hub, &MessageHubForm::newMessageAvailable);
    hub->addQuestion(QStringLiteral("one"), false);
    hub->addQuestion(QStringLiteral("two"), false);
    // This answers "two", the newest; "one" still waits, so the hub has to stay visible.
    press(hub->entries().first(), QDialogButtonBox::Ok);
    QVERIFY(hub->isVisible());
    QCOMPARE(available.last().first().toBool(), false);
    // The answered entry may stay listed until the event loop runs. Without this wait, first() on
    // the next line could still be "two" instead of "one".
    QTRY_COMPARE(hub->entries().size(), 1);
    press(hub->entries().first(), QDialogButtonBox::Cancel);
    QVERIFY(!hub->isVisible());
}

void TstMessageHub::modalModeFollowsTheWaitingEntries()
{
    MessageHubForm *hub = MessageHubForm::instance();
    hub->addQuestion(QStringLiteral("Close the class?"));
    QVERIFY(hub->isModalMode());
    // The modal look belongs to the entry as well as to the hub: the entry reports itself modal
    // and carries the red colour in its style sheet.
    QVERIFY(hub->entries().first()->isModal());
    QVERIFY(hub->entries().first()->styleSheet().contains(QStringLiteral("rgba(220,0,0,160)")));
    // isVisibleTo() asks whether the button would show along with the hub, so the result comes
    // from the button itself and not from the state of the hub's window.
    QVERIFY(!hub->header()->closeButton()->isVisibleTo(hub));
    QVERIFY(hub->windowFlags() & Qt::WindowStaysOnTopHint);

    hub->addMessage(QStringLiteral("A student joined."));
    // The newest entry decides the mode: a plain message on top of a waiting modal question takes
    // the hub out of modal mode.
    QVERIFY(!hub->isModalMode());
    // In Qt, changing the window flags of a shown widget hides it, so visibility is checked again
    // after each change of mode.
    QVERIFY(hub->isVisible());
    press(hub->entries().first(), QDialogButtonBox::Close);
    // The modal question still waits, so the hub is modal again.
    QVERIFY(hub->isModalMode());
    QVERIFY(hub->isVisible());
    QVERIFY(hub->windowFlags() & Qt::WindowStaysOnTopHint);
}

void TstMessageHub::hidingByTheHeaderKeepsTheEntries()
{
    MessageHubForm *hub = MessageHubForm::instance();
    hub->addMessage(QStringLiteral("kept"));
    // The header's signal is sent directly, standing for the user's click. Hiding is not an
    // answer, so the entry must stay in the list and be joined by the next one.
    emit hub->header()->hideWidgetRequest();
    QTRY_VERIFY(!hub->isVisible());
    QCOMPARE(hub->entries().size(), 1);
    hub->addMessage(QStringLiteral("shown again"));
    QVERIFY(hub->isVisible());
    QCOMPARE(hub->entries().size(), 2);
}

void TstMessageHub::wrappedTextIsNeverCut()
{
    MessageHubForm *hub = MessageHubForm::instance();
    hub->addMessage(QStringLiteral("Student Ann joined the class."));
    hub->addQuestion(
        QStringLiteral("Do you want to save your work before joining a class? The board has changes "
                       "that are not saved yet."),
        false);
    hub->addMessage(QStringLiteral("Vote finished."), false,
                    QDialogButtonBox::Save | QDialogButtonBox::Discard | QDialogButtonBox::Cancel);
    // Label widths are final only after the window has been laid out and shown; before that the
    // height check would work on provisional sizes.
    QVERIFY(QTest::qWaitForWindowExposed(hub));
    for (MessageHubEntry *entry : hub->entries()) {
        auto *label = entry->findChild<QLabel *>(QStringLiteral("textLabel"));
        QVERIFY(label);
        // heightForWidth() gives the height the wrapped text needs at the label's present width. A
        // smaller label would cut off the last lines. The check is repeated because the layout may
        // still be settling.
        QTRY_VERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(entry->text()));
    }
}

void TstMessageHub::hubIsTheUserMessageChannel()
{
    MessageHubForm *hub = MessageHubForm::instance();
    Asker asker;
    UserMessage::post(QStringLiteral("The lesson was saved."));
    QCOMPARE(hub->entries().first()->text(), QStringLiteral("The lesson was saved."));
    UserMessage::ask(QStringLiteral("Close the class?"), &asker, SLOT(continueCloseEvent(bool)));
    QVERIFY(hub->isModalMode());
    // No buttons were named in this question, so its default set must contain Ok.
    press(hub->entries().first(), QDialogButtonBox::Ok);
    QCOMPARE(asker.accepted, QList<bool>{true});
    UserMessage::ask(QStringLiteral("Save changes?"),
                     QDialogButtonBox::Save | QDialogButtonBox::Discard | QDialogButtonBox::Cancel, &asker,
                     SLOT(finishCloseEvent(QDialogButtonBox::ButtonRole)));
    // The entry answered before may still be listed, but the new question stands above it, so
    // first() is the right one.
    press(hub->entries().first(), QDialogButtonBox::Discard);
    QCOMPARE(asker.roles, QList<int>{int(QDialogButtonBox::DestructiveRole)});
}

void TstMessageHub::laterParentsGetTheSameHub()
{
    QWidget parent;
    // Had the hub taken this parent, it would be deleted with it at the end of the test, and the
    // later tests would use a dead object.
    QCOMPARE(MessageHubForm::instanceWithParent(&parent), MessageHubForm::instance());
    QVERIFY(!MessageHubForm::instance()->parent());
}

void TstMessageHub::questionsOpenOverTheAskingWindow_data()
{
    // Where the asker's window stands, as an offset of its centre from the centre of the screen,
    // and where the hub's centre is expected: over that window, in the middle of the screen, or
    // where it stood before the question.
    QTest::addColumn<QString>("asker");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QPoint>("askerCentre");
    QTest::addColumn<QString>("hubStands");

    QTest::newRow("a window in the middle") << "window"
                                            << "channel" << QPoint(0, 0) << "over the window";
    QTest::newRow("a window off the middle") << "window"
                                             << "channel" << QPoint(60, 45) << "over the window";
    QTest::newRow("a widget inside a window asks for its window")
        << "child"
        << "channel" << QPoint(-50, 40) << "over the window";
    QTest::newRow("a window far off the screen leaves the hub on the screen")
        << "window"
        << "channel" << QPoint(-5000, -5000) << "in the middle of the screen";
    QTest::newRow("a hidden window leaves the hub where it was")
        << "hidden"
        << "channel" << QPoint(60, 45) << "where it was";
    QTest::newRow("an asker that is no widget leaves the hub where it was")
        << "object"
        << "channel" << QPoint(60, 45) << "where it was";
    QTest::newRow("asked through the hub's own slot") << "window"
                                                      << "hub" << QPoint(50, -40) << "over the window";
}

void TstMessageHub::questionsOpenOverTheAskingWindow()
{
    QFETCH(QString, asker);
    QFETCH(QString, path);
    QFETCH(QPoint, askerCentre);
    QFETCH(QString, hubStands);

    MessageHubForm *hub = MessageHubForm::instance();
    const QRect screen = Settings::instance()->currentScreenAvailableGeometry();
    // The hub starts 30 left of and 20 above the screen's centre, away from each asker position in
    // the table. Staying put, centring on the screen and moving over the window therefore give
    // clearly different results; even the centre of the screen is 50 away, against a tolerance of
    // 2.
    hub->move(screen.center() + QPoint(-30, -20) - QPoint(hub->width() / 2, hub->height() / 2));
    const QPoint before = hub->geometry().center();

    Asker window;
    window.resize(265, 308);
    window.move(screen.center() + askerCentre - QPoint(window.width() / 2, window.height() / 2));
    auto *child = new QWidget(&window);
    child->setGeometry(20, 200, 100, 40);
    QObject plain;
    // For the hidden case the window has its size and place but is not shown, so its geometry
    // could be followed by mistake. In the "object" case the window is visible, yet the receiver
    // has no tie to it.
    if (asker != QLatin1String("hidden")) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QObject *receiver = &window;
    if (asker == QLatin1String("child"))
        receiver = child;
    else if (asker == QLatin1String("object"))
        receiver = &plain;

    if (path == QLatin1String("hub"))
        hub->addQuestion(QStringLiteral("Import the whole file?"), &window, SLOT(continueCloseEvent(bool)));
    else
        UserMessage::ask(QStringLiteral("Import the whole file?"), receiver, SLOT(continueCloseEvent(bool)));
    QTRY_VERIFY(hub->isVisible());

    QPoint expected = before;
    if (hubStands == QLatin1String("over the window"))
        expected = window.geometry().center();
    else if (hubStands == QLatin1String("in the middle of the screen"))
        expected = screen.center();
    const QPoint centre = hub->geometry().center();
    // Halving whole pixels can shift a centre by one on each axis. For a height of 308 the window
    // is moved up by 154, but center() lies 153 below its top, one pixel above the point aimed at.
    QVERIFY2((centre - expected).manhattanLength() <= 2,
             qPrintable(QStringLiteral("hub centre at (%1, %2), expected (%3, %4)")
                            .arg(centre.x())
                            .arg(centre.y())
                            .arg(expected.x())
                            .arg(expected.y())));
    // The entire hub must fit, not just its centre, which matters for the window placed 5000
    // pixels away.
    QVERIFY(screen.contains(hub->geometry()));
}

QTEST_MAIN(TstMessageHub)
#include "tst_messagehub.moc"
