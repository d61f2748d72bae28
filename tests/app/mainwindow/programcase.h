#pragma once

// The real program for one test case, started from a copy of its file in a folder of the
// case's own (its application folder, where the locations and version files are read), with
// a fresh home, documents and temporary folder. For test programs that define LUMORA_PROGRAM.
#include "isolatedfolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

struct Result
{
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QByteArray errors;
    QByteArray output;
};

class ProgramCase
{
public:
    ProgramCase()
    {
        QDir().mkpath(appDir());
        const QString program = appDir() + QStringLiteral("/lumorateacher");
        QFile::copy(QStringLiteral(LUMORA_PROGRAM), program);
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString appDir() const { return m_folders.path(QStringLiteral("app")); }
    QString path(const QString &name) const { return m_folders.path(name); }
    QString settingsFolder() const { return m_folders.settingsFolder(); }
    QString log(const QString &folder = QString()) const
    {
        return QString::fromUtf8(
            readFile((folder.isEmpty() ? settingsFolder() : folder) + "iwb-current.log"));
    }
    // The log of the copy that started while others ran: "iwb-current-<copy>.log".
    QString logOfCopy(int copy) const { return QString::fromUtf8(readFile(logFile(QString(), copy))); }
    void setEnvironment(const QString &name, const QString &value) { m_extra.insert(name, value); }
    // A program that starts the real one: the real program's path and its arguments follow
    // the launcher's own words.
    void setLauncher(const QStringList &launcher) { m_launcher = launcher; }

    QProcess *start(const QStringList &arguments)
    {
        m_logAtStart = fileIdentity(logFile());
        for (int copy = 2; copy <= 4; ++copy)
            m_copyLogsAtStart.insert(copy, fileIdentity(logFile(QString(), copy)));
        auto *process = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        environment.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("oxalDocumentLocation"), m_folders.documents());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (auto it = m_extra.cbegin(); it != m_extra.cend(); ++it)
            environment.insert(it.key(), it.value());
        process->setProcessEnvironment(environment);
        if (m_launcher.isEmpty()) {
            process->setProgram(appDir() + QStringLiteral("/lumorateacher"));
            process->setArguments(arguments);
        } else {
            process->setProgram(m_launcher.first());
            process->setArguments(m_launcher.mid(1) +
                                  QStringList(appDir() + QStringLiteral("/lumorateacher")) + arguments);
        }
        process->start();
        process->waitForStarted(10000);
        return process;
    }

    // Waits until the log of this start shows the running program (its signal handlers are in
    // place before the log opens), then asks it to close as a user would.
    Result runAndClose(const QStringList &arguments = {}, const QString &logFolder = QString())
    {
        const QString file = logFile(logFolder);
        const quint64 before = fileIdentity(file);
        QProcess *process = start(arguments);
        waitForLogLine(process, file, before, "Using paths:");
        process->terminate();
        return finish(process);
    }

    // For starts that end by themselves.
    Result runToEnd(const QStringList &arguments = {})
    {
        QProcess *process = start(arguments);
        return finish(process);
    }

    // Waits until the window of the last start has been shown (its first show is logged).
    void waitForShownWindow(QProcess *process)
    {
        waitForLogLine(process, logFile(), m_logAtStart, "Application shown in ms:");
    }
    // The same for a copy started while others ran, which writes the log of its copy number.
    void waitForShownWindow(QProcess *process, int copy)
    {
        waitForLogLine(process, logFile(QString(), copy), m_copyLogsAtStart.value(copy),
                       "Application shown in ms:");
    }

    // Waits until the last start has opened its log: from then on it closes in order on a
    // termination signal.
    void waitForStart(QProcess *process) { waitForLogLine(process, logFile(), m_logAtStart, "Using paths:"); }

    static Result finish(QProcess *process)
    {
        Result result;
        if (!process->waitForFinished(30000)) {
            process->kill();
            process->waitForFinished(5000);
        }
        result.exitCode = process->exitCode();
        result.exitStatus = process->exitStatus();
        result.errors = process->readAllStandardError();
        result.output = process->readAllStandardOutput();
        delete process;
        return result;
    }

private:
    QString logFile(const QString &folder = QString(), int copy = 1) const
    {
        const QString tail = copy == 1 ? QString() : QLatin1Char('-') + QString::number(copy);
        return (folder.isEmpty() ? settingsFolder() : folder) + QStringLiteral("iwb-current") + tail +
               QStringLiteral(".log");
    }

    // The file's inode, 0 when there is none. A start moves the earlier log aside and opens a
    // new file, so a log with the inode it had before the start is still the earlier run's.
    static quint64 fileIdentity(const QString &file)
    {
        struct stat status = {};
        return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? quint64(status.st_ino) : 0;
    }

    static void waitForLogLine(QProcess *process, const QString &file, quint64 before, const char *line)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000 && process->state() == QProcess::Running) {
            const quint64 now = fileIdentity(file);
            if (now != 0 && now != before && readFile(file).contains(line))
                return;
            QTest::qWait(50);
        }
    }

    IsolatedFolders m_folders;
    QHash<QString, QString> m_extra;
    QStringList m_launcher;
    quint64 m_logAtStart = 0;
    QHash<int, quint64> m_copyLogsAtStart;
};
