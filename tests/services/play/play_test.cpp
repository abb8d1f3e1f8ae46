// The play service's client command and its prepared starts, over a data root
// with a prepared build and an offline name.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "content/installed.hpp"
#include "content/registry_client.hpp"
#include "game_builds/game_builds.hpp"
#include "platform/constants.hpp"
#include "platform/files.hpp"
#include "i18n/i18n.hpp"
#include "play/play.hpp"
#include "run_context/launcher_facts.hpp"
#include "settings/settings.hpp"
#include "shared_enums/shared_enums.hpp"
#include "support/fake_registry.hpp"
#include "support/overrides.hpp"
#include "support/prepared_build.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
using run_context::EnvironmentChange;

namespace {

// Parent folders are created first, so a test can name a deep path without preparing it. With the
// default text the file is empty, which is enough where its presence is what counts, as for the
// installed marker.
void put(const fs::path& path, std::string_view text = "") {
    fs::create_directories(path.parent_path());
    platform::write_atomically(path, text).value();
}

// The fixture for these tests: one installed build, v2026.1.1, in a temporary data root, and a
// session that can play. Members are initialised in the order they are declared, and folders,
// version, resources and session are built from earlier ones, so dir has to stay first. A fresh
// fixture is made for each test, so the warnings and the counter start empty.
class Play : public ::testing::Test {
protected:
    support::TempDir dir;
    support::ScopedEnv env{{"TORVANE_NO_KEYCHAIN", "1"}};
    run_context::Folders folders{nullptr, {dir / "launcher", dir / "game"}};
    fs::path version = folders.version("v2026.1.1");
    // The folder expected when the build's research-lock.json names no Minecraft version, as with
    // the "{}" that prepare() writes. A lock that names 27.1 leads to a sibling folder 27.1
    // instead.
    fs::path resources = version / ".local/torvane-client/26.3";
    run_context::LauncherFacts facts{"/opt/torvane/torvane-launcher", false, "x86_64"};
    std::vector<std::string> warnings;
    // Collects lines in the order they are told, so tests can compare both the wording and the
    // sequence. It captures this, as forget does, so neither may be called after the fixture is
    // gone.
    play::Lines warn = [this](std::string_view line) { warnings.emplace_back(line); };
    int removed_sessions = 0;
    // Stands in for removing the session files and counts the calls. Tests use the count to see
    // that a refused start gives back the session it was handed.
    std::function<void()> forget = [this] { ++removed_sessions; };
    play::Session session{{{"TORVANE_ACCOUNT_SESSIONS", "extra"}}, dir / "session-1.json", {}, false, {}};

    // Makes the build installed but not prepared: the marker and the client program are there,
    // both empty, and no resources. A test that needs a start to succeed calls prepare() as well.
    // The resources state is held outside the fixture, so it is dropped before and after each
    // test, or one test's finding could answer for the next one's folder.
    void SetUp() override {
        put(version / game_builds::installed_marker);
        put(version / platform::client_program);
        game_builds::forget_resources_state();
    }
    void TearDown() override { game_builds::forget_resources_state(); }
    // Fills in what a start looks for: the resource list, a lock without a version and the
    // resource groups. Tests of a missing part call this first and then delete one file, so that
    // the deleted file is the one difference.
    void prepare() {
        put(resources / "torvane-resources.json", "[]");
        put(version / "research-lock.json", "{}");
        support::put_resource_groups(resources);
    }
    // Registers one offline name and selects it, with no signed-in account. The doubled braces are
    // literal braces for fmt, and {0} is used twice so that the listed and the selected name
    // agree. The name goes into the JSON unescaped, so it must not contain a quote or a backslash.
    void offline(std::string_view name) {
        put(dir / "launcher/accounts.json",
            fmt::format(R"({{"accounts": [], "selected": null, "offline": ["{0}"], "offline_selected": "{0}"}})", name));
    }
    // Sends both notes and progress into warnings, so one list shows everything a start says. The
    // facts are read when this is called: a test that changes them, such as the host, must do so
    // before it asks for the context.
    play::Context context() const {
        return play::Context{.folders = folders, .note = warn, .progress = [this](const base::ProgressReport& r) { warn(r.text); }, .facts = facts};
    }
};

// The last n words, or the whole list when it is shorter. Without the min, a list of 3 words asked
// for 5 would step before its beginning. The cast is there because iterator offsets are signed.
std::vector<std::string> tail(const std::vector<std::string>& words, std::size_t n) {
    return {words.end() - static_cast<long>(std::min(n, words.size())), words.end()};
}

}  // namespace

