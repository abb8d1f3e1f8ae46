// The built launcher's `settings`, `game-args` and `links`: the view, each
// change through settings.json, and the community links with the fake up or down.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/entry.hpp"
#include "cli/settings_command.hpp"
#include "community_links/community_links.hpp"
#include "game_builds/installed_builds.hpp"
#include "http_agent/http_agent.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "process.hpp"
#include "run_context/launcher_facts.hpp"
#include "support/fake_http.hpp"
#include "support/fake_proxy.hpp"
#include "support/overrides.hpp"
#include "support/png.hpp"

namespace fs = std::filesystem;
using cli_test::Ran;

namespace {

// Binary mode keeps every byte as stored, so two reads can be compared for an exact match. A file
// that can't be opened gives an empty string, the same as an empty file, so a test that cares
// whether the file exists has to ask fs::exists.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The keys in the order the view must print them. Both the text lines and the members of the JSON
// object are compared with this whole list, so a new setting has to be added here at its right
// place, not just at the end. The view spells keys with underscores, while the commands take them
// with hyphens.
const std::vector<std::string> view_keys = {
    "selected_version", "game_architecture", "minecraft_dir",   "minecraft_jar",  "server_dir",
    "install_new_versions", "prune_old_versions", "keep_versions", "opening_animation", "game_args",
    "proxy",            "desktop_entry",     "while_playing",   "language",       "accent",
    "background",       "native_profile",    "native_cache_gib", "no_ai"};

// GoogleTest builds a new fixture for each test, so no test sees another's settings. Within one
// test each run is a separate process, and what a run changes reaches the next one only through
// the files under these folders.
class SettingsCommand : public ::testing::Test {
protected:
    cli_test::TempDir dir;
    // The launcher prints absolute paths and the tests compare them as plain strings, so links in
    // the temporary path are resolved first. Members are initialised in the order they are
    // declared: dir must exist before canonical can resolve it, and launcher and env are built
    // from base.
    fs::path base = fs::canonical(dir.path());
    fs::path launcher = base / "launcher";
    std::map<std::string, std::string> env = {
        {"HOME", (base / "home").string()},
        {"TORVANE_HOME", (base / "game").string()},
        {"TORVANE_LAUNCHER_HOME", launcher.string()},
    };
    // The environment is read at the moment of the call, so a test can change an entry of env
    // between two runs and only the later run sees it.
    Ran run(std::vector<std::string> args) { return cli_test::run_program(cli_test::launcher_path(), args, env); }
    // The value of one line of the text view.
    static std::string shown(const Ran& ran, std::string_view key) {
        // Returns what follows "key: " on the first line that starts with it: for keep_versions
        // and the line "keep_versions: 2" it drops 13 + 2 characters and gives "2". Matching the
        // colon and space too keeps a key from matching a longer one that begins the same way. A
        // missing line gives "(no line)", which can't be mistaken for a shown null.
        std::istringstream lines(ran.out);
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with(std::string(key) + ": ")) return line.substr(key.size() + 2);
        return "(no line)";
    }
};

