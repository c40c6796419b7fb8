#include <chrono>

// "ms" here is a plain name: with the other file's directive before it, it would still compile.
auto espera2() {
    return std::chrono::milliseconds(5);
}
