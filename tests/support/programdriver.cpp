/*
 * Starts a program on temporary folders, then steers and watches it from outside: xdotool sends
 * input and finds windows, import takes screen shots, and the log file and the screen probe tell
 * what pixels do not. The input calls return once xdotool has sent the events, not when the
 * program has reacted, so a test follows them with one of the waits, which poll until a condition
 * holds. The display and the probe reach the program through the environment built in start(), so
 * both must be set before it.
 */
#include "programdriver.h"

#include "screenreport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QProcessEnvironment>
#include <QtTest>

namespace {

bool near(QRgb pixel, int r, int g, int b, int tolerance = 6)
{
    // The tolerance holds for each channel by itself and includes its ends: 30 with a tolerance of
    // 6 accepts 24 to 36.
    return qAbs(qRed(pixel) - r) <= tolerance && qAbs(qGreen(pixel) - g) <= tolerance &&
           qAbs(qBlue(pixel) - b) <= tolerance;
}

bool isStrip(QRgb pixel)
{
    return near(pixel, 30, 32, 37);
}

bool isButton(QRgb pixel)
{
    // The dark colour is the background of an unchecked button, the bright blue that of a checked
    // one. The dark one cannot be taken for the strip: its red ends at 19, the strip's begins at
    // 24.
    return near(pixel, 13, 18, 19) || near(pixel, 2, 180, 254, 12);
}

// True only when the tool ended normally with exit code 0 within 20 seconds. A tool that cannot be
// started fails too, and one still running at the end of the time is killed as process goes out of
// scope.
bool runTool(const QString &program, const QStringList &arguments, const QString &display = QString())
{
    QProcess process;
    if (!display.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        process.setProcessEnvironment(environment);
    }
    process.start(program, arguments);
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

ProgramDriver::ProgramDriver()
{
    for (const char *name : {"home", "config", "tmp", "documents"})
        QDir().mkpath(m_folder.filePath(QString::fromLatin1(name)));
}

void ProgramDriver::useProgramFont()
{
    // A font that cannot be loaded gives no families, and the application font then stays as it
    // was.
    const int font =
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/icons/SourceSansPro-Regular.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(font);
    if (!families.isEmpty())
        QApplication::setFont(QFont(families.first(), 16));
}

ProgramDriver::~ProgramDriver()
{
    // QProcess's own destructor would kill a running program outright; stop() first gives it the
    // chance to shut down.
    stop();
}

bool ProgramDriver::start(const QString &program, const QStringList &arguments)
{
    // Everything not replaced here is inherited from the test. The platform is fixed to xcb
    // because xdotool and import can only reach X windows.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder(QStringLiteral("config")));
    environment.insert(QStringLiteral("TMPDIR"), folder(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("oxalDocumentLocation"), folder(QStringLiteral("documents")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (!m_display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), m_display);
    // The three variables belong together: the path lets Qt find the plugin, the plugin's name
    // makes Qt load it, and the last one names the socket it listens on, the same one
    // controlRect() asks.
    if (!m_probe.isEmpty()) {
        environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(LUMORA_SCREEN_PROBE_PLUGINS));
        environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("lumorascreenprobe"));
        environment.insert(QStringLiteral("LUMORA_SCREEN_PROBE"), m_probe);
    }
    m_program.setProcessEnvironment(environment);
    // QProcess refuses a second start while the first program is still running, so a run that is
    // just ending gets up to a minute to go.
    if (m_program.state() != QProcess::NotRunning && !m_program.waitForFinished(60000))
        return false;
    m_program.start(program, arguments);
    return m_program.waitForStarted(10000);
}

void ProgramDriver::useScreenProbe()
{
    // A full path outside the program's own folders, which it moves its temporary folder to.
    m_probe = m_folder.filePath(QStringLiteral("probe"));
}

QRect ProgramDriver::controlRect(const QString &objectName, int timeoutMs) const
{
    QRect shown;
    // Each try asks for a new report, since the widget may not exist yet or may be clipped away
    // entirely. The result is the part its parents leave visible, not the widget's full rectangle.
    QTest::qWaitFor(
        [&] {
            const ScreenReport report = ScreenReport::ask(m_probe);
            const ProbedWidget *widget = report.find(objectName);
            if (widget && !widget->clip.isEmpty())
                shown = widget->clip;
            return !shown.isEmpty();
        },
        timeoutMs);
    if (shown.isEmpty())
        qWarning() << "No" << objectName << "shows on the program's screen";
    return shown;
}

bool ProgramDriver::waitForLog(const QRegularExpression &pattern, int timeoutMs) const
{
    // The whole log is read again at each try, so a line written before this call matches as well.
    if (QTest::qWaitFor([&] { return pattern.match(logText()).hasMatch(); }, timeoutMs))
        return true;
    const QStringList lines = logText().split(QLatin1Char('\n'));
    qWarning().noquote() << "Waited in vain for" << pattern.pattern() << "; the log ends:\n"
                         << lines.mid(qMax(0, lines.size() - 60)).join(QLatin1Char('\n'));
    return false;
}

bool ProgramDriver::waitForLog(const QString &text, int timeoutMs) const
{
    // Escaped, so that dots and brackets in the text stand for themselves.
    return waitForLog(QRegularExpression(QRegularExpression::escape(text)), timeoutMs);
}

void ProgramDriver::stop()
{
    if (m_program.state() == QProcess::NotRunning)
        return;
    // terminate() asks the program to close and leaves it 20 seconds to do so before it is killed.
    // The last wait is for the kill to take effect; after an orderly end it returns at once.
    m_program.terminate();
    if (!m_program.waitForFinished(20000))
        m_program.kill();
    m_program.waitForFinished(5000);
}

void ProgramDriver::kill()
{
    m_program.kill();
    // A killed program of a lesson's size can take seconds to be gone on a loaded machine; a start
    // before that would find the process still running.
    if (!m_program.waitForFinished(60000))
        qWarning() << "ProgramDriver: the killed program is still running";
}

QString ProgramDriver::logText() const
{
    // A log that does not exist yet reads as empty, so waitForLog() simply goes on polling until
    // the program has created it.
    QFile file(m_folder.filePath(QStringLiteral("documents/LumoraTeacher/iwb-current.log")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool ProgramDriver::waitForWindow(const QString &namePattern, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QProcess search;
        if (!m_display.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DISPLAY"), m_display);
            search.setProcessEnvironment(environment);
        }
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--name"), namePattern});
        // The output alone decides: xdotool prints an id for each match and nothing when there is
        // none.
        search.waitForFinished(5000);
        if (!search.readAllStandardOutput().trimmed().isEmpty())
            return true;
        QTest::qWait(100);
    }
    return false;
}

QRect ProgramDriver::windowGeometry(const QString &namePattern)
{
    QProcess search;
    if (!m_display.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        search.setProcessEnvironment(environment);
    }
    // Search and geometry are chained in one xdotool call, the second working on what the first
    // found. With --shell the answer comes as lines such as WIDTH=800, which the loop below splits
    // at the equals sign.
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                  namePattern, QStringLiteral("getwindowgeometry"), QStringLiteral("--shell")});
    if (!search.waitForFinished(10000) || search.exitCode() != 0)
        return QRect();
    QHash<QString, int> values;
    for (const QByteArray &line : search.readAllStandardOutput().split('\n')) {
        const int equals = line.indexOf('=');
        // The first window's lines come first; a second window repeats the keys.
        const QString key = QString::fromLatin1(line.left(equals));
        if (equals > 0 && !values.contains(key))
            values.insert(key, line.mid(equals + 1).toInt());
    }
    // No width means no geometry was printed, and the null rectangle says so.
    if (!values.contains(QStringLiteral("WIDTH")))
        return QRect();
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                 values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
}

QImage ProgramDriver::screenShot(const QString &name)
{
    // The running number gives each shot a file of its own, so earlier ones stay in the folder:
    // the third shot, when named "menu", is menu-3.png. The path is kept even if the shot then
    // fails.
    const QString file = m_folder.filePath(QStringLiteral("%1-%2.png").arg(name).arg(++m_shots));
    m_lastShot = file;
    QElapsedTimer clock;
    clock.start();
    // The root window is the whole screen, so a place found in the shot is a screen position that
    // click() can use unchanged.
    if (!runTool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file},
                 m_display)) {
        qWarning() << "ProgramDriver: no screen shot after" << clock.elapsed() << "ms";
        return QImage();
    }
    return QImage(file);
}

