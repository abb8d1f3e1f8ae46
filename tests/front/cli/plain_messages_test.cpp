// What a newcomer reads when something is refused or missing: plain
// sentences that say what failed, why and what to do.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "process.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"

namespace {

namespace fs = std::filesystem;
using cli_test::run_launcher;
using support::Ran;

// One home kept across runs, as a player's is.
struct Home {
    support::TempDir dir;
    fs::path launcher = dir / "launcher";
    fs::path game = dir / "game";
    Ran run(const std::vector<std::string>& args, std::map<std::string, std::string> env = {}) const {
        env.insert({{"HOME", dir.path().string()},
                    {"TORVANE_HOME", game.string()},
                    {"TORVANE_LAUNCHER_HOME", launcher.string()}});
        return support::run_program(support::launcher_path(), args, env);
    }
};

void put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(platform::write_atomically(file, text));
}
std::string read(const fs::path& file) { return platform::read_text(file).value_or("(none)"); }

TEST(PlainMessages, AdviceToInstallOnlyWhereThisBuildCanInstall) {
    const auto without_keys = run_launcher({"play"});
    EXPECT_EQ(without_keys.exit_code, 1);
    EXPECT_EQ(without_keys.err,
              "error: No version is installed yet, and this build can't install Torvane releases: it has no release "
              "key built in to check them. A launcher from Torvane's own releases can install them.\n");
    // Any usable key: the install could then check a release.
    const auto with_keys =
        run_launcher({"play"}, {{"TORVANE_TEST_RELEASE_KEYS", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="}});
    EXPECT_EQ(with_keys.err, "error: No version is installed yet. Run `torvane-launcher install latest` to get one.\n");
}

// Each record that can't be read is named on the first read with where its
// copy is, and kept under a name of its own before a save writes over it.
TEST(PlainMessages, RecordsThatCannotBeReadAreNamedAndKept) {
    Home h;
    const std::string instances = R"({"instances": {"javi": {"name": "Javi")";
    const std::string settings = R"({"proxy": "http://proxy.lan:8080", "game_args": "-Xss4M)";
    const std::string accounts = "not json";
    put(h.launcher / "instances.json", instances);
    put(h.launcher / "settings.json", settings);
    put(h.launcher / "accounts.json", accounts);
    fs::create_directories(h.game / "instances" / "javi");
    const auto said = [](const fs::path& file, std::string_view consequence) {
        return "Torvane: " + file.string() + " could not be read, so " + std::string(consequence) + "; it is kept as " +
               file.string() + ".broken.\n";
    };
    const std::string settings_line =
        said(h.launcher / "settings.json", "the settings are the defaults until they are set again");

    const Ran listed = h.run({"instance", "list"});
    EXPECT_EQ(listed.exit_code, 0);
    EXPECT_NE(listed.out.find("  javi (javi)\n"), std::string::npos) << listed.out;
    EXPECT_NE(listed.err.find(said(h.launcher / "instances.json",
                                   "the instances are listed from their folders, without their names, versions and "
                                   "settings")),
              std::string::npos)
        << listed.err;
    EXPECT_NE(listed.err.find(settings_line), std::string::npos) << listed.err;
    const Ran shown = h.run({"account"});
    EXPECT_NE(shown.err.find(said(h.launcher / "accounts.json",
                                  "no accounts or offline names are known until they are added again")),
              std::string::npos)
        << shown.err;
    EXPECT_EQ(read(h.launcher / "instances.json.broken"), instances);
    EXPECT_EQ(read(h.launcher / "settings.json.broken"), settings);
    EXPECT_EQ(read(h.launcher / "accounts.json.broken"), accounts);

    // Saves replace the broken files; their copies stay. A second breakage
    // gets a name of its own.
    EXPECT_EQ(h.run({"settings", "keep-versions", "3"}).exit_code, 0);
    EXPECT_EQ(h.run({"account", "offline", "Steve"}).exit_code, 0);
    const Ran clean = h.run({"settings"});
    EXPECT_EQ(clean.err.find("could not be read"), std::string::npos) << clean.err;
    put(h.launcher / "settings.json", "{");
    const Ran again = h.run({"settings"});
    EXPECT_NE(again.err.find(h.launcher.string() + "/settings.json.broken-2."), std::string::npos) << again.err;
    EXPECT_EQ(read(h.launcher / "settings.json.broken"), settings);
    EXPECT_EQ(read(h.launcher / "settings.json.broken-2"), "{");
    EXPECT_EQ(read(h.launcher / "accounts.json.broken"), accounts);
}

// A port on 127.0.0.1 that takes connections and never answers them (the
// kernel completes them; nobody reads), or, once closed, refuses them.
class SilentPort {
public:
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(fd_, 16), 0);
        socklen_t size = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~SilentPort() { close(); }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// What failed, why and what to do, with a path's own words from the system
// where a file is missing, and no words of the libraries underneath.
TEST(PlainMessages, FailuresSayWhatFailedWhyAndWhatToDo) {
    Home h;
    const fs::path missing = h.dir / "nowhere" / "pack.mrpack", bad = h.dir / "bad.mrpack";
    put(bad, "not a zip");
    put(h.launcher / "instances.json", R"({"instances": {"javi": {"name": "Javi", "java": {"minecraft": "1.21.4"}}}})");
    fs::create_directories(h.game / "instances" / "javi");
    SilentPort refusing;
    refusing.close();
    const auto overrides = support::write_endpoint_overrides(h.dir.path(), {{"https://meta.fabricmc.net/", refusing.url()}});
    const std::string gone = ": No such file or directory (os error 2)";
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        // A picture that is not there is named with the system's words alone.
        {{"account", "skin", "Steve", "/nonexistent.png"}, "/nonexistent.png" + gone},
        // A modpack's path leads its reader's words, as every error of the port does.
        {{"modpack", "import", bad.string()}, bad.string() + ": Not a zip archive"},
        {{"modpack", "import", missing.string()}, missing.string() + gone},
        {{"instance", "import", missing.string()}, "pack.mrpack is not a zip file that can be read."},
        {{"instance", "import", bad.string()}, "bad.mrpack is not a zip file that can be read."},
        {{"instance", "loader", "--list", "javi", "fabric"},
         "meta.fabricmc.net could not be reached: is this computer offline, or is the service down?"},
    };
    EXPECT_EQ(h.run({"account", "offline", "Steve"}).exit_code, 0);
    for (const auto& c : cases) {
        const Ran ran = h.run(c.args, {{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}});
        EXPECT_EQ(ran.exit_code, 1) << c.args[1];
        EXPECT_EQ(ran.err, "error: " + c.error + "\n") << c.args[1];
    }
}

// A service that takes each request and answers only when the test lets it
// (or after 20 s): a late GitHub or mirror with a release list ready.
class LateService {
public:
    explicit LateService(std::string body) {
        http_.route_prefix("GET", "/", [this, body = std::move(body)](const support::LoggedRequest&) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
            return support::Reply{.body = body};
        });
    }
    ~LateService() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        released_.notify_all();
    }
    std::string url() const { return http_.url("/"); }
    std::size_t asked() const { return http_.requests().size(); }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool open_ = false;
    support::FakeHttp http_;
};

