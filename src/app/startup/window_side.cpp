/*
 * Answers the window's side-list and home calls from the community links the caller passes in;
 * what reaches the desktop's browser is one of those links or derived from them, so a request can
 * pick a link but not supply one.
 */
#include "startup/window_side.hpp"

#include <array>
#include <string_view>

#include "account/refresh.hpp"
#include "community_links/community_links.hpp"
#include "desktop_seams/desktop_seams.hpp"
#include "torvane-telemetry/consent.hpp"

namespace startup {
namespace {

// The names view string literals and the addresses are copies, so the array outlives `links`.
std::array<std::pair<std::string_view, std::string>, 3> side_links(const community_links::Links& links) {
    return {{{"discord", links.discord}, {"sponsor", links.sponsor}, {"website", links.website}}};
}

}  // namespace

shell_messages::SideListReply side_list_state(const community_links::Links& shown) {
    // Links not set go out empty; open_side_link refuses those.
    return {{shown.discord, shown.sponsor, shown.website}};
}

base::Result<void> open_side_link(const shell_messages::OpenLink& request, const community_links::Links& shown) {
    if (!request.link) return base::fail("the window asked to open a link without naming it");
    // Only a link the side list shows: the window never hands the desktop a made-up one.
    for (const auto& [name, known] : side_links(shown))
        if (!known.empty() && known == *request.link) return desktop_seams::open_link(known);
    // Matching is by exact text, so one extra trailing slash ends here, as does an empty request.
    return base::fail("this launcher does not offer that link");
}

shell_messages::HomeFactsReply home_facts(const run_context::Folders& folders, const community_links::Links& shown) {
    // An `answered` of 0 means the question is still open.
    return {account::stats_page_url(shown.website), telemetry::load_telemetry_consent(folders.game_home()).answered != 0};
}

base::Result<void> open_stats_page(const community_links::Links& shown) {
    // Made here from the link shown, never taken from the window.
    auto stats = account::stats_page_url(shown.website);
    // Same derivation as in home_facts, so both agree for the same `shown`.
    if (!stats) return base::fail("this launcher has no stats page to open");
    return desktop_seams::open_link(*stats);
}

}  // namespace startup
