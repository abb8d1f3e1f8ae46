// `account` run as the built launcher: the offline names, looks and saved
// sign-ins in accounts.json and a real Secret Service.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/files.hpp"
#include "support/keyring.hpp"
#include "support/png.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
using support::Ran;

namespace {

// Runs the launcher as a child process in a throwaway set of folders and compares its exit code,
// output and error text with what a user should see. Each test builds its own Homes, and its runs
// share state only through the files there and, in two tests, a Secret Service session, so the
// order of runs within a test matters. Accounts get into accounts.json either through the command
// itself or through save_alex, which writes the file before the launcher starts. The file is then
// read back from disk to prove what was kept.
constexpr const char* alex_uuid = "0123456789abcdef0123456789abcdef";

// Members are initialised in declaration order, and env is built from dir, so dir has to stay
// first.
struct Homes {
    support::TempDir dir;
    std::map<std::string, std::string> env{{"HOME", (dir / "home").string()},
                                           {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
                                           {"TORVANE_HOME", (dir / "game").string()}};
    fs::path accounts() const { return dir / "launcher/accounts.json"; }
    // The extra variables are laid over a copy of env: a name in both takes the value from extra,
    // and the next run starts from the plain env again.
    Ran run(const std::vector<std::string>& args, std::map<std::string, std::string> extra = {}) const {
        auto all = env;
        for (auto& [k, v] : extra) all[k] = v;
        return support::run_program(support::launcher_path(), args, all);
    }
};

// An unreadable file comes back as "(missing)", so a comparison with real contents fails with a
// readable value.
std::string read(const fs::path& path) { return platform::read_bytes(path).value_or("(missing)"); }

// Has to return void because ASSERT_TRUE returns from the function it stands in; a failure
// therefore ends this helper and not the calling test. The doubled braces are how fmt writes a
// literal brace.
void save_alex(const Homes& homes) {
    fs::create_directories(homes.dir / "launcher");
    ASSERT_TRUE(platform::write_atomically(
        homes.accounts(), fmt::format(R"({{"accounts":[{{"uuid":"{}","name":"Alex"}}],"selected":"{}"}})", alex_uuid,
                                      alex_uuid)));
}

}  // namespace

TEST(AccountCommand, OfflineNamesWithoutAFile) {
    Homes homes;
    const std::map<std::string, std::string> no_keychain{{"TORVANE_NO_KEYCHAIN", ""}};
    auto empty = homes.run({"account"}, no_keychain);
    EXPECT_EQ(empty.exit_code, 0);
    EXPECT_EQ(empty.out,
              "No Microsoft account signed in: Play starts offline. Online servers need one: torvane-launcher account "
              "sign-in\n");
    // Listing accounts only reads: it must not leave an accounts.json behind where there was none.
    EXPECT_FALSE(fs::exists(homes.accounts()));

    // The spaces around the name are dropped: "  Steve_1 " is kept as "Steve_1".
    EXPECT_EQ(homes.run({"account", "offline", "  Steve_1 "}, no_keychain).out, "The game plays offline as Steve_1.\n");
    // Selecting ignores case and answers with the spelling that was saved, not the one typed.
    EXPECT_EQ(homes.run({"account", "select", "steve_1"}, no_keychain).out, "The game plays as Steve_1 (offline).\n");
    // Kept for the refused run below, which must leave the whole file as it is here.
    const auto saved = read(homes.accounts());
    EXPECT_NE(saved.find(R"("offline": [
    "Steve_1"
  ],)"), std::string::npos) << saved;

    // Two characters, one short of the lower limit of 3.
    auto refused = homes.run({"account", "offline", "ab"}, no_keychain);
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err, "error: ab: an offline name is 3 to 16 letters, digits or _\n");
    EXPECT_EQ(read(homes.accounts()), saved);

    auto unknown = homes.run({"account", "select", "Nobody"}, no_keychain);
    EXPECT_EQ(unknown.err, "error: No signed-in account Nobody. See `torvane-launcher account`.\n");
    // The star shows that the failed select of Nobody left Steve_1 selected.
    EXPECT_EQ(homes.run({"account", "list"}, no_keychain).out, "* Steve_1  offline\n");
    // Without a name, `offline` clears the selection but keeps the saved names, so the next
    // listing shows Steve_1 without its star.
    EXPECT_EQ(homes.run({"account", "offline"}, no_keychain).out, "The game plays offline, as the name it made up.\n");
    EXPECT_EQ(homes.run({"account"}, no_keychain).out,
              "  Steve_1  offline\nPlaying offline as the game's own name (`account select NAME` to switch).\n");
    auto forget = homes.run({"account", "forget-offline", "nobody"}, no_keychain);
    EXPECT_EQ(forget.err, "error: No offline name nobody.\n");
}

