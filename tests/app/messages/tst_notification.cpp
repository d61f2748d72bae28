// Notification pop-ups: icon and title of each kind, the stack at the right edge of the
// screen, columns, popups moving up when one ends, the time-out, the UI scale and switching
// the service off; a few at once with the rest waiting, notices of one group told as one, and
// pop-ups that never take the input meant for the board.
#include "app/messages/notification.h"
#include "app/messages/notificationwidget.h"
#include "app/settings/settings.h"
#include "isolatedfolders.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {
// Sends notices to the one notification service and inspects the pop-ups it lists: their labels
// and icons, place, window flags and life time, and how many notices wait. The list runs from the
// oldest pop-up to the newest, and as pop-ups delete themselves on closing, tests watch them
// through guarded pointers and let the event loop run before counting again. The service, the
// settings and the application font are shared by all tests, so each test has to leave them as it
// found them, partly with the help of the common cleanup.
QLabel *label(NotificationWidget *popup, const char *name)
{
    return popup->findChild<QLabel *>(QString::fromLatin1(name));
}

// A label without a pixmap gives a null image, so a missing icon shows up as a failed comparison
// and not as a crash.
QImage iconImage(NotificationWidget *popup)
{
    const QPixmap *pixmap = label(popup, "labelIcon")->pixmap();
    return pixmap ? pixmap->toImage() : QImage();
}
} // namespace

// Stands for a classroom peer that reports errors from its own thread.
class ErrorSource : public QObject
{
    Q_OBJECT

signals:
    // The strings are passed by value and QString is known to Qt's meta-type system, so the
    // arguments can be stored in a queued call and outlive the emitting thread.
    void errorNotification(QString title, QString message);
};

class TstNotification : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void kindChoosesTheIcon_data();
    void kindChoosesTheIcon();
    void infoMessageIsTitledInformation();
    void longTitleIsElidedMessageWraps();
    void wrappedMessageIsShownWhole_data();
    void wrappedMessageIsShownWhole();
    void titleThatFitsIsShownWhole_data();
    void titleThatFitsIsShownWhole();
    void popupsStackAtTheRightEdge();
    void fullColumnOpensOneToTheLeft();
    void endingPopupMakesRoomForTheOnesBelow();
    void popupsTakeNoInput();
    void aFewShowAtOnceTheRestWait();
    void groupedNoticesAreToldAsOne_data();
    void groupedNoticesAreToldAsOne();
    void errorsOfOneTitleAreToldAsOne();
    void newestPopupEndingLeavesItsPlaceToTheNext();
    void popupClosesItselfAfterFiveSeconds();
    void popupFollowsTheUiScale();
    void errorSignalsOfOtherThreadsArriveQueued();
    // Qt Test runs the slots in the order they are declared. New tests go above this one, as the
    // service stays off after it.
    void disabledServiceShowsNothing();

private:
    Notification *service() { return Notification::instance(); }
    // The available geometry leaves out task bars and the like; the expected places are all worked
    // out from it.
    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // Held as a member because a local in initTestCase() would be destroyed before the first test
    // runs.
    std::unique_ptr<IsolatedFolders> m_folders;
};

void TstNotification::initTestCase()
{
    m_folders = std::make_unique<IsolatedFolders>();
    // Applied before the settings are first asked for, so that the settings object is not created
    // ahead of the folders.
    m_folders->apply();
    Settings::instance();
}

// Runs after each test, also after a failed one. The order matters: the pop-ups are removed first,
// then the deletions they posted are carried out at once, so none is left to happen in the middle
// of the next test. The scale goes back to 1.0 last. The application font is not restored here.
void TstNotification::cleanup()
{
    service()->removeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Settings::instance()->setUiScale(1.0);
}

void TstNotification::kindChoosesTheIcon_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("icon");
    QTest::newRow("info") << 0 << "info";
    QTest::newRow("warning") << 1 << "warning";
    QTest::newRow("critical") << 2 << "critical";
    // Kinds 0, 1 and 2 have icons of their own; a number above or below that range must fall back
    // to info and not fail.
    QTest::newRow("an unknown kind is info") << 7 << "info";
    QTest::newRow("a negative kind is info") << -1 << "info";
}

