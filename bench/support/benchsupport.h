#pragma once

#include <QString>

// How a benchmark program's application is set up: headless unless the caller names a platform
// (QT_QPA_PLATFORM, to measure under a real X server), the settings in a scratch folder, 96 dpi.
struct BenchSetup
{
    // Messages go to the program's log file, as in the program; otherwise nowhere.
    bool messagesToLog = false;
    // Where the settings and the program's temporary files live; empty: a folder of this run.
    QString settingsFolder;
};

// Builds the application and runs the benchmarks the command line names; an argument the
// benchmark library does not know ends the program with 1.
int runBenchmarks(int argc, char **argv, const BenchSetup &setup = {});
