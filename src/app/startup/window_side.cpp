#include "startup/window_side.hpp"

#include <array>
#include <string_view>

#include "account/refresh.hpp"
#include "community_links/community_links.hpp"
#include "desktop_seams/desktop_seams.hpp"
#include "servers/servers.hpp"
#include "torvane-telemetry/consent.hpp"

namespace startup {
namespace {

std::array<std::pair<std::string_view, std::string>, 3> side_links(const community_links::Links& links) {
    return {{{"discord", links.discord}, {"sponsor", links.sponsor}, {"website", links.website}}};
}

}  // namespace

json::Value side_list_state(const run_context::Folders& folders, const community_links::Links& shown) {
    json::Array servers;
    for (const auto& entry : servers::load_servers(folders.launcher_home())) {
        json::Object o;
        o.emplace_back("name", entry.name);
        o.emplace_back("folder", entry.dir.string());
        // A stopped server's line names its game mode, which only its files know.
        if (auto mode = servers::read_server_game_mode(entry.dir)) o.emplace_back("game_mode", std::move(*mode));
        servers.push_back(json::Value(std::move(o)));
    }
    json::Object links;
    for (auto& [name, link] : side_links(shown)) links.emplace_back(std::string(name), link);
    json::Object state;
    state.emplace_back("servers", json::Value(std::move(servers)));
    state.emplace_back("links", json::Value(std::move(links)));
    return json::Value(std::move(state));
}

base::Result<void> open_side_link(const json::Value& request, const community_links::Links& shown) {
    const auto* field = request.find("link");
    const auto* link = field ? field->as_string() : nullptr;
    if (!link) return base::fail("the window asked to open a link without naming it");
    // Only a link the side list shows: the window never hands the desktop a made-up one.
    for (const auto& [name, known] : side_links(shown))
        if (!known.empty() && known == link->view()) return desktop_seams::open_link(known);
    return base::fail("this launcher does not offer that link");
}

json::Value home_facts(const run_context::Folders& folders, const community_links::Links& shown) {
    json::Object facts;
    if (auto stats = account::stats_page_url(shown.website)) facts.emplace_back("stats_page", std::move(*stats));
    facts.emplace_back("consent_answered", telemetry::load_telemetry_consent(folders.game_home()).answered != 0);
    return json::Value(std::move(facts));
}

base::Result<void> open_stats_page(const community_links::Links& shown) {
    // Made here from the link shown, never taken from the window.
    auto stats = account::stats_page_url(shown.website);
    if (!stats) return base::fail("this launcher has no stats page to open");
    return desktop_seams::open_link(*stats);
}

}  // namespace startup
