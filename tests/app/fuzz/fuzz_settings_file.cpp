// Feeds arbitrary bytes to the settings store as its settings.data: the settings are made anew
// from the file as at a start, with every key's typed read, and written back again.
#include "app/settings/settings.h"
#include "tests/support/fuzzreplay/fuzzapplication.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>

// An allocation larger than memory fails as in the program, as Qt's std::bad_alloc, which the
// settings store must take; the sanitizers' runtime would stop the run there instead.
extern "C" const char *__asan_default_options()
{
    return "allocator_may_return_null=1";
}

namespace {

QString settingsFile;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::start("fuzz_settings_file");
    static QTemporaryDir scratch;
    qputenv("oxalDocumentLocation", scratch.path().toLocal8Bit());
    settingsFile = Settings::instance()->settingsFilePath();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QFile file(settingsFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    Settings::destroyInstance();
    Settings *settings = Settings::instance();
    // Every size of the interface follows the scale: it must stay within the slider's range.
    const double scale = settings->uiScale();
    if (!std::isfinite(scale) || scale < Settings::MinUiScale || scale > Settings::MaxUiScale)
        FuzzApplication::fail("the interface scale is outside its range:", QString::number(scale));
    settings->writeSettings();
    return 0;
}
