/*
 * Prepares the environment, the application and its settings, then hands the command line to the
 * benchmark library. The environment variables are set before the application is built, because Qt
 * picks its platform plugin in that constructor.
 */
#include "bench/support/benchsupport.h"

#include "app/settings/logger.h"
#include "app/settings/settings.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

int runBenchmarks(int argc, char **argv, const BenchSetup &setup)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives until this function returns, so a scratch settings folder outlasts the application and
    // the benchmarks.
    QTemporaryDir folder;
    const QString settings = setup.settingsFolder.isEmpty() ? folder.path() : setup.settingsFolder;
    qputenv("oxalDocumentLocation", settings.toLocal8Bit());
    if (!setup.messagesToLog)
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QApplication app(argc, argv);
    if (setup.messagesToLog)
        Logger::instance()->open(QStringList());
    Settings::instance()->setCurrentScreenDpi(96);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (setup.messagesToLog)
        Logger::instance()->close();
    return 0;
}
