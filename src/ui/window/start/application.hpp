// The application both windows run in: the launcher's and the setup window.
#pragma once

#include <QGuiApplication>
#include <memory>

#include "window/boundary/window.hpp"

namespace window {

// Whether the program hands this module the start record it was built for;
// else the one error line says so.
bool start_matches(const Start& start);

// The application under the launcher's name, painting on the GUI thread (the
// look's per-frame state lives there), with the software renderer where
// there is no OpenGL (headless) or only a software rasteriser's, and SIGTERM
// ending it as its close button does.
std::unique_ptr<QGuiApplication> make_application();

}  // namespace window