TEST_F(SettingsCommand, FreshRootsShowNineteenLinesInOrderAndTheSameObject) {
    Ran text = run({"settings"});
    ASSERT_EQ(text.exit_code, 0) << text.err;
    std::vector<std::string> keys;
    std::istringstream lines(text.out);
    // Takes each line up to its first colon. A line without a colon is kept whole, so a stray
    // heading or message in the view makes the comparison fail instead of being skipped.
    for (std::string line; std::getline(lines, line);) keys.push_back(line.substr(0, line.find(':')));
    EXPECT_EQ(keys, view_keys);
    // Values are written as JSON text: strings keep their quotes, while null, numbers and booleans
    // stand bare. The server folder is the one default here that depends on the launcher's root.
    const std::pair<std::string, std::string> fresh[] = {
        {"selected_version", "null"}, {"keep_versions", "2"},        {"proxy", "null"},
        {"desktop_entry", "true"},    {"language", "\"system\""},    {"native_cache_gib", "30"},
        {"no_ai", "false"},           {"native_profile", "\"performance\""},
        {"server_dir", "\"" + (launcher / "server").string() + "\""},
    };
    for (const auto& [key, value] : fresh) EXPECT_EQ(shown(text, key), value) << key;

    Ran json = run({"--json", "settings"});
    ASSERT_EQ(json.exit_code, 0) << json.err;
    auto value = json::parse(json.out);
    ASSERT_TRUE(value) << json.out;
    std::vector<std::string> members;
    // Ties the two views together: each member of the object, turned back into JSON text, must
    // equal the value on the text line of the same key. The names are collected on the way, so
    // their order is checked as well.
    for (const auto& [key, v] : *value->as_object()) {
        members.push_back(key);
        EXPECT_EQ(shown(text, key), json::to_string(v)) << key;
    }
    EXPECT_EQ(members, view_keys);
    // Parsing ignores white space, so the layout needs its own check: two spaces of indent and the
    // first member on a line of its own.
    EXPECT_TRUE(json.out.starts_with("{\n  \"selected_version\": null,\n")) << json.out;
}

