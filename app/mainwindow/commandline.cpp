/*
 * Turns the program's arguments into start-up values, a help or version answer, or groups of
 * action words. The static functions need no instance: one restores a lost name, one scans cheaply
 * for help and version words, and one answers those on standard output. parse reads the same
 * options into the single shared object and the settings store, and leaves an exit code behind
 * when it returns false. splitActions walks the raw list separately and hands each group to
 * CommandLineActions for queuing.
 */
#include "app/mainwindow/commandline.h"

#include "app/mainwindow/commandlineactions.h"
#include "app/services/messagebox.h"
#include "app/settings/settings.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <cstdio>

#include <algorithm>

CommandLine *CommandLine::instance(QObject *parent)
{
    static CommandLine *commandLine = new CommandLine(parent);
    return commandLine;
}

CommandLine::CommandLine(QObject *parent) : QObject(parent) {}

namespace {

// The program's options, declared on a parser in the order of the help text.
struct Options
{
    // Replaced by the parser's own help and version options.
    QCommandLineOption help{QStringLiteral("help")};
    QCommandLineOption version{QStringLiteral("version")};
    // The third argument names the value. Because it is not empty, the option expects a value
    // after it; without it the option would be a bare switch.
    QCommandLineOption name{{QStringLiteral("n"), QStringLiteral("name")},
                            QStringLiteral("Teacher Name"),
                            QStringLiteral("n"),
                            QString()};
    QCommandLineOption className{{QStringLiteral("c"), QStringLiteral("class")},
                                 QStringLiteral("Class name"),
                                 QStringLiteral("c"),
                                 QString()};
    QCommandLineOption password{{QStringLiteral("p"), QStringLiteral("pwd")},
                                QStringLiteral("Class password - empty no password"),
                                QStringLiteral("p"),
                                QString()};
    // Declared so that the parser accepts it and lists it in the help. The parser takes one word
    // as its value and treats further words of a group as positional arguments, so splitActions
    // reads the groups instead.
    QCommandLineOption action{QStringLiteral("action"), QStringLiteral("Application action"),
                              QStringLiteral("action"), QString()};
    QCommandLineOption proxyAddress{QStringLiteral("proxy-address"), QStringLiteral("Proxy address"),
                                    QStringLiteral("proxy-address"), QString()};
    QCommandLineOption proxyPort{QStringLiteral("proxy-port"), QStringLiteral("Proxy port"),
                                 QStringLiteral("proxy-port"), QString()};
    QCommandLineOption proxyUserName{QStringLiteral("proxy-username"), QStringLiteral("Proxy username"),
                                     QStringLiteral("proxy-username"), QString()};
    QCommandLineOption proxyPassword{QStringLiteral("proxy-password"), QStringLiteral("Proxy password"),
                                     QStringLiteral("proxy-password"), QString()};

    explicit Options(QCommandLineParser &parser)
    {
        help = parser.addHelpOption();
        version = parser.addVersionOption();
        parser.setApplicationDescription(description());
        parser.addOptions(
            {name, className, password, action, proxyAddress, proxyPort, proxyUserName, proxyPassword});
    }

    // What the option list alone does not say: the log's own options and the action words.
    static QString description()
    {
        QString text =
            QStringLiteral("Lumora Teacher\n\n"
                           "Log (read before the options below):\n"
                           "  --no-log       Write no log file.\n"
                           "  --log=<level>  0 no log, 1 default, 2 verbose.\n\n"
                           "Actions, performed in order once the window shows:\n"
                           "  --action <word> [values]  up to the next word that starts with \"-\"\n");
        // The word lists come from static functions over the tables that parsing uses, so the help
        // needs no CommandLineActions object and a new table entry shows up here by itself.
        text += wrapped(QStringLiteral("  words: "), CommandLineActions::actionWords());
        for (const QString &tool :
             {QStringLiteral("mathTool"), QStringLiteral("miniTool"), QStringLiteral("widgetTool")})
            text += wrapped(QStringLiteral("  ") + tool + QStringLiteral(": "),
                            CommandLineActions::toolWords(tool));
        text +=
            QStringLiteral("  \"--action widgetTool studentPanel\" opens the student panel on a student's\n"
                           "  computer.");
        return text;
    }

