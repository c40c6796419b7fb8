#pragma once

#include <cstddef>

// A batch of test programs compiled as one unit and linked as one executable (see cmake/QuillmarTest.cmake).
// The batch includes each member with `main` renamed after the member, so the member's own QTEST_MAIN line
// defines the function this table names, and the executable runs one member as its program ran alone.
namespace testsupport {

struct BatchMember {
    const char* name;
    int (*main)(int argc, char* argv[]);
};

// Runs the member named by the program's own name (build/tests/<folder>/tst_x links to its batch) or by the
// first argument, which then takes the place of the program's name. Without a known name it lists the
// members and fails.
int runBatchMember(int argc, char* argv[], const BatchMember* members, std::size_t count);

template <std::size_t N> int runBatchMember(int argc, char* argv[], const BatchMember (&members)[N]) {
    return runBatchMember(argc, argv, members, N);
}

} // namespace testsupport
