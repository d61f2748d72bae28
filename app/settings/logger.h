#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

class QFile;
class QLockFile;

// The application log: every Qt message of every thread goes into iwb-current.log in the
// settings folder, after a header block that identifies the run. A second copy running at the
// same time writes a log of its own beside it.
class Logger
{
public:
    enum Level { NoLog = 0, Default = 1, Verbose = 2 };

    static Logger *instance();

    void open(const QStringList &arguments);
    void writeLine(const QString &message);
    void close();
    int level() const { return m_level; }
    static QString levelName(int level);
    QString shortenForLog(const QString &message) const;

    // The level that a list of program arguments asks for ("--no-log", "--log=<hex>").
    static int levelFromArguments(const QStringList &arguments);
    // The argument list with the values of the password options replaced by asterisks.
    static QStringList maskedArguments(const QStringList &arguments);

    void handleMessage(QtMsgType type, const QString &message);

private:
    struct LogNames
    {
        QString current;
        QString previous;
    };

    Logger();
    ~Logger();
    LogNames takeLogSlot(const QString &folder);
    void writeHeader(const QStringList &arguments);
    void writeLocked(const QString &stamp, const QString &message);

    struct PendingLine
    {
        QtMsgType type;
        QString stamp;
        QString message;
    };

    QFile *m_file = nullptr;
    bool m_enabled = true;
    int m_level = Default;
    QtMessageHandler m_previousHandler = nullptr;
    // Lines from several threads are written whole, one at a time.
    QRecursiveMutex m_mutex;
    // Messages that arrive before the first open (the settings store reports its folders and
    // files while the log is being opened) are kept and written after the header.
    bool m_everOpened = false;
    bool m_closed = false;
    QList<PendingLine> m_pending;
    // Held while this copy writes its log.
    std::unique_ptr<QLockFile> m_slot;
};

void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

// Logs "<label> <elapsed ms>" as a debug message when it goes out of scope.
class ScopeTimer
{
public:
    explicit ScopeTimer(const QString &label);
    ~ScopeTimer();

private:
    QString m_label;
    QElapsedTimer m_timer;
};

// Closes the log and ends the process with the code.
[[noreturn]] void exitWithCode(int code);
