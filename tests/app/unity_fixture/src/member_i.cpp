/*
 * Passes 1 to cores::cor and returns its answer plus one.
 */
namespace cores {
int cor(int n);
}
using cores::cor;

namespace {
int texto(int n) {
    return cor(n) + 1;
}
} // namespace

int primeiroTexto() {
    return texto(1);
}