bool ProgramDriver::xdotool(const QStringList &arguments)
{
    return runTool(QStringLiteral("xdotool"), arguments, m_display);
}

QString ProgramDriver::xdotoolOutput(const QStringList &arguments)
{
    QProcess process;
    if (!m_display.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral("xdotool"), arguments);
    // Unlike runTool() this ignores the exit code: callers judge by the output, where nothing
    // printed means nothing found.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit)
        return QString();
    return QString::fromLatin1(process.readAllStandardOutput());
}

QString ProgramDriver::windowOf(const QString &namePattern, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // In the search below --all demands both the process id and the name; by default xdotool
    // accepts a window that meets either one.
    while (clock.elapsed() < timeoutMs) {
        // The window manager property names the process; "ip netns exec" runs the program in
        // its own process, so the id QProcess knows is the program's.
        const QStringList ids =
            xdotoolOutput({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                           QStringLiteral("--pid"), QString::number(m_program.processId()),
                           QStringLiteral("--name"), namePattern})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!ids.isEmpty())
            return ids.first().trimmed();
        QTest::qWait(100);
    }
    return QString();
}

bool ProgramDriver::focusWindow(const QString &window, int timeoutMs)
{
    // windowOf() gives an empty id when no window showed in time. Stopping here keeps the keys
    // from going to whatever window has the focus.
    if (window.isEmpty())
        return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // Asked again at each turn, because another window can take the focus between the request
        // and the check.
        xdotool({QStringLiteral("windowfocus"), window});
        if (xdotoolOutput({QStringLiteral("getwindowfocus")}).trimmed() == window)
            return true;
        QTest::qWait(100);
    }
    qWarning() << "ProgramDriver: window" << window << "never took the focus";
    return false;
}

