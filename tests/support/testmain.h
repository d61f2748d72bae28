#pragma once

// The tests of a folder are linked into one program of the folder (fewer programs to build and
// link); each source still ends with QTEST_MAIN, QTEST_GUILESS_MAIN or QTEST_APPLESS_MAIN, which
// here register the test under its file's name instead of defining main(). The program runs the
// test its first argument names: `tests_board tst_selection [Qt Test arguments]`. A test that
// starts its own program file again with other arguments reaches itself through the environment
// (LUMORA_TEST_NAME). A source that needs its own main() writes LUMORA_TEST_ENTRY(function)
// followed by that function's body.

#include <QtTest>

namespace TestMain {

using Entry = int (*)(int argc, char **argv);

// Registers the entry of the test held by the source file named; its base name is the test's.
struct Registration
{
    Registration(const char *sourceFile, Entry entry);
};

// The registered entry of the test of that name, null when there is none.
Entry entryOf(const QByteArray &name);
QList<QByteArray> testNames();

// This process runs against the library whose readers are built under AddressSanitizer and
// UBSan: allowances such as memory bounds are wider there.
bool sanitized();

// In the sanitized run (LUMORA_SANITIZED_RUN=1) a test runs in the twin of its program that
// loads the sanitized library and carries the sanitizers' runtimes (<program>_sanitized, beside
// it): the plain program starts the twin in its place, the twin checks which library it loaded.
// Returns false, having said why, when neither can go on.
bool enterSanitizedRun(char **argv);

} // namespace TestMain

#define LUMORA_TEST_ENTRY(function)                                                                          \
    static int function(int argc, char **argv);                                                              \
    static const TestMain::Registration function##Registration(__FILE__, function);                          \
    static int function(int argc, char **argv)

#undef QTEST_MAIN
#define QTEST_MAIN(TestObject)                                                                               \
    LUMORA_TEST_ENTRY(lumoraRunTest##TestObject)                                                             \
    {                                                                                                        \
        QTEST_MAIN_IMPL(TestObject)                                                                          \
    }

#undef QTEST_GUILESS_MAIN
#define QTEST_GUILESS_MAIN(TestObject)                                                                       \
    LUMORA_TEST_ENTRY(lumoraRunTest##TestObject)                                                             \
    {                                                                                                        \
        TESTLIB_SELFCOVERAGE_START(#TestObject)                                                              \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                   \
        QCoreApplication app(argc, argv);                                                                    \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }

#undef QTEST_APPLESS_MAIN
#define QTEST_APPLESS_MAIN(TestObject)                                                                       \
    LUMORA_TEST_ENTRY(lumoraRunTest##TestObject)                                                             \
    {                                                                                                        \
        TESTLIB_SELFCOVERAGE_START(TestObject)                                                               \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
