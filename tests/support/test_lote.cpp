/*
 * Chooses a test by name and runs its entry function, returning what that returns. The name comes
 * from the program's path or, when that matches no entry, from the first argument. Both go through
 * the same lookup, which takes a length beside the pointer so that a suffix can be left out
 * without copying the string.
 */
#include "support/test_lote.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace testsupport {

namespace {

const char *nomeDoPrograma(const char *caminho) {
    const char *nome = caminho;
    for (const char *p = caminho; *p; ++p) {
        if (*p == '/' || *p == '\\')
            nome = p + 1;
    }
    return nome;
}

const LoteEntrada *procurar(const char *nome, std::size_t tamanho, const LoteEntrada *entradas,
                            std::size_t quantas) {
    for (std::size_t i = 0; i < quantas; ++i) {
        // The length is compared first because strncmp alone would accept a mere beginning:
        // "tst_a" would match an entry "tst_ab".
        if (std::strlen(entradas[i].nome) == tamanho && std::strncmp(entradas[i].nome, nome, tamanho) == 0)
            return &entradas[i];
    }
    return nullptr;
}

} // namespace

int executarLote(int argc, char *argv[], const LoteEntrada *entradas, std::size_t quantas) {
    if (argc > 0) {
        const char *proprio = nomeDoPrograma(argv[0]);
        std::size_t tamanho = std::strlen(proprio);
        // Only the length shrinks: "tst_x.exe" goes from 9 to 5 and the characters stay in
        // argv[0].
        if (tamanho > 4 && std::strcmp(proprio + tamanho - 4, ".exe") == 0)
            tamanho -= 4;
        if (const LoteEntrada *entrada = procurar(proprio, tamanho, entradas, quantas))
            return entrada->principal(argc, argv);
    }
    if (argc > 1) {
        if (const LoteEntrada *entrada = procurar(argv[1], std::strlen(argv[1]), entradas, quantas)) {
            // The member sees its own name where its program's name was, as when it ran alone.
            std::vector<char *> argumentos(argv + 1, argv + argc);
            // QtTest gets a null-terminated argv, as from the system; the null is outside the
            // count passed.
            argumentos.push_back(nullptr);
            return entrada->principal(argc - 1, argumentos.data());
        }
    }
    std::fprintf(stderr, "usage: %s TEST [QtTest options]\ntests in this program:\n",
                 argc > 0 ? argv[0] : "lote");
    for (std::size_t i = 0; i < quantas; ++i)
        std::fprintf(stderr, "  %s\n", entradas[i].nome);
    return 2;
}

} // namespace testsupport
