// The window's release jobs against a fake GitHub, through the start record as
// the window starts them: the list and offers, a build's install and the
// launcher's own download, each answer decoded as the window decodes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "community_links/community_links.hpp"
#include "http_agent/http_agent.hpp"
#include "json/reader.hpp"
#include "shell_messages/job_message.hpp"
#include "startup/window_backend.hpp"
#include "telemetry/telemetry.hpp"
#include "support/build_archives.hpp"
#include "support/fake_github.hpp"
#include "support/fake_http.hpp"
#include "support/scoped.hpp"
#include "window_side.hpp"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace sm = shell_messages;
using support::ArchiveEntry;

// Takes a reply into the std::string behind `sink`. The text is copied by its size, so it need not
// end in a zero, and a reply kept earlier in the same string is replaced.
void keep(void* sink, const char* text, std::size_t size) { static_cast<std::string*>(sink)->assign(text, size); }

using startup_test::Inbox;

// The messages taken out of the inbox once the first of kind `M` came (30 s at most).
template <class M>
std::vector<sm::JobMessage> until(Inbox& inbox) {
    // The tests call this again and again on one inbox and rely on each call returning only what
    // was posted since the one before. Otherwise the end message of an earlier job would satisfy
    // the wait for the next.
    auto in = inbox.wait(30s, [](const std::vector<Inbox::Posted>& posts) {
        return std::ranges::any_of(
            posts, [](const Inbox::Posted& post) { return std::holds_alternative<M>(sm::decode(post.json).value()); });
    });
    std::vector<sm::JobMessage> messages;
    // The exchange moves the posts out and leaves `in.posts` empty; the list it returns lives
    // until the loop ends. Messages keep the order they were posted in, which the tests on order
    // and progress need.
    for (const auto& post : std::exchange(in.posts, {})) messages.push_back(sm::decode(post.json).value());
    return messages;
}

// The newest message of kind `M`, or null when there is none. The pointer goes into `messages`, so
// the caller must keep that vector in a variable for as long as it uses the result.
template <class M>
const M* last_of(const std::vector<sm::JobMessage>& messages) {
    for (auto it = messages.rbegin(); it != messages.rend(); ++it)
        if (const auto* m = std::get_if<M>(&*it)) return m;
    return nullptr;
}

std::string game_tar() {
    return support::make_tar_gz({{"torvane/", ArchiveEntry::Kind::Folder},
                                 {"torvane/torvane-client", ArchiveEntry::Kind::File, "client", 0755}});
}

// The script answers `--version` with 9.9.9, the number in the tag it is published under in SetUp.
std::string launcher_tar() {
    return support::make_tar_gz(
        {{"torvane-launcher/", ArchiveEntry::Kind::Folder},
         {"torvane-launcher/torvane-launcher", ArchiveEntry::Kind::File,
          "#!/bin/sh\nif [ \"$1\" = --version ]; then echo 'torvane-launcher 9.9.9'; fi\n", 0755}});
}

// The members are built in the order declared, and that order matters: `env` needs `home`,
// `github` and `signer`, `folders` needs `home`, and `backend` needs `folders`. They go in
// reverse, so the temporary folder outlives all that points into it.
class ReleaseJobs : public ::testing::Test {
protected:
    support::TempDir home;
    support::FakeGithub github;
    support::ReleaseSigner signer;
    support::ScopedEnv env{{"TORVANE_ENDPOINT_OVERRIDES", github.overrides_file(home.path()).string()},
                           {"TORVANE_TEST_RELEASE_KEYS", signer.public_key()},
                           {"TORVANE_GITHUB_TOKEN", std::nullopt}};
    run_context::Folders folders{nullptr, {home / "launcher", home / "game"}};
    startup::WindowBackend backend{folders};
    window::Start start;
    Inbox inbox;

