// Pictures of the content browser (project icons, gallery pictures) fetched
// once, stored as PNG at the size they are shown, served from disk after.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/error.hpp"

namespace browser {

// Nothing, or why the launcher won't fetch that picture: "not on Modrinth's
// or CurseForge's image servers over HTTPS" or "not a plain URL".
platform::Result<void> check_image_url(std::string_view url);

}  // namespace browser
