namespace outras {
int cor(int n);
}
using outras::cor;

// Calls a `texto` of its own, and means another `cor`: after the first file neither holds.
int terceiroTexto() {
    return texto(3) + cor(3);
}