    void SetUp() override {
        // The running launcher an update would replace: a stand-in that answers no version.
        fs::create_directories(home / "bin");
        *backend.place = {home / "bin" / "torvane-launcher", std::nullopt};
        // The stream is a temporary, so the script is written out and closed at the end of this
        // statement, before its mode is changed or anything could run it.
        std::ofstream(backend.place->exe) << "#!/bin/sh\nexit 0\n";
        fs::permissions(backend.place->exe, fs::perms::owner_all);
        startup::fill_window_backend(start, backend);
        // Both releases sit in the same fake repository and are told apart by their tags: a plain
        // version for the game, `launcher@` and a version for the launcher.
        github.publish_signed({.tag = "v2026.2.0",
                               .published_at = "2026-02-01T00:00:00Z",
                               .files = {{"torvane-linux-x86_64.tar.gz", game_tar()}}},
                              signer);
        github.publish_signed({.tag = "launcher@9.9.9",
                               .published_at = "2026-02-02T00:00:00Z",
                               .files = {{"torvane-launcher-linux-x86_64.tar.gz", launcher_tar()}}},
                              signer);
    }
    // Starts a job and returns once it is accepted; its results come later through `inbox`, so
    // each test follows with until(). `reply` is gone when this returns, so `keep` can only serve
    // the answer given during start_job, here the reason for a refusal. A failed assertion leaves
    // this helper only, not the test that called it.
    void job(const char* name, const std::string& request = "{}") {
        std::string reply;
        ASSERT_TRUE(start.start_job(start.program, name, request.data(), request.size(), Inbox::post, &inbox, keep,
                                    &reply))
            << reply;
    }
};

TEST_F(ReleaseJobs, TheOverviewListsTheReleasesAndOffersTheNewerGameAndLauncher) {
    job("release-overview");
    const auto messages = until<sm::ReleaseOverview>(inbox);
    ASSERT_GE(messages.size(), 2u);
    const auto& list = std::get<sm::ReleaseList>(messages[0]);  // the list first, for the versions page
    // The launcher's release is in the same repository but must not show up among the game
    // versions.
    EXPECT_EQ(list.tags, std::vector<std::string>{"v2026.2.0"});
    EXPECT_FALSE(list.error);
    const auto* overview = last_of<sm::ReleaseOverview>(messages);
    EXPECT_EQ(overview->game, "v2026.2.0");
    EXPECT_EQ(overview->launcher, "9.9.9");
    EXPECT_FALSE(overview->error);

    // A failing service is a sentence on both, never a hang or a fault.
    github.fail_list(500);
    support::TempDir other;
    // The second window has empty folders of its own, so nothing the first overview may have left
    // in the fixture's folders can answer for the failing service.
    const run_context::Folders fresh{nullptr, {other / "launcher", other / "game"}};
    startup::WindowBackend failing{fresh};
    window::Start again;
    startup::fill_window_backend(again, failing);
    std::string reply;
    ASSERT_TRUE(again.start_job(again.program, "release-overview", "{}", 2, Inbox::post, &inbox, keep, &reply));
    // Both windows post to the same inbox. The first overview's messages were taken out above, so
    // these are the second window's, and waiting here also keeps `failing` alive until its job has
    // posted its last message.
    const auto failed = until<sm::ReleaseOverview>(inbox);
    EXPECT_TRUE(last_of<sm::ReleaseList>(failed)->error);
    EXPECT_TRUE(last_of<sm::ReleaseOverview>(failed)->error);
}

TEST_F(ReleaseJobs, AnInstallReportsItsProgressAndPlacesTheBuildWhole) {
    job("install-version", R"({"tag": "v2026.2.0"})");
    const auto messages = until<sm::VersionInstalled>(inbox);
    const auto* done = last_of<sm::VersionInstalled>(messages);
    EXPECT_EQ(done->tag, "v2026.2.0");
    EXPECT_FALSE(done->error) << *done->error;
    const auto* progress = last_of<sm::DownloadProgress>(messages);
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->tag, "v2026.2.0");
    EXPECT_TRUE(fs::exists(folders.version("v2026.2.0") / ".installed"));

    // A tampered archive installs nothing and says why.
    github.publish_signed({.tag = "v2026.3.0",
                           .published_at = "2026-03-01T00:00:00Z",
                           .files = {{"torvane-linux-x86_64.tar.gz", game_tar()}}},
                          signer);
    // One more byte than the archive that was published and signed, so the download no longer
    // matches what the signer vouched for.
    github.put_file("v2026.3.0", "torvane-linux-x86_64.tar.gz", game_tar() + "x");
    job("install-version", R"({"tag": "v2026.3.0"})");
    const auto tampered = until<sm::VersionInstalled>(inbox);
    const auto* missing = last_of<sm::VersionInstalled>(tampered);
    EXPECT_TRUE(missing->error);
    // Not even the version's folder may be left, since a partly placed build could be taken for an
    // installed one.
    EXPECT_FALSE(fs::exists(folders.version("v2026.3.0")));
}

