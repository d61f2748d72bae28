#pragma once

#include "boardfixture.h"
#include "document/bproperties.h"

#include <QList>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QVariant>

class BMultimedia;
class BPage;
class ScreenShareWidget;

Q_DECLARE_METATYPE(BPropertiesList)

namespace ShareFixture {

// ffmpeg's options for a share of its test pattern (320 x 240) instead of a grab of the screen:
// what the share sends is then known to the test.
QString patternOptions();
// The test pattern's colour bars in the frame, not the viewer's blue placeholder nor black.
bool showsPattern(const BMultimedia &viewer);
// Whether the frame's centre shows the viewer's placeholder.
bool showsPlaceholder(const BMultimedia &viewer);

// A board update of one message map, as the class carries an announcement.
BPropertiesList messageList(const QString &text);
// The one message of a documentUpdate signal's update, or empty.
QString onlyMessage(const QList<QVariant> &signal);
// The shared-screen viewers on the page.
QList<ScreenShareWidget *> viewers(BPage *page);

// The teacher's board with a class open, sharing the screen and seen by a student. Each step
// records its failures as the test's; the test returns when QTest::currentTestFailed().
class StartedShare
{
public:
    StartedShare();

    // Starts the share: announced once to the class, named in the whole board a late student
    // gets, and shown by one viewer on a board that receives the announcement.
    void start();
    // After the share was ended: the stop announced once ffmpeg has gone, the menus told.
    void stopAnnounced();
    // The stop, as a student's board receives it, removes the viewer; the class then closes.
    void viewerLeaves();

    SyncBoard board;
    QSignalSpy sent;
    QSignalSpy menus;
    QString announcement;
    BPage *page = nullptr;
};

} // namespace ShareFixture
