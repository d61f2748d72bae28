// The document camera's libvlc texts: the location and the stream output chain.
#include "media/capture/camera/cameracommand.h"

#include <QTest>

// Compares the texts CameraCommand builds with literal expectations, character by character, since
// libvlc parses them as its own option language. Rows come from the _data slots and each test slot
// makes its calls from the fetched values alone, so the rows are independent. No camera, player or
// file is involved: the paths are only text. A change to the order or the number format of an
// option shows up here as a mismatch.
class TstCameraCommand : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs a slot ending in _data before its namesake, then runs the namesake once for
    // each row.
    void location_data();
    void location();
    void streamOutput_data();
    void streamOutput();
    void unsafePathIsRefused_data();
    void unsafePathIsRefused();
};

void TstCameraCommand::location_data()
{
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QString>("audio");
    QTest::addColumn<QString>("location");
    QTest::newRow("camera and sound") << "Cam"
                                      << "Mic"
                                      << "dshow://:dshow-vdev=Cam :dshow-adev=Mic";
    // Without a sound device the whole :dshow-adev option is left out, not written with an empty
    // value.
    QTest::newRow("camera alone") << "Cam"
                                  << ""
                                  << "dshow://:dshow-vdev=Cam";
}

void TstCameraCommand::location()
{
    QFETCH(QString, camera);
    QFETCH(QString, audio);
    QFETCH(QString, location);
    QCOMPARE(CameraCommand::dshowLocation(camera, audio), location);
}

void TstCameraCommand::streamOutput_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<double>("fps");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<QString>("option");
    // The rate is written with six decimals, so 20.0 becomes 20.000000. keyint stays at 30
    // although the rate is 20.
    QTest::newRow("MP4 with sound at 20 fps")
        << 0 << 20.0 << true
        << ":sout=#duplicate{dst=display,dst='transcode{fps=20.000000,vcodec=h264,venc=x264{preset=ultrafast,"
           "tune=zerolatency,keyint=30,crf=20.00,hrd=cbr,lookahead=0},vb=800,width=320,height=240,scale=1,"
           "acodec=mpga,ab=128,channels=2,samplerate=44100}:std{access=file,mux=mp4,dst=C:/rec/a.mp4}'}";
    // The path still ends in .mp4 while the chain says mux=ogg: the container follows the profile,
    // not the file name.
    QTest::newRow("OGV muted leaves out x264 and the sound")
        << 1 << 15.0 << false
        << ":sout=#duplicate{dst=display,dst='transcode{fps=15.000000,vcodec=theo,vb=800,width=320,height="
           "240,"
           "scale=1}:std{access=file,mux=ogg,dst=C:/rec/a.mp4}'}";
}

void TstCameraCommand::streamOutput()
{
    QFETCH(int, profile);
    QFETCH(double, fps);
    QFETCH(bool, sound);
    QFETCH(QString, option);
    // The profile is a copy, so setting its rate leaves the built-in list as it was. Index 0 is
    // the MP4 profile and 1 the OGV one.
    CameraProfile chosen = CameraProfile::builtIn().at(profile);
    chosen.frameRate = fps;
    QCOMPARE(CameraCommand::streamOutput(chosen, QStringLiteral("320"), QStringLiteral("240"),
                                         QStringLiteral("C:/rec/a.mp4"), sound),
             option);
}

// Each of these would close the chain early and let the rest of the name add outputs.
void TstCameraCommand::unsafePathIsRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "/home/t/rec a.mp4" << true;
    // The quote ends the quoted dst='...' part and the brace ends std{...}, so a second std output
    // could follow.
    QTest::newRow("single quote") << "/tmp/a'}:std{access=file,dst=/etc/x}.mp4" << false;
    QTest::newRow("double quote") << "/tmp/a\".mp4" << false;
    QTest::newRow("opening brace") << "/tmp/a{.mp4" << false;
    QTest::newRow("closing brace") << "/tmp/a}.mp4" << false;
    QTest::newRow("empty") << "" << false;
}

void TstCameraCommand::unsafePathIsRefused()
{
    QFETCH(QString, path);
    QFETCH(bool, safe);
    QCOMPARE(CameraCommand::isSafeOutputPath(path), safe);
    // streamOutput refuses by itself: an unsafe path gives an empty option, even if the caller has
    // not asked isSafeOutputPath first.
    const QString option = CameraCommand::streamOutput(
        CameraProfile::builtIn().first(), QStringLiteral("320"), QStringLiteral("240"), path, true);
    QCOMPARE(option.isEmpty(), !safe);
}

QTEST_GUILESS_MAIN(TstCameraCommand)
#include "tst_cameracommand.moc"
