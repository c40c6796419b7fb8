#pragma once

#include "core/numeros/dinheiro.h"

#include <QTest>
#include <optional>

// QCOMPARE of an amount compares its double the way QCOMPARE compares doubles, so a figure checked against a
// written number reads as it does in the rules.
namespace QTest {
inline bool qCompare(const Dinheiro& t1, const Dinheiro& t2, const char* actual, const char* expected,
                     const char* file, int line) {
    return qCompare(t1.valor(), t2.valor(), actual, expected, file, line);
}
inline bool qCompare(const Dinheiro& t1, double t2, const char* actual, const char* expected,
                     const char* file, int line) {
    return qCompare(t1.valor(), t2, actual, expected, file, line);
}
inline bool qCompare(const Dinheiro& t1, int t2, const char* actual, const char* expected, const char* file,
                     int line) {
    return qCompare(t1.valor(), double(t2), actual, expected, file, line);
}
inline bool qCompare(const std::optional<Dinheiro>& t1, const std::optional<double>& t2, const char* actual,
                     const char* expected, const char* file, int line) {
    if (t1 && t2)
        return qCompare(t1->valor(), *t2, actual, expected, file, line);
    return qCompare(t1.has_value(), t2.has_value(), actual, expected, file, line);
}
} // namespace QTest
