// Adds a file-local 3 to its argument: outro(4) gives 7.
static int LIMITE_LOCAL = 3;

int outro(int LIMITE) {
    return LIMITE + LIMITE_LOCAL;
}