// The saved arguments are split as a shell would: --fps 'a b' c becomes the three words --fps, "a
// b" and c, with the quotes gone. They come after the launcher's own options.
TEST_F(Play, ClientCommandAddsTheSessionThenTheGameArguments) {
    prepare();
    settings::Settings s;
    s.game_args = "--fps 'a b' c";
    settings::save_settings(folders, s).value();
    // A problem does not stop a start for which no account was named (the false below). It becomes
    // a "Playing offline" line, and the session file is still passed because the session has one.
    session.problem = "This account has no Minecraft profile yet.";
    session.notice = "the keychain notice";
    const auto command = play::client_command(folders, "v2026.1.1", std::optional(session), false, forget, facts, warn).value();
    EXPECT_EQ(command.arguments, (std::vector<std::string>{"--resources", resources.string(), "--session-file",
                                                           (dir / "session-1.json").string(), "--fps", "a b", "c"}));
    // The session's variables are added at the end of the environment, so back() finds the one
    // given in the fixture.
    EXPECT_EQ(command.environment.back(), (EnvironmentChange{"TORVANE_ACCOUNT_SESSIONS", "extra"}));
    EXPECT_EQ(command.value_of("TORVANE_ACCOUNT_SESSIONS"), "extra");
    EXPECT_EQ(warnings, (std::vector<std::string>{"Playing offline: This account has no Minecraft profile yet.",
                                                  "the keychain notice"}));
}

// Who plays offline is named on the command's way out, before the keychain's
// notice; a caller that tells it apart gets the name alone, and the notes
// then hold only the notice.
TEST_F(Play, AnOfflineNameIsToldAsItsGameStarts) {
    prepare();
    // Without a session file the player has just the offline name, which is then what follows
    // "Playing offline:".
    session.session_file.reset();
    session.offline_name = "Steve";
    session.notice = "the keychain notice";
    ASSERT_TRUE(play::client_command(folders, "v2026.1.1", std::optional(session), false, forget, facts, warn));
    EXPECT_EQ(warnings, (std::vector<std::string>{"Playing offline: Steve", "the keychain notice"}));

    // The same session is used for a second command, so the first one's lines must go or they
    // would be compared again.
    warnings.clear();
    std::vector<std::string> told;
    ASSERT_TRUE(play::client_command(folders, "v2026.1.1", std::optional(session), false, forget, facts, warn,
                                     [&told](std::string_view name) { told.emplace_back(name); }));
    EXPECT_EQ(told, std::vector<std::string>{"Steve"});
    EXPECT_EQ(warnings, std::vector<std::string>{"the keychain notice"});
}

// A caller that shows the keychain's notice apart (the window, under Play)
// gets it alone; the notes keep the rest.
TEST_F(Play, TheKeychainsNoticeGoesWhereTheCallerShowsIt) {
    prepare();
    session.problem = "This account has no Minecraft profile yet.";
    session.notice = "the keychain notice";
    std::vector<std::string> told;
    // The nullptr takes the place of the callback for the offline name. The problem is still told
    // among the notes, as it is not the keychain's notice.
    ASSERT_TRUE(play::client_command(folders, "v2026.1.1", std::optional(session), false, forget, facts, warn, nullptr,
                                     [&told](std::string_view notice) { told.emplace_back(notice); }));
    EXPECT_EQ(told, std::vector<std::string>{"the keychain notice"});
    EXPECT_EQ(warnings, std::vector<std::string>{"Playing offline: This account has no Minecraft profile yet."});
}

TEST_F(Play, APreparedBuildLackingAPartGetsItFilledBeforeItsCommand) {
    // Home and data folders point into the temporary folder and the Minecraft override is unset,
    // so a Minecraft folder on the machine running the test is not found. If one were, the sounds
    // could be filled in from it and the expected line would not come.
    support::ScopedEnv home{{"HOME", dir.path().string()}, {"XDG_DATA_HOME", (dir / "data").string()},
                            {"XDG_CONFIG_HOME", (dir / "config").string()}, {"TORVANE_MINECRAFT_DIR", std::nullopt}};
    prepare();
    fs::remove(resources / "assets/minecraft/sounds.json");
    // The repair is tried on the way to the command, and its failure is a warning: the command is
    // still made without the sounds.
    ASSERT_TRUE(play::client_command(folders, "v2026.1.1", std::optional(session), false, forget, facts, warn));
    EXPECT_EQ(warnings, std::vector<std::string>{"v2026.1.1: The sounds not added: no Minecraft folder found"});
}

