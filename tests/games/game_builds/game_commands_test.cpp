/*
 * Checks how the commands that start the client and the dedicated server are put together, and
 * when a build counts as prepared. The fixture lays out an installed build in a temporary folder,
 * and a test calls prepare() when it also needs the resources. Some command builders act on the
 * disk too: the client's makes the game folder, and the server's records the agreement to the
 * EULA. The later tests cover resources copied before a reboot, friend codes and a pinned version
 * that points out of the build.
 */
#include <gtest/gtest.h>

#include "game_builds/game_builds.hpp"
#include "platform/constants.hpp"
#include "platform/files.hpp"
#include "settings/settings.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-prepare/archive.hpp"
#include "torvane-prepare/stage.hpp"
#include "torvane-prepare/unflushed_copy.hpp"

namespace fs = std::filesystem;
using namespace game_builds;
using namespace run_context;

namespace {

void put(const fs::path& path, std::string_view text = "") {
    fs::create_directories(path.parent_path());
    platform::write_atomically(path, text).value();
}

// Builds all paths from dir, so dir comes first and resources follows version. The build starts
// out installed but not prepared.
class Commands : public ::testing::Test {
protected:
    support::TempDir dir;
    Folders folders{nullptr, {dir / "launcher", dir / "game"}};
    fs::path version = folders.version("v2026.1.1");
    fs::path resources = version / ".local/torvane-client/26.3";
    LauncherFacts facts{"/opt/torvane/torvane-launcher", false, "x86_64"};

    // What is remembered about resources outlives a single test, so it is forgotten both before
    // and after each one. Otherwise a test could see the state left by another.
    void SetUp() override {
        put(version / installed_marker);
        forget_resources_state();
    }
    void TearDown() override { forget_resources_state(); }
    // This file alone makes the build count as prepared for the server command below.
    void prepare() { put(resources / "torvane-resources.json", "[]"); }
};

}  // namespace

TEST_F(Commands, ClientCommandEnvironmentInOrder) {
    const ChildCommand command = client_command(folders, "v2026.1.1", facts, resources);
    EXPECT_EQ(command.program, version / platform::client_program);
    EXPECT_EQ(command.folder, folders.game_home());
    // The folder was not made by the test: building the command creates it, so the client can
    // start in it.
    EXPECT_TRUE(fs::is_directory(folders.game_home()));
    EXPECT_EQ(command.arguments, (std::vector<std::string>{"--resources", resources.string()}));
    // The comparison covers the order as well as the values. The last two entries must stay last,
    // because the check below cuts them off by position.
    const std::vector<EnvironmentChange> expected = {
        {"TORVANE_WINDOWS_RUNTIME_SOURCE", version.string()},
        {"LIBGL_ALWAYS_SOFTWARE", std::nullopt},
        {"GALLIUM_DRIVER", std::nullopt},
        {"WEBKIT_DISABLE_DMABUF_RENDERER", std::nullopt},
        {"WEBKIT_DISABLE_COMPOSITING_MODE", std::nullopt},
        {"TORVANE_HOME", folders.game_home().string()},
        {"TORVANE_ACCOUNT_SESSIONS", std::nullopt},
        {"TORVANE_LAUNCHER_EXE", "/opt/torvane/torvane-launcher"},
        {"PIPEWIRE_PROPS", R"({ application.name = "Torvane" media.role = "Game" })"},
    };
    EXPECT_EQ(command.environment, expected);
    EXPECT_EQ(pipewire_props.size(), 52u);

    // Without a launcher path and with the flag set, TORVANE_LAUNCHER_EXE and PIPEWIRE_PROPS are
    // left out, so seven of the nine entries remain.
    const LauncherFacts inherited{std::nullopt, true, "x86_64"};
    const auto bare = client_command(folders, "v2026.1.1", inherited, resources);
    EXPECT_EQ(bare.environment, std::vector<EnvironmentChange>(expected.begin(), expected.end() - 2));
}

TEST_F(Commands, DedicatedServer) {
    const fs::path server = dir / "servers" / "one";
    // The missing preparation is reported even though the agreement was given.
    EXPECT_TRUE(dedicated_server_command(folders, "v2026.1.1", server, true, "x86_64").error().message().starts_with(
        "v2026.1.1 is not prepared yet."));
    prepare();
    EXPECT_EQ(dedicated_server_command(folders, "v2026.1.1", server, false, "x86_64").error().message(),
              "Running a server needs your agreement to the Minecraft EULA (https://aka.ms/MinecraftEULA). Accept it to "
              "continue.");
    // A refusal leaves no trace: the server's folder is not even created.
    EXPECT_FALSE(fs::exists(server));
    const auto command = dedicated_server_command(folders, "v2026.1.1", server, true, "x86_64").value();
    // The agreement is written to the server's folder while the command is built, before anything
    // runs.
    EXPECT_TRUE(server_eula_accepted(server));
    EXPECT_EQ(command.folder, server);
    EXPECT_EQ(command.arguments,
              (std::vector<std::string>{"--resources", resources.string(), "--dedicated", "--nogui"}));
    EXPECT_TRUE(command.environment.empty());
    // Accepted once, later starts need no flag.
    EXPECT_TRUE(dedicated_server_command(folders, "v2026.1.1", server, false, "x86_64"));

    // Spaces and the carriage return around a line are ignored, and an accepting line counts even
    // after one that says false.
    put(server / "eula.txt", "eula=false\n  eula=true  \r\n");
    EXPECT_TRUE(server_eula_accepted(server));
    // The value is compared exactly, so capital letters do not count as agreement.
    put(server / "eula.txt", "eula=TRUE\n");
    EXPECT_FALSE(server_eula_accepted(server));
}

