// Volumes arriving and going, and the free space of a drive: run in a mount namespace of the
// test's own, so that the mounts it makes touch nothing outside it.
#include "app/mainwindow/devicenotificator.h"
#include "app/services/diskutils.h"
#include "app/settings/settings.h"
#include "isolatedfolders.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sched.h>
#include <sys/mount.h>

namespace {
// A tmpfs has no device behind it, so the first argument is only a label. The options go to the
// file system itself and set its size. The result is false when the mount is refused.
bool mountTmpfs(const QString &folder, const QByteArray &options)
{
    return ::mount("lumora-test", folder.toLocal8Bit().constData(), "tmpfs", 0, options.constData()) == 0;
}

bool unmount(const QString &folder)
{
    return ::umount(folder.toLocal8Bit().constData()) == 0;
}
} // namespace

// Cases that mount skip themselves when the namespace could not be made; the one about a short
// path runs anyway. The mount points are folders under m_dir, and each of these cases unmounts
// what it mounted.
class TstVolumes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void volumeArrivalAndRemovalAreSignalled();
    void remountSignalsNothing();
    void freeSpaceOfTheDrive_data();
    void freeSpaceOfTheDrive();
    void pathTooShortForADriveHasNoSpace();

private:
    bool m_privateMounts = false;
    std::unique_ptr<IsolatedFolders> m_folders;
    QTemporaryDir m_dir;
};

void TstVolumes::initTestCase()
{
    m_folders = std::make_unique<IsolatedFolders>();
    m_folders->apply();
    Settings::instance();
    // A new namespace starts with the sharing of the old one, so a mount could still spread
    // outside. Making everything under "/" private stops that. If unshare() is refused, the second
    // call is not made and the flag stays false.
    m_privateMounts =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    // First used after the switch, so that it watches the mounts of the new namespace.
    DeviceNotificator::instance();
}

void TstVolumes::cleanupTestCase()
{
    Settings::destroyInstance();
}

void TstVolumes::volumeArrivalAndRemovalAreSignalled()
{
    if (!m_privateMounts)
        QSKIP("no mount namespace of our own here (needs root)");
    const QString stick = m_dir.path() + QStringLiteral("/stick");
    const QString card = m_dir.path() + QStringLiteral("/card");
    QDir().mkpath(stick);
    QDir().mkpath(card);
    QSignalSpy changes(DeviceNotificator::instance(), &DeviceNotificator::onMediaChanged);
    QVERIFY(mountTmpfs(stick, "size=1m"));
    // Each change is awaited before the next one is made, so two changes cannot be reported by a
    // single signal.
    QTRY_COMPARE_WITH_TIMEOUT(changes.count(), 1, 30000);
    QVERIFY(mountTmpfs(card, "size=1m"));
    QTRY_COMPARE_WITH_TIMEOUT(changes.count(), 2, 30000);
    QVERIFY(unmount(stick));
    QTRY_COMPARE_WITH_TIMEOUT(changes.count(), 3, 30000);
    QVERIFY(unmount(card));
    QTRY_COMPARE_WITH_TIMEOUT(changes.count(), 4, 30000);
    // A short wait lets a surplus signal arrive before the final count.
    QTest::qWait(200);
    QCOMPARE(changes.count(), 4);
}

void TstVolumes::remountSignalsNothing()
{
    if (!m_privateMounts)
        QSKIP("no mount namespace of our own here (needs root)");
    const QString stick = m_dir.path() + QStringLiteral("/remounted");
    QDir().mkpath(stick);
    QSignalSpy changes(DeviceNotificator::instance(), &DeviceNotificator::onMediaChanged);
    QVERIFY(mountTmpfs(stick, "size=1m"));
    QTRY_COMPARE_WITH_TIMEOUT(changes.count(), 1, 30000);
    // The flags and the size change while the mount point stays, so no volume has come or gone.
    QVERIFY(::mount("lumora-test", stick.toLocal8Bit().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                    "size=2m") == 0);
    // A signal that must not come cannot be awaited, so the case gives it some time and then
    // counts.
    QTest::qWait(300);
    QCOMPARE(changes.count(), 1);
    QVERIFY(unmount(stick));
    // The unmount is still reported, so the silence before it was not a notificator that had
    // stopped.
    QTRY_COMPARE_WITH_TIMEOUT(changes.count(), 2, 30000);
}

void TstVolumes::freeSpaceOfTheDrive_data()
{
    QTest::addColumn<int>("usedKiB");
    QTest::addColumn<int>("freeMB");
    QTest::addColumn<bool>("enough");
    QTest::newRow("exactly 50 MiB free is enough") << 0 << 50 << true;
    // 50 MiB less 100 KiB is about 49.9 MiB; the fraction is dropped, which gives 49.
    QTest::newRow("a little less than 50 MiB is not") << 100 << 49 << false;
    QTest::newRow("49 MiB free is not") << 1024 << 49 << false;
}

void TstVolumes::freeSpaceOfTheDrive()
{
    QFETCH(int, usedKiB);
    QFETCH(int, freeMB);
    QFETCH(bool, enough);
    if (!m_privateMounts)
        QSKIP("no mount namespace of our own here (needs root)");
    const QString drive = m_dir.path() + QStringLiteral("/drive");
    QDir().mkpath(drive);
    // Each row mounts a new, empty drive of exactly 50 MiB on the same folder, so nothing is left
    // over from the row before.
    QVERIFY(mountTmpfs(drive, "size=50m"));
    if (usedKiB > 0)
        QVERIFY(writeFile(drive + QStringLiteral("/used.bin"), QByteArray(usedKiB * 1024, 'x')));
    Settings *settings = Settings::instance();
    QCOMPARE(settings->freeSpaceMB(drive), quint64(freeMB));
    QCOMPARE(settings->hasEnoughSpace(drive), enough);
    // A file that does not exist yet is measured on the drive it would go to.
    QCOMPARE(settings->freeSpaceMB(drive + QStringLiteral("/new/lesson.sorvel")), quint64(freeMB));
    QVERIFY(unmount(drive));
}

void TstVolumes::pathTooShortForADriveHasNoSpace()
{
    // The capture has to exist before the call whose message it is to record.
    MessageCapture log;
    // "/x" has two characters, one short of the three needed, so the answer is 0 whatever the disk
    // holds.
    QCOMPARE(DiskUtils::freeSpace(QStringLiteral("/x")), quint64(0));
    QVERIFY(log.contains(QStringLiteral("DiskUtils: Path size is < 3. No drive leter information!")));
    // A longer path gives a real figure, so the 0 above comes from the length check.
    QVERIFY(DiskUtils::freeSpace(m_dir.path()) > 0);
}

QTEST_MAIN(TstVolumes)
#include "tst_volumes.moc"
