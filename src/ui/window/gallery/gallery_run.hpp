// Test builds only: runs the gallery page a GalleryRequest names (see gallery.hpp).
#pragma once

#include "window/gallery/gallery.hpp"

namespace window {

// Shows the section in the look it names until the grab closes the window;
// the exit code, 1 with one error line for an unknown look or section.
// Qt's start-up messages are held when it is called; it ends the hold.
int run_gallery(const GalleryRequest& request);

}  // namespace window
