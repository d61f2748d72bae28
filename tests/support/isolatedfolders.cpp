/*
 * Gives a test throwaway folders, records what Qt logs, and reads, writes and generates bytes for
 * fixtures. Building the folders changes no environment variable; apply() does that, which is why
 * initProgramSettings() goes through forProgram() before it touches the settings store. Captured
 * messages sit in one list shared by the program, and each new capture empties it.
 */
#include "isolatedfolders.h"

#include "app/settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>

namespace {
QMutex s_mutex;
QStringList s_messages;
QtMessageHandler s_previous = nullptr;

// The lock is needed because Qt calls a message handler on whichever thread logs. The message is
// not passed on to the previous handler.
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    QMutexLocker lock(&s_mutex);
    s_messages.append(message);
}
struct ProgramFolders
{
    ProgramFolders() { folders.apply(); }
    IsolatedFolders folders;
};
} // namespace

QString IsolatedFolders::systemTemp()
{
    // Kept from the first call, since QDir::tempPath() follows TMPDIR, which apply() changes;
    // later sets would otherwise nest inside an earlier one.
    static const QString folder = QDir::tempPath();
    return folder;
}

IsolatedFolders::IsolatedFolders() : m_dir(systemTemp() + QStringLiteral("/lumora-test-XXXXXX"))
{
    for (const char *name : {"home", "config", "tmp", "docs"})
        QDir().mkpath(path(QString::fromLatin1(name)));
}

const IsolatedFolders &IsolatedFolders::forProgram()
{
    // Built at the first call, which also applies it; the folders last until the program exits.
    static const ProgramFolders program;
    return program.folders;
}

void initProgramSettings(double dpi)
{
    IsolatedFolders::forProgram();
    Settings::instance()->setCurrentScreenDpi(dpi);
}

void IsolatedFolders::apply() const
{
    qputenv("HOME", path(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toLocal8Bit());
    qputenv("TMPDIR", path(QStringLiteral("tmp")).toLocal8Bit());
    qputenv("oxalDocumentLocation", documents().toLocal8Bit());
}

MessageCapture::MessageCapture()
{
    QMutexLocker lock(&s_mutex);
    s_messages.clear();
    s_previous = qInstallMessageHandler(capture);
}

MessageCapture::~MessageCapture()
{
    qInstallMessageHandler(s_previous);
}

QStringList MessageCapture::messages() const
{
    QMutexLocker lock(&s_mutex);
    return s_messages;
}

bool MessageCapture::contains(const QString &text) const
{
    return count(text) > 0;
}

int MessageCapture::count(const QString &text) const
{
    int found = 0;
    for (const QString &message : messages()) {
        if (message.contains(text))
            ++found;
    }
    return found;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(content) == content.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QByteArray randomBytes(int size, quint32 seed)
{
    // Every byte is overwritten below, with values from 0 to 255.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}
