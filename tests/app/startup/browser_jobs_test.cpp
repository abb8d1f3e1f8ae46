// The content browser's jobs through the start record, over a local registry
// index: each answers on the browser channel with what the `mods` service did.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "content/installed.hpp"
#include "native_fit/native_fit.hpp"
#include "i18n/i18n.hpp"
#include "instances/manage.hpp"
#include "shell_messages/browser_message.hpp"
#include "startup/window_backend.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "platform/digest.hpp"
#include "support/fake_github.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/png.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "window_jobs/browser_jobs.hpp"
#include "window_side.hpp"

namespace {

using namespace std::chrono_literals;
namespace sm = shell_messages;
namespace rf = registry_fixture;
namespace fs = std::filesystem;

// Reply sink passed to `start_job`, `call` and `save_settings` next to the address of a
// `std::string`: the cast back is unchecked, so the pointer handed over with it must be one.
// `assign` replaces whatever the string held, so one reply variable can serve several calls, and
// it takes the length given instead of looking for a terminating zero.
void keep(void* sink, const char* text, std::size_t size) { static_cast<std::string*>(sink)->assign(text, size); }

using startup_test::Inbox;

// The browser channel's messages among the posts, in order.
std::vector<sm::BrowserMessage> browser_messages(const std::vector<Inbox::Posted>& posts) {
    std::vector<sm::BrowserMessage> messages;
    // A post that doesn't decode as a browser message is dropped silently, so sizes and indexes
    // into the result count decoded messages, not posts. `run` therefore checks the channel of the
    // raw posts separately.
    for (const auto& post : posts)
        if (auto message = sm::decode_browser(post.json)) messages.push_back(std::move(*message));
    return messages;
}
// Decodes one snapshot of the inbox. A message that arrives later isn't in the result, so callers
// that check an exact count first wait for the jobs to end or stop the posts.
std::vector<sm::BrowserMessage> browser_messages(Inbox& inbox) { return browser_messages(inbox.held().posts); }

// Whether the inbox's last message came, of kind `Last`, within 20 s.
template <class Last>
bool wait_for_last(Inbox& inbox) {
    // The inbox's posts are decoded afresh whenever the condition is tested, and just the newest
    // message is looked at. `Last` has to be the kind the job finishes with: for a registry
    // search, waiting for `SearchResults` could miss it once `TrustNotes` has followed.
    return inbox
        .wait(20s,
              [](const std::vector<Inbox::Posted>& posts) {
                  const auto messages = browser_messages(posts);
                  // `back()` on an empty vector is undefined behaviour, hence the emptiness test
                  // first: the wait may begin before the job has sent anything.
                  return !messages.empty() && std::holds_alternative<Last>(messages.back());
              })
        .met;
}

// Data roots with a local registry index of the test's projects.
struct Roots {
    // Declared first because `env` and `folders` build their paths from it, and members are
    // initialised in declaration order. They are destroyed in the reverse order, so the
    // environment stops pointing into the temporary folder before that folder goes.
    support::TempDir home;
    torvane_mods::Index index = rf::index({});
    // The index is a file inside the temporary home, and no ratings source is named, so an
    // ordinary search here ends without ratings; the ratings test sets that variable itself.
    // `HOME` points into the same folder, which keeps lookups by home directory away from the real
    // one of whoever runs the tests.
    support::ScopedEnv env{{{"TORVANE_MOD_INDEX", (home / "index.json").string()},
                            {"TORVANE_MOD_RATINGS", std::nullopt},
                            {"HOME", home.path().string()}}};
    run_context::Folders folders{nullptr, {home / "launcher", home / "game"}};
    // Creates the two folders but no `index.json`. Until a test calls `save`, the registry can't
    // be read, which the palette test uses as its unreachable registry.
    Roots() {
        fs::create_directories(home / "launcher");
        fs::create_directories(home / "game");
    }
    // Changes to `index` stay in memory until this writes them out, so a test that pushes a
    // project or publishes a version has to save before the job that should see it.
    void save() { rf::write_file(home / "index.json", rf::index_text(index)); }
    // A registry mod of one version, its file beside the index.
    void publish(const std::string& id, const std::string& version) {
        // Id and version form the file name, so "tools" at "1.0" becomes `tools-1.0.tvmod` and a
        // later "2.0" lands beside it without replacing it. The manifest's name is the bare id,
        // while the jobs' sentences say "Name tools": that title isn't taken from this manifest.
        const auto file = home / (id + "-" + version + ".tvmod");
        rf::write_zip(file, {{"torvane-mod.toml",
                              fmt::format("id = \"{0}\"\nname = \"{0}\"\nversion = \"{1}\"\napi = \"0.2\"\n"
                                          "capabilities = [\"registries\"]\n",
                                          id, version),
                              true}});
        // Comes after the archive is written, since the index entry is made from that file. It
        // changes just the index in memory; `save` must follow. Calling `publish` again with the
        // same id and a higher version is how the update tests make something newer available.
        rf::publish_client_mod(index, home.path(), id, version, file);
    }

    // The job's messages once it sent its last one, of kind `Last`.
    template <class Last>
    std::vector<sm::BrowserMessage> run(const char* job, const std::string& request) {
        // A new backend for each run plays the part of a newly opened window. What a window keeps,
        // such as the index it loaded, doesn't carry over, so a test can change the index, save it
        // and see the change in its next run. Tests about what a window keeps hold on to one
        // backend and don't come through here.
        startup::WindowBackend backend{folders};
        window::Start start;
        startup::fill_window_backend(start, backend);
        Inbox inbox;
        std::string reply;
        // The return value says whether the job was accepted, and `reply` then explains a refusal.
        // What the job finds out comes later, as posts to the inbox. `EXPECT_TRUE` is used because
        // GoogleTest's `ASSERT_` macros return without a value and can't stand in a function that
        // returns a vector.
        EXPECT_TRUE(start.start_job(start.program, job, request.data(), request.size(), Inbox::post, &inbox, keep, &reply))
            << reply;
        EXPECT_TRUE(wait_for_last<Last>(inbox)) << job;
        // Posting is closed before the wait for the jobs, so a message sent after the awaited one
        // doesn't join the list. Without this, a test that checks for exactly three messages would
        // depend on how far the job got in the meantime.
        start.end_posts(start.program);
        // A job may go on after the message awaited (a search loads the ratings
        // last): it ends before the test's folders and environment go.
        EXPECT_TRUE(backend.running_jobs->wait_for_none(20s)) << job;
        // Taken once the jobs are done, so the channel check and the decoding below work on the
        // same finished list of posts.
        const auto in = inbox.held();
        for (const auto& post : in.posts) EXPECT_EQ(post.channel, "browser");
        return browser_messages(in.posts);
    }
    // Every message of a job that may send none, once it ended.
    std::vector<sm::BrowserMessage> run_to_end(const char* job, const std::string& request) {
        // Silence is a valid outcome here, so there is no message to wait for: the end of the
        // running jobs is the signal. `end_posts` isn't called, so late messages count too, and an
        // empty result means that the job told nothing at all.
        startup::WindowBackend backend{folders};
        window::Start start;
        startup::fill_window_backend(start, backend);
        Inbox inbox;
        std::string reply;
        EXPECT_TRUE(start.start_job(start.program, job, request.data(), request.size(), Inbox::post, &inbox, keep, &reply))
            << reply;
        EXPECT_TRUE(backend.running_jobs->wait_for_none(20s)) << job;
        return browser_messages(inbox);
    }
};

// Twenty-five projects against a page of twenty cover a full page and a short last one: offset 0
// gives 20 rows, offset 20 the remaining 5. The third case has a source that can't be searched,
// whose failure has to come back in the same kind of message as results do.
TEST(BrowserJobs, ASearchAnswersItsPageAndTheRegistrysTrustNotesAfterIt) {
    Roots r;
    for (int i = 0; i < 25; ++i) r.index.projects.push_back(rf::project(fmt::format("stone{:02}", i), "mod"));
    r.save();
    struct Case {
        const char* name;
        const char* source;
        std::uint64_t offset;
        std::size_t rows;
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {"first page", "torvane", 0, 20, std::nullopt},
        {"the page after", "torvane", 20, 5, std::nullopt},
        {"a source with no back end", "curse-forge", 0, 0, "CurseForge isn't set up."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The doubled braces are `fmt`'s escape for literal ones; the single pairs take the source
        // and the offset. Generation 7 is an arbitrary mark that the answer has to repeat.
        const auto request = fmt::format(
            R"({{"generation": 7, "source": "{}", "search": {{"query": "", "kind": "mod", "offset": {}}}}})", c.source,
            c.offset);
        // The registry's notes follow its results, then what the instance
        // holds of them; the failure comes alone.
        const auto sent = c.error ? r.run<sm::SearchResults>("content-search", request)
                                  : r.run<sm::RegistryInstalled>("content-search", request);
        // The count is asserted before any index is used, because `sent[1]` and `sent[2]` exist
        // just for the successful cases. Those send results, then trust notes, then what the
        // instance holds; the refused search sends its results message alone, with the error in
        // it.
        ASSERT_EQ(sent.size(), c.error ? 1u : 3u);
        const auto& results = std::get<sm::SearchResults>(sent.front());
        EXPECT_EQ(results.generation, 7u);
        EXPECT_EQ(results.offset, c.offset);
        EXPECT_EQ(results.hits.size(), c.rows);
        EXPECT_EQ(results.error, c.error);
        // A refused search has no notes or holdings to look at, so the checks below would read
        // past the end of `sent`.
        if (c.error) continue;
        const auto& notes = std::get<sm::TrustNotes>(sent[1]);
        ASSERT_EQ(notes.projects.size(), c.rows);
        // Comparing the first ids shows that the notes begin with the same project as the rows.
        // Together with the equal counts this catches notes made for another page.
        EXPECT_EQ(notes.projects.front().id, results.hits.front().id);
        EXPECT_EQ(std::get<sm::RegistryInstalled>(sent[2]).projects.size(), c.rows);
    }
}

// The registry's native mods are named with the search's answer, so the
// window can hold back the first install of one for its notice; so are the
// game project's own projects (its one author and its organisation's source),
// the only ones shown as from Torvane.
TEST(BrowserJobs, ASearchNamesTheRegistrysNativeModsAndItsOwnProjects) {
    Roots r;
    r.index.projects.push_back(rf::project("engine", "native-mod"));
    r.index.projects.push_back(rf::project("stone", "mod"));
    auto own = rf::project("own", "mod");
    own.authors = {"Torvane"};
    own.source = "https://github.com/torvane/own";
    // Both start as full copies of `own`, and each then breaks one condition besides its id:
    // `elsewhere` keeps the author but has its source under another account, `shared` keeps the
    // source but has a second author. If either condition alone were enough, one of them would
    // turn up in `official`.
    auto elsewhere = own, shared = own;
    elsewhere.id = "elsewhere";
    elsewhere.source = "https://github.com/someone/own";
    shared.id = "shared";
    shared.authors = {"Torvane", "Ann"};
    r.index.projects.insert(r.index.projects.end(), {own, elsewhere, shared});
    r.save();
    const auto sent = r.run<sm::RegistryInstalled>(
        "content-search",
        R"({"generation": 1, "source": "torvane", "search": {"query": "", "kind": "mod", "offset": 0, "show_everything": true}})");
    const auto& results = std::get<sm::SearchResults>(sent.front());
    // Makes sure that the native mod is on the page before `native` is compared. The request asks
    // for kind "mod" while "engine" is a "native-mod", and `show_everything` is set, so its
    // presence isn't a given.
    ASSERT_TRUE(std::ranges::any_of(results.hits, [](const auto& hit) { return hit.id == "engine"; }));
    EXPECT_EQ(results.native, std::vector<std::string>{"engine"});
    EXPECT_EQ(results.official, std::vector<std::string>{"own"});
}

// Every registry project of the page says what the instance holds of it,
// none included, so a project removed since stops showing as installed.
TEST(BrowserJobs, ASearchSaysWhatTheInstanceHoldsOfEachRegistryProject) {
    Roots r;
    r.publish("tools", "1.0");
    r.publish("toolbox", "2.0");
    r.save();
    // The result is ignored on purpose: had the install failed, "tools" would be missing its "1.0"
    // in the final comparison. `toolbox` is published but not installed, and the query "tool"
    // matches both.
    r.run<sm::InstallDone>("content-install", R"({"project": "tools", "source": "torvane", "kind": "mod"})");
    const auto sent = r.run<sm::RegistryInstalled>(
        "content-search", R"({"generation": 1, "source": "torvane", "search": {"query": "tool", "kind": "mod"}})");
    // Keyed by project so that the order of the rows doesn't matter. An empty optional means that
    // the project was reported as not held, which differs from a project missing from the report:
    // "toolbox" must be there with no version.
    std::map<std::string, std::optional<std::string>> held;
    for (const auto& project : std::get<sm::RegistryInstalled>(sent.back()).projects)
        held[project.project] = project.held ? std::optional(project.held->number) : std::nullopt;
    EXPECT_EQ(held, (std::map<std::string, std::optional<std::string>>{{"toolbox", std::nullopt}, {"tools", "1.0"}}));
}

// A search for every mod, started through one window's backend: the
// messages it sent once its jobs ended.
std::vector<sm::BrowserMessage> search_all_mods(startup::WindowBackend& backend) {
    // The backend belongs to the caller and outlives the call, so whatever it has loaded serves
    // the caller's next search, while the start record and the inbox are made anew. Posting isn't
    // ended here: the ratings come late in a search, and the ratings test needs them in the list.
    const std::string request = R"({"generation": 1, "source": "torvane", "search": {"query": "", "kind": "mod"}})";
    window::Start start;
    startup::fill_window_backend(start, backend);
    Inbox inbox;
    std::string reply;
    EXPECT_TRUE(start.start_job(start.program, "content-search", request.data(), request.size(), Inbox::post, &inbox,
                                keep, &reply))
        << reply;
    EXPECT_TRUE(backend.running_jobs->wait_for_none(20s));
    return browser_messages(inbox);
}

// The window's calls read the index its jobs loaded: once a search has it,
// the Mods tab's rows name the registry from it, though the file and the
// disk's copy are gone.
TEST(BrowserJobs, TheWindowsCallsReadTheIndexItsJobsLoaded) {
    Roots r;
    auto own = rf::project("tools", "mod");
    own.authors = {"Torvane"};
    own.source = "https://github.com/torvane/tools";
    r.index.projects.push_back(own);
    r.save();
    instances::Roots roots;
    roots.game_home = r.home / "game";
    roots.launcher_home = r.home / "launcher";
    // A real instance is needed because the later call names it by id and reads the content record
    // from its folder.
    const auto made = instances::create_instance(roots, "Mine", std::nullopt);
    ASSERT_TRUE(made) << made.error().message();
    startup::WindowBackend window{r.folders};
    // This search is run for its side effect alone: it makes `window` load the index. It has to
    // precede the two removals below, after which there is nothing left on disk to load it from.
    search_all_mods(window);
    fs::remove(r.home / "index.json");
    fs::remove_all(r.home / "game" / "mod-browser");
    // The stream is a temporary, destroyed at the end of the statement, so the record is flushed
    // and closed before the call below reads it. It names its source just as "torvane" and has no
    // label of its own.
    std::ofstream(made->folder / "mod-browser.json") << R"({"entries": [
        {"source": "torvane", "project": "tools", "slug": "tools", "title": "Tools", "kind": "mod", "version": "1.0",
         "number": "1.0", "file": "torvane-mods/tools.tvmod", "checksum": "00", "page": ""}]})";
    // A fresh start record over the same backend: what the search loaded belongs to the backend,
    // so the new record still reaches it.
    window::Start start;
    startup::fill_window_backend(start, window);
    const std::string request = fmt::format(R"({{"instance": "{}"}})", made->id);
    std::string reply;
    // Unlike `start_job`, `call` answers directly: the JSON is in `reply` when it returns, so no
    // inbox or waiting is needed.
    ASSERT_TRUE(start.call(start.program, "home-mods", request.data(), request.size(), keep, &reply)) << reply;
    EXPECT_NE(reply.find(R"("source_label":"Torvane")"), std::string::npos) << reply;
}

