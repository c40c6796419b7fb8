struct Peso {
    int gramas;
};

namespace {
// Any comparison of two Peso values in a later file of the batch would find this one.
bool operator==(const Peso& a, const Peso& b) {
    return a.gramas == b.gramas;
}
} // namespace

bool mesmoPeso(Peso a, Peso b) {
    return a == b;
}