// All steps work on one settings.json, so each starts from what the accepted steps before it left
// there. Moving a row can change what a later row proves: "default" for keep-versions says
// something only because the row before it saved 3.
TEST_F(SettingsCommand, EachChangeIsCheckedAndARefusalLeavesTheFileAsItWas) {
    fs::create_directories(launcher);
    // The file starts with native_release and no native_profile, and the view has to turn the flag
    // into the profile "release". It also gives the first refused step real contents to leave
    // alone.
    platform::write_atomically(launcher / "settings.json", R"({"native_release": true})").value();
    ASSERT_EQ(shown(run({"settings"}), "native_profile"), "\"release\"");
    // The outcome of this step depends on the machine running the test. On aarch64 the text is
    // empty, which the table reads as accepted, so the row also carries the key and value to
    // expect in that case.
    const std::string x64_refusal = run_context::host_architecture() == "aarch64"
                                        ? ""
                                        : "Manual game architectures are available on Windows ARM only.";
    // The limit is the largest number of GiB whose bytes fit in 64 bits: 17179869184 is 2^34, and
    // 2^34 times 2^30 bytes is 2^64, one too many. 17179869183 is therefore the last value
    // accepted. An empty value gets the same message, while 0 is a valid setting.
    const std::string cache = "Enter a cache limit in GiB; 0 disables automatic cleanup.";
    // The message repeats the value as it was typed. The hue range includes both ends, but 360 is
    // saved as 0, the same point on the circle, while 400 is refused and not wrapped to 40. The
    // -30 row passes "--" first so that the value isn't taken for an option.
    const auto accent_refusal = [](std::string_view value) {
        return std::string(value) +
               ": say violet, blue, teal, green, amber, red, pink, a colour like #2563eb or a hue in degrees (0 to 360)";
    };
    // An accepted step must name its key, because shown takes a string_view and that can't be made
    // from a null pointer. A refused step may leave key and shows out, since they are not looked
    // at.
    struct Step {
        std::vector<std::string> args;
        std::string error;  // empty: accepted
        const char* key = nullptr;
        std::string shows = {};
    };
    // How strictly a value is matched differs from key to key. "AUTO" and "Minimise" are accepted
    // and saved in one standard form, but "On" is refused because on and off are matched exactly.
    // " default" with a leading space is a folder name, not a reset, while " system " is trimmed.
    // Locale names are cut down to an offered code: "fr_CA.UTF-8" becomes fr and "nb-NO" becomes
    // no.
    const Step steps[] = {
        {{"keep-versions", "0"}, "0: say a number from 1, or default"},
        {{"keep-versions", "two"}, "two: say a number from 1, or default"},
        {{"keep-versions", "+3"}, "", "keep_versions", "3"},
        {{"keep-versions", "default"}, "", "keep_versions", "2"},
        {{"native-cache-gib", "0"}, "", "native_cache_gib", "0"},
        {{"native-cache-gib", "17179869184"}, cache},
        {{"native-cache-gib", ""}, cache},
        {{"native-cache-gib", "17179869183"}, "", "native_cache_gib", "17179869183"},
        {{"game-architecture", "x64"}, x64_refusal, "game_architecture", "\"x64\""},
        {{"game-architecture", "AUTO"}, "", "game_architecture", "\"auto\""},
        {{"game-architecture", "x86"}, "Say auto, x64 or arm64 for the game architecture."},
        {{"while-playing", "Minimise"}, "", "while_playing", "\"minimize\""},
        {{"while-playing", "away"}, "away: say stay, minimize or hide"},
        {{"opening-animation", "On"}, "On: say on or off"},
        {{"opening-animation", "off"}, "", "opening_animation", "false"},
        {{"prune-old-versions", "false"}, "", "prune_old_versions", "false"},
        {{"install-new-versions", "yes"}, "yes: say on or off"},
        {{"native-profile", "dev"}, "", "native_profile", "\"dev\""},
        {{"native-profile", "default"}, "", "native_profile", "\"performance\""},
        {{"native-profile", "turbo"}, "turbo: say performance, dev or release"},
        {{"server-dir", " default"}, "", "server_dir", "\" default\""},
        {{"server-dir", "default"}, "", "server_dir", "\"" + (launcher / "server").string() + "\""},
        {{"minecraft-dir", "/srv/mc"}, "", "minecraft_dir", "\"/srv/mc\""},
        // Kept as the place it named where it was given, whatever folder the launcher runs in later.
        {{"minecraft-dir", "mc/../mc"}, "", "minecraft_dir", "\"" + (fs::current_path() / "mc").string() + "\""},
        {{"minecraft-jar", "client.jar"}, "", "minecraft_jar", "\"" + (fs::current_path() / "client.jar").string() + "\""},
        {{"accent", "chartreuse"}, accent_refusal("chartreuse")},
        {{"accent", "teal"}, "", "accent", "\"teal\""},
        {{"accent", "400"}, accent_refusal("400")},
        {{"accent", "--", "-30"}, accent_refusal("-30")},
        {{"accent", "360"}, "", "accent", "\"0\""},
        {{"accent", "+12.5"}, "", "accent", "\"12.5\""},
        // Every language the window offers, by its code.
        {{"language", "xx"},
         "xx: say system, en, fr, ru, de, zh, es, uk, pl, pt-br, ja, tr, ko, hr, ar, hi, id, pt, he, hu, "
         "ro, da, fi, no, bg, sk, lt, it, nl, vi, th, ur, cs, sv, el, fa, ca, et, lv, sl, sr, is, af, ms, "
         "be, az, uz, kk, ka, hy, bs, mk, sq, cy, ga, eu, gl, fil, ta, mn, lo, so, fy, gd, lb, ky, kn, mt, "
         "eo, haw, ig, la, tt, yi, yo, zu, ba, br, cv, fo, fur, li, lmo, oc, sah, se, szl or vec"},
        {{"language", "pt-br"}, "", "language", "\"pt-br\""},
        {{"language", " system "}, "", "language", "\"system\""},
        {{"language", "fr_CA.UTF-8"}, "", "language", "\"fr\""},
        {{"language", "nb-NO"}, "", "language", "\"no\""},
        {{"selected-version", "v9"}, "v9 is not installed."},
        {{"background", "default"}, "", "background", "null"},
    };
    // Expectations inside the loop don't stop it, so one failing row still lets the others run.
    // The label in what tells which row it was.
    for (const auto& step : steps) {
        // Read again for every step, because the accepted steps in between change the file.
        const std::string before = read(launcher / "settings.json");
        std::vector<std::string> args = {"settings"};
        args.insert(args.end(), step.args.begin(), step.args.end());
        Ran ran = run(args);
        const std::string what = step.args[0] + " '" + step.args[1] + "'";
        // A refusal has four parts: exit code 1, the message alone on the error stream, nothing on
        // standard output, and a settings file that is the same byte for byte.
        if (!step.error.empty()) {
            EXPECT_EQ(ran.exit_code, 1) << what;
            EXPECT_EQ(ran.err, "error: " + step.error + "\n") << what;
            EXPECT_EQ(ran.out, "") << what;
            EXPECT_EQ(read(launcher / "settings.json"), before) << what;
        } else {
            EXPECT_EQ(ran.exit_code, 0) << what << ": " << ran.err;
            // A successful change prints the view afterwards, so the new value is read from the
            // same run and no second one is needed.
            EXPECT_EQ(shown(ran, step.key), step.shows) << what;
        }
    }
}

