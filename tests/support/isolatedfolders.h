#pragma once

#include <QStringList>
#include <QTemporaryDir>

// A fresh home, configuration, temporary and documents folder for one test, so that the
// settings store, its key file and its temporary folder never touch the real user's files.
class IsolatedFolders
{
public:
    IsolatedFolders();
    // The system temporary folder as it was before any test changed TMPDIR.
    static QString systemTemp();

    // Points HOME, XDG_CONFIG_HOME, TMPDIR and oxalDocumentLocation at the folders.
    void apply() const;
    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QString documents() const { return path(QStringLiteral("docs")); }
    // Where the store keeps settings.data and the log by default.
    QString settingsFolder() const { return documents() + QStringLiteral("/LumoraTeacher/"); }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

// Collects the messages the code under test logs, while installed.
class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();

    QStringList messages() const;
    bool contains(const QString &text) const;
    int count(const QString &text) const;
};

bool writeTextFile(const QString &path, const QByteArray &content);
QByteArray readTextFile(const QString &path);
