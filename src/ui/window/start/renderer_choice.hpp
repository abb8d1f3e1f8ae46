// Which of Qt Quick's renderers the windows draw with. Where the only OpenGL
// is a software rasteriser (no GPU), Qt Quick's GL renderer has it rasterise
// every layer of the whole window again for each animation frame, at several
// times the CPU of Qt Quick's software renderer, which repaints the regions
// that changed with Qt's own raster painting.
#pragma once

#include <string_view>

class QQuickWindow;

namespace window {

// Whether an OpenGL renderer's name (GL_RENDERER) is one of Mesa's software
// rasterisers, alone or under another driver (zink over lavapipe).
bool is_software_rasteriser(std::string_view renderer);

// Picks the software renderer when there is no OpenGL but a software
// rasteriser's, or none at all, and keeps Qt's painting to few threads under
// it. Asks the driver once (where a GPU device exists at all); call it after
// the application exists and before the first window. A renderer named in the environment (QT_QUICK_BACKEND,
// QSG_RHI_BACKEND) is left to win.
void choose_renderer();

// Whether `shown` draws with the software renderer, which draws only its own
// kinds of nodes (no geometry or material of ours).
bool software_renderer(QQuickWindow& shown);

}  // namespace window