TEST_F(SettingsCommand, ABackgroundPictureIsCheckedCopiedAndKeptAlone) {
    const fs::path pictures = base / "pictures";
    fs::create_directories(pictures);
    // Writes the file and returns its path as a string, ready to be passed as an argument and
    // compared with messages.
    auto picture = [&](const std::string& name, const std::string& bytes) {
        platform::write_atomically(pictures / name, bytes).value();
        return (pictures / name).string();
    };
    // Lists the copies the launcher keeps directly in its own folder. A directory has no fixed
    // listing order, which doesn't matter here because the test expects a single copy each time.
    // The folder must exist by then, so the first call comes after a successful run.
    auto backgrounds = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(launcher))
            if (entry.path().filename().string().starts_with("background-"))
                names.push_back(entry.path().filename().string());
        return names;
    };
    // The sizes sit on both sides of the limit: 64×80 and 100×64 pass with a shorter side of 64,
    // and 63×500 fails although its other side is long.
    const std::string wide = picture("wide.png", support::png_bytes(64, 80));
    const std::string photo = picture("photo.JPG", support::png_bytes(100, 64));  // a PNG under a JPEG name
    const std::string small = picture("small.png", support::png_bytes(63, 500));
    const std::string notes = (pictures / "notes.txt").string();  // never created: refused by its name
    // Has the marks of a WebP file at its start and the right extension, so it can be turned down
    // only by trying to read the picture itself.
    const std::string text = picture("text.webp", "RIFF....WEBPnothing to see");

    Ran first = run({"settings", "background", wide});
    ASSERT_EQ(first.exit_code, 0) << first.err;
    ASSERT_EQ(backgrounds().size(), 1u);
    Ran second = run({"settings", "background", photo});
    ASSERT_EQ(second.exit_code, 0) << second.err;
    const std::vector<std::string> kept = backgrounds();
    // Still one after the second picture: the new copy takes the place of the first, so old copies
    // don't pile up in the launcher's folder.
    ASSERT_EQ(kept.size(), 1u);
    // The name is "background-", twelve characters and the extension, 11 + 12 + 4 = 27 in all. The
    // extension comes from the given name in lower case, so photo.JPG ends in .jpg even though its
    // bytes are a PNG.
    EXPECT_EQ(kept[0].size(), std::string("background-").size() + 12 + 4) << kept[0];
    EXPECT_TRUE(kept[0].ends_with(".jpg")) << kept[0];
    EXPECT_EQ(shown(second, "background"), "\"" + (launcher / kept[0]).string() + "\"");
    // The picture is copied as it is and not encoded again, so the bytes must match the source
    // exactly.
    EXPECT_EQ(read(launcher / kept[0]), read(photo));
    // The settings file holds the bare file name, while the view above shows the full path inside
    // the launcher's folder.
    EXPECT_NE(read(launcher / "settings.json").find("\"background\": \"" + kept[0] + "\""), std::string::npos);

    const std::pair<std::string, std::string> refusals[] = {
        {small, small + " is 63×500: too small to fill Home."},
        {notes, notes + ": a PNG, JPEG or WebP picture, please."},
        {text, text + " isn't a picture the launcher can read."},
        {(pictures / "gone.png").string(), "There is no picture at " + (pictures / "gone.png").string() + "."},
    };
    // Each refusal must leave the current picture in place, so the list of copies is compared with
    // kept after every one.
    for (const auto& [path, message] : refusals) {
        Ran refused = run({"settings", "background", path});
        EXPECT_EQ(refused.exit_code, 1) << path;
        EXPECT_EQ(refused.err, "error: " + message + "\n");
        EXPECT_EQ(backgrounds(), kept);
    }
    Ran cleared = run({"settings", "background", "default"});
    EXPECT_EQ(shown(cleared, "background"), "null");
}

