/*
 * Returns a duration of five milliseconds, written with the chrono literal.
 */
#include <chrono>

using namespace std::chrono_literals;

auto espera() {
    return 5ms;
}
