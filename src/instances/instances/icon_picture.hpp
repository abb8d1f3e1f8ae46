// Instance icons made from pictures: a file the player picked, or the icon of
// a registry modpack installed as an instance.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/error.hpp"

namespace http_agent {
class Session;
}

namespace instances {

// The picture fitted within 128 x 128 (never enlarged), as PNG.
base::Result<std::string> icon_from_picture(std::string_view bytes);

// Gives the data folder the picture at `url` as icon.png unless something is
// there already; every failure leaves it as it was, without a word.
void fetch_instance_icon(http_agent::Session& session, const std::filesystem::path& launcher_home,
                         const std::filesystem::path& data_folder, std::string_view url);

}  // namespace instances