// The two mistakes are caught in different places, and the exit code shows which: 1 when the
// settings command misses its value, 2 when the command line itself can't be parsed.
TEST_F(SettingsCommand, AMissingValueOrAnUnknownKeyChangesNothing) {
    Ran missing = run({"settings", "language"});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.err, "error: settings KEY VALUE: the value is missing\n");
    EXPECT_EQ(missing.out, "");
    EXPECT_FALSE(fs::exists(launcher / "settings.json"));
    // Keys are matched exactly; the command tree refuses the others.
    Ran unknown = run({"settings", "Proxy", "default"});
    EXPECT_EQ(unknown.exit_code, 2);
    EXPECT_TRUE(unknown.err.starts_with("error: invalid value 'Proxy' for '<KEY>'")) << unknown.err;
}

TEST_F(SettingsCommand, TheProxyIsSavedWholeAndShownWithoutItsCredentials) {
    Ran set = run({"settings", "proxy", "http://u:p@127.0.0.1:3128"});
    ASSERT_EQ(set.exit_code, 0) << set.err;
    EXPECT_EQ(shown(set, "proxy"), "\"http://***@127.0.0.1:3128\"");
    // Searches the whole output and not just the proxy line, so the credentials can't turn up
    // elsewhere in the view either.
    EXPECT_EQ(set.out.find("u:p"), std::string::npos);
    // The file needs the credentials, since the saved address is what later connections use.
    // Hiding them is done when the value is shown.
    EXPECT_NE(read(launcher / "settings.json").find("\"proxy\": \"http://u:p@127.0.0.1:3128\""), std::string::npos);
    Ran json = run({"--json", "settings"});
    EXPECT_EQ(json.out.find("u:p"), std::string::npos);
    EXPECT_NE(json.out.find("\"proxy\": \"http://***@127.0.0.1:3128\""), std::string::npos);

    const std::string before = read(launcher / "settings.json");
    // An address with credentials but no host. The refusal quotes the address, so it must hide the
    // credentials just as the view does.
    Ran bad = run({"settings", "proxy", "http://u:p@"});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_EQ(bad.err,
              "error: http://***@ isn't a proxy address. Write it as http://host:port or socks5://host:port.\n");
    EXPECT_EQ(read(launcher / "settings.json"), before);

    Ran cleared = run({"settings", "proxy", "default"});
    EXPECT_EQ(shown(cleared, "proxy"), "null");
}

// Calls the command inside the test process instead of starting the launcher, because the point is
// the Session object: the one handed to the command must use the new proxy for a request made
// after it.
TEST_F(SettingsCommand, ASavedProxyCarriesTheRunsLaterRequests) {
    auto clean = support::no_proxy_environment();
    support::FakeHttp site;
    site.route("GET", "/file", support::Reply{.body = "ok"});
    support::FakeProxy proxy(support::FakeProxy::Kind::Http, site.port());
    // Has to stand before folders, whose overrides are read on the next line; otherwise the
    // command would work on other folders than the test's own.
    support::ScopedEnv roots{{"TORVANE_LAUNCHER_HOME", launcher.string()}, {"TORVANE_HOME", (base / "game").string()}};
    const run_context::Folders folders{nullptr, data_location::read_overrides()};
    auto session = std::make_shared<http_agent::Session>();
    cli::Command root;
    cli::CliCommand record{cli::CliCommand::Settings{"proxy", proxy.url()}};
    cli::Matches matches;
    const cli::Invocation call{folders, root, record, matches, true, session};
    testing::internal::CaptureStdout();
    auto outcome = cli::settings_command(std::get<cli::CliCommand::Settings>(record.value), call);
    // The capture ends before the outcome is checked. A failing ASSERT returns from the test at
    // once and would otherwise leave standard output captured.
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(outcome) << outcome.error().message();
    // A host the proxy rules do not leave out (loopback goes direct).
    auto response = http_agent::http_get(*session, "http://files.example/file", http_agent::WebSettings{});
    ASSERT_TRUE(response) << response.error().message();
    EXPECT_EQ(response->read_all(SIZE_MAX).value(), "ok");
    ASSERT_EQ(proxy.carried().size(), 1u);
    // A plain HTTP proxy is sent the full address and not just the path. The host name belongs to
    // a reserved domain, so the "ok" can only have come through the proxy, which passes the
    // request on to the fake site.
    EXPECT_EQ(proxy.carried()[0].target, "http://files.example/file");
}

