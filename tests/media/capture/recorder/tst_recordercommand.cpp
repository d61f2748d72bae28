// ffmpeg's arguments for a screen recording, the device listings it prints and its last words.
#include "app/platform/screenrecording.h"
#include "media/capture/recorder/recordercommand.h"

#include <QTest>

using Devices = QMap<QString, QString>;
// Checks the text work around ffmpeg: the arguments that go in, and the device lists and errors
// that are read from what comes out. No process is started; the output is given as literal text,
// so the results don't depend on the machine. The two halves belong together: the screen input
// asks ffmpeg to tag its lines with a level, and the reason for a failure is found by that tag.
// Likewise the parsed ALSA list is what the order of sound sources is made from. The declaration
// lets the map be a column of test data.
Q_DECLARE_METATYPE(Devices)

class TstRecorderCommand : public QObject
{
    Q_OBJECT
private slots:
    void dshowCommand_data();
    void dshowCommand();
    void dshowListing();
    void parseDshow_data();
    void parseDshow();
    void parseDshowOversized();
    void screenInput_data();
    void screenInput();
    void parseAlsa_data();
    void parseAlsa();
    void soundSourcesToTry_data();
    void soundSourcesToTry();
    void ffmpegReason_data();
    void ffmpegReason();
    void errorMessage_data();
    void errorMessage();
    void logLine();
};

void TstRecorderCommand::dshowCommand_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("audio");
    QTest::addColumn<QStringList>("arguments");
    // Picture and sound share one -i argument, joined by a colon. The space and the parentheses in
    // the device name need no quotes, since this is an argument list and not a shell line.
    const QStringList mpeg = {"-f",
                              "dshow",
                              "-i",
                              "video=screen-capture-recorder:audio=Microphone (USB)",
                              "-r",
                              "24",
                              "-s",
                              "1280x720",
                              "-q",
                              "1",
                              "C:/rec/a b.mpeg"};
    QTest::newRow("mpeg with a sound device") << "C:/rec/a b.mpeg"
                                              << "Microphone (USB)" << mpeg;
    // A .wmv file gets "-qmin 3" in place of "-q 1". Without a sound device the ":audio=" part
    // goes too.
    QTest::newRow("wmv gets a lowest quantiser")
        << "C:/rec/a.wmv"
        << "" << QStringList{"-f",    "dshow", "-i",          "video=screen-capture-recorder",
                             "-r",    "24",    "-s",          "1280x720",
                             "-qmin", "3",     "C:/rec/a.wmv"};
    // The extension is matched in any case, while the path itself is passed on with its capitals.
    QTest::newRow("WMV in capitals") << "C:/rec/A.WMV"
                                     << ""
                                     << QStringList{
                                            "-f",    "dshow", "-i",          "video=screen-capture-recorder",
                                            "-r",    "24",    "-s",          "1280x720",
                                            "-qmin", "3",     "C:/rec/A.WMV"};
    QTest::newRow("mixed case wMv") << "rec.wMv"
                                    << ""
                                    << QStringList{
                                           "-f",    "dshow", "-i",     "video=screen-capture-recorder",
                                           "-r",    "24",    "-s",     "1280x720",
                                           "-qmin", "3",     "rec.wMv"};
    // A name without an extension is treated like other formats and gets "-q 1".
    QTest::newRow("no extension") << "rec"
                                  << "" << QStringList{"-f", "dshow", "-i", "video=screen-capture-recorder",
                                                       "-r", "24",    "-s", "1280x720",
                                                       "-q", "1",     "rec"};
    // A quote ends nothing: the name and the path stay one argument each.
    QTest::newRow("quotes in a device and a path")
        << "x\" -y \"evil.avi"
        << "Mic\" -i \"other"
        << QStringList{"-f",
                       "dshow",
                       "-i",
                       "video=screen-capture-recorder:audio=Mic\" -i \"other",
                       "-r",
                       "24",
                       "-s",
                       "1280x720",
                       "-q",
                       "1",
                       "x\" -y \"evil.avi"};
}

void TstRecorderCommand::dshowCommand()
{
    QFETCH(QString, path);
    QFETCH(QString, audio);
    QFETCH(QStringList, arguments);
    RecordingRequest request;
    request.path = path;
    // Differs from the output size on purpose: "-s" must carry 1280x720, and the input size must
    // not appear in the arguments.
    request.inputSize = QSize(1920, 1080);
    request.outputSize = QSize(1280, 720);
    request.fps = QStringLiteral("24");
    // The input has to come first, because ffmpeg applies options to the next file named. "-r",
    // "-s" and the quality therefore belong to the output.
    QCOMPARE(RecorderCommand::dshowInput(audio) + RecorderCommand::outputArguments(request), arguments);
}

