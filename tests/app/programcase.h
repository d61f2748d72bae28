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

struct Result
{
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QByteArray errors;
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
    void setEnvironment(const QString &name, const QString &value) { m_extra.insert(name, value); }
    // A program that starts the real one: the real program's path and its arguments follow
    // the launcher's own words.
    void setLauncher(const QStringList &launcher) { m_launcher = launcher; }

    QProcess *start(const QStringList &arguments)
    {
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

    // Waits until the log shows the running program, then asks it to close as a user would.
    Result runAndClose(const QStringList &arguments = {}, const QString &logFolder = QString())
    {
        // The log of a copy that ran before stays until this one moves it aside: its header must
        // not pass for this copy's.
        const QByteArray before = readFile(logFile(logFolder));
        QProcess *process = start(arguments);
        waitForWindow(process, logFolder, before);
        process->terminate();
        return finish(process);
    }

    // For starts that end by themselves.
    Result runToEnd(const QStringList &arguments = {})
    {
        QProcess *process = start(arguments);
        return finish(process);
    }

    // Waits until the window has been shown (its first show is logged).
    void waitForShownWindow(QProcess *process)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000 && process->state() == QProcess::Running &&
               !log().contains(QStringLiteral("Application shown in ms:")))
            QTest::qWait(50);
    }

    QString logFile(const QString &logFolder) const
    {
        return (logFolder.isEmpty() ? settingsFolder() : logFolder) + QStringLiteral("iwb-current.log");
    }

    void waitForWindow(QProcess *process, const QString &logFolder = QString(),
                       const QByteArray &previousLog = QByteArray())
    {
        const QString file = logFile(logFolder);
        QElapsedTimer clock;
        clock.start();
        // The header is flushed at once; the window follows within moments.
        const auto headerWritten = [&] {
            const QByteArray content = readFile(file);
            return content != previousLog && content.contains("Using paths:");
        };
        while (clock.elapsed() < 30000 && process->state() == QProcess::Running && !headerWritten())
            QTest::qWait(50);
        QTest::qWait(700);
    }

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
        delete process;
        return result;
    }

private:
    IsolatedFolders m_folders;
    QHash<QString, QString> m_extra;
    QStringList m_launcher;
};
