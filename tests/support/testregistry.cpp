/*
 * Keeps the map from test name to entry function, which static Registration objects fill before
 * main() looks a test up, and moves the process into its sanitized twin when the environment asks
 * for it. The twin enters main() afresh and comes to enterSanitizedRun again, this time passing on
 * to the check of the library's folder.
 */
#include "testmain.h"

#include <QFileInfo>
#include <QMap>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

namespace {

const char *const SanitizedRunVariable = "LUMORA_SANITIZED_RUN";

// The folder of the liblumora.so this process loaded.
std::string loadedLibraryFolder()
{
    std::string folder;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            const char *name = info->dlpi_name;
            const char *base = name ? std::strrchr(name, '/') : nullptr;
            // The slash is part of the comparison and left out of the result:
            // "/opt/lib/liblumora.so" gives "/opt/lib".
            if (base && std::strcmp(base, "/liblumora.so") == 0)
                *static_cast<std::string *>(data) = std::string(name, base - name);
            // Zero lets the iteration go on to the next loaded object.
            return 0;
        },
        &folder);
    return folder;
}

std::string realPath(const std::string &path)
{
    char *resolved = realpath(path.c_str(), nullptr);
    const std::string result = resolved ? resolved : path;
    std::free(resolved);
    return result;
}

QMap<QByteArray, TestMain::Entry> &entries()
{
    // Built on first use, so registrations in other source files work in whatever order static
    // initialisation runs.
    static QMap<QByteArray, TestMain::Entry> registered;
    return registered;
}

} // namespace

namespace TestMain {

Registration::Registration(const char *sourceFile, Entry entry)
{
    // A source "tests/board/tst_selection.cpp" registers as "tst_selection".
    const QByteArray name = QFileInfo(QString::fromLocal8Bit(sourceFile)).completeBaseName().toLocal8Bit();
    if (entries().contains(name))
        qFatal("TestMain: two tests named %s in one program", name.constData());
    entries().insert(name, entry);
}

Entry entryOf(const QByteArray &name)
{
    return entries().value(name, nullptr);
}

QList<QByteArray> testNames()
{
    return entries().keys();
}

bool sanitized()
{
    return dlsym(RTLD_DEFAULT, "__asan_init") != nullptr;
}

bool enterSanitizedRun(char **argv)
{
    const char *asked = std::getenv(SanitizedRunVariable);
    if (!asked || !*asked || std::strcmp(asked, "0") == 0)
        return true;
    if (!sanitized()) {
        const std::string twin = realPath("/proc/self/exe") + "_sanitized";
        // execv returns only on failure, so what follows reports its errno.
        execv(twin.c_str(), argv);
        std::fprintf(stderr,
                     "TestMain: cannot start %s (configured with -DLUMORA_SANITIZED_LIBRARY=ON?): %s\n",
                     twin.c_str(), std::strerror(errno));
        return false;
    }
    if (realPath(loadedLibraryFolder()) != realPath(LUMORA_SANITIZED_LIBRARY_DIR)) {
        std::fprintf(stderr, "TestMain: the sanitized run loaded liblumora.so from %s, not from %s\n",
                     loadedLibraryFolder().c_str(), LUMORA_SANITIZED_LIBRARY_DIR);
        return false;
    }
    return true;
}

} // namespace TestMain