// One window loads the registry's ratings once for all its searches (they
// are kept ten minutes); another window loads them afresh.
TEST(BrowserJobs, TheSearchesOfOneWindowShareTheRatingsItLoaded) {
    Roots r;
    r.index.projects.push_back(rf::project("ore", "mod"));
    r.save();
    const auto ratings = r.home / "ratings.json";
    // Set before the first search, because a window keeps the ratings it loaded. The file itself
    // is written by `rate` below, again before any search runs.
    r.env.set("TORVANE_MOD_RATINGS", ratings.string());
    // Each call overwrites the whole file, changing just the count. The count therefore tells
    // which writing of the file a window has loaded.
    const auto rate = [&](int count) {
        std::ofstream(ratings) << fmt::format(R"({{"projects": {{"ore": {{"count": {}, "average": 4.5}}}}}})", count);
    };
    // Returns the count for the first project of the first ratings message that isn't empty, or
    // nothing if the search sent none. A search that fails to load ratings thus fails the
    // comparison instead of passing for a count of 0.
    const auto counted = [&](startup::WindowBackend& backend) -> std::optional<std::uint64_t> {
        for (const auto& message : search_all_mods(backend))
            if (const auto* rated = std::get_if<sm::Ratings>(&message); rated && !rated->projects.empty())
                return rated->projects.front().count;
        return std::nullopt;
    };
    rate(7);
    startup::WindowBackend first{r.folders};
    EXPECT_EQ(counted(first), 7u);
    // The file now says 9, but `first` has already loaded 7 and must go on saying so; `next`, with
    // no earlier load, has to read 9. The two together tell a kept answer from a file that was
    // never rewritten.
    rate(9);
    EXPECT_EQ(counted(first), 7u) << "the same window keeps the ratings it loaded";
    startup::WindowBackend next{r.folders};
    EXPECT_EQ(counted(next), 9u) << "another window loads them afresh";
}

// One window loads the registry's index once for all its jobs: a fetched
// index is kept (another window fetches it afresh), a local file's is read
// again once the file changed.
TEST(BrowserJobs, TheJobsOfOneWindowShareTheIndexItLoaded) {
    Roots r;
    r.index.projects.push_back(rf::project("ore", "mod"));
    r.save();
    // Collects the ids in the order of the hits, so the comparisons below check the order as well
    // as the contents. A search that sent no results gives an empty list.
    const auto found = [&](startup::WindowBackend& backend) {
        std::vector<std::string> ids;
        for (const auto& message : search_all_mods(backend))
            if (const auto* results = std::get_if<sm::SearchResults>(&message))
                for (const auto& hit : results->hits) ids.push_back(hit.id);
        return ids;
    };
    using Ids = std::vector<std::string>;
    {
        startup::WindowBackend window{r.folders};
        EXPECT_EQ(found(window), Ids{"ore"});
        // "gem" is added and saved while `window` lives, yet its next search must still answer
        // "ore" alone. The backend made after this block finds both, which shows that the file had
        // changed and that the first window was answering from what it kept.
        r.index.projects.push_back(rf::project("gem", "mod"));
        r.save();
        EXPECT_EQ(found(window), Ids{"ore"}) << "a changed file waits out the ten minutes";
    }
    startup::WindowBackend reopened{r.folders};
    EXPECT_EQ(found(reopened), (Ids{"ore", "gem"}));

    support::FakeHttp registry;
    // The route's handler reads `served` while answering a request, and the test rewrites it
    // further down, so both sides take this lock.
    std::mutex mutex;
    std::string served = rf::index_text(r.index);
    registry.route("GET", "/index.json", [&](const support::LoggedRequest&) {
        std::lock_guard lock(mutex);
        return support::Reply{.body = served};
    });
    // Shadows the index path set by `r` for the rest of the test: the index now has an https
    // address, and both hosts named in the overrides are led to the fake server. Windows made from
    // here on fetch the index instead of reading the file.
    support::ScopedEnv remote{
        {"TORVANE_MOD_INDEX", "https://registry.test/index.json"},
        {"TORVANE_ENDPOINT_OVERRIDES",
         support::write_endpoint_overrides(r.home.path(), {{"https://registry.test/", registry.url("/")},
                                                           {"https://torvane.net/", registry.url("/")}})
             .string()}};
    startup::WindowBackend first{r.folders};
    EXPECT_EQ(found(first), (Ids{"ore", "gem"}));
    // Removes "gem", the last project added, so the served index shrinks to "ore". The change is
    // made in memory and copied into `served` under the lock; the file on disk is left alone, as
    // the windows no longer read it.
    r.index.projects.pop_back();
    {
        std::lock_guard lock(mutex);
        served = rf::index_text(r.index);
    }
    EXPECT_EQ(found(first), (Ids{"ore", "gem"})) << "the same window keeps the index it fetched";
    // Two searches and one request: this shows that the second was answered from the window's
    // copy, which equal results alone wouldn't prove. The next window raises the count to 2.
    EXPECT_EQ(registry.count("/index.json"), 1u);
    startup::WindowBackend next{r.folders};
    EXPECT_EQ(found(next), Ids{"ore"}) << "another window fetches it afresh";
    EXPECT_EQ(registry.count("/index.json"), 2u);
}

