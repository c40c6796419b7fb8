#include <QString>

namespace {
// Same name as a helper the next file calls with another argument type: in one batch the call could
// silently pick this one.
QString rotulo(int n) {
    return QString::number(n);
}
} // namespace

QString primeiro() {
    return rotulo(1);
}