TEST(AccountCommand, SkinsAreCheckedAndKeptByteForByte) {
    Homes homes;
    const std::map<std::string, std::string> no_keychain{{"TORVANE_NO_KEYCHAIN", ""}};
    ASSERT_EQ(homes.run({"account", "offline", "Steve_1"}, no_keychain).exit_code, 0);
    // One picture per check: big has the wrong size, old has the accepted 64×32 size, and
    // photo.png is JPEG data under a PNG name, so a check of the extension alone would let it
    // through.
    const auto big = homes.dir / "big.png", old = homes.dir / "old.png", jpeg = homes.dir / "photo.png";
    ASSERT_TRUE(platform::write_atomically(big, support::png_bytes(128, 128)));
    ASSERT_TRUE(platform::write_atomically(old, support::png_bytes(64, 32)));
    // The length is given because the data holds zero bytes; building the string from the bare
    // literal would stop after the first 4 of the 11 bytes.
    ASSERT_TRUE(platform::write_atomically(jpeg, std::string("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11)));
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Each case breaks one rule while the rest of its command is valid. In the fourth, the cape
    // and the model are fine and only the skin file is missing, so the command must fail as a
    // whole and keep neither.
    const Case refused[] = {
        {{"account", "skin", "Steve_1", big.string()},
         "error: A skin is 64×64 (or the older 64×32) pixels; this one is 128×128.\n"},
        {{"account", "skin", "Steve_1", jpeg.string()}, "error: That isn't a PNG picture.\n"},
        {{"account", "skin", "Steve_1", "--model", "SLIM"}, "error: SLIM: say classic or slim\n"},
        {{"account", "skin", "Steve_1", "--cape", old.string(), "--model", "slim", (homes.dir / "none.png").string()},
         fmt::format("error: {}: No such file or directory (os error 2)\n", (homes.dir / "none.png").string())},
        {{"account", "skin", "Alex"}, "error: No offline name Alex: add it with `account offline Alex`.\n"},
    };
    // Taken after Steve_1 was added and compared after the last case, so a change made by any
    // refused command shows up.
    const auto before = read(homes.accounts());
    for (const auto& c : refused) {
        auto ran = homes.run(c.args, no_keychain);
        EXPECT_EQ(ran.exit_code, 1);
        EXPECT_EQ(ran.err, c.err);
    }
    EXPECT_EQ(read(homes.accounts()), before);
    EXPECT_FALSE(fs::exists(homes.dir / "launcher/skins/steve_1.png"));

    auto stored = homes.run({"account", "skin", "steve_1", old.string(), "--model", "slim"}, no_keychain);
    EXPECT_EQ(stored.out, "Steve_1: skin kept (slim arms), cape none\n") << stored.err;
    // The picture is stored under the lower-case name, and the 64×32 file is kept as it is, not
    // redrawn as 64×64.
    EXPECT_EQ(read(homes.dir / "launcher/skins/steve_1.png"), read(old));
    // Dropping the skin leaves the arm model alone: "slim" is still there from the run before.
    EXPECT_EQ(homes.run({"--json", "account", "skin", "STEVE_1", "--no-skin"}, no_keychain).out,
              "{\n  \"name\": \"Steve_1\",\n  \"skin\": false,\n  \"cape\": false,\n  \"model\": \"slim\"\n}\n");

    // The name is matched without regard to case, but this answer repeats it as typed.
    EXPECT_EQ(homes.run({"account", "forget-offline", "STEVE_1"}, no_keychain).out,
              "Forgot the offline name STEVE_1.\n");
    EXPECT_FALSE(fs::exists(homes.dir / "launcher/skins/steve_1.png"));
}

TEST(AccountCommand, WithoutAKeychainTheListWarns) {
    Homes homes;
    save_alex(homes);
    // Alex is in accounts.json but the sign-in secrets can't be read, so the account is still
    // listed on standard output, while the reason goes to standard error.
    auto ran = homes.run({"account"}, {{"TORVANE_NO_KEYCHAIN", ""}});
    EXPECT_EQ(ran.out, fmt::format("* Alex  {}  Sign in again\n", alex_uuid));
    EXPECT_TRUE(ran.err.ends_with("The keychain said: TORVANE_NO_KEYCHAIN is set.\n")) << ran.err;
}

TEST(AccountCommand, SavedSignInsInTheSecretServiceAndSigningOut) {
    support::KeyringSession keyring;
    Homes homes;
    save_alex(homes);
    // The expiry lies 86400 seconds, one day, ahead of the current time, so the Minecraft token is
    // still valid when the launcher reads it and the account can be listed as ready.
    const auto secrets = fmt::format(
        R"({{"refresh_token":"r","sign_in_required":false,"minecraft_token":"m","minecraft_expires_at":{},"xuid":null}})",
        std::time(nullptr) + 86400);
    // The service and account attributes are the key the launcher finds the secret by, so they
    // have to match its own; the lookup after signing out uses the same pair.
    auto stored = keyring.secret_tool({"store", "--label=test", "service", "dev.torvane.launcher", "account", alex_uuid},
                                      secrets);
    ASSERT_EQ(stored.exit_code, 0) << stored.err;

    auto listed = homes.run({"--json", "account"}, keyring.environment());
    EXPECT_EQ(listed.exit_code, 0) << listed.err;
    EXPECT_NE(listed.out.find(R"("state": "ready")"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find(R"("selected": true)"), std::string::npos) << listed.out;
    EXPECT_EQ(listed.err, "");

    auto signed_out = homes.run({"account", "sign-out", "alex"}, keyring.environment());
    EXPECT_EQ(signed_out.out, "Signed out Alex.\n") << signed_out.err;
    // secret_tool exits with 1 when nothing matches, so this shows that signing out removed the
    // secret as well as the entry in accounts.json.
    EXPECT_EQ(keyring.secret_tool({"lookup", "service", "dev.torvane.launcher", "account", alex_uuid}).exit_code, 1);
    EXPECT_EQ(read(homes.accounts()), "{\n  \"accounts\": [],\n  \"selected\": null\n}\n");
}

TEST(AccountCommand, AnotherAccountOperationMakesTheListSayRetry) {
    support::KeyringSession keyring;
    Homes homes;
    save_alex(homes);
    // O_CREAT is needed because save_alex makes only the folder and accounts.json, so the lock
    // file may not exist yet.
    const int other = ::open((homes.dir / "launcher/account-session.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    // LOCK_NB makes the test fail at once, not hang, if something else already holds the lock.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    // The launcher is another process, so this flock holds it off.
    auto listed = homes.run({"--json", "account"}, keyring.environment());
    ::close(other);
    EXPECT_NE(listed.out.find(R"("state": "retry")"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("Another account operation is running. Try again in a moment."), std::string::npos);
}