// The build's pin names the folder that is checked, repaired and passed to the game.
TEST_F(Play, APinnedBuildIsCheckedAndStartedOnItsOwnResources) {
    support::ScopedEnv home{{"HOME", dir.path().string()}, {"XDG_DATA_HOME", (dir / "data").string()},
                            {"XDG_CONFIG_HOME", (dir / "config").string()}, {"TORVANE_MINECRAFT_DIR", std::nullopt}};
    // prepare() is not called here, so the default 26.3 folder does not exist. A check that
    // ignored the lock would find nothing prepared and refuse the start.
    const fs::path pinned = version / ".local/torvane-client/27.1";
    put(version / "research-lock.json", R"({"minecraft": {"version": "27.1", "server_sha1": "5e"}})");
    put(pinned / "torvane-resources.json", "[]");
    support::put_resource_groups(pinned);
    fs::remove(pinned / "assets/minecraft/sounds.json");
    // A report in the build's own data output, with no copy among the pinned resources. The last
    // check of this test sees that making the command also put commands.json into the pinned
    // folder.
    put(version / ".local/datagen/out/reports/commands.json", "{}");
    const auto command =
        play::client_command(folders, "v2026.1.1", std::optional(session), false, forget, facts, warn).value();
    EXPECT_EQ(tail(command.arguments, 4), (std::vector<std::string>{"--resources", pinned.string(), "--session-file",
                                                                     (dir / "session-1.json").string()}));
    EXPECT_EQ(warnings, std::vector<std::string>{"v2026.1.1: The sounds not added: no Minecraft folder found"});
    EXPECT_TRUE(fs::is_regular_file(pinned / "commands.json"));
}

// Each refusal returns its message as an error in place of a command. The build is never prepared
// here, yet the first three calls are refused over who plays, so that question is answered before
// the build's resources are looked at.
TEST_F(Play, ClientCommandRefusals) {
    EXPECT_EQ(play::client_command(folders, "v2026.1.1", std::optional<play::Session>(), false, forget, facts, warn)
                  .error()
                  .message(),
              "Enter a username under Account to play on Lumeric. Sign in with `torvane-launcher account sign-in`.");
    // The failure to find an account is handed in where the session would be. Its own sentence
    // comes first and the sign-in advice is added after it.
    EXPECT_EQ(play::client_command(folders, "v2026.1.1", base::fail("No account named ghost."), true, forget, facts, warn)
                  .error()
                  .message(),
              "No account named ghost. Sign in with `torvane-launcher account sign-in`.");
    {
        // The advice is the window's language; the first sentence stays as written.
        constexpr i18n::Language french = 1;
        // A copy, so the real catalogue can be put back once the replacement has been used.
        const std::string before(i18n::catalogue(french));
        i18n::testing::replace_catalogue(french, R"({"Sign in with `torvane-launcher account sign-in`.": "Connectez-vous."})");
        i18n::set_language(french);
        const auto refused =
            play::client_command(folders, "v2026.1.1", std::optional<play::Session>(), false, forget, facts, warn);
        // Language and catalogue are restored before the check, so later tests run in English
        // whatever the result is. The message was put together during the call and keeps its
        // French half.
        i18n::set_language(i18n::english);
        i18n::testing::replace_catalogue(french, before);
        EXPECT_EQ(refused.error().message(), "Enter a username under Account to play on Lumeric. Connectez-vous.");
    }

    // The version in the refusal is read from this lock, so the player is told to bring 27.1 and
    // not the default 26.3.
    put(version / "research-lock.json", R"({"minecraft":{"version":"27.1"}})");
    EXPECT_EQ(play::client_command(folders, "v2026.1.1", std::optional(session), false, forget, facts, warn).error().message(),
              "v2026.1.1 is not prepared yet. Prepare it first: `torvane-launcher prepare --version v2026.1.1` uses your "
              "own Minecraft 27.1, or downloads it from Mojang for the signed-in account.");
    // Of all the calls above, the last was the one given a session, so it is the one with
    // something to remove.
    EXPECT_EQ(removed_sessions, 1);
}

