// A video and a sound on a page go through the native, IWB and SMART Notebook files with their
// media files, and come back as media objects that play.
#include "testclips.h"

#include "document/bdocument.h"
#include "document/bpage.h"
#include "document/propertykeys.h"
#include "document/toolselection.h"
#include "files/iwb/iwbfile.h"
#include "files/smart/smartfile.h"
#include "files/sorvel/sorvelfile.h"
#include "isolatedfolders.h"
#include "media/playback/bmultimedia.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The result is the raw 32-byte SHA-256 of the whole content. Even an empty file gives 32 bytes,
// so an empty array means that the file could not be opened.
QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Each call builds a new handler, so the writer and the reader of a round trip share no state. A
// name other than "sorvel" or "iwb" falls through to SmartFile, so a new row in roundTrip_data()
// needs its own branch here.
std::unique_ptr<IOPages> formatNamed(const QString &name)
{
    if (name == QLatin1String("sorvel"))
        return std::make_unique<SorvelFile>();
    if (name == QLatin1String("iwb"))
        return std::make_unique<IwbFile>();
    return std::make_unique<SmartFile>();
}

// The whole scene transform is applied to the picture's bounds, so position and scale are judged
// together. A format may split them differently between the two and still give the same rectangle.
QRectF sceneRect(BMultimedia *media)
{
    return media->sceneTransform().mapRect(media->imageBounds());
}

} // namespace

class TstMediaFormats : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();

private:
    // Holds the two source clips and the files saved by the rows. It is deleted with the test
    // object, so the paths in m_clip and m_tone are good for the whole run.
    QTemporaryDir m_folder;
    QString m_clip;
    QString m_tone;
};

void TstMediaFormats::initTestCase()
{
    initProgramSettings();
    m_clip = TestClips::video(m_folder.path());
    m_tone = TestClips::sound(m_folder.path());
    // An empty path counts as a clip that could not be made. A failure here keeps Qt Test from
    // running the rows at all.
    QVERIFY(!m_clip.isEmpty() && !m_tone.isEmpty());
}

// "format" picks the class in formatNamed(), while "suffix" only ends the file name. The two
// differ in the last row, where "smart" writes media.notebook.
void TstMediaFormats::roundTrip_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("native file keeps media inside") << "sorvel"
                                                    << "sorvel";
    QTest::newRow("IWB package") << "iwb"
                                 << "iwb";
    QTest::newRow("SMART Notebook package") << "smart"
                                            << "notebook";
}

void TstMediaFormats::roundTrip()
{
    QFETCH(QString, format);
    QFETCH(QString, suffix);
    BDocument document(BDocument::Board);
    BPage *page = document.page(0);
    // The names given here are the keys by which findObject() looks for the objects after the
    // reload.
    auto *video = new BMultimedia(QStringLiteral("video1"));
    QVERIFY(video->openMediaAt(QPointF(50, 60), m_clip, true));
    page->addObject(video);
    auto *sound = new BMultimedia(QStringLiteral("sound1"));
    QVERIFY(sound->openMediaAt(QPointF(400, 300), m_tone, true));
    page->addObject(sound);
    QCOMPARE(sound->objectType(), int(ToolSelection::T_AUDIO_VLC));
    // Both rectangles are taken before the save and serve as the reference for the objects read
    // back.
    const QRectF videoRect = sceneRect(video);
    const QRectF soundRect = sceneRect(sound);

    std::unique_ptr<IOPages> writer = formatNamed(format);
    writer->setDocument(&document);
    const QString path = m_folder.filePath(QStringLiteral("media.") + suffix);
    QVERIFY(writer->save(path));
    // the objects name their own files again after the save
    QCOMPARE(video->fileSource(), m_clip);

    // A second document and a second handler make the file on disk the only way for the objects to
    // get across.
    BDocument reopened(BDocument::Board);
    std::unique_ptr<IOPages> reader = formatNamed(format);
    reader->setDocument(&reopened);
    // The spy has to exist before load(). The count is checked straight afterwards without running
    // an event loop, so the signal must be emitted during the call, and just once.
    QSignalSpy loaded(reader.get(), &IOPages::loaded);
    reader->load(path);
    QCOMPARE(loaded.count(), 1);
    // The cast gives null both when the name is not found and when the object is of another type.
    // The two checks below therefore have to come before any use of the pointers.
    auto *videoAgain = dynamic_cast<BMultimedia *>(reopened.findObject(QStringLiteral("video1")));
    auto *soundAgain = dynamic_cast<BMultimedia *>(reopened.findObject(QStringLiteral("sound1")));
    QVERIFY(videoAgain);
    QVERIFY(soundAgain);
    QCOMPARE(videoAgain->objectType(), int(ToolSelection::T_VIDEO_VLC));
    QCOMPARE(soundAgain->objectType(), int(ToolSelection::T_AUDIO_VLC));
    // the media come from the package, byte for byte, not from the files they were made of
    QVERIFY(videoAgain->fileSource() != m_clip);
    QCOMPARE(digest(videoAgain->fileSource()), digest(m_clip));
    QCOMPARE(digest(soundAgain->fileSource()), digest(m_tone));
    // Each edge and size may be off by less than one unit, which leaves room for rounding in a
    // format: a left edge of 50 may return as 50.9 but not as 51. On failure the message prints
    // the rectangle that was read.
    for (const auto &pair : {qMakePair(videoAgain, videoRect), qMakePair(soundAgain, soundRect)}) {
        const QRectF read = sceneRect(pair.first);
        QVERIFY2(qAbs(read.left() - pair.second.left()) < 1 && qAbs(read.top() - pair.second.top()) < 1 &&
                     qAbs(read.width() - pair.second.width()) < 1 &&
                     qAbs(read.height() - pair.second.height()) < 1,
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(read.left())
                                .arg(read.top())
                                .arg(read.width())
                                .arg(read.height())));
    }
    // it plays: opened, paused on its first frames
    QTRY_VERIFY_WITH_TIMEOUT(videoAgain->mediaState() == 1 && TestClips::showsPicture(*videoAgain), 20000);
    // The toggle is sent only after state 1 and a picture have been seen, so the change to state 2
    // can be put down to it. Both waits poll, because the player changes state in its own time.
    videoAgain->pauseToggle();
    QTRY_COMPARE_WITH_TIMEOUT(videoAgain->mediaState(), 2, 20000);
}

LUMORA_TEST_ENTRY(mediaformatsTestMain)
{
    // Qt chooses its platform plugin while QApplication is constructed, so the variable has to be
    // set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TstMediaFormats test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mediaformats.moc"