// Only a Nightly the automatic install placed carries the marker that lets a
// later Nightly replace it; a release never does.
TEST_F(ReleaseJobs, AnAutomaticNightlyInstallIsMarked) {
    // The release's own tag is just `nightly`; installs name the build by this longer tag. Its day
    // and commit agree with the release's name below, not with `published_at`, which is in
    // February.
    const std::string nightly = "nightly-2026-10-14-a1b2c3d";
    github.publish_signed({.tag = "nightly",
                           .name = "Nightly 2026-10-14 \u00b7 a1b2c3d",
                           .published_at = "2026-02-03T00:00:00Z",
                           .files = {{"torvane-linux-x86_64.tar.gz", game_tar()}}},
                          signer, nightly, "SHA256SUMS.v2.sig");
    struct Case {
        std::string request;
        std::string tag;
        bool marked;
    };
    // Leaving `automatic` out must act like false. The last case asks for an automatic install of
    // a release, which must succeed and still get no marker.
    const Case cases[] = {
        {R"({"tag": ")" + nightly + R"("})", nightly, false},
        {R"({"tag": ")" + nightly + R"(", "automatic": false})", nightly, false},
        {R"({"tag": ")" + nightly + R"(", "automatic": true})", nightly, true},
        {R"({"tag": "v2026.2.0", "automatic": true})", "v2026.2.0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        // Three cases install the same Nightly, so each must start without the folder, and any
        // marker in it, from the case before. For a folder that does not exist this does nothing.
        fs::remove_all(folders.version(c.tag));
        job("install-version", c.request);
        const auto messages = until<sm::VersionInstalled>(inbox);
        const auto* done = last_of<sm::VersionInstalled>(messages);
        ASSERT_TRUE(done);
        ASSERT_FALSE(done->error) << *done->error;
        EXPECT_EQ(done->tag, c.tag);
        EXPECT_EQ(fs::exists(folders.version(c.tag) / ".auto-installed"), c.marked);
    }
}

TEST_F(ReleaseJobs, TheLauncherDownloadStagesTheUpdateForTheEndOfTheRun) {
    job("download-launcher-update");
    const auto messages = until<sm::LauncherUpdateDone>(inbox);
    const auto* done = last_of<sm::LauncherUpdateDone>(messages);
    EXPECT_EQ(done->version, "9.9.9");
    EXPECT_FALSE(done->error) << *done->error;
    EXPECT_TRUE(last_of<sm::LauncherUpdateProgress>(messages));
    const auto staged = backend.pending_update->take();
    ASSERT_TRUE(staged);
    // The staged update keeps the whole release tag, while the message to the window carries only
    // the version.
    EXPECT_EQ(staged->tag, "launcher@9.9.9");
    EXPECT_TRUE(fs::exists(staged->file));
}

// 8 MiB that gzip cannot shrink: a download of 128 chunks and more.
std::string noise() {
    std::string bytes(8u << 20, '\0');
    // A fixed start value gives the same bytes on every run, so the archive sizes do not vary. It
    // must not be zero: shifts and xors would then yield zero for ever, and gzip would shrink the
    // file to almost nothing.
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    for (char& c : bytes) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        c = static_cast<char>(state);
    }
    return bytes;
}

// The fractions of the progress messages of kind `M` among `messages`.
template <class M>
std::vector<float> fractions_of(const std::vector<sm::JobMessage>& messages) {
    std::vector<float> fractions;
    for (const auto& m : messages)
        if (const auto* p = std::get_if<M>(&m)) fractions.push_back(p->fraction);
    return fractions;
}

