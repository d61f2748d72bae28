#include "app/settings/logger.h"

#include "app/platform/crashsignals.h"
#include "app/platform/processes.h"
#include "app/settings/settings.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QLockFile>
#include <QMutexLocker>
#include <QTextStream>

#include <cstdio>

namespace {
const char *const timeFormat = "yyyy-MM-dd hh:mm:ss";
// Early messages kept for the log header; more than this is noise from a broken start.
constexpr int maxPendingLines = 2000;

// The stamp is made once a second: the local time asks the time zone file each time (a stat of
// /etc/localtime per line, while an open of 50,000 objects logs a line for each).
QString now()
{
    thread_local qint64 second = -1;
    thread_local QString stamp;
    const qint64 current = QDateTime::currentMSecsSinceEpoch() / 1000;
    if (current != second) {
        second = current;
        stamp = QDateTime::fromSecsSinceEpoch(current).toString(QString::fromLatin1(timeFormat));
    }
    return stamp;
}

bool passesLevel(QtMsgType type, int level)
{
    if (type == QtInfoMsg)
        return level >= 2;
    return level >= 1;
}
} // namespace

Logger *Logger::instance()
{
    static Logger *logger = new Logger;
    return logger;
}

Logger::Logger()
{
    m_previousHandler = qInstallMessageHandler(logMessageHandler);
}

Logger::~Logger() = default;

int Logger::levelFromArguments(const QStringList &arguments)
{
    if (arguments.contains(QStringLiteral("--no-log")))
        return NoLog;
    for (const QString &argument : arguments) {
        if (argument.startsWith(QStringLiteral("--log="))) {
            bool ok = false;
            const int level = argument.mid(argument.indexOf(QLatin1Char('=')) + 1).toInt(&ok, 16);
            return ok ? level : Default;
        }
    }
    return Default;
}

QStringList Logger::maskedArguments(const QStringList &arguments)
{
    static const QStringList longNames{QStringLiteral("--pwd"), QStringLiteral("--proxy-password"),
                                       QStringLiteral("--p")};
    const QString stars = QStringLiteral("********");
    QStringList masked;
    bool nextIsSecret = false;
    for (const QString &argument : arguments) {
        if (nextIsSecret) {
            masked.append(stars);
            nextIsSecret = false;
            continue;
        }
        QString shown = argument;
        for (const QString &name : longNames) {
            if (argument == name)
                nextIsSecret = true;
            else if (argument.startsWith(name + QLatin1Char('=')))
                shown = name + QLatin1Char('=') + stars;
        }
        // Short options may be compacted ("-hp secret", "-psecret"); the first option
        // letter that takes a value takes the rest of the word.
        if (argument.size() > 1 && argument.startsWith(QLatin1Char('-')) &&
            !argument.startsWith(QStringLiteral("--"))) {
            for (int i = 1; i < argument.size(); ++i) {
                const QChar letter = argument.at(i);
                if (letter == QLatin1Char('p')) {
                    if (i == argument.size() - 1)
                        nextIsSecret = true;
                    else
                        shown = argument.left(i + 1) + stars;
                    break;
                }
                if (letter == QLatin1Char('n') || letter == QLatin1Char('c'))
                    break;
            }
        }
        masked.append(shown);
    }
    return masked;
}

QString Logger::levelName(int level)
{
    switch (level) {
    case NoLog:
        return QStringLiteral("NoLog");
    case Default:
        return QStringLiteral("Default");
    case Verbose:
        return QStringLiteral("Verbose");
    default:
        return QStringLiteral("Unknown log level");
    }
}

void Logger::open(const QStringList &arguments)
{
    // The settings store may be created here; it logs while it reads its files.
    Settings *settings = Settings::instance();
    const QString folder = settings->settingsPath();

    QMutexLocker lock(&m_mutex);
    m_level = levelFromArguments(arguments);
    if (m_file) {
        Platform::setCrashLogDescriptor(-1);
        m_file->close();
        delete m_file;
        m_file = nullptr;
    }
    m_file = new QFile;
    m_slot.reset();
    const LogNames names = takeLogSlot(folder);
    if (!names.current.isEmpty() && QFile::exists(names.current)) {
        QFile::remove(names.previous);
        QFile::rename(names.current, names.previous);
    }
    m_file->setFileName(names.current);
    // Unbuffered: every line is on disk at once, so a crash report written by the crash
    // handler straight to the descriptor follows the lines before it.
    m_enabled = !names.current.isEmpty() && m_file->open(QIODevice::WriteOnly | QIODevice::Truncate |
                                                         QIODevice::Text | QIODevice::Unbuffered);
    m_closed = false;
    Platform::setCrashLogDescriptor(m_enabled && m_level != NoLog ? m_file->handle() : -1);
    if (m_enabled) {
        writeHeader(arguments);
        if (!m_everOpened && m_level != NoLog) {
            for (const PendingLine &line : qAsConst(m_pending)) {
                if (passesLevel(line.type, m_level))
                    writeLocked(line.stamp, line.message);
            }
        }
        // The header reaches the disk at once, so a crash right after start still shows it.
        m_file->flush();
    }
    m_everOpened = true;
    m_pending.clear();
}

