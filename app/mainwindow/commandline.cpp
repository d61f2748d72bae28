#include "app/mainwindow/commandline.h"

#include "app/mainwindow/commandlineactions.h"
#include "app/services/messagebox.h"
#include "app/settings/settings.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <algorithm>

CommandLine *CommandLine::instance(QObject *parent)
{
    static CommandLine *commandLine = new CommandLine(parent);
    return commandLine;
}

CommandLine::CommandLine(QObject *parent) : QObject(parent) {}

bool CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.setApplicationDescription(QStringLiteral("Lumora Student"));
    const QCommandLineOption name({QStringLiteral("n"), QStringLiteral("name")},
                                  QStringLiteral("Teacher Name"), QStringLiteral("n"), QString());
    const QCommandLineOption className({QStringLiteral("c"), QStringLiteral("class")},
                                       QStringLiteral("Class name"), QStringLiteral("c"), QString());
    const QCommandLineOption password({QStringLiteral("p"), QStringLiteral("pwd")},
                                      QStringLiteral("Class password - empty no password"),
                                      QStringLiteral("p"), QString());
    const QCommandLineOption action(QStringLiteral("action"), QStringLiteral("Application action"),
                                    QStringLiteral("action"), QString());
    const QCommandLineOption proxyAddress(QStringLiteral("proxy-address"), QStringLiteral("Proxy address"),
                                          QStringLiteral("proxy-address"), QString());
    const QCommandLineOption proxyPort(QStringLiteral("proxy-port"), QStringLiteral("Proxy port"),
                                       QStringLiteral("proxy-port"), QString());
    const QCommandLineOption proxyUserName(QStringLiteral("proxy-username"), QStringLiteral("Proxy username"),
                                           QStringLiteral("proxy-username"), QString());
    const QCommandLineOption proxyPassword(QStringLiteral("proxy-password"), QStringLiteral("Proxy password"),
                                           QStringLiteral("proxy-password"), QString());
    parser.addOptions(
        {name, className, password, action, proxyAddress, proxyPort, proxyUserName, proxyPassword});

    // The log reads its own arguments; they are no options of the parser.
    QStringList rest;
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--no-log") || argument.startsWith(QLatin1String("--log=")))
            continue;
        rest.append(argument);
    }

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

    if (!parser.parse(rest)) {
        showMessageBox(QMessageBox::Information, tr("Information"), helpText(parser.errorText()));
        return false;
    }
    if (parser.isSet(help)) {
        showMessageBox(QMessageBox::Information, tr("Information"), helpText(QString()));
        return false;
    }
    if (parser.isSet(version)) {
        showMessageBox(QMessageBox::Information, tr("Information"),
                       QStringLiteral("Application version: ") + Settings::instance()->appVersion());
        return false;
    }

    if (parser.isSet(name))
        m_teacherName = parser.value(name);
    if (parser.isSet(className))
        m_className = parser.value(className);
    if (parser.isSet(password))
        m_classPassword = parser.value(password);
    m_hasClassCredentials = !m_teacherName.isEmpty() && !m_className.isEmpty();

    Settings *settings = Settings::instance();
    if (parser.isSet(proxyPort)) {
        settings->setProxyPort(parser.value(proxyPort));
        settings->setProxyFromCommandLine(true);
    }
    if (parser.isSet(proxyUserName)) {
        settings->setProxyUserName(parser.value(proxyUserName));
        settings->setProxyFromCommandLine(true);
    }
    if (parser.isSet(proxyPassword)) {
        settings->setProxyPassword(parser.value(proxyPassword));
        settings->setProxyFromCommandLine(true);
    }
    if (parser.isSet(proxyAddress)) {
        settings->setProxyAddress(parser.value(proxyAddress));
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
    if (std::any_of(arguments.cbegin(), arguments.cend(), isName))
        return arguments;
    QStringList result = arguments;
    for (int i = 1; i < original.size(); ++i) {
        const QString &argument = original.at(i);
        if (argument.startsWith(QLatin1String("--name="))) {
            result << QStringLiteral("--name") << argument.mid(7);
        } else if ((argument == QLatin1String("--name") || argument == QLatin1String("-name")) &&
                   i + 1 < original.size()) {
            result << QStringLiteral("--name") << original.at(i + 1);
            ++i;
        }
    }
    return result;
}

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
            actions->parse(words);
            words.clear();
            inside = false;
        } else {
            words.append(entry);
        }
    }
    if (!words.isEmpty())
        actions->parse(words);
}