void TstRecorderCommand::dshowListing()
{
    // Joined with spaces only to compare in one go; no argument here holds a space itself.
    QCOMPARE(RecorderCommand::dshowDeviceListArguments().join(QLatin1Char(' ')),
             QStringLiteral("-loglevel 40 -list_devices true -f dshow -i dummy"));
}

void TstRecorderCommand::parseDshow_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<Devices>("devices");
    // In this form a device takes two lines, its name and then its alternative name, both in
    // quotes. The audio heading divides the video devices from the sound devices.
    const QString listing =
        QStringLiteral("[dshow @ 0000] DirectShow video devices (some may be both video and audio devices)\n"
                       "[dshow @ 0000]  \"screen-capture-recorder\"\n"
                       "[dshow @ 0000]     Alternative name \"@device_sw_{860BB310}\\{4EA69364}\"\n"
                       "[dshow @ 0000] DirectShow audio devices\n"
                       "[dshow @ 0000]  \"Microphone (Realtek High Definition Audio)\"\n"
                       "[dshow @ 0000]     Alternative name \"@device_cm_{33D9A762}\\wave_{9E2D}\"\n"
                       "[dshow @ 0000]  \"virtual-audio-capturer\"\n"
                       "[dshow @ 0000]     Alternative name \"@device_sw_{33D9A762}\\{8E146464}\"\n"
                       "dummy: Immediate exit requested\n");
    QTest::newRow("video devices before the divider are skipped")
        << listing
        << Devices{{"Microphone (Realtek High Definition Audio)", "@device_cm_{33D9A762}\\wave_{9E2D}"},
                   {"virtual-audio-capturer", "@device_sw_{33D9A762}\\{8E146464}"}};
    // The name is the key of the map, so the second "Mic" replaces "first" with "second".
    QTest::newRow("a repeated name keeps the last alternative")
        << "DirectShow audio devices\n \"Mic\"\n \"first\"\n \"Mic\"\n \"second\"\n"
        << Devices{{"Mic", "second"}};
    // With no heading the name line itself must mention audio. "Line In" does and takes "@line"
    // from the line below; "Webcam" does not and is left out together with "@cam".
    QTest::newRow("without divider, lines that name audio")
        << "[dshow] \"Line In\" (audio)\n Alternative name \"@line\"\n \"Webcam\" (video)\n \"@cam\"\n"
        << Devices{{"Line In", "@line"}};
    // "Late" has no following line to give its alternative name, so it is dropped and the complete
    // pair before it stays.
    QTest::newRow("a name on the last line")
        << "DirectShow audio devices\n \"Mic\"\n \"@mic\"\n \"Late\"" << Devices{{"Mic", "@mic"}};
    // The broken line is passed over without using up the next one; otherwise "Mic" would be taken
    // for its alternative name.
    QTest::newRow("a line with one quote is no name")
        << "DirectShow audio devices\n \"broken\n \"Mic\"\n \"@mic\"\n"
        << Devices{{"Mic", "@mic"}};
    // The line after a name belongs to that name whatever it holds. "Mic" is lost with it, and
    // reading goes on correctly at "Line".
    QTest::newRow("an alternative line without quotes is consumed")
        << "DirectShow audio devices\n \"Mic\"\n none here\n \"Line\"\n \"@line\"\n"
        << Devices{{"Line", "@line"}};
    // The alternative name never closes its quote, so the pair is incomplete and nothing is
    // returned.
    QTest::newRow("truncated in a quote") << "DirectShow audio devices\n \"Mic\"\n \"@mi" << Devices{};
    QTest::newRow("empty") << "" << Devices{};
}

void TstRecorderCommand::parseDshow()
{
    QFETCH(QString, output);
    QFETCH(Devices, devices);
    QCOMPARE(RecorderCommand::parseDshowAudioDevices(output), devices);
}

// A flood of names is not a device list: the count stays bounded.
void TstRecorderCommand::parseDshowOversized()
{
    // 20000 different names make 20000 complete pairs, so only a limit in the parser can bring the
    // count down to 256. The result must not be empty either: the list is cut, not refused.
    QString output = QStringLiteral("DirectShow audio devices\n");
    for (int i = 0; i < 20000; ++i)
        output += QStringLiteral(" \"dev%1\"\n \"@%1\"\n").arg(i);
    const Devices devices = RecorderCommand::parseDshowAudioDevices(output);
    QVERIFY(!devices.isEmpty());
    QVERIFY(devices.size() <= 256);
}

