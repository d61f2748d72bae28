// main() of every test program: runs the test named by the first argument (or by
// LUMORA_TEST_NAME, when a test starts its own program file again); in the sanitized run
// (LUMORA_SANITIZED_RUN=1) the program's sanitized twin runs it.
#include "testmain.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char *const TestNameVariable = "LUMORA_TEST_NAME";

} // namespace

int main(int argc, char **argv)
{
    if (!TestMain::enterSanitizedRun(argv))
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
