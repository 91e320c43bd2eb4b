// Anchor of the decoder object library.
namespace orvo_build { int quenta_anchor = 0; }
