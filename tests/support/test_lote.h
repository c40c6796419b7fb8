#pragma once

// A batch of test programs compiled as one unit and linked as one executable (see cmake/QuillmarTest.cmake).
// Each member is included in a namespace of its own and keeps its own QTEST_MAIN line: included after this
// header, that line defines the member's entry under the name the batch gives it (QUILLMAR_TEST_ENTRY)
// instead of `main`, with the same body as QtTest's, so the member's program runs exactly as when it was an
// executable of its own.
#include <QtTest/qtest.h>

#include <cstddef>

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                                  \
    int QUILLMAR_TEST_ENTRY(int argc, char *argv[]) {                                                        \
        TESTLIB_SELFCOVERAGE_START(#TestObject)                                                              \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                   \
        __VA_ARGS__                                                                                          \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }

namespace testsupport {

struct LoteEntrada {
    const char *nome;
    int (*principal)(int argc, char *argv[]);
};

// Runs the member named by the program's own name (a link named after the test) or by the first argument,
// with the member's name as the program's name and the remaining arguments as its own. Without a known name
// it lists the members and fails.
int executarLote(int argc, char *argv[], const LoteEntrada *entradas, std::size_t quantas);

} // namespace testsupport
