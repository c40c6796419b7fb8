#pragma once

#include <vector>

// A long program's rows split into shares that CTest runs side by side: "-group K/N" runs the K-th of N.
namespace testsupport {

struct RowShare {
    int group = 1;
    int groups = 1;
    // The other arguments, for QApplication and QtTest, ending in a null: `count` of them.
    std::vector<char*> args;
    int count = 0;
};

// Takes "-group K/N" out of the program's arguments; a malformed share runs every row.
RowShare takeRowShare(int argc, char** argv);

} // namespace testsupport
