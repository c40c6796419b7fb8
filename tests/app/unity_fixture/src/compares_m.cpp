// Compares two ints and gives 1 when they are equal, 0 otherwise.
int iguais(int a, int b) {
    return a == b ? 1 : 0;
}
