#include "isolatedfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

namespace {
QMutex s_mutex;
QStringList s_messages;
QtMessageHandler s_previous = nullptr;

void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    QMutexLocker lock(&s_mutex);
    s_messages.append(message);
}
} // namespace

QString IsolatedFolders::systemTemp()
{
    static const QString folder = QDir::tempPath();
    return folder;
}

IsolatedFolders::IsolatedFolders() : m_dir(systemTemp() + QStringLiteral("/lumora-test-XXXXXX"))
{
    for (const char *name : {"home", "config", "tmp", "docs"})
        QDir().mkpath(path(QString::fromLatin1(name)));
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

bool writeTextFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(content) == content.size();
}

QByteArray readTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