void TstRecorderCommand::screenInput_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QRect>("source");
    QTest::addColumn<QString>("audio");
    QTest::addColumn<QStringList>("arguments");
    // Makes ffmpeg put its level, such as [error], in front of each line. ffmpegReason looks for
    // that tag.
    const QStringList logged{"-loglevel", "level+info"};
    // These are input options, which ffmpeg applies to the next -i only, so they appear again
    // before the sound input.
    const QStringList queued{"-thread_queue_size", "512", "-probesize", "32", "-analyzeduration", "0"};
    // The size and the corner go to different places: 640x480 into -video_size, and 0,0 behind the
    // display name after a plus sign.
    QTest::newRow("whole screen, no sound")
        << QByteArray(":7") << QRect(0, 0, 640, 480) << ""
        << logged + queued +
               QStringList{"-f", "x11grab", "-framerate", "24", "-video_size", "640x480", "-i", ":7+0,0"};
    // The rectangle at 100,50 of 320 by 240 gives "320x240" and ":7.0+100,50". Sound is a second
    // input of its own here, unlike with dshow.
    QTest::newRow("a part of the screen with sound")
        << QByteArray(":7.0") << QRect(100, 50, 320, 240) << "hw:CARD=PCH,DEV=0"
        << logged + queued + QStringList{"-f",          "x11grab", "-framerate", "24",
                                         "-video_size", "320x240", "-i",         ":7.0+100,50"} +
               queued + QStringList{"-f", "alsa", "-i", "hw:CARD=PCH,DEV=0"};
}

void TstRecorderCommand::screenInput()
{
    QFETCH(QByteArray, display);
    QFETCH(QRect, source);
    QFETCH(QString, audio);
    QFETCH(QStringList, arguments);
    const QByteArray before = qgetenv("DISPLAY");
    // The display name is read from the environment, so the test sets it. No X server is needed,
    // as only text is built.
    qputenv("DISPLAY", display);
    const QStringList made = Platform::screenRecordingInput(source, audio, QStringLiteral("24"));
    // Put back before the comparison, because a failing QCOMPARE returns from the function at
    // once.
    qputenv("DISPLAY", before);
    QCOMPARE(made, arguments);
}

void TstRecorderCommand::parseAlsa_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<Devices>("devices");
    // The name stands before the bracket and the description inside it. The parentheses in the
    // description stay, while the "(none)" after the bracket is dropped.
    QTest::newRow("the null device")
        << "Auto-detected sources for alsa:\n  null [Discard all samples (playback) or "
           "generate zero samples (capture)] (none)\n"
        << Devices{{"null", "Discard all samples (playback) or generate zero samples "
                            "(capture)"}};
    // The star marks the default and is not part of the name; defaultAudioSource is what reads it.
    QTest::newRow("the default marked with a star")
        << "Auto-detected sources for alsa:\n* default [Default ALSA Output (currently PulseAudio Sound "
           "Server)] "
           "(none)\n  hw:CARD=PCH,DEV=0 [HDA Intel PCH, ALC3246 Analog] (none)\n"
        << Devices{{"default", "Default ALSA Output (currently PulseAudio Sound Server)"},
                   {"hw:CARD=PCH,DEV=0", "HDA Intel PCH, ALC3246 Analog"}};
    // Reading starts at the heading, so a line of the right shape above it adds no device.
    QTest::newRow("lines before the heading are no devices")
        << "  spoof [not a device] (none)\nAuto-detected sources for alsa:\n  null [zero] (none)\n"
        << Devices{{"null", "zero"}};
    // One line for each way to fail: no bracket, no name before it, a name with a space, and a
    // bracket that never closes.
    QTest::newRow("malformed lines are left out")
        << "Auto-detected sources for alsa:\n  nobracket (none)\n  [noname] (none)\n  two words [x] (none)\n"
           "  open [never closed\n"
        << Devices{};
    // Without the heading there is no list, so the error text can't be taken for a device.
    QTest::newRow("an error instead of a list") << "Cannot list sources: Function not implemented\n"
                                                << Devices{};
}

void TstRecorderCommand::parseAlsa()
{
    QFETCH(QString, output);
    QFETCH(Devices, devices);
    QCOMPARE(Platform::parseAudioSources(output), devices);
}

void TstRecorderCommand::soundSourcesToTry_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("systemDefault");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("only the null device: none to try")
        << "Auto-detected sources for alsa:\n  null [Discard all samples] (none)\n"
        << "" << QStringList();
    // The marked source goes first although the list names it third, then the sound server, then
    // jack. The null source would open but record only silence.
    QTest::newRow("the marked default first, the null device never")
        << "Auto-detected sources for alsa:\n  jack [JACK] (none)\n  null [zero] (none)\n"
           "* sysdefault:CARD=PCH [HDA Intel PCH] (none)\n  pulse [PulseAudio] (none)\n"
        << "sysdefault:CARD=PCH" << QStringList{"sysdefault:CARD=PCH", "pulse", "jack"};
    // No line has a star here, so the sound servers lead: default, then pipewire. The rest follow
    // by name, hw before jack; jack is not counted among the servers.
    QTest::newRow("sound servers before the rest")
        << "Auto-detected sources for alsa:\n  hw:CARD=PCH,DEV=0 [HDA] (none)\n  jack [JACK] (none)\n"
           "  default [Default] (none)\n  pipewire [PipeWire] (none)\n"
        << "" << QStringList{"default", "pipewire", "hw:CARD=PCH,DEV=0", "jack"};
}

