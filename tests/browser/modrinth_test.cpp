/*
 * Checks how searches become Modrinth addresses, how its JSON becomes hits and versions, and how
 * `ModrinthSource` puts several answers together. The first two tests call plain functions on
 * made-up input; the last sends real requests to a fake server, reached by overriding the
 * service's address. That test is a sequence: routes are replaced along the way, and request
 * counts at the end depend on the calls before them.
 */
#include <gtest/gtest.h>

#include "browser/modrinth.hpp"
#include "json/reader.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/scoped.hpp"

namespace {

using installed::Kind;

// The text must be valid JSON, as the parse result is dereferenced unchecked.
json::Value parsed(std::string_view text) { return *json::parse(text); }

TEST(Modrinth, SearchAddresses) {
    // Keeps the address up to the sorting and paging parameters, which are checked on their own
    // further down.
    auto facets_of = [](const browser::ModSearch& s) {
        auto url = browser::modrinth_search_url(s);
        return url.substr(0, url.find("&index="));
    };
    auto search = [](Kind kind) { return browser::new_mod_search("", kind); };
    auto quilt = search(Kind::Mod);
    quilt.loader = "quilt";
    auto pack = search(Kind::Modpack);
    auto chosen = search(Kind::ResourcePack);
    chosen.categories = {"8x", "gui"};
    chosen.side = 0;
    auto everything = search(Kind::DataPack);
    everything.show_everything = true;
    // Facets in one inner list are alternatives, while separate lists must all hold. So a Quilt
    // search also accepts Fabric mods, but a resource pack must be both "8x" and "gui". Modpacks
    // get no game version facet, and `show_everything` drops it for data packs.
    const std::pair<browser::ModSearch, std::string> cases[] = {
        {quilt, R"([["project_type:mod"],["versions:26.3"],["categories:quilt","categories:fabric"]])"},
        {pack, R"([["project_type:modpack"]])"},
        {chosen, R"([["project_type:resourcepack"],["versions:26.3"],["categories:8x"],["categories:gui"],)"
                 R"(["client_side!=unsupported"]])"},
        {everything, R"([["project_type:datapack"]])"},
    };
    for (const auto& [s, facets] : cases)
        EXPECT_EQ(facets_of(s), "https://api.modrinth.com/v2/search?facets=" + browser::percent_encode(facets));

    // The limit is held between 1 and 100: 0 becomes 1 and 250 becomes 100. An empty query is left
    // out and sorts by downloads; a text sorts by relevance.
    auto limits = search(Kind::Mod);
    limits.limit = 0;
    EXPECT_TRUE(browser::modrinth_search_url(limits).ends_with("&index=downloads&offset=0&limit=1"));
    limits.limit = 250;
    limits.query = "a b";
    EXPECT_TRUE(browser::modrinth_search_url(limits).ends_with("&index=relevance&offset=0&limit=100&query=a%20b"));
}

TEST(Modrinth, HitsAndVersionsRead) {
    // A shader is refused even with an id, and a mod is refused without one.
    EXPECT_FALSE(browser::modrinth_hit(parsed(R"({"project_type":"shader","project_id":"x"})"), Kind::Shader));
    EXPECT_FALSE(browser::modrinth_hit(parsed(R"({"project_type":"mod"})"), Kind::Mod));
    // The kind searched for wins over the `project_type` in the answer, and it also decides the
    // page's path. An empty icon address counts as none.
    auto data = browser::modrinth_hit(parsed(R"({"project_type":"mod","project_id":"x","slug":"s","icon_url":""})"),
                                      Kind::DataPack);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->kind, Kind::DataPack);
    EXPECT_EQ(data->page, "https://modrinth.com/datapack/s");
    EXPECT_EQ(data->icon_url, std::nullopt);

    auto version = browser::modrinth_version(parsed(R"({"id":"v","files":[
        {"url":"https://cdn.modrinth.com/a.jar","filename":"a.jar","size":5,"primary":true,
         "hashes":{"sha512":"ABC","sha1":"DEF"}},
        {"url":"https://cdn.modrinth.com/b.jar"}],
        "dependencies":[{"dependency_type":"required","project_id":"p"},{"dependency_type":"optional","project_id":"q"},
                        {"dependency_type":"required"}]})"));
    ASSERT_TRUE(version);
    ASSERT_EQ(version->files.size(), 1u) << "a file without its name is dropped";
    // Hashes are lowered on reading, and one that wasn't sent stays unset rather than empty.
    EXPECT_EQ(version->files[0].sha512, "abc");
    EXPECT_EQ(version->files[0].sha1, "def");
    EXPECT_EQ(version->files[0].sha256, std::nullopt);
    // Only "q" is optional, and the third entry is required but names no project, so "p" alone
    // remains.
    EXPECT_EQ(version->dependencies, std::vector<std::string>{"p"});
    // A missing file list means no version at all, unlike a list that is present but empty, which
    // the next test keeps.
    EXPECT_FALSE(browser::modrinth_version(parsed(R"({"id":"v"})")));
}

