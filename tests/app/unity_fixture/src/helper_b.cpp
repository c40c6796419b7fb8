/*
 * Formats a double with two decimals, so segundo() gives "2.00".
 */
#include <QString>

namespace {
QString rotulo(double v) {
    return QString::number(v, 'f', 2);
}
} // namespace

QString segundo() {
    return rotulo(2);
}
