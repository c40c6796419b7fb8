/*
 * Adds 1 and 2 through a file-private helper, so total() gives 3.
 */
namespace {
int soma(int a, int b) {
    return a + b;
}
} // namespace

int total() {
    return soma(1, 2);
}
