/*
 * Independent helpers that keep no state. Only the two fetch functions build on each other: the
 * bound one calls the plain one with connection reuse switched on.
 */
#include "content/utilities.hpp"

#include <cmath>

namespace content {

base::Result<std::string> fetch_bytes(http_agent::Session& session, std::string_view url,
                                          const http_agent::WebSettings& settings) {
    TORVANE_TRY_ASSIGN(auto response, http_agent::http_get(session, url, settings));
    return response.read_all(http_agent::body_limit::game_file);
}

std::function<base::Result<std::string>(std::string_view url)> fetch_bytes_of(http_agent::Session& session) {
    return [&session](std::string_view url) {
        http_agent::WebSettings settings;
        settings.reuse_connections = true;
        return fetch_bytes(session, url, settings);
    };
}

std::filesystem::path flatpak_app_path(const std::filesystem::path& home, std::string_view app_id,
                                       const std::filesystem::path& relative) {
    // Appending an absolute path replaces everything before it, so `relative` and `app_id` must
    // not start with a slash.
    return home / ".var" / "app" / app_id / relative;
}

std::string quote_arg(const std::filesystem::path& path) { return "\"" + path.native() + "\""; }

settings::Accent theme_accent(ThemeAccentValue value) {
    if (const auto* colour = std::get_if<ThemeColour>(&value)) return settings::Accent::from_theme({std::nullopt, colour->rgb});
    // The colour was ruled out above, so the variant holds a hue here and `std::get` finds it.
    return settings::Accent::from_theme({std::get<ThemeHue>(value).degrees, 0});
}

}  // namespace content