TEST(Modrinth, VersionsDetailsAndTagsFromTheService) {
    support::TempDir dir;
    support::FakeHttp fake;
    // Must be in place before the source makes its requests, so that they go to the fake server
    // instead of the real service.
    support::ScopedEnv env{{"TORVANE_ENDPOINT_OVERRIDES",
                            support::write_endpoint_overrides(dir.path(), {{"https://api.modrinth.com/", fake.url("/")}})
                                .string()}};
    fake.route("GET", "/v2/project/p/version", support::Reply{.body = R"([
        {"id":"old","status":"listed","date_published":"2024-01-01","files":[]},
        {"id":"hidden","status":"draft","date_published":"2026-01-01","files":[]},
        {"id":"new","date_published":"2025-01-01","files":[]},
        {"id":"nofiles","date_published":"2025-06-01"}])"});
    fake.route("GET", "/v2/project/p", support::Reply{.body = R"({"body":"# P","followers":3,
        "source_url":"https://github.com/o/p","wiki_url":"http://wiki","donation_urls":[{"url":"https://pay"}],
        "gallery":[{"url":"https://a","ordering":2},{"url":"http://b"},{"url":"https://c","ordering":5,"featured":true},
                   {"url":"https://d","ordering":1}]})"});
    fake.route("GET", "/v2/project/p/members", support::Reply{.status = 500});
    http_agent::Session session;
    browser::ModrinthSource source(session);
    browser::ModrinthHit hit;
    hit.id = "p";
    auto versions = source.versions(hit);
    ASSERT_TRUE(versions) << versions.error().message();
    std::vector<std::string> ids;
    for (const auto& v : *versions) ids.push_back(v.id);
    // The draft and the entry without a file list are dropped. A version without a status is kept,
    // and the rest come newest first although the service sent "old" before "new".
    EXPECT_EQ(ids, (std::vector<std::string>{"new", "old"}));

    auto details = source.details(hit);
    ASSERT_TRUE(details) << details.error().message();
    std::vector<std::string> gallery;
    for (const auto& g : details->gallery) gallery.push_back(g.url);
    // The featured picture leads despite its ordering of 5, then 1 and 2 follow. The picture with
    // a plain http address is dropped, as is the wiki link below.
    EXPECT_EQ(gallery, (std::vector<std::string>{"https://c", "https://d", "https://a"}));
    const std::vector<std::pair<std::string, std::string>> links = {{"Source", "https://github.com/o/p"},
                                                                    {"Donate ()", "https://pay"}};
    EXPECT_EQ(details->links, links);
    EXPECT_TRUE(details->authors.empty()) << "a failed member list only means no authors";
    EXPECT_EQ(details->followers, 3u);

    fake.route("GET", "/v2/project/gone", support::Reply{.status = 404});
    auto gone = source.project("gone");
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().message(), "Modrinth answered 404.");
    // Refused before any request is made, which the count of zero searches confirms.
    auto shader = source.search(browser::new_mod_search("x", Kind::Shader));
    ASSERT_FALSE(shader);
    EXPECT_EQ(shader.error().message(), "Torvane's shader packs are on Torvane's registry: pick Torvane.");
    EXPECT_EQ(fake.count("/v2/search"), 0u);

    // Filter choices: a failure leaves nothing kept, so the next call asks again.
    fake.route("GET", "/v2/tag/category", support::Reply{.body = R"([
        {"name":"magic","project_type":"mod","header":"categories"},{"name":"fabric","project_type":"mod"},
        {"name":"8x","project_type":"resourcepack","header":"resolutions"},
        {"name":"adventure","project_type":"mod","header":"categories"}])"});
    fake.route("GET", "/v2/tag/loader", support::Reply{.status = 503});
    // The categories were answered, but one failing tag list fails the whole call.
    EXPECT_FALSE(source.categories(Kind::Mod));
    fake.route("GET", "/v2/tag/loader", support::Reply{.body = R"([{"name":"fabric","supported_project_types":["mod"]}])"});
    fake.route("GET", "/v2/tag/game_version", support::Reply{.body = R"([{"version":"1.21.4","version_type":"release"},
        {"version":"24w1a","version_type":"snapshot"}])"});
    auto choices = source.categories(Kind::Mod);
    ASSERT_TRUE(choices) << choices.error().message();
    // "fabric" has no header, so it is a loader and not a category, and "8x" belongs to resource
    // packs. That leaves "adventure" and "magic", sorted by name, and the snapshot isn't offered
    // as a game version.
    EXPECT_EQ(choices->loaders, std::vector<std::string>{"fabric"});
    ASSERT_EQ(choices->categories.size(), 2u);
    EXPECT_EQ(choices->categories[0].name, "adventure");
    EXPECT_EQ(choices->game_versions, std::vector<std::string>{"1.21.4"});
    auto data = source.categories(Kind::DataPack);
    ASSERT_TRUE(data);
    // The one loader supports only mods, so data packs have none to choose from.
    EXPECT_TRUE(data->loaders.empty());
    // One request came from the failed call and one from the successful call; the data pack call
    // added none.
    EXPECT_EQ(fake.count("/v2/tag/category"), 2u) << "after a success the tags are kept for the run";
}

}  // namespace
