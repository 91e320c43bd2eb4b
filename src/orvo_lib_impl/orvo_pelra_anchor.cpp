// Anchor of the configurator object library.
namespace orvo_build { int pelra_anchor = 0; }