    // The words after the lead, in lines of at most 80 characters, the later ones indented.
    static QString wrapped(const QString &lead, const QStringList &words)
    {
        QString text = lead;
        int lineStart = 0;
        for (int i = 0; i < words.size(); ++i) {
            const QString word = words.at(i) + (i + 1 < words.size() ? QStringLiteral(",") : QString());
            // The sum is the line's present length, a space and the next word with its comma. For
            // the action words the first line reaches 79 characters with "add_square,";
            // "add_ellipse," would make it 92, so it starts the next line.
            if (i > 0 && text.size() - lineStart + 1 + word.size() > 80) {
                text += QStringLiteral("\n    ");
                lineStart = text.size() - 4;
            } else if (i > 0) {
                text += QLatin1Char(' ');
            }
            text += word;
        }
        return text + QLatin1Char('\n');
    }
};

// The log reads its own arguments; they are no options of the parser.
QStringList withoutLogArguments(const QStringList &arguments)
{
    QStringList rest;
    for (const QString &argument : arguments) {
        // The level must be joined to its option with "=": "--log=2" is dropped, while "--log" on
        // its own stays in the list and makes the parser fail, as it knows no such option.
        if (argument == QLatin1String("--no-log") || argument.startsWith(QLatin1String("--log=")))
            continue;
        rest.append(argument);
    }
    return rest;
}

QString versionText()
{
    return QStringLiteral("Application version: ") + Settings::installedVersion();
}

void writeTo(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    if (!text.endsWith(QLatin1Char('\n')))
        std::fputc('\n', stream);
    // Hands the text over now instead of leaving it in the stream's buffer until the program ends.
    std::fflush(stream);
}

} // namespace

bool CommandLine::mayAskForHelpOrVersion(const QStringList &arguments)
{
    static const QStringList words = {QStringLiteral("-h"), QStringLiteral("--help"),
                                      QStringLiteral("-?"), QStringLiteral("--help-all"),
                                      QStringLiteral("-v"), QStringLiteral("--version")};
    // Starts at 1 because the first argument is the program itself. A match is just a hint: in "-c
    // -v" the second word is the class value, and answerOnTerminal then returns -1.
    for (int i = 1; i < arguments.size(); ++i) {
        if (words.contains(arguments.at(i)))
            return true;
    }
    return false;
}

