/*
 * Decides by address alone, without a request, whether a picture may be fetched: a known prefix
 * first, then length and white space.
 */
#include "browser/image_cache.hpp"

#include <array>

#include "http_agent/http_agent.hpp"
#include "platform/unicode.hpp"
#include "platform/utf8.hpp"

namespace browser {

namespace {

constexpr std::size_t image_url_limit = 2048;

constexpr std::array image_hosts = {
    endpoints::modrinth_images,       endpoints::curseforge_images, endpoints::curseforge_thumbnails,
    endpoints::fabric_loader_images,  endpoints::forge_images,      endpoints::game_mods_pages,
    endpoints::game_mods_pages_mirror,
};

// Goes by code point, so that white space beyond ASCII is found too; take_code_point() shortens
// the view, which ends the loop.
bool holds_white_space(std::string_view text) {
    while (!text.empty())
        if (platform::unicode::is_whitespace(platform::take_code_point(text))) return true;
    return false;
}

}  // namespace

platform::Result<void> check_image_url(std::string_view url) {
    bool known = false;
    for (auto prefix : image_hosts) known = known || url.starts_with(prefix);
    if (!known) return platform::fail("not on Modrinth's or CurseForge's image servers over HTTPS");
    // The limit counts bytes: 2048 pass, 2049 don't.
    if (url.size() > image_url_limit || holds_white_space(url)) return platform::fail("not a plain URL");
    return {};
}

}  // namespace browser