bool ProgramDriver::keyTo(const QString &window, const QStringList &keys)
{
    // Real key events (XTEST) once the window holds the focus: Qt takes them as typed, with
    // the modifiers the server tracks, which events sent to a window do not always get.
    return focusWindow(window) && xdotool(QStringList{QStringLiteral("key")} + keys);
}

QString ProgramDriver::windowAt(const QPoint &at)
{
    // The pointer really moves there, since xdotool reports the window under the pointer; the
    // program may show hover effects afterwards.
    const QString said =
        xdotoolOutput({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                       QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
    for (const QString &line : said.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("WINDOW=")))
            return line.mid(7).trimmed();
    }
    return QString();
}

bool ProgramDriver::typeTo(const QString &window, const QString &text, int delayMs)
{
    // At the default 40 ms a key, about 500 characters fill the 20 seconds that runTool() allows.
    return focusWindow(window) &&
           xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), text});
}

bool ProgramDriver::click(const QPoint &at)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

bool ProgramDriver::drag(const QPoint &from, const QPoint &to, int steps)
{
    QStringList arguments{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                          QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing puts the last step exactly on the end point. From (0, 0) to
        // (100, 50) in 4 steps the pointer visits (25, 13), (50, 25), (75, 38) and (100, 50),
        // halves being rounded up.
        const QPoint at = from + (to - from) * i / steps;
        arguments << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y());
    }
    arguments << QStringLiteral("mouseup") << QStringLiteral("1");
    return xdotool(arguments);
}

