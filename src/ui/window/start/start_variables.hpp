// The one read of the window's start variables (see
// `launcher_view::StartVariables`), at the window's entry.
#pragma once

#include "launcher_view/shell/start_variables.hpp"

namespace window {

launcher_view::StartVariables read_start_variables();

}  // namespace window