// One window asks GitHub once for what its searches' native fit lines need:
// a complete answer is kept for the window's life, one a failed lookup left
// is asked again only once it is a minute old.
TEST(BrowserJobs, TheSearchesOfOneWindowShareWhatTheFitCheckLearnt) {
    Roots r;
    support::FakeGithub github;
    // Two made-up revisions, each 40 times the same digit, so neither can occur inside the other's
    // request path. The fake GitHub has the file for `played`; for `dark` it has none.
    const std::string played(40, '2'), dark(40, '3');
    std::string instances;
    // Builds one installed native build and one instance for each revision. The tag carries the
    // first seven digits, so "t" plays `native-2222222-abcdef012345`, and that name links the
    // instance to the folder under `versions`. The JSON fragments are joined with a comma from the
    // second one on, to be wrapped as an object below.
    for (const auto& [id, revision] : {std::pair{"t", played}, std::pair{"d", dark}}) {
        const auto tag = fmt::format("native-{}-abcdef012345", revision.substr(0, 7));
        const auto version = r.home / "launcher" / "versions" / tag;
        fs::create_directories(version);
        rf::write_file(version / "native-mods.json",
                       R"({"base":"v1.0.0","torvane":")" + revision + R"(","base_torvane":null})");
        // An empty marker file: the build's folder holds this and its `native-mods.json`, no
        // program.
        rf::write_file(version / ".installed", "");
        fs::create_directories(r.home / "game" / "instances" / id);
        instances += fmt::format(R"({}"{}":{{"name":"{}","version":"{}"}})", instances.empty() ? "" : ",", id, id, tag);
    }
    rf::write_file(r.home / "launcher" / "instances.json", R"({"instances":{)" + instances + "}}");
    // The dark revision's file is served by neither repository: its lookup fails.
    github.http().route("GET", "/torvane-rust/torvane/" + played + "/crates/torvane-client/src/game/native_hooks.rs",
                        support::Reply{.body = "pub(crate) const NATIVE_HOOKS_API: u32 = 3;\n"});
    support::ScopedEnv web{{"TORVANE_ENDPOINT_OVERRIDES",
                            support::write_endpoint_overrides(
                                r.home.path(), {{"https://api.github.com/", github.http().url("/")},
                                                {"https://raw.githubusercontent.com/", github.http().url("/")}})
                                .string()}};
    auto lamp = rf::project("lamp", "native-mod");
    // The mod names the played revision in its `api` and asks for hook number 3, the same number
    // that the fake source file declares for that revision. The positive line that the searches
    // look for rests on both.
    lamp.versions[0].api = "0.2/" + played + "/x";
    lamp.versions[0].hooks = 3;
    r.index.projects = {lamp};
    r.save();

    // A clock that the test moves by hand, counted in the steady clock's own ticks. It is atomic
    // because the search jobs read it while they run, and it is declared before `window` because
    // the caches' lambda refers to it.
    std::atomic<std::chrono::steady_clock::rep> now{0};
    startup::WindowBackend window{r.folders};
    // Replaces the backend's caches before its first search, so each answer kept in this test is
    // dated by the hand-moved clock. Replaced later, the caches would lose what had been learnt
    // and the request counts would come out higher.
    window.fit_caches = std::make_shared<native_fit::Caches>(
        [&] { return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(now.load())); });
    // Runs one search for the instance on the shared `window` and returns the notes of its
    // projects in one flat list. It waits for all jobs to end, so the lookups the search made are
    // finished when the requests are counted.
    const auto search = [&](const char* instance) {
        const auto request = fmt::format(
            R"({{"generation": 1, "source": "torvane", "search": {{"query": "", "kind": "mod"}}, "instance": "{}"}})",
            instance);
        window::Start start;
        startup::fill_window_backend(start, window);
        Inbox inbox;
        std::string reply;
        EXPECT_TRUE(start.start_job(start.program, "content-search", request.data(), request.size(), Inbox::post,
                                    &inbox, keep, &reply))
            << reply;
        EXPECT_TRUE(window.running_jobs->wait_for_none(20s));
        std::vector<std::string> notes;
        for (const auto& message : browser_messages(inbox))
            if (const auto* told = std::get_if<sm::TrustNotes>(&message))
                for (const auto& project : told->projects)
                    notes.insert(notes.end(), project.notes.begin(), project.notes.end());
        return notes;
    };
    // Counts the requests so far whose path contains the revision. The number is a running total
    // over the whole test, not the requests of the last search.
    const auto asked = [&](const std::string& revision) {
        const auto requests = github.http().requests();
        return std::ranges::count_if(requests, [&](const auto& request) {
            return request.path.find(revision) != std::string::npos;
        });
    };
    // The clock stands still through both rounds, so the second must cause no lookups, not even
    // for the failed revision. After four searches each revision has been asked for twice in
    // total: one lookup, trying two repositories.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto notes = search("t");
        EXPECT_NE(std::ranges::find(notes, "Builds on the Torvane you play"), notes.end())
            << fmt::format("{}", fmt::join(notes, " | "));
        search("d");
    }
    // Each lookup asks the launcher's repository, then the game's.
    EXPECT_EQ(asked(played), 2);
    EXPECT_EQ(asked(dark), 2);
    // Moves the clock by exactly one minute, converted to the ticks that `now` holds. That is
    // already enough for the failed answer to be asked again: `dark` goes from 2 requests to 4,
    // while `played` stays at 2.
    now += std::chrono::steady_clock::duration(60s).count();
    search("t");
    search("d");
    EXPECT_EQ(asked(played), 2) << "a complete answer is never asked again";
    EXPECT_EQ(asked(dark), 4) << "a failed one is, a minute later";
}

// Another source's modpack ends its install with the port's own summary and
// where to play it.
TEST(BrowserJobs, APortedModpackTellsItsPortThenWhereToPlayIt) {
    ports::Port port;
    port.pack.name = "Vanilla Plus";
    // Two files, the first left at its default status and the second set to `not_yet`. The
    // sentence counts the default one as ported, which gives "1 of its 2 files carried over (1
    // ported, 0 partly), 1 don't yet".
    port.coverage.resize(2);
    port.coverage[1].status = torvane_port_pack::PortStatus::not_yet;
    port.packs_ready = 1;
    EXPECT_EQ(window_jobs::ported_modpack_sentence(port),
              "Vanilla Plus is imported: 1 of its 2 files carried over (1 ported, 0 partly), 1 don't yet, "
              "0 aren't needed. 1 resource packs available; enable them in Resource Packs. Its list says why. "
              "Play it from the list above.");
}

// A Modrinth modpack is downloaded, then imported and ported: the port's
// first step shows in the status line unless the download already showed
// 100 %, as a download of a listed size does at its end.
TEST(BrowserJobs, AModrinthModpacksPortTellsItsFirstStepUnlessTheDownloadReachedTheEnd) {
    // The smallest pack that can be imported here: an index naming the game version and an empty
    // file list, so the import has nothing further to download.
    const std::string pack = support::write_zip(
        {{"modrinth.index.json",
          R"({"formatVersion": 1, "game": "minecraft", "versionId": "1.0", "name": "Cozy",
              "dependencies": {"minecraft": "1.21.1"}, "files": []})"}});
    // Taken from the very bytes the fake server hands out, so the checksum in the version's answer
    // matches the download and the install gets as far as the import.
    const auto sha512 = platform::digest::hex_of(platform::digest::Algorithm::sha512, pack);
    struct Case {
        const char* name;
        // A piece of JSON with its own trailing comma, or nothing at all. It is pasted in front of
        // `"primary"` in the version's answer, which stays valid JSON either way.
        std::string size;  // the listed size's field
        bool step_told;
    };
    const Case cases[] = {
        {"a listed size: the download ends at 100 %", fmt::format(R"("size": {},)", pack.size()), false},
        {"no size listed: the download's fraction counts bytes", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew inside the loop, so the second case doesn't find the instance or the download
        // that the first one left behind.
        Roots r;
        support::FakeHttp modrinth;
        modrinth.route("GET", "/v2/project/cozy",
                       support::Reply{.body = R"({"id": "cozy", "slug": "cozy", "title": "Cozy",
                           "project_type": "modpack", "game_versions": ["1.21.1"], "loaders": ["fabric"]})"});
        modrinth.route("GET", "/v2/project/cozy/version",
                       support::Reply{.body = fmt::format(R"([{{"id": "v1", "version_number": "1.0",
                           "date_published": "2026-10-01T10:00:00Z", "loaders": ["fabric"], "game_versions": ["1.21.1"],
                           "files": [{{"url": "https://cdn.modrinth.com/data/cozy.mrpack", "filename": "cozy.mrpack",
                           {} "primary": true, "hashes": {{"sha512": "{}"}}}}]}}])",
                                                          c.size, sha512)});
        modrinth.route("GET", "/data/cozy.mrpack", support::Reply{.body = pack});
        support::ScopedEnv env = support::no_proxy_environment();
        support::ScopedEnv overrides{
            {{"TORVANE_ENDPOINT_OVERRIDES",
              support::write_endpoint_overrides(r.home.path(), {{"https://api.modrinth.com/", modrinth.url("/")},
                                                                {"https://cdn.modrinth.com/", modrinth.url("/")}})
                  .string()}}};
        const auto sent = r.run<sm::InstallDone>("content-install",
                                                 R"({"project": "cozy", "source": "modrinth", "kind": "modpack"})");
        const auto& done = std::get<sm::InstallDone>(sent.back());
        EXPECT_FALSE(done.failed) << done.sentence;
        EXPECT_TRUE(done.modpack);
        std::vector<std::string> steps;
        // Leaves out the last message, which is the `InstallDone` read above. `std::get` throws if
        // one of the others is anything but progress, so the loop also checks their kind.
        for (std::size_t i = 0; i + 1 < sent.size(); ++i) {
            const auto& step = std::get<sm::InstallProgress>(sent[i]);
            // Progress labelled with the bare title "Cozy" belongs to the download and is passed
            // over. What remains are the port's own steps, stored with their fraction so that one
            // string shows both.
            if (step.text != "Cozy") steps.push_back(step.text + fmt::format(" at {}", step.fraction));
        }
        if (!c.step_told) {
            EXPECT_TRUE(steps.empty()) << fmt::format("{}", fmt::join(steps, "; "));
            continue;
        }
        ASSERT_EQ(steps.size(), 1u) << fmt::format("{}", fmt::join(steps, "; "));
        EXPECT_TRUE(steps[0].starts_with("Importing Cozy into ")) << steps[0];
        // The port's step has no fraction of its own and is sent as complete, which `fmt` prints
        // as "1" for a float of 1.0. This is also why it stays untold after a download that
        // already reported 100 %: `InstallPerCent` would be repeating the same per cent.
        EXPECT_TRUE(steps[0].ends_with(" at 1")) << steps[0];
    }
}