// The string is saved exactly as typed, and parsed shows how it will be split: the quotes keep "a
// b" together as one argument and are then dropped, giving two entries.
TEST_F(SettingsCommand, GameArgumentsAreKeptAsTypedAndSplitForTheGame) {
    Ran set = run({"--json", "game-args", "--server-thread \"a b\""});
    ASSERT_EQ(set.exit_code, 0) << set.err;
    EXPECT_EQ(set.out,
              "{\n  \"game_args\": \"--server-thread \\\"a b\\\"\",\n  \"parsed\": [\n    \"--server-thread\",\n"
              "    \"a b\"\n  ]\n}\n");
    EXPECT_EQ(run({"game-args"}).out, "Game arguments: --server-thread \"a b\"\n");
    // The value may start with dashes and needs no "--" before it, since arguments for the game
    // usually look like options.
    EXPECT_EQ(run({"game-args", "--server-thread"}).out, "Game arguments: --server-thread\n");
    // An empty string clears the arguments, while the command without a value only prints them.
    // Cleared arguments show as an empty string in the view, not as null.
    Ran cleared = run({"game-args", ""});
    EXPECT_EQ(cleared.out, "No extra game arguments.\n");
    EXPECT_EQ(shown(run({"settings"}), "game_args"), "\"\"");
}

TEST_F(SettingsCommand, LinksFromTheFileOrBuiltIn) {
    support::FakeHttp fake;
    // Each field of the reply tries another case. The empty discord means no link and shows as
    // (none), the sponsor is trimmed, the number in official_server has the wrong type and gives
    // way to the built-in value, and the website is left out and does the same.
    fake.route("GET", "/raw/" + http_agent::launcher_repository() + "/main/launcher/links.json",
               support::Reply{.body = R"({"discord": "", "sponsor": " https://s.example ", "official_server": 5})"});
    env["TORVANE_ENDPOINT_OVERRIDES"] =
        support::write_endpoint_overrides(base, {{std::string(endpoints::github_raw) + "/", fake.url("/raw/")}}).string();
    const community_links::Links built_in = community_links::Links::built_in();

    Ran text = run({"links"});
    ASSERT_EQ(text.exit_code, 0) << text.err;
    EXPECT_EQ(text.out, "Discord  (none)\nSponsor  https://s.example\nWebsite  " + built_in.website + "\n");
    Ran json = run({"--json", "links"});
    auto value = json::parse(json.out);
    ASSERT_TRUE(value) << json.out;
    EXPECT_EQ(*value->find("official_server"), json::Value(built_in.official_server));
    // The object has five members where the text view prints three lines, so official_server can
    // only be checked in the JSON.
    EXPECT_EQ(value->as_object()->size(), 5u);

    // The links service down: the built-in links, and no failure.
    env["TORVANE_ENDPOINT_OVERRIDES"] =
        support::write_endpoint_overrides(base, {{std::string(endpoints::github_raw) + "/", "http://127.0.0.1:1/"}})
            .string();
    Ran down = run({"links"});
    EXPECT_EQ(down.exit_code, 0) << down.err;
    // Discord shows the built-in link here, unlike the empty one in the file above: an empty link
    // is a choice the file makes, and without the file there is none to respect.
    EXPECT_EQ(down.out, "Discord  " + built_in.discord + "\nSponsor  " + built_in.sponsor + "\nWebsite  " +
                            built_in.website + "\n");
}

}  // namespace