void TstNotification::kindChoosesTheIcon()
{
    QFETCH(int, kind);
    QFETCH(QString, icon);
    service()->notify(kind, QStringLiteral("Title"), QStringLiteral("Message"));
    QCOMPARE(service()->popups().size(), 1);
    const QImage expected(QStringLiteral(":/notifyIcons/icons/notification/%1.png").arg(icon));
    // Without this check a wrong resource path would give a null image, which could equal the null
    // image of a pop-up without an icon.
    QVERIFY(!expected.isNull());
    // Images of different pixel formats do not compare as equal even when they look the same, so
    // the file's image is first converted to the format that came out of the pixmap.
    QCOMPARE(iconImage(service()->popups().first()),
             expected.convertToFormat(iconImage(service()->popups().first()).format()));
}

void TstNotification::infoMessageIsTitledInformation()
{
    service()->infoMessage(QStringLiteral("Saved."));
    NotificationWidget *popup = service()->popups().first();
    QCOMPARE(label(popup, "labelTitle")->text(), QStringLiteral("Information"));
    QCOMPARE(label(popup, "labelMessage")->text(), QStringLiteral("Saved."));
    QCOMPARE(iconImage(popup), QImage(QStringLiteral(":/notifyIcons/icons/notification/info.png"))
                                   .convertToFormat(iconImage(popup).format()));

    service()->infoNotification(QStringLiteral("Class"), QStringLiteral("Opened."));
    // New pop-ups are added at the end of the list, so the second notice is at index 1.
    QCOMPARE(label(service()->popups().at(1), "labelTitle")->text(), QStringLiteral("Class"));
}

void TstNotification::longTitleIsElidedMessageWraps()
{
    const QString title(80, QLatin1Char('T'));
    // 39 characters repeated six times give 234, far more than one line holds. Only the title may
    // be shortened; the message has to come back unchanged, including its last space.
    const QString message = QStringLiteral("A long message that is never shortened ").repeated(6);
    service()->notify(1, title, message);
    NotificationWidget *popup = service()->popups().first();
    const QString shown = label(popup, "labelTitle")->text();
    // U+2026 is the single ellipsis character that Qt puts where it cuts a text.
    QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
    QVERIFY(shown.size() < title.size());
    QCOMPARE(label(popup, "labelMessage")->text(), message);
    QVERIFY(label(popup, "labelMessage")->wordWrap());

    // A title that fits must not be touched, even next to a message that wraps.
    service()->notify(1, QStringLiteral("Short"), message);
    QCOMPARE(label(service()->popups().at(1), "labelTitle")->text(), QStringLiteral("Short"));
}

void TstNotification::wrappedMessageIsShownWhole_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("one line") << QStringLiteral("Saved.");
    QTest::newRow("three lines") << QStringLiteral("Error: Error while communicating with server");
    QTest::newRow("many lines") << QStringLiteral("A long message that is never shortened ").repeated(6);
}

void TstNotification::wrappedMessageIsShownWhole()
{
    QFETCH(QString, message);
    service()->infoNotification(QStringLiteral("DropBox"), message);
    NotificationWidget *popup = service()->popups().first();
    QLabel *shown = label(popup, "labelMessage");
    QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), 5000);
    // Every wrapped line of the message lies inside the pop-up.
    QVERIFY2(shown->height() >= shown->heightForWidth(shown->width()),
             qPrintable(
                 QStringLiteral("%1 < %2").arg(shown->height()).arg(shown->heightForWidth(shown->width()))));
    // bottom() is the last pixel row of the label, counted from 0 in its parent, so it must be
    // strictly less than the height: in a pop-up 63 high the last usable row is 62.
    QVERIFY(shown->geometry().bottom() < popup->height());
}

void TstNotification::titleThatFitsIsShownWhole_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<double>("uiScale");
    QTest::newRow("in the program's own font size") << 16 << 1.0;
    QTest::newRow("in the program's font on a scaled screen") << 16 << 1.5;
    QTest::newRow("in a small font") << 9 << 1.0;
}

