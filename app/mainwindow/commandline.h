#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// What the program was told on its command line: teacher name, class, class password, the
// proxy options (handed to the settings store) and the queued "--action" groups.
class CommandLine : public QObject
{
    Q_OBJECT

public:
    static CommandLine *instance(QObject *parent = nullptr);

    // Help or version asked for: written to standard output before anything needs a display.
    // The exit code (0), or -1 when the arguments ask for neither or do not parse here.
    static int answerOnTerminal(const QStringList &arguments);
    // A word of the line is a help or version option (the cheap test before answerOnTerminal).
    static bool mayAskForHelpOrVersion(const QStringList &arguments);
    // False: the arguments were rejected (exit code 3), or help or version was answered (exit
    // code 0); start-up ends with exitCode().
    bool parse(const QStringList &arguments);
    int exitCode() const { return m_exitCode; }
    void splitActions(QStringList arguments);
    // The X11 platform takes "--name" and its value for itself before the program sees its
    // arguments; this puts them back from the arguments as they were given.
    static QStringList withSwallowedName(const QStringList &original, const QStringList &arguments);

    QString teacherName() const { return m_teacherName; }
    QString className() const { return m_className; }
    QString classPassword() const { return m_classPassword; }
    bool hasClassCredentials() const { return m_hasClassCredentials; }

private:
    explicit CommandLine(QObject *parent);

    QString m_teacherName;
    QString m_className;
    QString m_classPassword;
    bool m_hasClassCredentials = false;
    int m_exitCode = 0;
};
