// The window's icons: SVG documents compiled into the program, in two
// families. An element names an asset path, "icons/{name}.svg" for the pixel
// family or "icons/glass/{name}.svg" for the glass look's line family, and is
// drawn in its own text colour (the drawings use currentColor).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace icons {

// The SVG text of a pixel or glass icon by its exact name; lives for the run.
std::optional<std::string_view> icon_svg(std::string_view name);
std::optional<std::string_view> glass_icon_svg(std::string_view name);

// The asset source the window hands its icon requests to. It holds nothing.
struct IconAssets {
    // The bytes of the icon at `path`, or none for any other path.
    static std::optional<std::string_view> load(std::string_view path);
    // Every asset path, pixel family first, each in table order; the argument
    // does not narrow it.
    static std::vector<std::string> list(std::string_view path = {});
};

}  // namespace icons