// The flag after the session says that the player named the account. With true, a session that
// carries a problem and no session file is refused; with false, the same session starts offline.
TEST_F(Play, ANamedAccountWhoseRenewalFailedRefusesTheStart) {
    prepare();
    struct Case {
        const char* problem;
        bool sign_in_needed;
        std::string error;
    };
    // The sign-in advice follows sign_in_needed and not the wording: a service that does not
    // answer gets no advice, since signing in again would not help.
    const Case cases[] = {
        {"Microsoft is not answering. Try again later.", false, "Microsoft is not answering. Try again later."},
        {"Alex is no longer signed in on this computer. Sign in again.", true,
         "Alex is no longer signed in on this computer. Sign in again. Sign in with `torvane-launcher account sign-in`."},
    };
    for (const auto& c : cases) {
        session = play::Session{{{"TORVANE_ACCOUNT_SESSIONS", "extra"}}, std::nullopt, c.problem, c.sign_in_needed, {}};
        // The counter runs on over the cases, so each one compares with the value just before its
        // own call.
        const int before = removed_sessions;
        auto refused = play::client_command(folders, "v2026.1.1", std::optional(session), true, forget, facts, warn);
        ASSERT_FALSE(refused) << c.problem;
        EXPECT_EQ(refused.error().message(), c.error);
        EXPECT_EQ(removed_sessions, before + 1) << "the other players' session files go again";
        // Without a named account the game still starts, and says why it plays offline.
        EXPECT_TRUE(play::client_command(folders, "v2026.1.1", std::optional(session), false, forget, facts, warn))
            << c.problem;
    }
    // The first line told belongs to the first case's offline start. The refusal before it gave
    // its reason as the error and put no other line ahead.
    EXPECT_EQ(warnings.front(), "Playing offline: Microsoft is not answering. Try again later.");
}

// Two things are wrong at once: the client program is an empty file, whose architecture reads as
// Unknown, and no account or offline name exists. The message shows which check runs first; in the
// other order it would ask for a username.
TEST_F(Play, TheArchitectureCheckComesBeforeWhoPlays) {
    prepare();
    settings::Settings s;
    s.game_architecture = shared_enums::GameArchitecture::Arm64;
    settings::save_settings(folders, s).value();
    facts.host = "aarch64";
    // Nobody to play as: the build's refusal is the one told.
    auto refused = play::prepare(context(), {});
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().message().starts_with("This version has a Unknown game build")) << refused.error().message();
}

// The player's and the agent's starts put the same choices in the order each
// has always had; only the player's start names the offline player.
TEST_F(Play, PlayerAndAgentStartWordsInTheirOwnOrder) {
    // The cases share one prepared build and one offline player, so the order of the words depends
    // on the request alone.
    prepare();
    offline("Steve");
    struct Case {
        const char* what;
        play::Request request;
        std::vector<std::string> tail;
    };
    const std::vector<std::string> extra = {"--x", "y"};
    // A join code loses its space: "abcd efgh" becomes friend:abcdefgh. For the player the server
    // comes first and --name last, after the extra arguments. For the agent the control words
    // lead, the server follows --offscreen, and the true in AgentStart is what adds --offscreen.
    const Case cases[] = {
        {"player",
         {.world = "W", .creative = true, .join = "abcd efgh", .arguments = extra},
         {"--server", "friend:abcdefgh", "--world", "W", "--creative", "--x", "y", "--name", "Steve"}},
        {"player server",
         {.creative = true, .server = "play.example.org:25570", .arguments = extra},
         {"--server", "play.example.org:25570", "--creative", "--x", "y", "--name", "Steve"}},
        {"agent",
         {.world = "W", .creative = true, .join = "abcd efgh", .arguments = extra,
          .agent = play::AgentStart{{"--control-socket", "c.json"}, true}},
         {"--control-socket", "c.json", "--world", "W", "--creative", "--offscreen", "--server", "friend:abcdefgh", "--x",
          "y"}},
    };
    for (const auto& c : cases) {
        auto prepared = play::prepare(context(), c.request);
        ASSERT_TRUE(prepared) << c.what << ": " << prepared.error().message();
        // Only as many words as the case lists are compared, so the resource and session options
        // in front need not be repeated in each case.
        EXPECT_EQ(tail(prepared->command.arguments, c.tail.size()), c.tail) << c.what;
        EXPECT_EQ(prepared->tag, "v2026.1.1");
        EXPECT_EQ(prepared->instance.id, "torvane");
        EXPECT_FALSE(prepared->command.value_of("INST_ID")) << "the hook variables join the command when it starts";
        // The variables for the hooks travel in a list of their own, beside the command, until the
        // game is started.
        EXPECT_EQ(std::ranges::find(prepared->hooks, std::pair<std::string, std::string>{"INST_ID", "torvane"}) !=
                      prepared->hooks.end(),
                  true);
    }
}

