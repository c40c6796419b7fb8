/*
 * Multiplies 2 by 3 through a file-private helper, so area() gives 6.
 */
namespace {
int produto(int a, int b) {
    return a * b;
}
} // namespace

int area() {
    return produto(2, 3);
}