// The first copy's files were not flushed: after another boot the launch
// checks them against the jar before the game reads them.
TEST_F(Commands, AFolderCopiedBeforeTheLastBootIsCheckedBeforeItIsUsed) {
    namespace prep = torvane_prepare;
    const fs::path jar_file = dir / "client.jar";
    put(jar_file, support::write_zip({{"assets/a.png", "aaaa"}}));
    const fs::path local = version / ".local";
    prepare();
    // The copy records its stamps in the build's .local folder, the same folder that holds the
    // note about unflushed files used further down.
    ASSERT_TRUE(prep::copy_client_resources(**prep::Archive::open(jar_file), resources, nullptr,
                                            local / prep::client_copy_stamps_name));
    // Four zero bytes have the same length as "aaaa", so the damage cannot be found by comparing
    // sizes.
    put(resources / "assets/a.png", std::string(4, '\0'));
    ASSERT_TRUE(require_prepared_version(folders, "v2026.1.1")) << "the same boot trusts the copy";
    EXPECT_EQ(support::read_file(resources / "assets/a.png"), std::string(4, '\0'));

    // Rewriting the note with a different boot name stands in for a reboot. It also names the jar
    // to check against and the folder to check.
    ASSERT_TRUE(prep::write_unflushed_note(local / prep::unflushed_note_name, {"another boot", jar_file, resources}));
    // Without the jar the files cannot be checked, so the build is refused instead of being used
    // unchecked.
    fs::rename(jar_file, dir / "gone.jar");
    auto refused = require_prepared_version(folders, "v2026.1.1");
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().message().starts_with("v2026.1.1 is not prepared yet.")) << refused.error().message();
    fs::rename(dir / "gone.jar", jar_file);
    ASSERT_TRUE(require_prepared_version(folders, "v2026.1.1"));
    // With the jar back, the damaged file was restored from it. The note is gone as well, so the
    // check is not due again at the next launch.
    EXPECT_EQ(support::read_file(resources / "assets/a.png"), "aaaa");
    EXPECT_FALSE(fs::exists(local / prep::unflushed_note_name));
}

TEST_F(Commands, FriendJoinArguments) {
    ChildCommand command;
    auto refuse = [](std::string_view) -> base::Result<void> {
        return base::fail("The code has a typo: copy it again from your friend's message.");
    };
    // The check's own error is passed on and the command keeps its arguments as they were, so a
    // refused code leaves nothing half added.
    EXPECT_EQ(add_friend_join_args(command, "ABCD EFGH", refuse).error().message(),
              "The code has a typo: copy it again from your friend's message.");
    EXPECT_TRUE(command.arguments.empty());
    // The space and the tab are taken out, while upper and lower case stay as typed.
    ASSERT_TRUE(add_friend_join_args(command, "AbCd \tEfGh", [](std::string_view) -> base::Result<void> { return {}; }));
    EXPECT_EQ(command.arguments, (std::vector<std::string>{"--server", "friend:AbCdEfGh"}));
    // An ideographic space and a no-break space pasted between the groups are white space too.
    ChildCommand pasted;
    // The second of the two stands at the end of the code, so white space is removed there as well
    // as between the groups.
    ASSERT_TRUE(add_friend_join_args(pasted, "ABCD\u3000EFGH\u00a0", [](std::string_view) -> base::Result<void> { return {}; }));
    EXPECT_EQ(pasted.arguments, (std::vector<std::string>{"--server", "friend:ABCDEFGH"}));
}

// The pinned version names the prepared folder: one that climbs out of the
// build finds nothing prepared there and leaves what is there untouched.
TEST_F(Commands, APinThatLeadsOutOfTheBuildIsNeverPrepared) {
    // The pin is joined to .local/torvane-client: its four steps up pass .local, the build and the
    // versions folder and end in the launcher folder, so it names exactly this one. The file put
    // there makes it look prepared.
    const fs::path outside = folders.launcher_home() / "outside";
    put(outside / "torvane-resources.json", "[]");
    put(version / "research-lock.json",
        R"({"minecraft": {"version": "../../../../outside", "client_sha1": "a", "server_sha1": "b", "manifest_sha1": "c"}})");
    // A report the repair would copy into a prepared folder that lacks it.
    put(version / ".local/datagen/out/reports/registries.json", "{}");
    // A path with ".." in it resolves on disk only if the folders before it exist. Without this
    // one the pin would lead nowhere and the test would prove nothing.
    fs::create_directories(version / ".local/torvane-client");
    auto refused = require_prepared_version(folders, "v2026.1.1");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "Unsafe version identifier in lock file");
    EXPECT_FALSE(version_is_prepared(folders, "v2026.1.1"));
    // The cached state must not report the build as prepared either.
    EXPECT_FALSE(prepared_state_cache().state(version));
    repair_datagen_reports(folders.versions(), "v2026.1.1");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(outside)) names.push_back(entry.path().filename().string());
    // Only the file the test put there remains, so the repair did not copy registries.json through
    // the pin.
    EXPECT_EQ(names, std::vector<std::string>{"torvane-resources.json"});
}
