/*
 * Checks how Modrinth search addresses are built, how its JSON becomes hits and versions, and how
 * ModrinthSource behaves over HTTP. The first tests call the pure functions on literals. The later
 * ones start a FakeHttp server, point the service's address at it through an endpoint override,
 * and then build a session and a source. Routes are set again in the middle of a test to change
 * what the service answers, so the order of the steps matters, and the request counts show what
 * was asked again and what was kept.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "content/installs.hpp"
#include "content/modrinth.hpp"
#include "json/reader.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/scoped.hpp"

namespace {

using installed::Kind;

// Dereferences the result unchecked, so it is only for literals known to be well formed.
json::Value parsed(std::string_view text) { return *json::parse(text); }

TEST(Modrinth, SearchAddresses) {
    // Cuts the address before "&index=", which leaves the base and the encoded facets to compare.
    // This relies on the facets being the first parameter.
    auto facets_of = [](const content::ModSearch& s) {
        auto url = content::modrinth_search_url(s);
        return url.substr(0, url.find("&index="));
    };
    auto search = [](Kind kind) { return content::new_mod_search("", kind); };
    auto quilt = search(Kind::Mod);
    // In Modrinth's facets the names inside one inner list are alternatives, while separate lists
    // must all match. Choosing quilt therefore also accepts fabric projects, through two names in
    // a single list.
    quilt.loader = "quilt";
    auto pack = search(Kind::Modpack);
    auto chosen = search(Kind::ResourcePack);
    // Two chosen categories become two lists, so a pack has to carry both "8x" and "gui".
    chosen.categories = {"8x", "gui"};
    chosen.side = 0;
    auto everything = search(Kind::DataPack);
    // Drops the game version list that the other kinds get by default. The modpack case has no
    // such list either, though it leaves this flag alone.
    everything.show_everything = true;
    const std::pair<content::ModSearch, std::string> cases[] = {
        {quilt, R"([["project_type:mod"],["versions:26.3"],["categories:quilt","categories:fabric"]])"},
        {pack, R"([["project_type:modpack"]])"},
        {chosen, R"([["project_type:resourcepack"],["versions:26.3"],["categories:8x"],["categories:gui"],)"
                 R"(["client_side!=unsupported"]])"},
        {everything, R"([["project_type:datapack"]])"},
    };
    for (const auto& [s, facets] : cases)
        EXPECT_EQ(facets_of(s), "https://api.modrinth.com/v2/search?facets=" + content::percent_encode(facets));

    auto limits = search(Kind::Mod);
    // The limit is held within 1 to 100: 0 is sent as 1, and 250 further down as 100. With an
    // empty query the order is by downloads and no query parameter is sent; with text it is by
    // relevance.
    limits.limit = 0;
    EXPECT_TRUE(content::modrinth_search_url(limits).ends_with("&index=downloads&offset=0&limit=1"));
    limits.limit = 250;
    limits.query = "a b";
    EXPECT_TRUE(content::modrinth_search_url(limits).ends_with("&index=relevance&offset=0&limit=100&query=a%20b"));
}

TEST(Modrinth, HitsAndVersionsRead) {
    // A shader project is refused even when shaders are the kind asked for, and a project without
    // its project_id is refused too.
    EXPECT_FALSE(content::modrinth_hit(parsed(R"({"project_type":"shader","project_id":"x"})"), Kind::Shader));
    EXPECT_FALSE(content::modrinth_hit(parsed(R"({"project_type":"mod"})"), Kind::Mod));
    // The kind asked for wins over project_type: a "mod" read as a data pack gets that kind and a
    // datapack page built from its slug. An empty icon address is read as none.
    auto data = content::modrinth_hit(parsed(R"({"project_type":"mod","project_id":"x","slug":"s","icon_url":""})"),
                                      Kind::DataPack);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->kind, Kind::DataPack);
    EXPECT_EQ(data->page, "https://modrinth.com/datapack/s");
    EXPECT_EQ(data->icon_url, std::nullopt);

    // Hashes given in capitals come out in lower case, and a missing sha256 stays empty. Of the
    // three dependencies only "p" is kept: "q" is optional, and the last is required but names no
    // project.
    auto version = content::modrinth_version(parsed(R"({"id":"v","files":[
        {"url":"https://cdn.modrinth.com/a.jar","filename":"a.jar","size":5,"primary":true,
         "hashes":{"sha512":"ABC","sha1":"DEF"}},
        {"url":"https://cdn.modrinth.com/b.jar"}],
        "dependencies":[{"dependency_type":"required","project_id":"p"},{"dependency_type":"optional","project_id":"q"},
                        {"dependency_type":"required"}]})"));
    ASSERT_TRUE(version);
    ASSERT_EQ(version->files.size(), 1u) << "a file without its name is dropped";
    EXPECT_EQ(version->files[0].sha512, "abc");
    EXPECT_EQ(version->files[0].sha1, "def");
    EXPECT_EQ(version->files[0].sha256, std::nullopt);
    EXPECT_EQ(version->dependencies, std::vector<std::string>{"p"});
    // Without a files list there is no version at all. An empty list is still accepted, as the
    // next test shows.
    EXPECT_FALSE(content::modrinth_version(parsed(R"({"id":"v"})")));
}

TEST(Modrinth, VersionsDetailsAndTagsFromTheService) {
    support::TempDir dir;
    support::FakeHttp fake;
    // The override file maps the Modrinth address to the fake server, so the source's requests
    // land on the routes below. The variable is set before the session and the source are made.
    support::ScopedEnv env{{"TORVANE_ENDPOINT_OVERRIDES",
                            support::write_endpoint_overrides(dir.path(), {{"https://api.modrinth.com/", fake.url("/")}})
                                .string()}};
    // Only "new" and "old" survive, newest first though the service lists "old" first. The draft
    // is dropped, "nofiles" has no files list, and "new" shows that a missing status counts as
    // listed.
    fake.route("GET", "/v2/project/p/version", support::Reply{.body = R"([
        {"id":"old","status":"listed","date_published":"2024-01-01","files":[]},
        {"id":"hidden","status":"draft","date_published":"2026-01-01","files":[]},
        {"id":"new","date_published":"2025-01-01","files":[]},
        {"id":"nofiles","date_published":"2025-06-01"}])"});
    // Expected gallery order: the featured image first despite its ordering of 5, then the rest by
    // ordering, 1 before 2. The image and the wiki link with plain http addresses are left out.
    // The donation entry names no platform, hence the label "Donate ()".
    fake.route("GET", "/v2/project/p", support::Reply{.body = R"({"body":"# P","followers":3,
        "source_url":"https://github.com/o/p","wiki_url":"http://wiki","donation_urls":[{"url":"https://pay"}],
        "gallery":[{"url":"https://a","ordering":2},{"url":"http://b"},{"url":"https://c","ordering":5,"featured":true},
                   {"url":"https://d","ordering":1}]})"});
    fake.route("GET", "/v2/project/p/members", support::Reply{.status = 500});
    http_agent::Session session;
    content::ModrinthSource source(session);
    content::ModrinthHit hit;
    hit.id = "p";
    auto versions = source.versions(hit);
    ASSERT_TRUE(versions) << versions.error().message();
    std::vector<std::string> ids;
    for (const auto& v : *versions) ids.push_back(v.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"new", "old"}));

    auto details = source.details(hit);
    ASSERT_TRUE(details) << details.error().message();
    std::vector<std::string> gallery;
    for (const auto& g : details->gallery) gallery.push_back(g.url);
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
    // Refused before a request is made, which the count of 0 for the search route confirms.
    auto shader = source.search(content::new_mod_search("x", Kind::Shader));
    ASSERT_FALSE(shader);
    EXPECT_EQ(shader.error().message(), "Torvane's shader packs are on Torvane's registry: pick Torvane.");
    EXPECT_EQ(fake.count("/v2/search"), 0u);

    // Filter choices: a failure leaves nothing kept, so the next call asks again.
    fake.route("GET", "/v2/tag/category", support::Reply{.body = R"([
        {"name":"magic","project_type":"mod","header":"categories"},{"name":"fabric","project_type":"mod"},
        {"name":"8x","project_type":"resourcepack","header":"resolutions"},
        {"name":"adventure","project_type":"mod","header":"categories"}])"});
    // The category list succeeds while the loader list fails, and that half answer must not be
    // kept. So the category route is asked a second time by the next call, giving the count of 2
    // checked at the end.
    fake.route("GET", "/v2/tag/loader", support::Reply{.status = 503});
    EXPECT_FALSE(source.categories(Kind::Mod));
    fake.route("GET", "/v2/tag/loader", support::Reply{.body = R"([{"name":"fabric","supported_project_types":["mod"]}])"});
    fake.route("GET", "/v2/tag/game_version", support::Reply{.body = R"([{"version":"1.21.4","version_type":"release"},
        {"version":"24w1a","version_type":"snapshot"}])"});
    auto choices = source.categories(Kind::Mod);
    ASSERT_TRUE(choices) << choices.error().message();
    EXPECT_EQ(choices->loaders, std::vector<std::string>{"fabric"});
    // Of the four tags "fabric" is a loader and "8x" belongs to resource packs, which leaves two.
    // They come sorted by name, so "adventure" stands before "magic" although the service sent it
    // last.
    ASSERT_EQ(choices->categories.size(), 2u);
    EXPECT_EQ(choices->categories[0].name, "adventure");
    // Only releases are offered; the snapshot is dropped.
    EXPECT_EQ(choices->game_versions, std::vector<std::string>{"1.21.4"});
    // Another kind is served from the same kept tags without a new request. No loader tag lists
    // data packs, so that list is empty.
    auto data = source.categories(Kind::DataPack);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->loaders.empty());
    EXPECT_EQ(fake.count("/v2/tag/category"), 2u) << "after a success the tags are kept for the run";
}

// Asked once a run: a failed asking leaves nothing kept, so the next asks again.
TEST(Modrinth, FilterChoicesAreKeptForTheRun) {
    support::TempDir dir;
    support::FakeHttp fake;
    support::ScopedEnv env{{"TORVANE_ENDPOINT_OVERRIDES",
                            support::write_endpoint_overrides(dir.path(), {{"https://api.modrinth.com/", fake.url("/")}})
                                .string()}};
    fake.route("GET", "/v2/tag/category", support::Reply{.body = "[]"});
    fake.route("GET", "/v2/tag/loader", support::Reply{.body = "[]"});
    // Sets the game version route again with a single release. The doubled braces are fmt's escape
    // for literal ones.
    auto versions = [&](std::string_view version) {
        fake.route("GET", "/v2/tag/game_version",
                   support::Reply{.body = fmt::format(R"([{{"version":"{}","version_type":"release"}}])", version)});
    };
    fake.route("GET", "/v2/tag/game_version", support::Reply{.status = 503});
    http_agent::Session session;
    content::ModrinthSource source(session);
    // An error is turned into a list with its message, so a failed call shows its reason in the
    // comparison instead of stopping at an empty result.
    auto game_versions = [&] {
        auto choices = source.categories(Kind::Mod);
        return choices ? choices->game_versions : std::vector<std::string>{"error: " + choices.error().message()};
    };
    EXPECT_FALSE(source.categories(Kind::Mod));
    versions("1.21.4");
    ASSERT_EQ(game_versions(), std::vector<std::string>{"1.21.4"});
    // The service now offers 1.21.5, but the source must go on answering with the 1.21.4 it kept.
    versions("1.21.5");
    EXPECT_EQ(game_versions(), std::vector<std::string>{"1.21.4"});
    // A second source on the same session also sees 1.21.4, so the tags outlive the source object
    // that fetched them and are shared across kinds.
    content::ModrinthSource another(session);
    auto choices = another.categories(Kind::ResourcePack);
    ASSERT_TRUE(choices) << choices.error().message();
    EXPECT_EQ(choices->game_versions, std::vector<std::string>{"1.21.4"});
    // One request met the 503 and one succeeded; the three later calls added none. The categories
    // were asked again along with the failed list, so their count is 2 as well.
    EXPECT_EQ(fake.count("/v2/tag/game_version"), 2u);
    EXPECT_EQ(fake.count("/v2/tag/category"), 2u);
}

}  // namespace

namespace {

// Undoes percent encoding so the fake server can read the ids as JSON: "%5B" becomes the character
// 0x5B, "[". A "+" is left as it is, and std::stoi throws when no hex digit follows the percent
// sign.
std::string percent_decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs two characters after the percent sign; a cut-off sequence at the end is copied
        // unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            // Skips the two digits, and the loop's own step passes the percent sign.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string project_json(int i) {
    return fmt::format(R"({{"id":"p{0}","slug":"slug-{0}","title":"P{0}","project_type":"mod","loaders":["fabric"]}})", i);
}

}  // namespace

TEST(Modrinth, ManyProjectsAtOnceAndTheirUpdates) {
    support::TempDir dir;
    support::FakeHttp fake;
    support::ScopedEnv env{{"TORVANE_ENDPOINT_OVERRIDES",
                            support::write_endpoint_overrides(dir.path(), {{"https://api.modrinth.com/", fake.url("/")}})
                                .string()}};
    // Known: p0..p249 but p7; answered newest id first, as Modrinth keeps no order.
    fake.route("GET", "/v2/projects", [](const support::LoggedRequest& request) {
        const auto list = *json::parse(percent_decoded(request.query.substr(request.query.find('=') + 1)));
        std::string out;
        for (auto it = list.as_array()->rbegin(); it != list.as_array()->rend(); ++it) {
            const auto& id = *it->as_string();
            // Takes the number from either form, so "slug-3" and "p3" both lead to project 3.
            const int n = std::stoi(id.substr(id.find_first_of("0123456789")));
            if (n != 7) out += (out.empty() ? "" : ",") + project_json(n);
        }
        return support::Reply{.body = "[" + out + "]"};
    });
    http_agent::Session session;
    content::ModrinthSource source(session);
    std::vector<std::string> ids;
    // The fourth id is a slug, while the project that comes back carries the id "p3". It must
    // still land at index 3.
    for (int i = 0; i < 250; ++i) ids.push_back(i == 3 ? "slug-3" : fmt::format("p{}", i));
    auto found = source.projects(ids);
    ASSERT_TRUE(found) << found.error().message();
    // One slot for each id asked, in the order asked. The unknown p7 keeps its slot, empty, so
    // later results don't shift.
    ASSERT_EQ(found->size(), 250u);
    for (int i = 0; i < 250; ++i) {
        if (i == 7) {
            EXPECT_FALSE((*found)[i]);
            continue;
        }
        ASSERT_TRUE((*found)[i]) << i;
        EXPECT_EQ((*found)[i]->id, fmt::format("p{}", i));
    }
    // 250 ids are sent as 100, 100 and 50.
    EXPECT_EQ(fake.count("/v2/projects"), 3u) << "100 ids a request";

    // Updates: p1 has a newer version, p2 is up to date, p7 is unknown, p9's versions fail.
    auto versions = [](std::string_view id) {
        return fmt::format(R"([{{"id":"{}","status":"listed","version_number":"2","date_published":"2026-01-01",
            "game_versions":["1.21.1"],"loaders":["fabric"],"files":[{{"url":"https://cdn.modrinth.com/x.jar",
            "filename":"x.jar","primary":true}}]}}])", id);
    };
    fake.route("GET", "/v2/project/p1/version", support::Reply{.body = versions("new")});
    fake.route("GET", "/v2/project/p2/version", support::Reply{.body = versions("same")});
    fake.route("GET", "/v2/project/p7", support::Reply{.status = 404});
    fake.route("GET", "/v2/project/p9/version", support::Reply{.status = 500});
    auto entry = [](std::string project, std::string version) {
        installed::Entry e;
        e.project = std::move(project);
        e.version = std::move(version);
        return e;
    };
    const std::vector<installed::Entry> entries = {entry("p1", "old"), entry("p2", "same"), entry("p7", "x"),
                                                   entry("p9", "x")};
    // Matches the game version and the loader of the versions served above, so p1's new version
    // fits the target.
    const content::JavaTarget fabric{"1.21.1", "fabric"};
    // Answers follow the order of the entries, each with two layers: the outer one fails when the
    // check failed, and the inner one is empty when there is nothing newer. One entry's failure
    // leaves the others' answers intact.
    auto answers = content::check_entry_updates(source, fabric, entries);
    ASSERT_EQ(answers.size(), 4u);
    ASSERT_TRUE(answers[0]);
    ASSERT_TRUE(*answers[0]);
    EXPECT_EQ((*answers[0])->id, "new");
    ASSERT_TRUE(answers[1]);
    // The check succeeded and found no update, unlike the two failures below.
    EXPECT_FALSE(*answers[1]);
    ASSERT_FALSE(answers[2]);
    EXPECT_EQ(answers[2].error().message(), "Modrinth answered 404.");
    ASSERT_FALSE(answers[3]);
    EXPECT_EQ(answers[3].error().message(), "Modrinth answered 500.");

    // A failed look-up fails every entry with its sentence.
    fake.route("GET", "/v2/projects", support::Reply{.status = 429});
    for (const auto& answer : content::check_entry_updates(source, fabric, entries)) {
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error().message(), "Modrinth asks to slow down: try again in a minute.");
    }
}