// The palette shows a short list, so 24 matching mods must come back as 4. A registry that can't
// be read has to give an answer too, with no hits, so that whoever waits for the search isn't left
// without one.
TEST(BrowserJobs, ThePaletteGetsAPageOfRegistryModsAndNothingWhenTheRegistryIsGone) {
    Roots r;
    for (int i = 0; i < 24; ++i) r.index.projects.push_back(rf::project(fmt::format("lamp{}", i), "mod"));
    r.save();
    auto sent = r.run<sm::PaletteResults>("palette-search", R"({"generation": 4, "query": "lamp"})");
    ASSERT_EQ(sent.size(), 1u);
    // The request's generation comes back in the answer; the second search uses 5 so that its
    // answer can't be mistaken for this one.
    EXPECT_EQ(std::get<sm::PaletteResults>(sent[0]).generation, 4u);
    EXPECT_EQ(std::get<sm::PaletteResults>(sent[0]).hits.size(), 4u) << "a page of 4";

    // A second `Roots` while the first still lives: its environment takes over until it is
    // destroyed, and the one of `r` comes back after it. `save` is never called on it, so its
    // index path names no file.
    Roots unreachable;  // no index at all
    sent = unreachable.run<sm::PaletteResults>("palette-search", R"({"generation": 5, "query": "lamp"})");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(std::get<sm::PaletteResults>(sent[0]).hits.empty());
}

// One install that works and three that are refused, each ending in a single `InstallDone` whose
// sentence is all the user gets to read. The refusals must come from the request alone, and none
// of them may leave an entry in the instance's record.
TEST(BrowserJobs, AnInstallEndsInOneSentence) {
    Roots r;
    r.publish("tools", "1.0");
    struct Case {
        const char* name;
        const char* request;
        bool failed;
        std::string sentence;
    };
    const Case cases[] = {
        {"a registry mod", R"({"project": "tools", "source": "torvane", "kind": "mod"})", false,
         "Installed Name tools 1.0 into torvane-mods and turned it on, checksum checked (Options > Mods in the game)."},
        // Refused before the registry is asked: the index is not there then.
        {"a data pack without its world", R"({"project": "gone", "source": "torvane", "kind": "data-pack"})", true,
         "Pick the world the data pack goes into first."},
        {"a source with no back end", R"({"project": "tools", "source": "curse-forge", "kind": "mod"})", true,
         "CurseForge isn't set up."},
        {"a data pack of a source with no back end",
         R"({"project": "tools", "source": "curse-forge", "kind": "data-pack"})", true, "CurseForge isn't set up."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again for each case, because a failing case removes the file just below. For the
        // first pass it is also what puts the version published above on disk.
        r.save();
        // With the index gone, a refusal that first asked the registry would end in a message
        // about the registry instead. Getting the expected sentence shows that the check came
        // earlier.
        if (c.failed) fs::remove(r.home / "index.json");
        const auto sent = r.run<sm::InstallDone>("content-install", c.request);
        const auto& done = std::get<sm::InstallDone>(sent.back());
        EXPECT_EQ(done.failed, c.failed);
        EXPECT_EQ(done.sentence, c.sentence);
        EXPECT_FALSE(done.modpack);
        for (std::size_t i = 0; i + 1 < sent.size(); ++i) EXPECT_TRUE(std::holds_alternative<sm::InstallProgress>(sent[i]));
    }
    // Read after all the cases: the one entry comes from the first, so the three refused installs
    // added nothing.
    const auto entries = content::read_installed_entries(r.home / "game");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].project, "tools");
}

// A shader pack installs as content whatever edition the instance plays: a
// Java Edition instance's is no mod with dependencies, and the sentence says
// where the game turns it on.
TEST(BrowserJobs, AShaderPackSaysWhereTheGameTurnsItOnForEveryInstance) {
    Roots r;
    rf::write_zip(r.home / "glow.zip",
                  {{"torvane-shaders.toml",
                    "schema = 1\nid = 'glow'\nname = 'glow'\nversion = '1.0'\napi = '0.1'\n[sky]\nfile = 'sky.wgsl'\n", true},
                   {"sky.wgsl", "fn sky(input: SkyInput) -> vec4<f32> { return input.color; }\n", true}});
    // The project is built from the archive's bytes, so the archive has to be written first. The
    // URL set below then points at that same file, and the install's checksum has to agree with
    // the bytes it reads from there.
    auto shader = rf::project("glow", "shader", rf::read_file(r.home / "glow.zip"));
    // The same API number as in the archive's `torvane-shaders.toml`, so the index and the pack
    // agree with each other.
    shader.versions[0].api = "0.1";
    shader.versions[0].file.url = "file://" + (r.home / "glow.zip").string();
    r.index.projects.push_back(shader);
    r.save();
    instances::Roots roots;
    roots.game_home = r.home / "game";
    roots.launcher_home = r.folders.launcher_home();
    // Naming a Minecraft version makes this a Java Edition instance. The loop then installs the
    // same shader into the default instance and into this one and expects the identical sentence
    // from both.
    ASSERT_TRUE(instances::create_instance(roots, "Modded", std::string("1.21.1")));
    for (const char* instance : {"torvane", "Modded"}) {
        SCOPED_TRACE(instance);
        const auto sent = r.run<sm::InstallDone>(
            "content-install",
            fmt::format(R"({{"project": "glow", "source": "torvane", "kind": "shader", "instance": "{}"}})", instance));
        const auto& done = std::get<sm::InstallDone>(sent.back());
        EXPECT_FALSE(done.failed) << done.sentence;
        EXPECT_EQ(done.sentence, "Installed glow 1.0, checksums checked. Turn it on in the game: Options > Resource Packs.");
    }
}

// Only a modpack the source knows is told as one, whether or not its
// install then works: a look-up that fails is no modpack's.
TEST(BrowserJobs, AnInstallIsAModpacksOnlyOnceItsProjectIsFound) {
    Roots r;
    auto pack = rf::project("pack", "modpack");
    // The URL names a file that is never created. The project is therefore found and known to be a
    // modpack, and the failure comes afterwards, at the download; "nowhere" fails before that, at
    // the look-up.
    pack.versions[0].file.url = "file://" + (r.home / "gone.zip").string();
    r.index.projects.push_back(pack);
    r.save();
    struct Case {
        const char* name;
        const char* project;
        bool modpack;
    };
    const Case cases[] = {
        {"not in the registry", "nowhere", false},
        {"its download fails", "pack", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sent = r.run<sm::InstallDone>(
            "content-install", fmt::format(R"({{"project": "{}", "source": "torvane", "kind": "modpack"}})", c.project));
        const auto& done = std::get<sm::InstallDone>(sent.back());
        // Both cases fail with some sentence; `modpack` is what tells them apart, so it has to be
        // set from the project that was found and not from the kind in the request, which is
        // "modpack" both times.
        EXPECT_TRUE(done.failed);
        EXPECT_FALSE(done.sentence.empty());
        EXPECT_EQ(done.modpack, c.modpack) << done.sentence;
    }
}

// The automatic updates move registry content to its newest version for the
// build the instance plays, and tell only when something moved.
TEST(BrowserJobs, TheAutomaticUpdatesTellWhatMovedAndKeepQuietOtherwise) {
    Roots r;
    r.publish("tools", "1.0");
    r.save();
    r.run<sm::InstallDone>("content-install", R"({"project": "tools", "source": "torvane", "kind": "mod"})");
    // Reads the instance's record from disk, so it shows what was really installed and not what a
    // message claimed. An empty string means that no entry for "tools" exists.
    const auto version_of_tools = [&] {
        for (const auto& entry : content::read_installed_entries(r.home / "game"))
            if (entry.project == "tools") return entry.number;
        return std::string();
    };
    // Replaces the whole settings file. A key left out, such as `mods_auto_update` in the first
    // use, is really absent, so the updates that follow also show that they run without it being
    // set.
    const auto choose = [&](const std::string& settings) {
        rf::write_file(r.home / "launcher" / "settings.json", settings);
    };
    // No installed build to play it with: left alone.
    r.publish("tools", "2.0");
    r.save();
    // "0.4.0" is selected, but its folder doesn't exist yet, so there is no build to choose a
    // version for. Version 2.0 is published and saved, yet "tools" must stay at 1.0 without a
    // message.
    choose(R"({"selected": "0.4.0"})");
    EXPECT_TRUE(r.run_to_end("content-auto-update", "{}").empty());
    EXPECT_EQ(version_of_tools(), "1.0");

    fs::create_directories(r.folders.versions() / "0.4.0");
    // The empty `.installed` file is all the folder gets, and it is enough for the build to count
    // as installed. The same job with the same index now moves "tools" to 2.0.
    rf::write_file(r.folders.versions() / "0.4.0" / ".installed", "");
    auto sent = r.run_to_end("content-auto-update", "{}");
    ASSERT_EQ(sent.size(), 1u);
    const auto& moved = std::get<sm::AutoUpdated>(sent[0]);
    EXPECT_EQ(moved.lines, (std::vector<std::string>{"Updated automatically: Name tools 2.0."}));
    // No native mod moved: no instance is named.
    EXPECT_TRUE(moved.instances.empty());
    EXPECT_EQ(version_of_tools(), "2.0");
    // Nothing newer: nothing told.
    EXPECT_TRUE(r.run_to_end("content-auto-update", "{}").empty());

    // Before a game starts, the one instance: its notices only, and its native
    // mods stay the ones its native build was compiled against.
    const std::string played = "Torvane";
    // From here "fast", a native mod, is followed next to the ordinary "tools", because the two
    // are treated differently depending on whether the job names an instance.
    rf::publish_native_mod(r.index, r.home.path(), "fast", "1.0");
    r.save();
    r.run<sm::InstallDone>("content-install", R"({"project": "fast", "source": "torvane", "kind": "mod"})");
    const auto version_of = [&](const std::string& project) {
        for (const auto& entry : content::read_installed_entries(r.home / "game"))
            if (entry.project == project) return entry.version;
        return std::string();
    };
    // Asserted first: if "fast" weren't installed at 1.0, the later check that it stays there
    // would say nothing.
    ASSERT_EQ(version_of("fast"), "1.0");
    r.publish("tools", "3.0");
    rf::publish_native_mod(r.index, r.home.path(), "fast", "2.0");
    r.save();
    // Both mods have a newer version now. With an instance in the request "tools" moves to 3.0
    // while "fast" stays at 1.0 and no instance is named. The run after it, with an empty request,
    // moves "fast" to 2.0 and names the instance.
    sent = r.run_to_end("content-auto-update", fmt::format(R"({{"instance": "{}"}})", played));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(std::get<sm::AutoUpdated>(sent[0]).instances.empty());
    EXPECT_EQ(std::get<sm::AutoUpdated>(sent[0]).lines,
              (std::vector<std::string>{"Updated automatically: Name tools 3.0."}));
    EXPECT_EQ(version_of_tools(), "3.0");
    EXPECT_EQ(version_of("fast"), "1.0");
    // When the window opens, it moves, and the instance is named.
    sent = r.run_to_end("content-auto-update", "{}");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::get<sm::AutoUpdated>(sent[0]).instances, std::vector<std::string>{played});
    EXPECT_EQ(version_of("fast"), "2.0");

    // The setting off: nothing moves.
    r.publish("tools", "4.0");
    r.save();
    // Still selects the installed build, so the setting is the one thing that keeps "tools" at 3.0
    // while 4.0 is on offer.
    choose(R"({"selected": "0.4.0", "mods_auto_update": false})");
    EXPECT_TRUE(r.run_to_end("content-auto-update", "{}").empty());
    EXPECT_EQ(version_of_tools(), "3.0");
}

