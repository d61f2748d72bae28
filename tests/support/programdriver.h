#pragma once

#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// Runs the real program under the test's X server with its own folders, and drives it the way a
// user does: xdotool for the pointer and keys, screen shots to see what it shows. Every wait is
// for a condition, bounded by a generous time.
class ProgramDriver
{
public:
    ProgramDriver();
    ~ProgramDriver();
    // The program's own font, as the program sets it at its start: a panel laid out in the test
    // then takes the places the program's own takes.
    static void useProgramFont();

    bool start(const QString &program, const QStringList &arguments = QStringList());
    // The program started from now on carries the screen probe (tests/support/screenprobe), which
    // tells where each of its widgets shows.
    void useScreenProbe();
    // Where the widget of that object name shows on the screen, once it shows; empty when it does
    // not within the time given.
    QRect controlRect(const QString &objectName, int timeoutMs = 20000) const;
    void stop();
    // Ends the program at once, as a crash or a pulled plug would.
    void kill();
    bool isRunning() const { return m_program.state() != QProcess::NotRunning; }
    // The X server the program, its screen shots and xdotool use; empty: the test's own.
    void setDisplay(const QString &display) { m_display = display; }
    QString folder(const QString &name) const { return m_folder.filePath(name); }
    QString logText() const;
    // Waits until the program's log matches; on a timeout the end of the log says why.
    bool waitForLog(const QRegularExpression &pattern, int timeoutMs = 30000) const;
    bool waitForLog(const QString &text, int timeoutMs = 30000) const;

    // The window named like the pattern is mapped (xdotool search).
    bool waitForWindow(const QString &namePattern, int timeoutMs = 30000);
    // The screen rectangle of the first visible window named like the pattern; null when none.
    QRect windowGeometry(const QString &namePattern);
    QImage screenShot(const QString &name = QStringLiteral("shot"));
    // The file the last screen shot was written to.
    QString lastShotPath() const { return m_lastShot; }
    bool xdotool(const QStringList &arguments);
    // The program's own visible window named like the pattern (xdotool's id), once it shows;
    // empty when none does in time.
    QString windowOf(const QString &namePattern, int timeoutMs = 30000);
    // Gives the window the keyboard focus and waits until the X server reports it there.
    bool focusWindow(const QString &window, int timeoutMs = 10000);
    // Keys (xdotool's names, "ctrl+z") and text for that window and no other: it is given the
    // focus and the keys go only once the server reports it there, so a pop-up that took the
    // focus a moment before cannot swallow them.
    bool keyTo(const QString &window, const QStringList &keys);
    // The top-level window under that screen point (the one a click there went to).
    QString windowAt(const QPoint &at);
    bool typeTo(const QString &window, const QString &text, int delayMs = 40);
    bool click(const QPoint &at);
    bool drag(const QPoint &from, const QPoint &to, int steps = 30);

    // The modern menu's buttons along a bottom strip, left to right, as the screen shows them
    // (their icon backgrounds, unchecked or checked); empty while no strip is painted.
    static QList<QRect> bottomMenuButtons(const QImage &shot);
    // A point on the dark tab of the window's left edge whose centre is nearest to that fraction of
    // the shot's height (the session tools at 0.555, the bank at 0.37), when it lies within
    // maxDistance pixels of it; null otherwise.
    static QPoint edgeTab(const QImage &shot, double heightFraction, int maxDistance = 1 << 30);
    // The first checked button of that strip, or -1.
    static int checkedButton(const QImage &shot, const QList<QRect> &buttons);
    // Takes screen shots until the test on one holds, for at most the time given (a shot can take
    // long on a loaded machine, so the bound is on the clock, not on a count of tries).
    bool waitForShot(const std::function<bool(const QImage &)> &test, int timeoutMs = 20000,
                     const QString &name = QStringLiteral("shot"));
    // Waits until the strip shows at least the given number of buttons.
    QList<QRect> waitForBottomMenu(int atLeast, int timeoutMs = 30000);
    // Clicks a button of that strip and waits until the strip shows it checked and the screen
    // comes to rest: a tool panel it opens takes the focus when its slide ends, and keys sent
    // before then would follow it there.
    bool pickButton(const QList<QRect> &buttons, int index);
    // Waits until two screen shots in a row are the same.
    bool waitForRest(int timeoutMs = 20000);

private:
    QString xdotoolOutput(const QStringList &arguments);

    QTemporaryDir m_folder;
    QProcess m_program;
    int m_shots = 0;
    QString m_lastShot;
    QString m_display;
    QString m_probe;
};
