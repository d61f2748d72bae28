#pragma once

#include <QString>
#include <QtGlobal>

// What both flipchart fuzz targets do first: no messages, and the seeds written into the folder the
// run script names in FLIPCHART_FUZZ_WRITE_SEEDS.
namespace FuzzStart {

inline void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

inline void initialise(void (*writeSeeds)(const QString &folder))
{
    qInstallMessageHandler(quiet);
    const QByteArray seeds = qgetenv("FLIPCHART_FUZZ_WRITE_SEEDS");
    if (!seeds.isEmpty())
        writeSeeds(QString::fromLocal8Bit(seeds));
}

} // namespace FuzzStart