// Play brings the played instance's registry content up to date before the
// game starts, telling what moved on the browser's channel.
TEST(BrowserJobs, PlayUpdatesThePlayedInstancesRegistryContentFirst) {
    Roots r;
    r.publish("tools", "1.0");
    r.save();
    r.run<sm::InstallDone>("content-install", R"({"project": "tools", "source": "torvane", "kind": "mod"})");
    // Published after the install, so that the instance is one version behind when play is
    // pressed.
    r.publish("tools", "2.0");
    r.save();
    rf::write_file(r.home / "launcher" / "settings.json", R"({"selected": "0.4.0"})");
    // The build's folder holds nothing but the marker, so there is no game in it to start. The
    // update is expected all the same, which fits its place before the start.
    fs::create_directories(r.folders.versions() / "0.4.0");
    rf::write_file(r.folders.versions() / "0.4.0" / ".installed", "");
    const auto sent = r.run_to_end("play-game", R"({"instance": "Torvane"})");
    // Counts the posts that decode as browser messages; `run_to_end` drops the rest without
    // complaint, so other things the play job may post don't disturb this.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::get<sm::AutoUpdated>(sent[0]).lines,
              (std::vector<std::string>{"Updated automatically: Name tools 2.0."}));
    std::string tools;
    for (const auto& entry : content::read_installed_entries(r.home / "game"))
        if (entry.project == "tools") tools = entry.number;
    EXPECT_EQ(tools, "2.0");
}

// Follows one mod through the check and the update: nothing newer gives an empty list, a published
// 2.0 is found, and "update all" installs it while a second item fails. One failed item marks the
// whole run as failed, although the sentence also names what was updated.
TEST(BrowserJobs, UpdatesAreFoundAndInstalledOneItemAfterAnother) {
    Roots r;
    r.publish("a", "1.0");
    r.save();
    ASSERT_TRUE(std::get<sm::InstallDone>(
                    r.run<sm::InstallDone>("content-install", R"({"project": "a", "source": "torvane"})").back())
                    .failed == false);
    // Nothing newer: an empty list, which clears the page's earlier one.
    auto checked = r.run<sm::UpdatesFound>("content-update-check", "{}");
    EXPECT_TRUE(std::get<sm::UpdatesFound>(checked.back()).updates.empty());

    r.publish("a", "2.0");
    r.save();
    // A new run and so a new window, which reads the index just saved. A window that had already
    // loaded the index for the first check would still be answering from that.
    checked = r.run<sm::UpdatesFound>("content-update-check", "{}");
    const auto& found = std::get<sm::UpdatesFound>(checked.back()).updates;
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].project, "a");
    EXPECT_EQ(found[0].version, "2.0");

    const auto sent = r.run<sm::InstallDone>(
        "content-update-all",
        R"({"items": [{"project": "a", "source": "torvane", "title": "A"},
                      {"project": "b", "source": "curse-forge", "title": "B"}]})");
    const auto& done = std::get<sm::InstallDone>(sent.back());
    EXPECT_TRUE(done.failed);
    EXPECT_EQ(done.sentence, "Updated Name a 2.0, checksums checked. Not updated: B: CurseForge isn't set up.");
    // The progress belongs to the first of two items, so its share of the bar ends at one half: an
    // item at index 0 with its own fraction f shows (0 + f) / 2. The second item is refused
    // without a step, so no text begins with "2 of 2: ".
    for (std::size_t i = 0; i + 1 < sent.size(); ++i) {
        const auto& step = std::get<sm::InstallProgress>(sent[i]);
        EXPECT_TRUE(step.text.starts_with("1 of 2: ")) << step.text;
        EXPECT_LE(step.fraction, 0.5F);
    }

    // In another language only the item's own error is translated: the
    // summary around it stays English.
    constexpr i18n::Language german = 3;
    // A copy of the catalogue's text, taken before it is replaced, so that it can be put back
    // below. The catalogue and the chosen language are shared by the whole program, and other
    // tests in it expect the real ones.
    const std::string catalogue(i18n::catalogue(german));
    // The summary's two phrases get translations as well. If the job translated the summary, they
    // would show up in the sentence, so finding it in English is a real result and not just a gap
    // in the catalogue.
    i18n::testing::replace_catalogue(german, R"({"{source} isn't set up.": "{source} ist nicht eingerichtet.",
        "Updated {mods}, checksums checked.": "{mods} aktualisiert, Prüfsummen geprüft.",
        "Not updated: {items}": "Nicht aktualisiert: {items}"})");
    i18n::set_language(german);
    r.publish("a", "3.0");
    r.save();
    const auto german_sent = r.run<sm::InstallDone>(
        "content-update-all",
        R"({"items": [{"project": "a", "source": "torvane", "title": "A"},
                      {"project": "b", "source": "curse-forge", "title": "B"}]})");
    // Language and catalogue are restored before the sentence is checked. `std::get` throws on a
    // message of another kind, and leaving by that way with German still set would spill over into
    // later tests.
    i18n::set_language(i18n::english);
    i18n::testing::replace_catalogue(german, catalogue);
    EXPECT_EQ(std::get<sm::InstallDone>(german_sent.back()).sentence,
              "Updated Name a 3.0, checksums checked. Not updated: B: CurseForge ist nicht eingerichtet.");
}

// "Update all" takes its items in the page's order under the page's titles,
// whatever order and titles the instance's record has: the second of three is
// "2 of 3" with the fraction (1 + f) / 3, and the failures follow one another.
TEST(BrowserJobs, UpdateAllKeepsThePagesOrderAndTitles) {
    Roots r;
    r.publish("a", "1.0");
    r.save();
    ASSERT_FALSE(std::get<sm::InstallDone>(
                     r.run<sm::InstallDone>("content-install", R"({"project": "a", "source": "torvane"})").back())
                     .failed);
    auto entries = content::read_installed_entries(r.home / "game");
    ASSERT_EQ(entries.size(), 1u);
    // A copy of the entry for "a", changed into a CurseForge mod, gives a complete record without
    // listing each field. Written after "a" and titled "Bee Mod", it differs from the request
    // below both in order, where it comes first, and in title, "Bee".
    installed::Entry bee = entries[0];
    bee.source = content::SourceId::CurseForge;
    bee.project = "1234";
    bee.slug = "bee";
    bee.title = "Bee Mod";
    bee.file = "mods/bee.jar";
    entries.push_back(bee);
    ASSERT_TRUE(content::write_installed_entries(entries, r.home / "game"));
    r.publish("a", "2.0");
    r.save();
    // "zed" isn't in the instance's record at all, and still takes its place in the count and
    // among the failures under the title the page gave it.
    const auto sent = r.run<sm::InstallDone>(
        "content-update-all", R"({"items": [{"project": "1234", "source": "curse-forge", "title": "Bee"},
                                           {"project": "a", "source": "torvane", "title": "A"},
                                           {"project": "zed", "source": "curse-forge", "title": "Zed"}]})");
    EXPECT_EQ(std::get<sm::InstallDone>(sent.back()).sentence,
              "Updated Name a 2.0, checksums checked. Not updated: Bee: CurseForge isn't set up.; "
              "Zed: CurseForge isn't set up.");
    // Only "a" reports steps; the CurseForge items fail without one.
    ASSERT_GE(sent.size(), 2u);
    // "a" has index 1 of 3, so its fraction f shows as (1 + f) / 3: from 1/3 at its start to 2/3
    // at its end. The refused item before it has used up its third without reporting a step.
    for (std::size_t i = 0; i + 1 < sent.size(); ++i) {
        const auto& step = std::get<sm::InstallProgress>(sent[i]);
        EXPECT_TRUE(step.text.starts_with("2 of 3: ")) << step.text;
        EXPECT_GE(step.fraction, 1.0F / 3);
        EXPECT_LE(step.fraction, 2.0F / 3);
    }

    // Nothing updated: the sentence is the failures alone, or empty.
    struct Case {
        // A JSON array pasted whole into the request. The empty one still gets an `InstallDone`,
        // not failed and with an empty sentence, so the page learns that the run is over.
        const char* items;
        bool failed;
        const char* sentence;
    };
    // An item of the page's list is installed again even where nothing newer
    // is found by now: it is named all the same.
    for (const Case& c : {Case{"[]", false, ""},
                          Case{R"([{"project": "b", "source": "curse-forge", "title": "B"}])", true,
                               "Not updated: B: CurseForge isn't set up."},
                          Case{R"([{"project": "a", "source": "torvane", "title": "A"}])", false,
                               "Updated Name a 2.0, checksums checked."}}) {
        const auto ran = r.run<sm::InstallDone>("content-update-all", fmt::format(R"({{"items": {}}})", c.items));
        const auto& done = std::get<sm::InstallDone>(ran.back());
        EXPECT_EQ(done.failed, c.failed) << c.items;
        EXPECT_EQ(done.sentence, c.sentence) << c.items;
    }
}

// A Fabric Java Edition instance "j" of 1.21.1 over a fake Modrinth, whose
// projects the test publishes: each version a jar named after its number.
struct FabricOverModrinth {
    // The order of these members matters: `overrides` needs the folder of `r` and the address of
    // `modrinth` when it is built. On the way out it is undone first, while both still exist.
    Roots r;
    support::FakeHttp modrinth;
    support::ScopedEnv env = support::no_proxy_environment();
    support::ScopedEnv overrides{
        {{"TORVANE_ENDPOINT_OVERRIDES",
          support::write_endpoint_overrides(r.home.path(), {{"https://api.modrinth.com/", modrinth.url("/")},
                                                            {"https://cdn.modrinth.com/", modrinth.url("/cdn/")}})
              .string()}}};
    // `projects` holds one JSON object per id for the look-up of several projects at once;
    // `versions` holds each project's version objects, newest first. Both grow through `publish`,
    // and the routes are rebuilt from them.
    std::map<std::string, std::string> projects;
    std::map<std::string, std::vector<std::string>> versions;

