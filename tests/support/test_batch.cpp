/*
 * Picks one test from a table and hands control to its entry function, whose result becomes the
 * program's. The program's own name is tried before the first argument, so a link named after a
 * test passes all its arguments on untouched.
 */
#include "support/test_batch.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace testsupport {

namespace {

std::string_view programName(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // "tst_x.exe" gives "tst_x"; a file named just ".exe" keeps its name.
    if (name.size() > 4 && name.substr(name.size() - 4) == ".exe")
        name.remove_suffix(4);
    return name;
}

const BatchMember* find(std::string_view name, const BatchMember* members, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (name == members[i].name)
            return &members[i];
    }
    return nullptr;
}

} // namespace

int runBatchMember(int argc, char* argv[], const BatchMember* members, std::size_t count) {
    if (argc > 0) {
        if (const BatchMember* member = find(programName(argv[0]), members, count))
            return member->main(argc, argv);
    }
    if (argc > 1) {
        if (const BatchMember* member = find(argv[1], members, count)) {
            // The member sees its own name where its program's name was, as when it ran alone.
            std::vector<char*> arguments(argv + 1, argv + argc);
            // Keeps the rule that argv[argc] is null; it is not counted in argc - 1, since "batch
            // tst_x -v2" becomes "tst_x -v2" with a count of 2.
            arguments.push_back(nullptr);
            return member->main(argc - 1, arguments.data());
        }
    }
    std::fprintf(stderr, "usage: %s TEST [QtTest options]\ntests in this program:\n",
                 argc > 0 ? argv[0] : "batch");
    for (std::size_t i = 0; i < count; ++i)
        std::fprintf(stderr, "  %s\n", members[i].name);
    return 2;
}

} // namespace testsupport
