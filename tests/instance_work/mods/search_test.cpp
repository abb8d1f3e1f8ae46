// A Java Edition instance's search as Modrinth receives it: the game's own
// version and loader, and, from the window's browser, its categories,
// environment, order and page.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ranges>
#include <string>
#include <utility>

#include "mods/mods.hpp"
#include "run_context/folders.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using installed::Kind;

// An instance on Minecraft 1.21.1 with Fabric. These two values must turn up in the facets
// whatever the request itself says.
mods::Place java_place(const fs::path& folder) {
    instances::ListedInstance instance;
    instance.id = "jv";
    instance.name = "Jv";
    instance.folder = folder;
    instances::JavaGame game;
    game.minecraft = "1.21.1";
    game.loader = instances::Loader{shared_enums::LoaderKind::Fabric, "0.16.10"};
    instance.java = game;
    return {instance, folder};
}

// The fake hands the query back decoded, its parameters in name order.
std::map<std::string, std::string> parameters(std::string_view query) {
    std::map<std::string, std::string> out;
    // The query is cut at each "&" after decoding, so no value in the cases may hold one.
    for (const auto part : query | std::views::split('&')) {
        const std::string_view pair(part.begin(), part.end());
        // Only the first "=" divides name from value, so the "!=" inside the facets survives. A
        // part without "=" is kept whole as a name with an empty value.
        const auto equals = pair.find('=');
        out[std::string(pair.substr(0, equals))] = equals == pair.npos ? "" : std::string(pair.substr(equals + 1));
    }
    return out;
}

TEST(JavaSearch, TheBrowsersFiltersGoWithTheGamesOwnVersionAndLoader) {
    support::TempDir home;
    support::FakeHttp modrinth;
    // An empty list of hits is enough, since the test looks at the query that was sent and not at
    // what was found.
    modrinth.route("GET", "/v2/search", support::Reply{.body = R"({"hits":[]})"});
    // The override sends Modrinth's address to the fake server, so the fake has to exist before
    // its url can be written down here.
    support::ScopedEnv env{{"TORVANE_ENDPOINT_OVERRIDES",
                            support::write_endpoint_overrides(home.path(), {{"https://api.modrinth.com/", modrinth.url("/")}})
                                .string()}};
    const run_context::Folders folders(nullptr, {home / "launcher", home / "game"});
    mods::Context context{.folders = folders, .http = nullptr, .note = mods::line_on_stderr, .progress = {}};
    mods::Content content(std::move(context));
    const auto place = java_place(home / "jv");

    // The window's state: its loader, game version, tags and "show everything"
    // give way to what the instance plays.
    content::ModSearch state = content::new_mod_search(" caves ", Kind::Mod);
    // The category does reach the query, as "categories:worldgen" next to the loader's own facet.
    state.categories = {"worldgen"};
    // Side 1 asks for "server_side!=unsupported", and side 0, used for the packs below, for
    // "client_side!=unsupported".
    state.side = 1;
    state.sort = content::SearchSort::Newest;
    state.loader = "forge";
    state.game_version = "1.20.4";
    state.tags = {"tools"};
    state.show_everything = true;
    // With the limit of 20, an offset of 40 is the third page.
    state.offset = 40;
    const auto browser = [](const content::ModSearch& search) {
        mods::SearchRequest request;
        request.state = search;
        return request;
    };
    // This request carries no browser state. Its "everything" flag does not widen the search: the
    // version and loader facets are still expected.
    mods::SearchRequest typed;
    typed.text = "caves";
    typed.everything = true;
    struct Case {
        std::string name;
        mods::SearchRequest request;
        std::map<std::string, std::string> sent;
    };
    // Copied only after every field is set, so the packs carry the same forge, 1.20.4 and tags
    // that must not be sent.
    content::ModSearch packs = state;
    packs.kind = Kind::ResourcePack;
    // No chosen order means best match. That becomes "relevance" when there is text, as in the
    // command line's case, and "downloads" when there is none.
    packs.sort = std::nullopt;
    packs.side = 0;
    // An empty text leaves the "query" parameter out altogether instead of sending it empty.
    packs.query.clear();
    const Case cases[] = {
        {"the browser's mods",
         browser(state),
         {{"facets", R"([["project_type:mod"],["versions:1.21.1"],["categories:fabric"],["categories:worldgen"],)"
                     R"(["server_side!=unsupported"]])"},
          {"index", "newest"},
          {"offset", "40"},
          {"limit", "20"},
          {"query", "caves"}}},
        {"the browser's resource packs: no loader, best match with no text is downloads",
         browser(packs),
         {{"facets",
           R"([["project_type:resourcepack"],["versions:1.21.1"],["categories:worldgen"],["client_side!=unsupported"]])"},
          {"index", "downloads"},
          {"offset", "40"},
          {"limit", "20"}}},
        // The command line has no filters: its search is the game's alone.
        {"the command line",
         typed,
         {{"facets", R"([["project_type:mod"],["versions:1.21.1"],["categories:fabric"]])"},
          {"index", "relevance"},
          {"offset", "0"},
          {"limit", "20"},
          {"query", "caves"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = mods::search(content, place, c.request);
        ASSERT_TRUE(found) << found.error().message();
        EXPECT_TRUE(found->java);
        // One fake serves every case, so the latest request is the one to read. Comparing whole
        // maps also catches a parameter that should not have been sent.
        EXPECT_EQ(parameters(modrinth.requests().back().query), c.sent);
    }
}

}  // namespace