// Each running copy keeps a log of its own: the first "iwb-current.log" (the run before in
// "iwb-previous.log"), a copy started while that one is held "iwb-current-2.log", and so on. A log
// that a running copy writes is never moved or emptied.
Logger::LogNames Logger::takeLogSlot(const QString &folder)
{
    constexpr int mostCopies = 16;
    for (int slot = 1; slot <= mostCopies; ++slot) {
        const QString tail = slot == 1 ? QString() : QLatin1Char('-') + QString::number(slot);
        const QString current = folder + QStringLiteral("iwb-current") + tail + QStringLiteral(".log");
        auto lock = std::make_unique<QLockFile>(current + QStringLiteral(".lock"));
        // Only a copy that is gone leaves a lock that may be broken, however long it ran.
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0))
            continue;
        m_slot = std::move(lock);
        return {current, folder + QStringLiteral("iwb-previous") + tail + QStringLiteral(".log")};
    }
    return {};
}

void Logger::writeHeader(const QStringList &arguments)
{
    Settings *settings = Settings::instance();
    QTextStream out(m_file);
    out.setCodec("UTF-8");
    out << "##########\n";
    out << "LumoraTeacher"
        << " log " << now();
    out << "\nArguments:\n\t" << maskedArguments(arguments).join(QStringLiteral("\n\t"));
    out << "\nLog level: " << m_level << " (" << levelName(m_level) << ")";
    out << "\nApplication version: " << settings->appVersion() << " internal: " << Settings::versionString()
        << " build date: " << Settings::buildDate() << " " << Settings::buildTime();
    out << "\nUsing paths:"
        << "\n\tSettings path: " << settings->settingsPath()
        << "\n\tResource path: " << settings->resourcePath() << "\n\t    Save path: " << settings->savePath();
    out << "\n";
}

void Logger::writeLine(const QString &message)
{
    QMutexLocker lock(&m_mutex);
    if (!m_file || !m_enabled || m_level == NoLog || !m_file->isOpen())
        return;
    writeLocked(now(), message);
}

// The line in UTF-8, in one write: a text stream made for each line cost more than the write.
void Logger::writeLocked(const QString &stamp, const QString &message)
{
    QString line;
    line.reserve(stamp.size() + message.size() + 3);
    line += stamp;
    line += QLatin1String(": ");
    line += message;
    line += QLatin1Char('\n');
    m_file->write(line.toUtf8());
}

void Logger::close()
{
    QMutexLocker lock(&m_mutex);
    Platform::setCrashLogDescriptor(-1);
    if (m_file) {
        m_file->flush();
        m_file->close();
        delete m_file;
        m_file = nullptr;
    }
    m_slot.reset();
    m_closed = true;
    qInstallMessageHandler(nullptr);
}

void Logger::handleMessage(QtMsgType type, const QString &message)
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_everOpened && !m_closed) {
            if (m_pending.size() < maxPendingLines)
                m_pending.append(PendingLine{type, now(), message});
            return;
        }
    }
    if (!passesLevel(type, m_level))
        return;
    writeLine(message);
    if (type == QtFatalMsg) {
        QMutexLocker lock(&m_mutex);
        if (m_file)
            m_file->flush();
    }
}

QString Logger::shortenForLog(const QString &message) const
{
    if (m_level == Verbose)
        return message;
    static const char *const names[] = {"pixmap",       "backgroundPixmap", "image", "path",  "magicShape",
                                        "texturedLine", "transform",        "pen",   "brush", "pattern"};
    QString text = message + QLatin1Char(' ');
    for (const char *name : names) {
        const QString attribute = QString::fromLatin1(name);
        const QString opening = attribute + QStringLiteral("=\"");
        int from = 0;
        while (true) {
            const int at = text.indexOf(opening, from);
            if (at < 0)
                break;
            const int quote = at + attribute.size() + 1;
            const int close = text.indexOf(QLatin1Char('"'), quote + 1);
            if (close < 0)
                break;
            const QString replacement = QStringLiteral("<") + attribute + QStringLiteral(" data>");
            text.replace(quote, close - quote + 1, replacement);
            from = quote;
        }
    }
    return text;
}

void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    Q_UNUSED(context)
    Logger::instance()->handleMessage(type, message);
}

ScopeTimer::ScopeTimer(const QString &label) : m_label(label)
{
    m_timer.start();
}

ScopeTimer::~ScopeTimer()
{
    qDebug().noquote() << m_label << m_timer.elapsed();
}

void exitWithCode(int code)
{
    Logger::instance()->close();
    fflush(nullptr);
    // Nothing else runs down: the callers leave before or instead of the event loop.
    Platform::exitNow(code);
}