// The jobs tell the window of every chunk a download writes, however small
// its rise: more messages than whole per cents.
TEST_F(ReleaseJobs, TheDownloadsReportEveryChunk) {
    const auto archive = [](const char* folder, const char* program) {
        return support::make_tar_gz({{std::string(folder) + "/", ArchiveEntry::Kind::Folder},
                                     {std::string(folder) + "/" + program, ArchiveEntry::Kind::File, "#!/bin/sh\n", 0755},
                                     {std::string(folder) + "/noise", ArchiveEntry::Kind::File, noise()}});
    };
    const auto launcher = archive("torvane-launcher", "torvane-launcher");
    // Compared as text, 9.9.10 would come before 9.9.9; by number it is the newer, and it is also
    // published later. The count below holds only if this large archive is the one downloaded, not
    // the small one from SetUp.
    github.publish_signed({.tag = "launcher@9.9.10",
                           .published_at = "2026-02-03T00:00:00Z",
                           .files = {{"torvane-launcher-linux-x86_64.tar.gz", launcher}}},
                          signer);
    const auto game = archive("torvane", "torvane-client");
    github.publish_signed({.tag = "v2026.4.0",
                           .published_at = "2026-04-01T00:00:00Z",
                           .files = {{"torvane-linux-x86_64.tar.gz", game}}},
                          signer);
    job("download-launcher-update");
    const auto messages = until<sm::LauncherUpdateDone>(inbox);
    ASSERT_FALSE(last_of<sm::LauncherUpdateDone>(messages)->error) << *last_of<sm::LauncherUpdateDone>(messages)->error;
    const auto downloaded = fractions_of<sm::LauncherUpdateProgress>(messages);
    // The division rounds up, so a last, partly filled chunk counts too: 8,388,609 bytes make 129
    // chunks of 65,536. Reports made only at whole per cents would stay near 100 and fail here.
    EXPECT_GE(downloaded.size(), (launcher.size() + 65535) / 65536);
    EXPECT_TRUE(std::ranges::is_sorted(downloaded));
    ASSERT_FALSE(downloaded.empty());
    // The download accounts for nine tenths of the launcher's progress; that the rest is finished
    // is told by LauncherUpdateDone, not by a fraction of 1.
    EXPECT_FLOAT_EQ(downloaded.back(), 0.9F);

    // A game build's install, which ends on 1.
    job("install-version", R"({"tag": "v2026.4.0"})");
    const auto installed = until<sm::VersionInstalled>(inbox);
    ASSERT_FALSE(last_of<sm::VersionInstalled>(installed)->error) << *last_of<sm::VersionInstalled>(installed)->error;
    const auto placed = fractions_of<sm::DownloadProgress>(installed);
    // One report more than there are chunks, for the step to 1 after the download: 129 chunks need
    // at least 130 messages.
    EXPECT_GE(placed.size(), (game.size() + 65535) / 65536 + 1);
    EXPECT_TRUE(std::ranges::is_sorted(placed));
    ASSERT_FALSE(placed.empty());
    EXPECT_FLOAT_EQ(placed.back(), 1.0F);
}

