// Reaches the other file's names only qualified, or through the same using-declaration: it holds.
#include "caixa.h" // struct Caixa { int texto; static int contar(); };

namespace cores {
int cor(int n);
}
using cores::cor;

int segundoTexto(const Caixa& c, const Caixa* p) {
    return c.texto + p->texto + Caixa::contar() + cor(2);
}
