#include "icons/icons.hpp"

#include <span>

#include "icons/table.hpp"

namespace icons {
namespace {

constexpr std::string_view pixel_prefix = "icons/";
constexpr std::string_view glass_prefix = "icons/glass/";
constexpr std::string_view suffix = ".svg";

std::optional<std::string_view> find(std::span<const detail::Icon> table, std::string_view name) {
    for (const auto& icon : table)
        if (icon.name == name) return icon.svg;
    return std::nullopt;
}

// The text between prefix and suffix, when the path has both.
std::optional<std::string_view> between(std::string_view path, std::string_view prefix) {
    if (path.size() < prefix.size() + suffix.size() || !path.starts_with(prefix) || !path.ends_with(suffix))
        return std::nullopt;
    return path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
}

}  // namespace

std::optional<std::string_view> icon_svg(std::string_view name) {
    return find(detail::pixel_icons, name);
}

std::optional<std::string_view> glass_icon_svg(std::string_view name) {
    return find(detail::glass_icons, name);
}

std::optional<std::string_view> IconAssets::load(std::string_view path) {
    // The glass prefix first: it also starts with the pixel one.
    if (const auto name = between(path, glass_prefix)) return glass_icon_svg(*name);
    if (const auto name = between(path, pixel_prefix)) return icon_svg(*name);
    return std::nullopt;
}

std::vector<std::string> IconAssets::list(std::string_view) {
    std::vector<std::string> paths;
    paths.reserve(detail::pixel_icons.size() + detail::glass_icons.size());
    for (const auto& icon : detail::pixel_icons)
        paths.push_back(std::string(pixel_prefix).append(icon.name).append(suffix));
    for (const auto& icon : detail::glass_icons)
        paths.push_back(std::string(glass_prefix).append(icon.name).append(suffix));
    return paths;
}

}  // namespace icons