QList<QRect> ProgramDriver::bottomMenuButtons(const QImage &shot)
{
    QList<QRect> buttons;
    if (shot.isNull())
        return buttons;
    // The strip: the lowest run of its colour at the left margin (the window need not reach the
    // bottom of the screen).
    int bottom = shot.height() - 1;
    while (bottom > 0 && !isStrip(shot.pixel(1, bottom)))
        --bottom;
    if (bottom <= 0)
        return buttons;
    int top = bottom;
    while (top > 0 && isStrip(shot.pixel(1, top - 1)))
        --top;
    // A run of 20 rows or fewer is not taken for the strip. This also keeps the row read below,
    // and the height of the rectangles, inside the strip.
    if (bottom - top < 20)
        return buttons;
    // Just inside the buttons' top edge. A button starts with its icon background and ends where
    // the strip shows again for a few pixels (the 5-pixel spacing), so neither a glyph that
    // reaches this row nor its soft edge splits it.
    const int y = top + 4;
    int start = -1;
    int stripRun = 0;
    // Past the right edge the strip's colour is assumed, so that a button touching the edge is
    // closed like the others.
    for (int x = 0; x <= shot.width() + 3; ++x) {
        const QRgb pixel = x < shot.width() ? shot.pixel(x, y) : qRgb(30, 32, 37);
        stripRun = isStrip(pixel) ? stripRun + 1 : 0;
        if (start < 0 && isButton(pixel))
            start = x;
        // For a button in columns 100 to 147 the third strip pixel is 150, so end is 148, the
        // first column after the button, and the width is 48. Anything narrower than 20 pixels is
        // dropped.
        if (start >= 0 && stripRun == 3) {
            const int end = x - 2;
            if (end - start >= 20)
                buttons.append(QRect(start, top + 2, end - start, bottom - top - 3));
            start = -1;
        }
    }
    return buttons;
}

int ProgramDriver::checkedButton(const QImage &shot, const QList<QRect> &buttons)
{
    for (int i = 0; i < buttons.size(); ++i) {
        const QRect &b = buttons.at(i);
        // The rectangle begins two rows below the strip's top, so two more rows down is the same
        // row in which bottomMenuButtons() recognised the button by its background.
        if (near(shot.pixel(b.left() + 2, b.top() + 2), 2, 180, 254, 12))
            return i;
    }
    return -1;
}

bool ProgramDriver::waitForShot(const std::function<bool(const QImage &)> &test, int timeoutMs,
                                const QString &name)
{
    QElapsedTimer clock;
    clock.start();
    // The clock is read only before a shot, so one begun just in time may end after the bound. A
    // failed shot counts as a failed try and not as an end.
    while (clock.elapsed() < timeoutMs) {
        const QImage shot = screenShot(name);
        if (!shot.isNull() && test(shot))
            return true;
        QTest::qWait(100);
    }
    return false;
}

QPoint ProgramDriver::edgeTab(const QImage &shot, double heightFraction, int maxDistance)
{
    QPoint best;
    int bestDistance = maxDistance;
    int start = -1;
    for (int y = 0; y < shot.height(); ++y) {
        const bool tab = qGray(shot.pixel(2, y)) < 90;
        if (tab && start < 0)
            start = y;
        // A dark run is judged at the first light row after it. In a shot 800 high, a run over
        // rows 380 to 459 ends at y = 460 with its centre at 420; for a fraction of 0.5 the wanted
        // row is 400 and the distance 20. Runs of 40 rows or fewer are ignored.
        if (!tab && start >= 0) {
            const int centre = (start + y) / 2;
            const int distance = qAbs(centre - int(shot.height() * heightFraction));
            if (y - start > 40 && distance < bestDistance) {
                best = QPoint(20, centre);
                bestDistance = distance;
            }
            start = -1;
        }
    }
    return best;
}

QList<QRect> ProgramDriver::waitForBottomMenu(int atLeast, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QList<QRect> buttons;
    while (clock.elapsed() < timeoutMs) {
        buttons = bottomMenuButtons(screenShot(QStringLiteral("menu")));
        if (buttons.size() >= atLeast)
            return buttons;
        QTest::qWait(100);
    }
    // On a timeout the buttons of the last shot are returned, which may be too few, so the caller
    // has to check the size.
    return buttons;
}

bool ProgramDriver::pickButton(const QList<QRect> &buttons, int index)
{
    if (index < 0 || index >= buttons.size() || !click(buttons.at(index).center()))
        return false;
    // The buttons are looked at where the given rectangles lie, so these must come from the strip
    // as it shows now. As checkedButton() reports the first checked one, an earlier button still
    // painted as checked keeps the wait going.
    if (!waitForShot([&](const QImage &now) { return checkedButton(now, buttons) == index; }))
        return false;
    return waitForRest();
}

bool ProgramDriver::waitForRest(int timeoutMs)
{
    QImage last;
    return waitForShot(
        [&last](const QImage &now) {
            const bool still = now == last;
            last = now;
            return still;
        },
        timeoutMs, QStringLiteral("rest"));
}
