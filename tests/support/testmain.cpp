// main() of every test program: runs the test named by the first argument (or by
// LUMORA_TEST_NAME, when a test starts its own program file again); in the sanitized run
// (LUMORA_SANITIZED_RUN=1) the program's sanitized twin runs it.
#include "testmain.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <link.h>
#include <unistd.h>

namespace {

const char *const TestNameVariable = "LUMORA_TEST_NAME";
const char *const SanitizedRunVariable = "LUMORA_SANITIZED_RUN";

// The folder of the liblumora.so this process loaded.
std::string loadedLibraryFolder()
{
    std::string folder;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            const char *name = info->dlpi_name;
            const char *base = name ? std::strrchr(name, '/') : nullptr;
            if (base && std::strcmp(base, "/liblumora.so") == 0)
                *static_cast<std::string *>(data) = std::string(name, base - name);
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

// In the sanitized run the test runs in the twin of this program that loads the sanitized
// library and carries the sanitizers' runtimes (<program>_sanitized, beside it): this program
// starts it in its place. Returns false on failure.
bool enterSanitizedRun(char **argv)
{
    const char *asked = std::getenv(SanitizedRunVariable);
    if (!asked || !*asked || std::strcmp(asked, "0") == 0)
        return true;
    if (!TestMain::sanitized()) {
        const std::string twin = realPath("/proc/self/exe") + "_sanitized";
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

} // namespace

int main(int argc, char **argv)
{
    if (!enterSanitizedRun(argv))
        return 1;
    QByteArray name = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    TestMain::Entry entry = TestMain::entryOf(name);
    if (entry) {
        // The test sees the arguments it always saw.
        for (int i = 1; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        --argc;
        argv[argc] = nullptr;
        setenv(TestNameVariable, name.constData(), 1);
    } else {
        name = qgetenv(TestNameVariable);
        entry = TestMain::entryOf(name);
    }
    if (!entry) {
        std::fprintf(stderr, "Usage: %s TEST [Qt Test arguments]; its tests:\n", argv[0]);
        for (const QByteArray &test : TestMain::testNames())
            std::fprintf(stderr, "  %s\n", test.constData());
        return 2;
    }
    // The program is named after its test, as when each test was a program of its own: the
    // application name, and what Qt Test prints, stay the test's.
    std::string program = argv[0];
    const std::string::size_type slash = program.rfind('/');
    program = (slash == std::string::npos ? std::string() : program.substr(0, slash + 1)) + name.constData();
    static std::string programName;
    programName = program;
    argv[0] = programName.data();
    return entry(argc, argv);
}
