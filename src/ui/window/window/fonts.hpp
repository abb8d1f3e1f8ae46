// The bundled typefaces, registered before the first page is built.
#pragma once

namespace window {

// Registers every embedded font file and the display family's substitution.
void register_fonts();

}  // namespace window
