// Short helpers other parts of the launcher call: a whole response body, the
// Flatpak folder of another launcher, a raw quoted argument and a colour
// theme's accent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "base/error.hpp"
#include "http_agent/http_agent.hpp"
#include "settings/accent.hpp"

namespace content {

// The whole body of a GET below status 400; http_get's error text or the
// read's. The body is held in memory, so past 512 MiB (more than any file
// of a Java runtime) it fails rather than let an endless answer take all memory.
base::Result<std::string> fetch_bytes(http_agent::Session& session, std::string_view url,
                                          const http_agent::WebSettings& settings);
// `fetch_bytes` with the default web settings, its connections kept for the
// next request, bound to a session that outlives it: how the Java runtime
// installs fetch Mojang's runtime index, the component's manifest and its files.
std::function<base::Result<std::string>(std::string_view url)> fetch_bytes_of(http_agent::Session& session);

// {home}/.var/app/{app_id}/{relative}: where a Flatpak application keeps its files.
std::filesystem::path flatpak_app_path(const std::filesystem::path& home, std::string_view app_id,
                                       const std::filesystem::path& relative);

// The path between double quotes, nothing escaped (a raw argument for a
// command line that can't hold a quote in a path).
std::string quote_arg(const std::filesystem::path& path);

struct ThemeColour {
    std::uint32_t rgb = 0;  // 0xRRGGBB
};
struct ThemeHue {
    float degrees = 0;
};
using ThemeAccentValue = std::variant<ThemeColour, ThemeHue>;

// A colour as Accent::from_rgb gives it; a hue brought into [0, 360) with no
// colour of its own (a hue that isn't finite gives the default accent).
settings::Accent theme_accent(ThemeAccentValue value);

}  // namespace content