const std::string release_list =
    R"([{"tag_name": "v2026.1.1", "name": "First", "body": "", "draft": false, "prerelease": false,
        "published_at": "2026-01-10T12:30:00Z", "assets": []}])";

// The release lookups wait for GitHub and its mirror within one short budget
// (shortened here from 30 s to 3 s), saying so halfway through each wait, and
// end in plain words; an answer that comes after the budget is not waited for.
TEST(PlainMessages, ReleaseLookupsWaitOneShortBudgetAloud) {
    Home h;
    LateService github(release_list), mirror(release_list);
    SilentPort silent;
    const auto late = support::write_endpoint_overrides(h.dir.path(), {{"https://api.github.com/", github.url()}});
    const std::map<std::string, std::string> env{{"TORVANE_ENDPOINT_OVERRIDES", late.string()},
                                                 {"TORVANE_GITHUB_MIRROR", mirror.url()},
                                                 {"TORVANE_TEST_LOOKUP_WAIT_MS", "3000"},
                                                 {"TORVANE_TEST_RELEASE_KEYS", std::string(43, 'A') + "="}};
    const std::vector<std::vector<std::string>> commands = {
        {"versions"}, {"install", "latest"}, {"notes"}, {"update", "--check"}};
    auto with_home = env;
    with_home.insert({{"HOME", h.dir.path().string()},
                      {"TORVANE_HOME", h.game.string()},
                      {"TORVANE_LAUNCHER_HOME", h.launcher.string()}});
    const auto runs = support::run_together(support::launcher_path(), commands, with_home);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const Ran& ran = runs[i];
        EXPECT_EQ(ran.exit_code, 1) << commands[i][0] << ": " << ran.out;
        for (const std::string_view said :
             {"Still waiting for GitHub to answer\u2026\n", "Still waiting for 127.0.0.1 to answer\u2026\n",
              "api.github.com took too long to answer, and Torvane's mirror of GitHub couldn't help either (No "
              "connection: 127.0.0.1 took too long to answer). Try again in a few minutes.\n"})
            EXPECT_NE(ran.err.find(said), std::string::npos) << commands[i][0] << ": " << ran.err;
        EXPECT_EQ(ran.err.find("Operation"), std::string::npos) << ran.err;
    }
    EXPECT_GE(mirror.asked(), commands.size());

    // GitHub keeps silent and the mirror answers at once: its list is shown.
    const auto silent_github =
        support::write_endpoint_overrides(h.dir.path(), {{"https://api.github.com/", silent.url()}});
    support::FakeHttp quick;
    quick.route_prefix("GET", "/", [](const support::LoggedRequest&) { return support::Reply{.body = release_list}; });
    auto env2 = env;
    env2["TORVANE_ENDPOINT_OVERRIDES"] = silent_github.string();
    env2["TORVANE_GITHUB_MIRROR"] = quick.url("/");
    const Ran listed = h.run({"versions"}, env2);
    EXPECT_EQ(listed.exit_code, 0) << listed.err;
    EXPECT_EQ(listed.out, "v2026.1.1       2026-01-10  no build for this platform\n");
}

}  // namespace