    // Sets up what a publish doesn't change: an empty registry index, the instance's entry with
    // its Fabric loader, and its folder. Instance "j" exists just through the entry in
    // `instances.json`, so the id there and in `folder` must agree.
    FabricOverModrinth() {
        r.save();
        rf::write_file(r.home / "launcher" / "instances.json",
                       R"({"instances": {"j": {"java": {"minecraft": "1.21.1",
                           "loader": {"kind": "fabric", "version": "0.16.9"}}}}})");
        fs::create_directories(folder());
        // Answers for the projects whose quoted id is in the query, with the quotes plain or
        // percent-encoded. The quotes keep a short id such as "x" from matching inside a longer
        // one. The handler captures `this`, so an object of this type must stay where it was
        // built.
        modrinth.route("GET", "/v2/projects", [this](const support::LoggedRequest& request) {
            std::string out;
            for (const auto& [id, body] : projects)
                if (request.query.find("%22" + id + "%22") != std::string::npos ||
                    request.query.find("\"" + id + "\"") != std::string::npos)
                    out += (out.empty() ? "" : ",") + body;
            return support::Reply{.body = "[" + out + "]"};
        });
    }
    fs::path folder() const { return r.home / "game" / "instances" / "j"; }
    // A newer version `number` of the project, needing `needs`.
    void publish(const std::string& id, const std::string& loaders, const std::string& number,
                 const std::string& needs = "") {
        projects[id] = fmt::format(R"({{"id": "{0}", "slug": "{0}", "title": "Title {0}", "project_type": "mod",
                                       "game_versions": ["1.21.1"], "loaders": [{1}]}})",
                                   id, loaders);
        // Set again at each publish, together with the version list below, so that a second call
        // for the same id makes the server offer the new state.
        modrinth.route("GET", "/v2/project/" + id, support::Reply{.body = projects[id]});
        const auto file = id + "-" + number + ".jar";
        const auto body = "jar " + file;
        // The version's answer gives the address under `cdn.modrinth.com/data/`, and the override
        // leads that host to `/cdn/` on the fake server. A file `x-1.0.jar` is thus fetched from
        // `/cdn/data/x-1.0.jar`.
        modrinth.route("GET", "/cdn/data/" + file, support::Reply{.body = body});
        const std::string dependency =
            needs.empty() ? "" : fmt::format(R"({{"project_id": "{}", "dependency_type": "required"}})", needs);
        // Inserted at the front, so the newest version is listed first. The month is the number of
        // versions already there plus one: January for the first, February for the second. The
        // format has room for one digit, so a project can have nine versions here before the date
        // stops being valid.
        versions[id].insert(versions[id].begin(),
                            fmt::format(R"({{"id": "{0}-{1}", "version_number": "{1}",
                                "date_published": "2026-0{7}-01T00:00:00Z", "game_versions": ["1.21.1"],
                                "loaders": [{2}], "dependencies": [{3}],
                                "files": [{{"url": "https://cdn.modrinth.com/data/{4}", "filename": "{4}",
                                "primary": true, "size": {5}, "hashes": {{"sha512": "{6}"}}}}]}})",
                                        id, number, loaders, dependency, file, body.size(),
                                        platform::digest::hex_of(platform::digest::Algorithm::sha512, body), versions[id].size() + 1));
        modrinth.route("GET", "/v2/project/" + id + "/version",
                       support::Reply{.body = fmt::format("[{}]", fmt::join(versions[id], ", "))});
    }
    // The files in the order of the instance's record, not sorted, so tests that compare the list
    // also fix the order in which entries were recorded.
    std::vector<std::string> files() const {
        std::vector<std::string> placed;
        for (const auto& entry : content::read_installed_entries(folder())) placed.push_back(entry.file);
        return placed;
    }
};

// A Java Edition mod whose loaders list data packs too is still a mod there:
// it comes with its dependencies for the instance's loader, and no world is
// asked for.
TEST(BrowserJobs, AJavaModWhoseLoadersListDataPacksInstallsAsAMod) {
    FabricOverModrinth f;
    f.publish("both", R"("fabric", "datapack")", "1.0");
    const auto sent = f.r.run<sm::InstallDone>(
        "content-install", R"({"project": "both", "source": "modrinth", "kind": "mod", "instance": "j"})");
    const auto& done = std::get<sm::InstallDone>(sent.back());
    EXPECT_FALSE(done.failed);
    // The request names no world, and "datapack" among the loaders must not make the install ask
    // for one. The jar ending up in `mods` shows that it was placed as a mod.
    EXPECT_EQ(done.sentence, "Installed Title both 1.0, checksums checked.");
    EXPECT_EQ(f.files(), std::vector<std::string>{"mods/both-1.0.jar"});
}

// Update all puts each item in again as an install does for the instance:
// into a Java Edition instance with its dependencies for the instance's
// loader, a dependency whose loaders list data packs too as well.
TEST(BrowserJobs, UpdateAllInstallsEachItemWithItsDependenciesIntoAJavaInstance) {
    FabricOverModrinth f;
    // "lib" is never asked for by name in the first install: it has to come along because "x"
    // lists it as required.
    f.publish("lib", R"("fabric", "datapack")", "1.0");
    f.publish("x", R"("fabric")", "1.0", "lib");
    const auto installed = f.r.run<sm::InstallDone>(
        "content-install", R"({"project": "x", "source": "modrinth", "kind": "mod", "instance": "j"})");
    ASSERT_FALSE(std::get<sm::InstallDone>(installed.back()).failed)
        << std::get<sm::InstallDone>(installed.back()).sentence;
    // Both move to 2.0, and both are listed in the update. "lib" is thus due twice, as an item and
    // as the dependency of "x", yet the sentence must name it once and the record must hold a
    // single entry for it, with no 1.0 jar left.
    f.publish("lib", R"("fabric", "datapack")", "2.0");
    f.publish("x", R"("fabric")", "2.0", "lib");
    const auto sent = f.r.run<sm::InstallDone>(
        "content-update-all", R"({"instance": "j", "items": [{"project": "x", "source": "modrinth", "title": "Title x"},
                                                             {"project": "lib", "source": "modrinth", "title": "Title lib"}]})");
    const auto& done = std::get<sm::InstallDone>(sent.back());
    EXPECT_FALSE(done.failed);
    EXPECT_EQ(done.sentence, "Updated Title x 2.0, Title lib 2.0, checksums checked.");
    EXPECT_EQ(f.files(), (std::vector<std::string>{"mods/lib-2.0.jar", "mods/x-2.0.jar"}));
}

// Drives the progress filter directly, without a job: it forwards a step just when the whole per
// cent has grown since the last one it told. That keeps a long download from flooding the window
// with messages.
TEST(BrowserJobs, AnInstallReportsOncePerWholePerCent) {
    std::vector<std::pair<std::string, float>> sent;
    // Stands in for the window: it decodes each message as the window would, ignores the channel,
    // and returns true to say that the message was taken.
    const window_jobs::Post post([&](std::string_view, const std::string& json) {
        auto step = std::get<sm::InstallProgress>(sm::decode_browser(json).value());
        sent.emplace_back(step.text, step.fraction);
        return true;
    });
    window_jobs::InstallPerCent reports(post, "Tools");
    // In whole per cents the steps are 0, 0, 50, 99, 100 and 100. The second 0 and the second 100
    // bring nothing new and are dropped, so four messages remain. The first step is told although
    // it is at 0.
    for (float fraction : {0.004F, 0.009F, 0.5F, 0.999F, 1.0F, 1.0F}) reports({"Downloading", fraction});
    reports({"Porting", std::nullopt});  // already done: not told
    using Sent = std::vector<std::pair<std::string, float>>;
    EXPECT_EQ(sent, (Sent{{"Downloading", 0.004F}, {"Downloading", 0.5F}, {"Downloading", 0.999F}, {"Downloading", 1.0F}}));

    sent.clear();
    // A new reporter, since the first one has already told 100 %. An empty text is replaced by the
    // title "Tools". A step with no fraction counts as complete, so "Porting" goes out at 1.0, and
    // "Porting more" is dropped because 100 % has then been told.
    window_jobs::InstallPerCent fresh(post, "Tools");
    fresh({"", 0.2F});
    fresh({"Porting", std::nullopt});
    fresh({"Porting more", std::nullopt});
    EXPECT_EQ(sent, (Sent{{"Tools", 0.2F}, {"Porting", 1.0F}}));
}