void TstRecorderCommand::soundSourcesToTry()
{
    QFETCH(QString, output);
    QFETCH(QString, systemDefault);
    QFETCH(QStringList, order);
    QCOMPARE(Platform::defaultAudioSource(output), systemDefault);
    // The map is sorted by name and no longer knows the order of the listing, so the order to try
    // must come from the names and the default.
    QCOMPARE(Platform::audioSourcesToTry(Platform::parseAudioSources(output), systemDefault), order);
}

void TstRecorderCommand::ffmpegReason_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("reason");
    // The first line tagged [error] is taken, since it says most; the later one only repeats that
    // jack failed. The "[alsa @ ...]" prefix and the tag are cut off.
    QTest::newRow("a sound source that does not open")
        << "[info] Input #0, x11grab, from ':7+0,0':\n"
           "[alsa @ 0x55ee0d753380] [error] cannot open audio device jack (No such file or directory)\n"
           "[error] jack: Input/output error\n"
        << "cannot open audio device jack (No such file or directory)";
    // The warning comes earlier but is not an error, so it is passed over.
    QTest::newRow("an encoder that refuses the frame rate")
        << "[info] Press [q] to stop, [?] for help\n"
           "[mpeg1video @ 0x556b067d3340] [warning] too many threads/slices (16), reducing to 15\n"
           "[mpeg1video @ 0x556b067d3340] [error] MPEG-1/2 does not support 15/1 fps\n"
           "[error] Error initializing output stream 0:0 -- Error while opening encoder\n[info] Conversion "
           "failed!\n"
        << "MPEG-1/2 does not support 15/1 fps";
    // ffmpeg ends its progress lines with a carriage return, so the text is split there too. Going
    // back from the end, "frame=  21" is skipped and the line about the full device remains.
    QTest::newRow("untagged output: the last line that is no progress")
        << "frame=  10 fps=0.0\rframe=  20 fps= 24\r/tmp/x.avi: No space left on device\nframe=  21 fps= 24\r"
        << "/tmp/x.avi: No space left on device";
    QTest::newRow("nothing said") << ""
                                  << "";
}

void TstRecorderCommand::ffmpegReason()
{
    QFETCH(QString, output);
    QFETCH(QString, reason);
    QCOMPARE(RecorderCommand::ffmpegReason(output), reason);
}

void TstRecorderCommand::errorMessage_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message");
    QTest::newRow("no codec") << "[dshow] screen-capture-recorder: Input/output error"
                              << "Unable to find codec. Check installation.";
    // The texts are matched without regard to case.
    QTest::newRow("no video device, any case") << "COULD NOT FIND VIDEO DEVICE with name"
                                               << "Unable to find capture video device..";
    // A display that can't be opened on X11 gives the same message as a missing video device on
    // Windows.
    QTest::newRow("no X display") << "[x11grab] Cannot open display :99, error 1."
                                  << "Unable to find capture video device..";
    QTest::newRow("invalid argument") << "x.mpeg: Invalid argument"
                                      << "Unable to start, internal error..";
    // "First" means the order of the checks, not of the output: the missing device wins although
    // "Invalid argument" is printed above it.
    QTest::newRow("the first match wins") << "Invalid argument\nCould not find video device"
                                          << "Unable to find capture video device..";
    // Ordinary progress matches nothing, and the empty message says that no known error was found.
    QTest::newRow("other output") << "frame=  72 fps= 24 q=1.0 Lsize=  1024kB"
                                  << "";
}

void TstRecorderCommand::errorMessage()
{
    QFETCH(QString, output);
    QFETCH(QString, message);
    QCOMPARE(RecorderCommand::errorMessage(output), message);
}

void TstRecorderCommand::logLine()
{
    // An argument with a space or a quote is put in quotes, and a quote inside it gets a
    // backslash. "-i" needs neither and stays bare.
    QCOMPARE(
        RecorderCommand::logLine(QStringLiteral("/usr/bin/ffmpeg"),
                                 {QStringLiteral("-i"), QStringLiteral("a b"), QStringLiteral("say \"hi\"")}),
        QStringLiteral("/usr/bin/ffmpeg -i \"a b\" \"say \\\"hi\\\"\""));
}

// Only text is handled, so the program runs without a GUI or a display.
QTEST_GUILESS_MAIN(TstRecorderCommand)
#include "tst_recordercommand.moc"
