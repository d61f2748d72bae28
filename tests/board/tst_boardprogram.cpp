// The real program under an X server: a mouse drag on the board draws a stroke in the pen's
// colour; undo takes it away and redo brings back the same object.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Dark pixels along the drag line from (300, 300) to (540, 420), on the screen shot.
int inkAlongTheDrag(const QImage &shot)
{
    int dark = 0;
    for (int i = 2; i < 30; ++i) {
        const QPoint at(300 + i * 8, 300 + i * 4);
        bool found = false;
        for (int dy = -2; dy <= 2 && !found; ++dy) {
            const QRgb pixel = shot.pixel(at.x(), at.y() + dy);
            found = qGray(pixel) < 100;
        }
        dark += found ? 1 : 0;
    }
    return dark;
}

} // namespace

class TstBoardProgram : public QObject
{
    Q_OBJECT
private slots:
    void dragDrawsAndUndoRedoBringsTheSameStroke();

private:
    QImage screenShot(const QString &name);
    int waitForInk(const QString &name, const std::function<bool(int)> &wanted);
    QString log() const;
    QTemporaryDir folder;
};

QImage TstBoardProgram::screenShot(const QString &name)
{
    const QString file = folder.filePath(name + QStringLiteral(".png"));
    if (!run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file}))
        return QImage();
    return QImage(file);
}

// Screen shots until the ink along the drag is as wanted, for at most 30 s; the last count. (A
// screen shot takes a second or two on a busy machine: taken once per look, not by QTRY's
// repeated evaluations.)
int TstBoardProgram::waitForInk(const QString &name, const std::function<bool(int)> &wanted)
{
    QElapsedTimer clock;
    clock.start();
    int ink = inkAlongTheDrag(screenShot(name));
    while (!wanted(ink) && clock.elapsed() < 30000) {
        QTest::qWait(100);
        ink = inkAlongTheDrag(screenShot(name));
    }
    return ink;
}

QString TstBoardProgram::log() const
{
    QFile file(folder.filePath(QStringLiteral("documents/LumoraTeacher/iwb-current.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TstBoardProgram::dragDrawsAndUndoRedoBringsTheSameStroke()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    for (const char *name : {"home", "config", "tmp", "documents"})
        QDir().mkpath(folder.filePath(QString::fromLatin1(name)));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("TMPDIR"), folder.filePath(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("oxalDocumentLocation"), folder.filePath(QStringLiteral("documents")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LUMORA_PROGRAM), QStringList());
    QVERIFY(program.waitForStarted(10000));

    // Ready for the drag once the window has been shown and the board is painted where the
    // drag goes (the bare X screen there is black).
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("Application shown in ms:")), 30000);
    QCOMPARE(waitForInk(QStringLiteral("shown"), [](int ink) { return ink == 0; }), 0);

    QStringList drag = {QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("300"),
                        QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int i = 1; i <= 30; ++i)
        drag << QStringLiteral("mousemove") << QString::number(300 + i * 8) << QString::number(300 + i * 4);
    drag << QStringLiteral("mouseup") << QStringLiteral("1");
    QVERIFY(run(QStringLiteral("xdotool"), drag));
    QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("Undo point created for objects:")), 20000);
    QVERIFY(waitForInk(QStringLiteral("drawn"), [](int ink) { return ink >= 24; }) >= 24);

    QVERIFY(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+z")}));
    QCOMPARE(waitForInk(QStringLiteral("undone"), [](int ink) { return ink == 0; }), 0);

    QVERIFY(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+shift+z")}));
    QVERIFY(waitForInk(QStringLiteral("redone"), [](int ink) { return ink >= 24; }) >= 24);

    program.terminate();
    if (!program.waitForFinished(20000))
        program.kill();

    const QString log = this->log();
    const QRegularExpression recorded(QStringLiteral("Undo point created for objects:\\s+\"?([0-9a-f]{6})"));
    const QRegularExpressionMatch match = recorded.match(log);
    QVERIFY2(match.hasMatch(), "the stroke was not recorded");
    QCOMPARE(log.count(QStringLiteral("Undo point created for objects:")), 1);
    QVERIFY(log.contains(QStringLiteral("Adding new object: \"") + match.captured(1)));
}

QTEST_MAIN(TstBoardProgram)
#include "tst_boardprogram.moc"
