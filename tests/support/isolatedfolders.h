#pragma once

#include <QByteArray>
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
    // One set for the whole test program, applied at the first call: for fixtures whose settings
    // store lives as long as the program.
    static const IsolatedFolders &forProgram();

    // Points HOME, XDG_CONFIG_HOME, TMPDIR and oxalDocumentLocation at the folders.
    void apply() const;
    QString root() const { return m_dir.path(); }
    QString path(const QString &name) const { return root() + QLatin1Char('/') + name; }
    QString documents() const { return path(QStringLiteral("docs")); }
    // Where the store keeps settings.data and the log by default.
    QString settingsFolder() const { return documents() + QStringLiteral("/LumoraTeacher/"); }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

// The program's folders isolated and the settings store at a fixed screen density; call from
// initTestCase.
void initProgramSettings(double dpi = 96);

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

// Writes the bytes, making the folders on the way.
bool writeFile(const QString &path, const QByteArray &content);
// The bytes of a file, empty when it cannot be read.
QByteArray readFile(const QString &path);
// The same bytes for the same seed on every run.
QByteArray randomBytes(int size, quint32 seed);