void TstNotification::titleThatFitsIsShownWhole()
{
    QFETCH(int, pointSize);
    QFETCH(double, uiScale);
    // The font belongs to the whole application and cleanup() does not reset it, so it is kept
    // here to be put back.
    const QFont before = QApplication::font();
    QFont font = before;
    font.setPointSize(pointSize);
    // Font and scale are both set before the notices are sent, because the pop-ups take their
    // measures when they are made.
    QApplication::setFont(font);
    Settings::instance()->setUiScale(uiScale);
    service()->infoMessage(QStringLiteral("3 students joined"));
    service()->errorNotification(QStringLiteral("Network error"), QStringLiteral("Connection lost."));
    // Put back before the comparisons: a failing QCOMPARE leaves the function at once, and the
    // changed font would then spill over into the later tests.
    QApplication::setFont(before);
    Settings::instance()->setUiScale(1.0);
    QCOMPARE(label(service()->popups().at(0), "labelTitle")->text(), QStringLiteral("Information"));
    QCOMPARE(label(service()->popups().at(1), "labelTitle")->text(), QStringLiteral("Network error"));
}

void TstNotification::popupsStackAtTheRightEdge()
{
    for (int i = 0; i < 3; ++i)
        service()->notify(0, QStringLiteral("Title %1").arg(i), QStringLiteral("Message"));
    const QVector<NotificationWidget *> popups = service()->popups();
    QCOMPARE(popups.size(), 3);
    const QRect area = available();
    // Each pop-up is 63 high with a gap of 5, so the tops lie at 5, 73 and 141 below the top of
    // the area. The left edge is 335 left of the area's right() value: with right() at 1919 that
    // is 1584.
    int y = area.top() + 5;
    for (NotificationWidget *popup : popups) {
        QVERIFY(popup->isVisible());
        QVERIFY(popup->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(popup->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(popup->size(), QSize(330, 63));
        QCOMPARE(popup->pos(), QPoint(area.right() - (popup->width() + 5), y));
        // Columns are counted from 1, starting at the right edge.
        QCOMPARE(popup->property("columnProperty").toInt(), 1);
        y += popup->height() + 5;
    }
}

void TstNotification::fullColumnOpensOneToTheLeft()
{
    // Large pop-ups, so that a column holds fewer of them than may show at once.
    const QRect area = available();
    // Makes a pop-up as high as the area divided by half less than the limit, so the allowed
    // number can't fit in one column. If the limit were 4 and the area 1050 high, a pop-up would
    // be about 300 high, and three would fit.
    const double scale = (double(area.height()) / (Notification::MaximumShown - 0.5)) / 63.0;
    Settings::instance()->setUiScale(scale);
    // Cut down to whole pixels, not rounded, to match the sizes the pop-ups really get.
    const int height = int(63 * scale);
    const int width = int(330 * scale);
    // Each pop-up takes its height plus a gap of 5, and one more gap is left at the top. In the
    // example above this is 1045 / 305, which gives 3.
    const int perColumn = (area.height() - 5) / (height + 5);
    QVERIFY(perColumn < Notification::MaximumShown);
    // The loop includes perColumn itself and so sends one notice more than a column holds. As
    // perColumn is below the limit, that extra one is shown and does not wait.
    for (int i = 0; i <= perColumn; ++i)
        service()->notify(0, QString(), QStringLiteral("Message %1").arg(i));
    const QVector<NotificationWidget *> popups = service()->popups();
    QCOMPARE(popups.size(), perColumn + 1);
    NotificationWidget *lastInFirst = popups.at(perColumn - 1);
    QVERIFY(lastInFirst->geometry().bottom() <= area.bottom());
    QCOMPARE(lastInFirst->property("columnProperty").toInt(), 1);
    NotificationWidget *overflow = popups.last();
    QCOMPARE(overflow->property("columnProperty").toInt(), 2);
    // The second column is one pop-up width and one gap further left, and starts again at the top
    // of the area.
    QCOMPARE(overflow->pos(), QPoint(area.right() - 2 * (width + 5), area.top() + 5));
}

void TstNotification::endingPopupMakesRoomForTheOnesBelow()
{
    for (int i = 0; i < 3; ++i)
        service()->notify(0, QStringLiteral("Title %1").arg(i), QStringLiteral("Message"));
    QVector<NotificationWidget *> popups = service()->popups();
    const QPoint secondPlace = popups.at(1)->pos();
    // A guarded pointer turns null when the pop-up is deleted. The plain pointer at index 1 of the
    // copied list dangles from then on and must not be used again.
    QPointer<NotificationWidget> second = popups.at(1);
    NotificationWidget *third = popups.at(2);

    second->close();
    QTRY_VERIFY(second.isNull());
    // The remaining two keep their order, and the third has moved up into the free place.
    QCOMPARE(service()->popups(), (QVector<NotificationWidget *>{popups.at(0), third}));
    QCOMPARE(third->pos(), secondPlace);

    // The next one goes below the last one shown.
    service()->notify(0, QStringLiteral("Next"), QStringLiteral("Message"));
    // With the third now in the second place, the next pop-up belongs 68 lower, which is where the
    // third stood before.
    QCOMPARE(service()->popups().last()->pos(), QPoint(secondPlace.x(), secondPlace.y() + 63 + 5));
}

void TstNotification::popupsTakeNoInput()
{
    service()->notify(0, QStringLiteral("Over the board"), QStringLiteral("Message"));
    QPointer<NotificationWidget> popup = service()->popups().first();
    // The window system passes pen, touch and mouse through it, and it never takes the focus.
    QVERIFY(popup->windowFlags() & Qt::WindowTransparentForInput);
    QVERIFY(popup->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    QVERIFY(popup->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(popup->testAttribute(Qt::WA_ShowWithoutActivating));
    // A click that reaches it anyway leaves it to its timer.
    QTest::mouseClick(popup, Qt::LeftButton);
    // Had the click closed the pop-up, its deletion would only be posted. Carrying out posted
    // deletions now makes the guarded pointer null in that case, so the next check can see it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!popup.isNull());
    QCOMPARE(service()->popups().size(), 1);
}

void TstNotification::aFewShowAtOnceTheRestWait()
{
    // Three more than can be shown and wait together, so exactly three notices have to be dropped.
    const int count = Notification::MaximumShown + Notification::MaximumWaiting + 3;
    for (int i = 0; i < count; ++i)
        service()->notify(0, QStringLiteral("Title %1").arg(i), QStringLiteral("Message %1").arg(i));
    QCOMPARE(service()->popups().size(), Notification::MaximumShown);
    // The oldest waiting ones made room for the newest.
    QCOMPARE(service()->waitingCount(), Notification::MaximumWaiting);
    const QPoint firstPlace = service()->popups().first()->pos();
    QPointer<NotificationWidget> first = service()->popups().first();
    first->close();
    QTRY_VERIFY(first.isNull());
    QCOMPARE(service()->popups().size(), Notification::MaximumShown);
    QCOMPARE(service()->waitingCount(), Notification::MaximumWaiting - 1);
    // The dropped ones are the first three that waited. If 4 could show and 10 wait, 17 notices
    // would be sent: 0 to 3 shown, 4 to 6 dropped, 7 to 16 waiting. The next to appear would be 7,
    // which is 17 - 10.
    QCOMPARE(label(service()->popups().last(), "labelMessage")->text(),
             QStringLiteral("Message %1").arg(count - Notification::MaximumWaiting));
    QVERIFY(service()->popups().last()->isVisible());
    // The first in the list is now the pop-up that was second; it has moved up to the place of the
    // closed one.
    QCOMPARE(service()->popups().first()->pos(), firstPlace);
}

void TstNotification::groupedNoticesAreToldAsOne_data()
{
    QTest::addColumn<int>("others");
    QTest::addColumn<int>("notices");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one notice reads as itself") << 0 << 1 << "Student Ann joined";
    QTest::newRow("twelve at once are one pop-up") << 0 << 12 << "12 students joined";
    // As many other notices as may show at once take every place first, so the group's notice
    // starts out waiting and has to collect the later ones there.
    QTest::newRow("a waiting notice takes the later ones of its group")
        << Notification::MaximumShown << 12 << "12 students joined";
}

void TstNotification::groupedNoticesAreToldAsOne()
{
    QFETCH(int, others);
    QFETCH(int, notices);
    QFETCH(QString, shown);
    for (int i = 0; i < others; ++i)
        service()->notify(0, QStringLiteral("Other %1").arg(i), QStringLiteral("Other"));
    // The service calls this with the number of notices gathered so far. For a single notice the
    // row expects its own text, so the summary must not be used at a count of 1.
    const Notification::Summary summary = [](int count) {
        return QStringLiteral("%1 students joined").arg(count);
    };
    for (int i = 0; i < notices; ++i)
        service()->notifyGrouped(0, QStringLiteral("joined"), QStringLiteral("Student Ann joined"), summary);
    // With no others, the group's own pop-up is the only one and nothing waits. With every place
    // taken, the shown ones are all others, and the twelve notices count as one waiting.
    QCOMPARE(service()->popups().size(), qMax(1, others));
    QCOMPARE(service()->waitingCount(), others > 0 ? 1 : 0);
    // The others end; the group's notice takes a place.
    for (int i = 0; i < others; ++i)
        service()->popups().at(i)->close();
    // The loop above takes a fresh list on each pass and indexes it with i, so it relies on closed
    // pop-ups staying listed until the event loop runs. These waits let the deletions happen: the
    // waiting notice comes up, then the others disappear until it stands alone.
    QTRY_COMPARE(service()->waitingCount(), 0);
    QTRY_COMPARE(service()->popups().size(), 1);
    QCOMPARE(label(service()->popups().first(), "labelMessage")->text(), shown);
}

void TstNotification::errorsOfOneTitleAreToldAsOne()
{
    for (int i = 0; i < 5; ++i)
        service()->errorNotification(QStringLiteral("Network error"), QStringLiteral("Lost %1").arg(i));
    service()->errorNotification(QStringLiteral("Disk full"), QStringLiteral("No room"));
    const QVector<NotificationWidget *> popups = service()->popups();
    QCOMPARE(popups.size(), 2);
    // The title serves as the group. The pop-up shows the newest text, "Lost 4", and counts the
    // rest: five errors less the one shown are 4 more.
    QCOMPARE(label(popups.at(0), "labelMessage")->text(), QStringLiteral("Lost 4\nand 4 more like it"));
    QCOMPARE(label(popups.at(1), "labelMessage")->text(), QStringLiteral("No room"));
}

void TstNotification::newestPopupEndingLeavesItsPlaceToTheNext()
{
    for (int i = 0; i < 3; ++i)
        service()->notify(0, QStringLiteral("Title %1").arg(i), QStringLiteral("Message"));
    QVector<NotificationWidget *> popups = service()->popups();
    const QPoint newestPlace = popups.at(2)->pos();
    QPointer<NotificationWidget> newest = popups.at(2);
    // Closing the last one moves nothing, as no pop-up is below it. The position for the next
    // notice must still go back by one place, to 141 below the top, and not to the top itself,
    // where the oldest one still is.
    newest->close();
    QTRY_VERIFY(newest.isNull());
    QCOMPARE(popups.at(0)->pos().y(), available().top() + 5);

    // The next pop-up covers no older one.
    service()->notify(0, QStringLiteral("Next"), QStringLiteral("Message"));
    QCOMPARE(service()->popups().last()->pos(), newestPlace);

    // With every pop-up gone the stack starts again at the top.
    for (NotificationWidget *popup : service()->popups())
        popup->close();
    QTRY_VERIFY(service()->popups().isEmpty());
    service()->notify(0, QStringLiteral("Again"), QStringLiteral("Message"));
    // Reusing any earlier end position would leave a gap at the top of an empty column.
    QCOMPARE(service()->popups().first()->pos().y(), available().top() + 5);
}

void TstNotification::popupClosesItselfAfterFiveSeconds()
{
    QElapsedTimer clock;
    // Started before the notice is sent, so the measured time can't be shorter than the pop-up's
    // life.
    clock.start();
    service()->notify(2, QStringLiteral("Error"), QStringLiteral("Gone soon"));
    QPointer<NotificationWidget> popup = service()->popups().first();
    QVERIFY(!popup.isNull());
    // Waited for, not slept through: on a busy machine the close may come late, never early.
    QTRY_VERIFY_WITH_TIMEOUT(popup.isNull(), 15000);
    // Qt's coarse timers may fire up to 5 percent early, which is 250 ms in five seconds; the
    // limit of 4500 leaves room for that.
    QVERIFY(clock.elapsed() >= 4500);
    QVERIFY(service()->popups().isEmpty());
}

void TstNotification::popupFollowsTheUiScale()
{
    // Set before the notice is sent, as the pop-up is expected to come up at this scale.
    Settings::instance()->setUiScale(1.5);
    // Read from a fresh label that the service has not touched, as the base the scaled font is
    // compared with.
    const QFont defaultFont = QLabel().font();
    service()->notify(0, QStringLiteral("Scaled"), QStringLiteral("Message"));
    NotificationWidget *popup = service()->popups().first();
    // 330 * 1.5 is 495; 63 * 1.5 is 94.5, cut down to 94.
    QCOMPARE(popup->size(), QSize(495, 94));
    // Equal minimum and maximum sizes pin the icon, so the layout can neither stretch nor squeeze
    // it.
    QCOMPARE(label(popup, "labelIcon")->minimumSize(), QSize(48, 48));
    QCOMPARE(label(popup, "labelIcon")->maximumSize(), QSize(48, 48));
    QCOMPARE(label(popup, "labelMessage")->font().pointSizeF(), defaultFont.pointSizeF() * 1.5);
    QCOMPARE(popup->pos().x(), available().right() - (495 + 5));
}

void TstNotification::errorSignalsOfOtherThreadsArriveQueued()
{
    ErrorSource source;
    // No connection type is given, so Qt decides at each emit: the worker is not the thread the
    // service lives in, and the call is queued. A direct connection would build widgets outside
    // the GUI thread.
    connect(&source, &ErrorSource::errorNotification, service(), &Notification::errorNotification);
    std::unique_ptr<QThread> worker(QThread::create([&source]() {
        emit source.errorNotification(QStringLiteral("Network"), QStringLiteral("Connection lost."));
    }));
    worker->start();
    // The lambda holds a reference to the local source, so the thread has to finish before this
    // function ends. wait() blocks without running the event loop, so the queued call is still
    // undelivered on the next line.
    worker->wait();
    QVERIFY(service()->popups().isEmpty()); // not on the worker's thread
    // The wait runs the event loop, which delivers the queued call in this thread.
    QTRY_COMPARE(service()->popups().size(), 1);
    NotificationWidget *popup = service()->popups().first();
    QCOMPARE(label(popup, "labelTitle")->text(), QStringLiteral("Network"));
    QCOMPARE(iconImage(popup), QImage(QStringLiteral(":/notifyIcons/icons/notification/critical.png"))
                                   .convertToFormat(iconImage(popup).format()));
}

void TstNotification::disabledServiceShowsNothing()
{
    // Last: nothing switches the service back on.
    service()->notify(0, QStringLiteral("Before"), QStringLiteral("Message"));
    service()->disable();
    // Switching off comes first, then the pop-up already on the screen is removed, so the empty
    // list checked next holds with the service off.
    service()->removeAll();
    QVERIFY(service()->popups().isEmpty());
    // The capture starts after the first notice, so a line logged for that one can't upset the
    // last check. That check shows that a refused notice is not logged as added either.
    MessageCapture log;
    service()->notify(0, QStringLiteral("After"), QStringLiteral("Message"));
    service()->infoMessage(QStringLiteral("Message"));
    QVERIFY(service()->popups().isEmpty());
    QVERIFY(!log.contains(QStringLiteral("--- add Notification")));
}

QTEST_MAIN(TstNotification)
#include "tst_notification.moc"
