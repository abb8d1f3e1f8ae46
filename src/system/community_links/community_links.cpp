/*
 * Downloads the links file from the launcher's repository and lays its usable fields over the
 * built-in values. `fetch_community_links` asks for `links_url()` and hands the body to
 * `parse_links`, which starts from `Links::built_in()`, so callers get a complete record and no
 * error to handle.
 */
#include "community_links/community_links.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "http_agent/http_agent.hpp"
#include "json/collect.hpp"
#include "json/reader.hpp"

namespace community_links {
namespace {

// A links file is a few hundred bytes; anything far larger is not one.
constexpr std::size_t links_limit = 1 << 20;

}  // namespace

Links Links::built_in() {
    return Links{
        .discord = "https://discord.gg/torvane",
        .sponsor = "https://torvane.net",
        .website = "https://torvane.net",
        .official_server = "play.torvane.net",
        .official_server_previous = {"mc.torvane-server.net", "mc1.torvane-play.net"},
    };
}

std::string links_url() {
    return fmt::format("{}/{}/main/launcher/links.json", endpoints::github_raw,
                       http_agent::launcher_repository());
}

Links parse_links(std::string_view text) {
    Links links = Links::built_in();
    auto parsed = json::parse(text);
    if (!parsed || !parsed->is_object()) return links;
    const json::Value& file = *parsed;
    // A missing key or a value that is not a text leaves the built-in one. An empty text does
    // count as a value and replaces it.
    auto text_field = [&](std::string_view key, std::string& out) {
        const json::Value* value = file.find(key);
        if (const json::String* s = value ? value->as_string() : nullptr)
            out = std::string(base::unicode::trim(*s));
    };
    text_field("discord", links.discord);
    text_field("sponsor", links.sponsor);
    text_field("website", links.website);
    text_field("official_server", links.official_server);
    // Read after the text fields, so a refused list costs only itself: the texts already taken
    // from the file stay. An empty list passes the check and clears the built-in names.
    const json::Value* previous = file.find("official_server_previous");
    if (const json::Array* items = previous ? previous->as_array() : nullptr) {
        // A list holding anything but texts is not this file's: the built-in names stay.
        if (!std::ranges::all_of(*items, [](const json::Value& item) { return item.as_string() != nullptr; }))
            return links;
        links.official_server_previous = json::trimmed_json_strings(*items);
    }
    return links;
}

Links fetch_community_links(http_agent::Session& session) {
    auto response = http_agent::http_get(session, links_url(), http_agent::WebSettings{});
    if (!response) return Links::built_in();
    auto body = response->read_all(links_limit);
    if (!body) return Links::built_in();
    // A body that is not a JSON object also ends as the built-in values, through the parser's own
    // fallback.
    return parse_links(*body);
}

}  // namespace community_links
