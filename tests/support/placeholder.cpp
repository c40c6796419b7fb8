namespace testsupport { int placeholderSymbol() { return 0; } }
