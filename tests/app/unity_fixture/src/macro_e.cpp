// Returns a limit kept in a macro: limite() gives 10.
#define LIMITE 10

int limite() {
    return LIMITE;
}