// A project page is answered in two parts, its text and then its versions, and a failure must fill
// both so that neither part is left waiting. The filters of a source are checked at the end, over
// the same registry.
TEST(BrowserJobs, AProjectPageGetsItsTextThenItsVersionsAndASourceItsFilters) {
    Roots r;
    r.index.projects.push_back(rf::project("lamps", "mod"));
    r.save();
    r.publish("lamps", "1.2.0");
    r.save();
    struct Case {
        const char* name;
        const char* source;
        const char* project;
        // "any" is a marker of this test, not a text the job sends: it means that an error has to
        // be there but its wording isn't compared.
        std::optional<std::string> error;  // of both answers
    };
    const Case cases[] = {
        {"a registry project", "torvane", "lamps", std::nullopt},
        {"a project the registry does not hold", "torvane", "nowhere", "any"},
        {"a source with no back end", "curse-forge", "lamps", "CurseForge isn't set up."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sent = r.run<sm::ProjectVersions>(
            "content-project", fmt::format(R"({{"source": "{}", "kind": "mod", "project": "{}"}})", c.source, c.project));
        ASSERT_EQ(sent.size(), 2u);
        const auto& text = std::get<sm::ProjectText>(sent[0]);
        const auto& versions = std::get<sm::ProjectVersions>(sent[1]);
        EXPECT_EQ(text.project, c.project);
        EXPECT_EQ(versions.project, c.project);
        EXPECT_EQ(versions.kind, installed::Kind::Mod);
        if (!c.error) {
            EXPECT_FALSE(text.error) << *text.error;
            EXPECT_TRUE(text.details);
            // Looks the version up by its number instead of taking the first row, because the
            // project made by the fixture may bring versions of its own besides the published
            // "1.2.0".
            const auto published = std::ranges::find(versions.versions, std::string("1.2.0"),
                                                     &content::ModrinthVersion::version_number);
            ASSERT_NE(published, versions.versions.end());
            EXPECT_FALSE(published->files.empty()) << "the rows carry what an install needs";
            continue;
        }
        ASSERT_TRUE(text.error);
        ASSERT_TRUE(versions.error);
        EXPECT_TRUE(versions.versions.empty());
        EXPECT_FALSE(text.details);
        if (*c.error != "any") {
            EXPECT_EQ(*versions.error, *c.error);
        }
    }

    const auto registry = r.run<sm::SourceFacets>("content-facets", R"({"source": "torvane", "kind": "mod"})");
    EXPECT_TRUE(std::get<sm::SourceFacets>(registry.back()).choices);
    // The filters' error is a short "not set up", unlike the full sentence that the same source
    // gives for a search or an install.
    const auto none = r.run<sm::SourceFacets>("content-facets", R"({"source": "curse-forge", "kind": "mod"})");
    EXPECT_EQ(std::get<sm::SourceFacets>(none.back()).error, "not set up");
}

// The jobs' sentences come in the window's language: the settings' one as the
// window opens, then the one each save of the window's choices leaves; the
// registry's own reach failure too.
TEST(BrowserJobs, TheSentencesFollowTheWindowsLanguage) {
    Roots r;
    r.save();
    std::ofstream(r.home / "launcher" / "settings.json") << R"({"language": "de"})";
    // A probe for the current language: the source is refused without any network, and its
    // sentence is translated. Each call runs on a new backend, so what it shows is the language of
    // the whole program, not something kept in one window.
    const auto refusal = [&] {
        const auto answers = r.run<sm::SearchResults>(
            "content-search",
            R"({"generation": 1, "source": "curse-forge", "search": {"query": "", "kind": "mod", "offset": 0}})");
        return std::get<sm::SearchResults>(answers.front()).error;
    };
    startup::use_settings_language(r.folders);
    EXPECT_EQ(refusal(), "CurseForge ist nicht eingerichtet.");
    {
        // Leads the registry's host to a local port where no server of the test is listening, so
        // the fetch fails at once. Just the start of the message is compared, since the reason
        // after the colon comes from the system. The block's end brings the file index back.
        support::ScopedEnv down{
            {"TORVANE_MOD_INDEX", "https://registry.test/index.json"},
            {"TORVANE_ENDPOINT_OVERRIDES",
             support::write_endpoint_overrides(r.home.path(), {{"https://registry.test/", "http://127.0.0.1:1/"}}).string()}};
        const auto sent = r.run<sm::SearchResults>(
            "content-search", R"({"generation": 1, "source": "torvane", "search": {"query": "", "kind": "mod", "offset": 0}})");
        const auto& error = std::get<sm::SearchResults>(sent.front()).error;
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->starts_with("Die Mod-Registry ist nicht erreichbar: ")) << *error;
    }

    startup::WindowBackend backend{r.folders};
    window::Start start;
    startup::fill_window_backend(start, backend);
    std::string reply;
    const std::string french = R"({"language": "fr"})";
    ASSERT_TRUE(start.save_settings(start.program, french.data(), french.size(), keep, &reply)) << reply;
    EXPECT_EQ(refusal(), "CurseForge n'est pas configuré.");
    // The language in this request is valid, but `appearance` isn't accepted. The save is refused
    // as a whole, so the language must stay French and not be changed by the part that was right.
    const std::string refused = R"({"appearance": 7, "language": "de"})";
    EXPECT_FALSE(start.save_settings(start.program, refused.data(), refused.size(), keep, &reply));
    EXPECT_EQ(refusal(), "CurseForge n'est pas configuré.") << "a refused save changes nothing";
    // The language is shared by the whole program, so it is set back for the tests that run after
    // this one.
    i18n::set_language(i18n::english);
}

// Asks for three projects whose checks can't be made and expects one verdict for each. `failed` is
// what marks a check that didn't happen, as opposed to a mod that was checked and doesn't run.
TEST(BrowserJobs, EveryProjectOfAPortCheckAnswersOnce) {
    Roots r;
    r.save();
    startup::WindowBackend backend{r.folders};
    window::Start start;
    startup::fill_window_backend(start, backend);
    Inbox inbox;
    std::string reply;
    const std::string request =
        R"({"projects": [{"source": "curse-forge", "project": "x"}, {"source": "curse-forge", "project": "y"},)"
        R"( {"source": "torvane", "project": "nowhere"}], "everything": false})";
    ASSERT_TRUE(start.start_job(start.program, "content-port-checks", request.data(), request.size(), Inbox::post, &inbox,
                                keep, &reply))
        << reply;
    {
        // Two checks run at once, so the answers come in any order.
        ASSERT_TRUE(inbox.wait(20s, [](const auto& posts) { return browser_messages(posts).size() >= 3; }).met);
    }
    // The wait above ends as soon as three messages are there, so without this pause a surplus
    // answer could come too late to be noticed. Posting is closed right after it, which fixes the
    // list that is counted.
    std::this_thread::sleep_for(50ms);  // room for a wrong fourth answer
    start.end_posts(start.program);
    auto messages = browser_messages(inbox);
    ASSERT_EQ(messages.size(), 3u);
    // Keyed by project, since the order of the answers isn't fixed. The three messages also have
    // to name three different projects: a project answered twice would leave one of the look-ups
    // below without an entry.
    std::map<std::string, std::optional<std::string>> errors;
    for (const auto& message : messages) {
        const auto& verdict = std::get<sm::PortVerdict>(message);
        errors[verdict.project] = verdict.error;
        EXPECT_TRUE(verdict.failed) << verdict.project << ": no check could be made";
    }
    EXPECT_EQ(errors.at("x"), "CurseForge isn't set up.");
    EXPECT_EQ(errors.at("y"), "CurseForge isn't set up.");
    ASSERT_TRUE(errors.count("nowhere"));
    EXPECT_TRUE(errors.at("nowhere"));
}

// A Java mod the game can port tells the project page its version before its
// verdict; one whose check says it won't run is no port: only the verdict,
// with the install's refusal, as for one with no version to check. The jars
// are real ones, checked in the program as the fake CDN serves them.
TEST(BrowserJobs, APortableJavaModTellsItsVersionBeforeItsVerdict) {
    Roots r;
    r.save();
    support::FakeHttp modrinth;
    support::ScopedEnv overrides{
        {"TORVANE_ENDPOINT_OVERRIDES",
         support::write_endpoint_overrides(r.home.path(), {{"https://api.modrinth.com/", modrinth.url("/")},
                                                           {"https://cdn.modrinth.com/", modrinth.url("/cdn/")}})
             .string()}};
    // Publishes a one-version NeoForge mod. `entries` is taken by value because the mod's metadata
    // file is inserted in front of it. The size and the hash come from the finished archive, so
    // the zip has to be written before the version's answer is put together.
    const auto serve = [&](const std::string& id, std::vector<support::ZipEntry> entries) {
        entries.insert(entries.begin(),
                       {"META-INF/neoforge.mods.toml",
                        fmt::format("license = \"MIT\"\n[[mods]]\nmodId = \"{}\"\nversion = \"1.0\"\n", id)});
        const auto jar = support::write_zip(entries);
        const auto file = id + "-1.0.jar";
        modrinth.route("GET", "/v2/project/" + id,
                       support::Reply{.body = fmt::format(R"({{"id": "{0}", "slug": "{0}", "title": "Title {0}",
                           "project_type": "mod", "game_versions": ["1.21.1"], "loaders": ["neoforge"]}})",
                                                          id)});
        modrinth.route("GET", "/cdn/data/" + file, support::Reply{.body = jar});
        modrinth.route(
            "GET", "/v2/project/" + id + "/version",
            support::Reply{.body = fmt::format(
                               R"([{{"id": "{0}1", "version_number": "1.0", "date_published": "2026-01-01T00:00:00Z",
                                   "game_versions": ["1.21.1"], "loaders": ["neoforge"], "dependencies": [],
                                   "files": [{{"url": "https://cdn.modrinth.com/data/{1}", "filename": "{1}",
                                   "primary": true, "size": {2}, "hashes": {{"sha512": "{3}"}}}}]}}])",
                               id, file, jar.size(), platform::digest::hex_of(platform::digest::Algorithm::sha512, jar))});
    };
    const auto item = [](std::string_view name) {
        return support::ZipEntry{fmt::format("assets/ruby/models/item/{}.json", name), R"({"parent": "item/generated"})"};
    };
    serve("ruby", {{"assets/ruby/blockstates/ruby_block.json", R"({"variants": {"": {"model": "ruby:block/x"}}})"},
                   item("ruby"), item("ruby_gem")});
    // The project's page says 1.21.1, just like that of "ruby", but its recipes lie in a folder
    // named `recipes`, the name used before Minecraft 1.21 changed it to `recipe`. The verdict has
    // to come from the jar's contents, not from what the page claims.
    serve("olden", {{"data/olden/recipes/a.json", "{}"}, {"data/olden/recipes/b.json", "{}"}});
    // A project that lists no version at all: nothing to check, and nothing that runs.
    modrinth.route("GET", "/v2/project/bare",
                   support::Reply{.body = R"({"id": "bare", "slug": "bare", "title": "Title bare", "project_type": "mod",
                       "game_versions": ["1.21.1"], "loaders": ["neoforge"]})"});
    modrinth.route("GET", "/v2/project/bare/version", support::Reply{.body = "[]"});

    startup::WindowBackend backend{r.folders};
    window::Start start;
    startup::fill_window_backend(start, backend);
    Inbox inbox;
    std::string reply;
    const std::string request = R"({"projects": [{"source": "modrinth", "project": "ruby"},)"
                                R"( {"source": "modrinth", "project": "olden"}, {"source": "modrinth", "project": "bare"}],)"
                                R"( "everything": true})";
    ASSERT_TRUE(start.start_job(start.program, "content-port-checks", request.data(), request.size(), Inbox::post, &inbox,
                                keep, &reply))
        << reply;
    ASSERT_TRUE(backend.running_jobs->wait_for_none(20s));
    auto messages = browser_messages(inbox);
    std::map<std::string, std::vector<sm::BrowserMessage>> by_project;
    for (auto& message : messages) {
        // Takes the project out of whichever message type has one; a type without such a member
        // gives an empty string, which would add a fourth key and fail the size check below. The
        // result is a copy, so the message can be moved from afterwards.
        const auto project = std::visit(
            []<class M>(const M& m) -> std::string {
                if constexpr (requires { m.project; }) return m.project;
                return "";
            },
            message);
        by_project[project].push_back(std::move(message));
    }
    ASSERT_EQ(by_project.size(), 3u);
    // The grouping keeps the order within each project, and that is the order under test: first
    // the version to be checked, then the verdict on it. How the messages of different projects
    // mix is left open.
    const auto& ruby = by_project.at("ruby");
    ASSERT_EQ(ruby.size(), 2u);
    const auto& port = std::get<sm::VersionPort>(ruby[0]);
    EXPECT_EQ(port.source, content::SourceId::Modrinth);
    EXPECT_EQ(port.kind, installed::Kind::Mod);
    EXPECT_EQ(port.version, "1.0");
    const auto& works = std::get<sm::PortVerdict>(ruby[1]);
    EXPECT_EQ(works.version, "1.0");
    EXPECT_FALSE(works.error);
    EXPECT_FALSE(works.failed);
    const auto& olden = by_project.at("olden");
    ASSERT_EQ(olden.size(), 1u);
    const auto& refused = std::get<sm::PortVerdict>(olden[0]);
    // Three fields together tell the outcome: an error without `failed` means that the check was
    // made and the mod doesn't run, and no version is given since there is nothing to port.
    EXPECT_FALSE(refused.version);
    EXPECT_FALSE(refused.failed) << "checked: it doesn't run";
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(*refused.error, "Made for Minecraft 1.20 or older: Torvane ports mods made for 1.21 and later.")
        << "the badge is the summary, marked as doesn't run by the page";
    const auto& bare = std::get<sm::PortVerdict>(by_project.at("bare").at(0));
    EXPECT_FALSE(bare.failed) << "no version is an answer, not a check that failed";
    EXPECT_EQ(bare.error, "Title bare has no Fabric, NeoForge or Forge version Torvane can port.");
}