// An agent's start plays an installed registry modpack in its own home, as the
// player's does.
TEST_F(Play, AnAgentPlaysAnInstalledModpackInItsHome) {
    prepare();
    offline("Steve");
    // The pack's folder and id are in lower case while the request below says "Cove", the name in
    // pack.json. The pack has no home folder yet; preparing the start makes it.
    const fs::path pack = dir / "game/torvane-packs/cove";
    put(pack / "pack.json", R"({"id":"cove","name":"Cove","version":"1","sha256":"00","mods":[]})");
    put(dir / "game/options.txt", "fov:80\n");
    auto prepared = play::prepare(context(), {.instance = "Cove", .agent = play::AgentStart{}});
    ASSERT_TRUE(prepared) << prepared.error().message();
    EXPECT_EQ(prepared->command.value_of("TORVANE_HOME"), (pack / "home").string());
    // The working folder and TORVANE_HOME must name the same place, or files written relative to
    // the one would be missed by the other.
    EXPECT_EQ(prepared->command.folder, pack / "home");
    // The player's options from the shared game folder are carried into the new home, so the pack
    // starts with the same field of view.
    EXPECT_EQ(*platform::read_bytes(pack / "home/options.txt"), "fov:80\n");
}

// Every launch of one run checks for revoked content against the run's one
// registry index, so the index the first launch downloaded serves the next.
TEST_F(Play, TheLaunchesOfOneRunShareTheRegistryIndex) {
    prepare();
    offline("Steve");
    support::FakeRegistry registry;
    registry.set_index(registry_fixture::index_text(registry_fixture::index({registry_fixture::project("ore", "mod")})));
    // The index address is a made-up host, and the override file sends everything under it to the
    // local fake server. The registry is declared before these variables, so it outlives them.
    support::ScopedEnv remote{
        {"TORVANE_MOD_INDEX", "https://registry.test/index.json"},
        {"TORVANE_ENDPOINT_OVERRIDES",
         support::write_endpoint_overrides(dir.path(), {{"https://registry.test/", registry.http.url("/")}}).string()}};
    // An installed mod that the index also lists gives the launch something to check for
    // revocation.
    installed::Entry ore;
    ore.source = shared_enums::SourceId::Torvane;
    ore.project = "ore";
    ore.title = "Ore";
    ore.kind = installed::Kind::Mod;
    ore.file = "mods/ore.tvmod";
    ASSERT_TRUE(content::write_installed_entries(std::vector{ore}, folders.game_home()));

    auto run = context();
    // The slots that hold the index belong to the run and not to a single launch. They are set
    // before prepare() so that the launch fills these.
    run.registry = play::run_registry();
    // A second view of the same slots with no HTTP client, so it cannot download anything. An
    // index seen through it must have been put there by the launch.
    const content::Registry kept({.http = nullptr, .game_home = folders.game_home(), .api_level = {}, .slots = run.registry.get()});
    ASSERT_TRUE(play::prepare(run, {}));
    // The check runs beside the start: its index lands in the run's slot.
    for (int waited = 0; !kept.cached_index() && waited < 3000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Has to be an ASSERT, as the next line reads through the pointer. The wait above gives up
    // after 3000 rounds of 10 ms, about 30 seconds.
    ASSERT_NE(kept.cached_index(), nullptr) << "the launch loaded an index of its own";
    EXPECT_EQ(kept.cached_index()->projects[0].id, "ore");
    EXPECT_EQ(registry.http.count("/index.json"), 1u);
}
