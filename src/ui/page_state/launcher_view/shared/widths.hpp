// Window widths at which the layouts change (logical px).
#pragma once

namespace launcher_view {

// From this width the window is wide: the top bar, Home, the instance dialog
// and the glass account card take their wider layouts.
inline constexpr int wide_window_width = 1280;

}  // namespace launcher_view