// The pictures a page asks for come from the image host into the image
// cache, several at once but never more than four, each answered once
// whatever the order they were asked in; a picture cached is served from
// disk, and an address off the image hosts is never fetched. The four
// workers that take them stay for the next pictures until the window goes.
TEST(BrowserJobs, PicturesAreFetchedAtMostFourAtOnceAndEachAnsweredOnce) {
    Roots r;
    support::FakeHttp host;
    support::ScopedEnv overrides{
        {"TORVANE_ENDPOINT_OVERRIDES",
         support::write_endpoint_overrides(r.home.path(), {{"https://cdn.modrinth.com/", host.url("/")}}).string()}};
    const auto png = support::png_bytes(8, 8);
    // Requests are handled at the same time, so both counters are atomic: one for the downloads in
    // progress, one for the highest number seen.
    std::atomic<int> fetching{0};
    std::atomic<int> most{0};
    host.route_prefix("GET", "/data/", [&](const support::LoggedRequest& asked) {
        const int now = ++fetching;
        // Raises `most` to `now` without losing a higher value from another handler. When the
        // exchange fails, `seen` is reloaded with the current value and the comparison is made
        // again: a handler that counted 2 while another has just stored 3 sees the 3 and stops.
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        // Holds each download open long enough for others to start beside it. Without it the
        // requests might finish one after another, and the lower bound of 2 checked below would
        // depend on luck.
        std::this_thread::sleep_for(100ms);
        --fetching;
        if (asked.path.ends_with("/gone.png")) return support::Reply{.status = 404};
        return support::Reply{.body = png};
    });
    startup::WindowBackend backend{r.folders};
    window::Start start;
    startup::fill_window_backend(start, backend);
    Inbox inbox;
    const auto ask = [&](const std::string& url) {
        const auto request = fmt::format(R"({{"url": "{}", "size": 64}})", url);
        std::string reply;
        EXPECT_TRUE(start.start_job(start.program, "content-picture", request.data(), request.size(), Inbox::post,
                                    &inbox, keep, &reply))
            << reply;
    };
    // `n` is the total of posts since the inbox was made, not the number of new ones. The map
    // keeps the latest answer for each address, so after the thirteenth post it still has twelve
    // entries, with the newer answer for the repeated picture.
    const auto answered = [&](std::size_t n) {
        EXPECT_TRUE(inbox.wait_for(n, 20s));
        std::map<std::string, sm::ProjectPicture> by_url;
        for (const auto& message : browser_messages(inbox)) {
            const auto& picture = std::get<sm::ProjectPicture>(message);
            by_url.insert_or_assign(picture.url, picture);
        }
        return by_url;
    };
    const std::string cdn = "https://cdn.modrinth.com/data/";
    for (int i = 0; i < 10; ++i) ask(fmt::format("{}icon{}.png", cdn, i));
    ask(cdn + "gone.png");
    ask("https://pictures.example.com/icon.png");
    auto pictures = answered(12);
    ASSERT_EQ(pictures.size(), 12u);
    // The upper bound is the rule under test; the lower one makes sure that downloads did overlap,
    // since fetching one by one would meet the upper bound as well.
    EXPECT_LE(most.load(), 4);
    EXPECT_GE(most.load(), 2);
    for (int i = 0; i < 10; ++i) {
        const auto& picture = pictures.at(fmt::format("{}icon{}.png", cdn, i));
        EXPECT_EQ(picture.size, 64u);
        ASSERT_TRUE(picture.file) << picture.error.value_or("");
        EXPECT_TRUE(fs::is_regular_file(picture.file->path));
        EXPECT_TRUE(picture.file->path.starts_with((r.home / "launcher").string()));
    }
    EXPECT_FALSE(pictures.at(cdn + "gone.png").file);
    EXPECT_TRUE(pictures.at(cdn + "gone.png").error);
    EXPECT_TRUE(pictures.at("https://pictures.example.com/icon.png").error);
    // Ten icons and the missing picture make 11 requests. The twelfth address, off the image
    // hosts, was answered with an error and doesn't appear here.
    EXPECT_EQ(host.requests().size(), 11u);
    EXPECT_FALSE(backend.running_jobs->wait_for_none(300ms)) << "the workers wait for the next picture";

    // Copied out, because `pictures` is assigned anew below. The second answer has to name the
    // same file, and the request count has to stay at 11.
    const auto cached = pictures.at(cdn + "icon3.png").file;
    ask(cdn + "icon3.png");
    pictures = answered(13);
    EXPECT_EQ(pictures.at(cdn + "icon3.png").file, cached);
    EXPECT_EQ(host.requests().size(), 11u);

    // The window goes: the workers end, and no picture is taken any more.
    start.end_posts(start.program);
    EXPECT_TRUE(backend.running_jobs->wait_for_none(20s));
    EXPECT_EQ(browser_messages(inbox).size(), 13u) << "each picture answered once";
    const std::string late = R"({"url": "https://cdn.modrinth.com/data/late.png", "size": 64})";
    std::string reply;
    EXPECT_FALSE(start.start_job(start.program, "content-picture", late.data(), late.size(), Inbox::post, &inbox, keep,
                                 &reply));
}

// The workers end once the window stops taking their answers: each after
// the picture it was fetching.
TEST(BrowserJobs, PictureWorkersEndWhenTheirAnswersAreRefused) {
    Roots r;
    support::FakeHttp host;
    support::ScopedEnv overrides{
        {"TORVANE_ENDPOINT_OVERRIDES",
         support::write_endpoint_overrides(r.home.path(), {{"https://cdn.modrinth.com/", host.url("/")}}).string()}};
    host.route_prefix("GET", "/data/",
                      [&](const support::LoggedRequest&) { return support::Reply{.body = support::png_bytes(8, 8)}; });
    startup::WindowBackend backend{r.folders};
    window::Start start;
    startup::fill_window_backend(start, backend);
    Inbox inbox;
    // Refuses posts from the very first one on, as a window does that no longer takes answers.
    // `end_posts` isn't called, so the refusal alone has to bring the workers to an end.
    inbox.refuse_after = 0;
    for (int i = 0; i < 8; ++i) {
        const auto request = fmt::format(R"({{"url": "https://cdn.modrinth.com/data/p{}.png", "size": 64}})", i);
        std::string reply;
        ASSERT_TRUE(start.start_job(start.program, "content-picture", request.data(), request.size(), Inbox::post,
                                    &inbox, keep, &reply))
            << reply;
    }
    EXPECT_TRUE(backend.running_jobs->wait_for_none(20s));
    EXPECT_TRUE(inbox.held().posts.empty());
    // Eight pictures were asked for. Each of the four workers fetches one, has its answer refused
    // and ends, so the other four pictures are never fetched.
    EXPECT_EQ(host.requests().size(), 4u) << "one picture each, then they ended";
}

// A picture cached more than a week ago is fetched again and answered once,
// with the fresh copy or why it failed (the page keeps the copy it shows); a
// copy under a week old is served from disk.
TEST(BrowserJobs, AStalePictureIsFetchedAgainAndAnsweredOnce) {
    Roots r;
    support::FakeHttp host;
    support::ScopedEnv overrides{
        {"TORVANE_ENDPOINT_OVERRIDES",
         support::write_endpoint_overrides(r.home.path(), {{"https://cdn.modrinth.com/", host.url("/")}}).string()}};
    // Switches the fake host between serving and failing. It is atomic because the handler reads
    // it while answering requests.
    std::atomic<bool> up{true};
    host.route_prefix("GET", "/data/", [&](const support::LoggedRequest&) {
        return up ? support::Reply{.body = support::png_bytes(8, 8)} : support::Reply{.status = 503};
    });
    const std::string url = "https://cdn.modrinth.com/data/old.png";
    // Each ask on a window of its own, whose workers are let finish what
    // they took before the answers are counted.
    const auto ask = [&] {
        startup::WindowBackend backend{r.folders};
        window::Start start;
        startup::fill_window_backend(start, backend);
        Inbox inbox;
        const auto request = fmt::format(R"({{"url": "{}", "size": 64}})", url);
        std::string reply;
        EXPECT_TRUE(start.start_job(start.program, "content-picture", request.data(), request.size(), Inbox::post,
                                    &inbox, keep, &reply))
            << reply;
        EXPECT_TRUE(inbox.wait_for(1, 20s));
        // Closes the queue of pictures, not the posts: the workers finish and can still send. A
        // second answer for the same picture would therefore reach the inbox and be counted, where
        // `end_posts` could hide it.
        backend.pictures->close();
        EXPECT_TRUE(backend.running_jobs->wait_for_none(20s));
        std::vector<sm::ProjectPicture> answers;
        for (const auto& message : browser_messages(inbox)) answers.push_back(std::get<sm::ProjectPicture>(message));
        return answers;
    };
    auto first = ask();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(first[0].file);
    const fs::path file = first[0].file->path;
    // Sets the cached file's time back by eight days, one more than a week. The cache judges age
    // by this time, so the test needn't wait, and it must be called again after each successful
    // fetch, which writes the file anew.
    const auto age = [&] { fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(24 * 8)); };

    age();
    auto again = ask();
    ASSERT_EQ(again.size(), 1u);
    ASSERT_TRUE(again[0].file) << again[0].error.value_or("");
    EXPECT_EQ(again[0].file->path, file.string());
    // The path is the same as before, so the version is what tells the page that the contents were
    // written again and its picture has to be reloaded.
    EXPECT_NE(again[0].file->version, first[0].file->version) << "the fresh copy written over the old one says so";
    EXPECT_EQ(host.requests().size(), 2u);

    age();
    up = false;
    auto failed = ask();
    ASSERT_EQ(failed.size(), 1u);
    // The old copy isn't offered in place of the failed download, though it stays on disk: the
    // step below sets its time, which would throw if the file were gone.
    EXPECT_FALSE(failed[0].file);
    EXPECT_TRUE(failed[0].error);
    EXPECT_EQ(host.requests().size(), 3u);

    // A fresh copy is only read from disk.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(24 * 6));
    auto fresh = ask();
    ASSERT_EQ(fresh.size(), 1u);
    ASSERT_TRUE(fresh[0].file);
    EXPECT_EQ(fresh[0].file->path, file.string());
    EXPECT_EQ(host.requests().size(), 3u);
}

}  // namespace