int CommandLine::answerOnTerminal(const QStringList &arguments)
{
    // Only parse() is called on it, since process() would end the program itself on help, version
    // or an error.
    QCommandLineParser parser;
    const Options options(parser);
    // Qt's own arguments (-platform, -display ...) are not known here: such a line is answered
    // once the application has taken them out.
    if (!parser.parse(withoutLogArguments(arguments)))
        return -1;
    if (parser.isSet(options.help) || parser.isSet(QStringLiteral("help-all"))) {
        writeTo(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(options.version)) {
        writeTo(stdout, versionText());
        return 0;
    }
    return -1;
}

bool CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    const Options options(parser);

    // Both texts are escaped because the help holds words such as "<level>", which the box would
    // otherwise take for tags, and the error can quote what the user typed.
    auto helpText = [&parser](const QString &error) {
        QString html;
        QTextStream out(&html);
        out << "<html><head/><body>";
        if (!error.isEmpty())
            out << "<p>" << error.toHtmlEscaped() << "</p>";
        out << "<pre>" << parser.helpText().toHtmlEscaped() << "</pre></body></html>";
        out.flush();
        return html;
    };

    if (!parser.parse(withoutLogArguments(arguments))) {
        // On the terminal as well, where a box may never be seen.
        writeTo(stderr, parser.errorText() + QLatin1Char('\n') + parser.helpText());
        showMessageBox(QMessageBox::Information, tr("Information"), helpText(parser.errorText()));
        m_exitCode = 3;
        return false;
    }
    // Help and version are answers, not failures: standard output and exit code 0, as a
    // program's own parser gives them here.
    if (parser.isSet(options.help) || parser.isSet(QStringLiteral("help-all"))) {
        writeTo(stdout, parser.helpText());
        m_exitCode = 0;
        return false;
    }
    if (parser.isSet(options.version)) {
        writeTo(stdout, versionText());
        m_exitCode = 0;
        return false;
    }

    if (parser.isSet(options.name))
        m_teacherName = parser.value(options.name);
    if (parser.isSet(options.className))
        m_className = parser.value(options.className);
    if (parser.isSet(options.password))
        m_classPassword = parser.value(options.password);
    // The password plays no part here, as it may be empty. A name without a class, or the reverse,
    // leaves this false.
    m_hasClassCredentials = !m_teacherName.isEmpty() && !m_className.isEmpty();

    Settings *settings = Settings::instance();
    // The address comes last because its branch applies the settings, which must by then hold the
    // port, user name and password. Without an address the other values are stored and marked, but
    // not applied here.
    if (parser.isSet(options.proxyPort)) {
        settings->setProxyPort(parser.value(options.proxyPort));
        settings->setProxyFromCommandLine(true);
    }
    if (parser.isSet(options.proxyUserName)) {
        settings->setProxyUserName(parser.value(options.proxyUserName));
        settings->setProxyFromCommandLine(true);
    }
    if (parser.isSet(options.proxyPassword)) {
        settings->setProxyPassword(parser.value(options.proxyPassword));
        settings->setProxyFromCommandLine(true);
    }
    if (parser.isSet(options.proxyAddress)) {
        settings->setProxyAddress(parser.value(options.proxyAddress));
        settings->setProxyFromCommandLine(true);
        settings->applyProxySettings();
    }
    return true;
}

QStringList CommandLine::withSwallowedName(const QStringList &original, const QStringList &arguments)
{
    const auto isName = [](const QString &argument) {
        return argument == QLatin1String("--name") || argument == QLatin1String("-n") ||
               argument.startsWith(QLatin1String("--name="));
    };
    // A name still in the list, in long or short form, means nothing has to be restored; adding it
    // again would give the option twice.
    if (std::any_of(arguments.cbegin(), arguments.cend(), isName))
        return arguments;
    QStringList result = arguments;
    for (int i = 1; i < original.size(); ++i) {
        const QString &argument = original.at(i);
        if (argument.startsWith(QLatin1String("--name="))) {
            // Seven is the length of "--name=". Either spelling is put back as two separate words
            // at the end: "app -c 5b" with the original "app --name=X -c 5b" becomes "app -c 5b
            // --name X".
            result << QStringLiteral("--name") << argument.mid(7);
        } else if ((argument == QLatin1String("--name") || argument == QLatin1String("-name")) &&
                   i + 1 < original.size()) {
            result << QStringLiteral("--name") << original.at(i + 1);
            ++i;
        }
    }
    return result;
}

// Walks the list with one flag for being inside a group. "app --action load a.x --action quit -c
// 5b" gives the groups "load a.x" and "quit"; "-c" ends the second one, and "5b" is passed over
// because no group is open.
void CommandLine::splitActions(QStringList arguments)
{
    CommandLineActions *actions = CommandLineActions::instance();
    bool inside = false;
    QStringList words;
    while (!arguments.isEmpty()) {
        const QString entry = arguments.takeFirst();
        if (!inside) {
            if (entry == QLatin1String("--action"))
                inside = true;
            continue;
        }
        if (entry == QLatin1String("--action")) {
            actions->parse(words);
            words.clear();
        } else if (entry.startsWith(QLatin1Char('-'))) {
            // Any other word with a leading "-" ends the group, so an action value cannot begin
            // with one, not even as a negative number.
            actions->parse(words);
            words.clear();
            inside = false;
        } else {
            words.append(entry);
        }
    }
    // The last group has no following option to close it. A trailing "--action" without words is
    // dropped quietly here.
    if (!words.isEmpty())
        actions->parse(words);
}
