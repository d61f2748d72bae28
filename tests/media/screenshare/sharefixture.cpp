/*
 * Drives a screen share on a teacher's board and feeds its announcements back in as a student's
 * board would get them. StartedShare goes through start(), stopAnnounced() and viewerLeaves() in
 * that order, and the test ends the share between the first two. The steps share the two signal
 * spies and the page found by start(), so what one step leaves in a spy matters to the next. The
 * free functions judge a viewer's frame and pack or unpack single messages.
 */
#include "sharefixture.h"

#include "../playback/testclips.h"
#include "board/viewcontroller.h"
#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/toolselection.h"
#include "media/playback/bmultimedia.h"
#include "media/screenshare/screensharewidget.h"

#include <QColor>
#include <QImage>
#include <QTest>

// Reading at the native rate (-re) keeps the generated pattern at 25 pictures a second instead of
// as fast as it can be encoded. A group of 25 pictures gives a key frame each second, from which a
// viewer that joined midway can start. The output address is missing on purpose: ScreenShare
// appends it.
QString ShareFixture::patternOptions()
{
    return QStringLiteral("-re -f lavfi -i testsrc=size=320x240:rate=25 -vcodec libx264 -tune zerolatency "
                          "-preset ultrafast -pix_fmt yuv420p -g 25 -f mpegts -pkt_size 1316");
}

bool ShareFixture::showsPlaceholder(const BMultimedia &viewer)
{
    // One pixel near the top left corner is sampled, and it must match the colour exactly. The
    // conversion drops alpha from the comparison, and the null test comes first because a null
    // image has no pixel to read.
    const QImage frame = viewer.toImage().convertToFormat(QImage::Format_RGB32);
    return !frame.isNull() && QColor(frame.pixel(2, 2)) == QColor(QStringLiteral("#006B8F"));
}

bool ShareFixture::showsPattern(const BMultimedia &viewer)
{
    return !showsPlaceholder(viewer) && TestClips::showsPicture(viewer);
}

BPropertiesList ShareFixture::messageList(const QString &text)
{
    BProperties map;
    map.insert(QStringLiteral("message"), text);
    return {map};
}

QString ShareFixture::onlyMessage(const QList<QVariant> &signal)
{
    // Anything but a single map with the single key "message" gives an empty string, so callers
    // that compare the text also notice extra data in the update.
    const auto list = signal.at(0).value<BPropertiesList>();
    if (list.size() != 1 || list.first().keys() != QStringList{"message"})
        return QString();
    return list.first().value(QStringLiteral("message"));
}

QList<ScreenShareWidget *> ShareFixture::viewers(BPage *page)
{
    QList<ScreenShareWidget *> found;
    for (BObject *object : page->objects()) {
        if (object->objectType() == ToolSelection::T_SCREENSHARE_WIDGET)
            found.append(dynamic_cast<ScreenShareWidget *>(object));
    }
    return found;
}

// The spies need a living controller. Members are built in the order of their declaration, so
// board has to stay declared before sent and menus.
ShareFixture::StartedShare::StartedShare()
    : sent(board.controller, &ViewController::documentUpdate),
      menus(board.controller, &ViewController::setScreenShare)
{
}

void ShareFixture::StartedShare::start()
{
    board.controller->classCreated();
    // Signals caused by opening the class are dropped here, as the exact counts below are for the
    // share alone.
    sent.clear();
    menus.clear();
    board.controller->toggleScreenShare();
    QVERIFY(board.controller->isScreenShareRunning());
    QCOMPARE(sent.count(), 1);
    announcement = onlyMessage(sent.first());
    QVERIFY(announcement.startsWith(QLatin1String("startScreenShare:")));
    QCOMPARE(menus.count(), 1);
    QCOMPARE(menus.first().at(0).toBool(), true);
    // A student who joins late hears the share in the whole board.
    board.controller->onFullDocumentUpdateRequest();
    QCOMPARE(sent.count(), 2);
    QVERIFY(sent.at(1).at(1).toBool());
    QCOMPARE(sent.at(1).at(0).value<BPropertiesList>().last().value(QStringLiteral("message")), announcement);
    // The announcement, as a student's board receives it, opens the viewer.
    board.controller->onDocumentUpdate(messageList(announcement), false);
    page = board.document->currentPage();
    QCOMPARE(viewers(page).size(), 1);
}

// start() leaves its own signals in both spies, so the test must clear them before it ends the
// share. Otherwise first() would still be the start announcement.
void ShareFixture::StartedShare::stopAnnounced()
{
    QTRY_VERIFY_WITH_TIMEOUT(sent.count() >= 1, 30000);
    QCOMPARE(onlyMessage(sent.first()), QStringLiteral("stopScreenShare"));
    QVERIFY(!board.controller->isScreenShareRunning());
    QTRY_VERIFY(!menus.isEmpty());
    QCOMPARE(menus.last().at(0).toBool(), false);
}

void ShareFixture::StartedShare::viewerLeaves()
{
    // The stop message is taken from the spy again, so sent must not be cleared after
    // stopAnnounced().
    board.controller->onDocumentUpdate(messageList(onlyMessage(sent.first())), false);
    QVERIFY(viewers(page).isEmpty());
    board.controller->classClosed();
}
