// Keeps quillmar_lib non-empty until the first module lands.
namespace quillmar { int placeholderSymbol() { return 0; } }
