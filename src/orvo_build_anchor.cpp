// Anchor of the shared object library.
namespace orvo_build { int common_anchor = 0; }
