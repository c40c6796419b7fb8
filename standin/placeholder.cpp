namespace standin { int placeholderSymbol() { return 0; } }