// The community links as the repository publishes them, taken field by field
// over the built-in ones; a failing fetch leaves the built-in ones. The side
// list's call answers with what the job took, so the window opens those.
TEST_F(ReleaseJobs, TheLinksJobTakesThePublishedLinksAndAFailureKeepsTheBuiltInOnes) {
    const auto built_in = community_links::Links::built_in();
    struct Case {
        const char* name;
        int status;
        std::string website;
        std::string discord;
    };
    // The published discord link is blank and counts as given, so it replaces the built-in one
    // with an empty link. The failing case serves the same body with status 500 and runs second,
    // so it must use neither that body nor the links taken in the first case.
    const Case cases[] = {
        {"published", 200, "https://example.org/torvane", ""},
        {"failing", 500, built_in.website, built_in.discord},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        github.put_main_file(http_agent::launcher_repository(), "launcher/links.json",
                             R"({"discord": " ", "website": "https://example.org/torvane"})", c.status);
        job("community-links");
        const auto messages = until<sm::CommunityLinks>(inbox);
        const auto* links = last_of<sm::CommunityLinks>(messages);
        ASSERT_TRUE(links);
        EXPECT_EQ(links->website, c.website);
        EXPECT_EQ(links->discord, c.discord);
        // The published file has no `official_server`, and a missing field leaves the built-in
        // value even when the fetch succeeds.
        EXPECT_EQ(links->official_server, built_in.official_server);
        std::string reply;
        ASSERT_TRUE(start.call(start.program, "side-list", "{}", 2, keep, &reply)) << reply;
        auto state = json::parse(reply).value();
        EXPECT_EQ(state.find("links")->find("website")->as_string()->view(), c.website);
    }
}

// The window asks the program whether an update moves the selection: the
// update route's own rule answers, so a tag only named like a Nightly stays.
TEST_F(ReleaseJobs, TheSelectionRuleOfUpdatesIsTheProgramsOwn) {
    struct Case {
        const char* request;
        bool follows;
    };
    // In order: nothing selected follows; the first of the installed versions follows; an older
    // one stays; an installed `nightly` without a date stays; a dated Nightly that is not among
    // the installed versions follows.
    const Case cases[] = {
        {R"({"installed": ["v2", "v1"]})", true},
        {R"({"selected": "v2", "installed": ["v2", "v1"]})", true},
        {R"({"selected": "v1", "installed": ["v2", "v1"]})", false},
        {R"({"selected": "nightly", "installed": ["v2", "nightly"]})", false},
        {R"({"selected": "nightly-2026-01-02", "installed": ["v2"]})", true},
    };
    for (const auto& c : cases) {
        std::string reply;
        const std::string request = c.request;
        ASSERT_TRUE(start.call(start.program, "selection-follows-update", request.data(), request.size(), keep, &reply))
            << reply;
        EXPECT_EQ(*json::parse(reply).value().find("follows")->as_bool(), c.follows) << c.request;
    }
}

// As the window opens: the live count from the telemetry service and the
// official server's players, whose address the community links give, each
// posted as the newest count; a server that does not answer posts none.
TEST_F(ReleaseJobs, ThePollersPostTheCountsAndPingTheServerTheLinksName) {
    support::FakeHttp service;
    service.route("GET", "/v1/live", support::Reply{.body = R"({"playing":42})"});
    env.set("TORVANE_TELEMETRY_URL", service.url());
    // The spaces around the address must be trimmed off, as the check after the job shows. Nothing
    // is expected to listen on port 1 of this machine, so the ping gets no answer.
    github.put_main_file(http_agent::launcher_repository(), "launcher/links.json",
                         R"({"official_server": " 127.0.0.1:1 "})");
    job("community-links");
    (void)until<sm::CommunityLinks>(inbox);
    EXPECT_EQ(telemetry::status_server_address()->get(), "127.0.0.1:1");

    // Started only after the links job has ended, because the server to ping is the address that
    // job stored.
    job("telemetry-start");
    std::vector<sm::JobMessage> seen;
    // The two counts may come in either order. The first round waits for LiveCount; if the
    // players' message came before it, both are in that batch and the loop ends. If not, the
    // second round waits for the players. The batches are joined in `seen` because each until()
    // empties the inbox.
    for (int round = 0; round < 2 && !(last_of<sm::LiveCount>(seen) && last_of<sm::OfficialServerPlayers>(seen)); ++round) {
        auto got = last_of<sm::LiveCount>(seen) ? until<sm::OfficialServerPlayers>(inbox) : until<sm::LiveCount>(inbox);
        seen.insert(seen.end(), got.begin(), got.end());
    }
    const auto* live = last_of<sm::LiveCount>(seen);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->playing, 42u);
    const auto* official = last_of<sm::OfficialServerPlayers>(seen);
    ASSERT_TRUE(official);
    // The message itself must come, with no number in it: an unanswered ping is reported as
    // unknown, not as zero players.
    EXPECT_EQ(official->online, std::nullopt);
}

}  // namespace
