// Every implemented command run as the built launcher over one seeded data root
// (instances, worlds, packs, accounts, servers, settings, installed builds, and
// fakes on 127.0.0.1 where a command needs a service), its exit code, stdout and
// stderr compared with the expected transcripts in outputs/, and at the end the
// stored files. Volatile parts (the temporary home, ports, times) are
// normalised first.
//
// When a command's output changes on purpose, run the test with
// TORVANE_OUTPUTS_UPDATE=1 to write the new transcripts, and review the diff.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/constants.hpp"
#include "platform/digest.hpp"
#include "json/reader.hpp"
#include "support/build_archives.hpp"
#include "support/fake_github.hpp"
#include "support/fake_http.hpp"
#include "support/fake_maven.hpp"
#include "support/fake_mojang.hpp"
#include "support/overrides.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "support/scripted.hpp"
#include "torvane-world/gzip.hpp"
#include "torvane-world/nbt.hpp"

namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// The parent folders are made first because an output stream creates none. The stream is a
// temporary that closes at the end of its statement, so the bytes are on disk when this returns
// and the file can be copied over or run at once. An existing file is replaced whole, which the
// update mode of the test relies on for its transcripts.
void put(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

nbt::JavaString j(std::string_view text) { return nbt::java_string_from_text(text); }

// Builds a world's level.dat as the game lays it out: a gzipped NBT root with an empty name,
// holding one compound called Data. The game stores GameType as a 32-bit integer and LastPlayed as
// 64-bit milliseconds since 1970, hence the two parameter types. A mode of 0 is survival and 1 is
// creative.
std::string level_dat(std::string_view name, std::int32_t mode, std::int64_t last_played) {
    nbt::Compound version;
    version[j("Name")] = nbt::Tag(j("1.21.4"));
    nbt::Compound data{{j("LevelName"), nbt::Tag(j(name))},
                       {j("GameType"), nbt::Tag(mode)},
                       {j("Version"), nbt::Tag(version)},
                       {j("LastPlayed"), nbt::Tag(last_played)}};
    nbt::Compound root;
    root[j("Data")] = nbt::Tag(std::move(data));
    return world::gzip_deflate(*nbt::nbt_write(nbt::NamedTag{u"", nbt::Tag(std::move(root))}));
}

std::string sha512_hex(std::string_view bytes) {
    return platform::digest::hex_of(platform::digest::Algorithm::sha512, bytes);
}

// A Modrinth with one resource pack and one Fabric mod, and its file server.
void serve_modrinth(support::FakeHttp& http) {
    // These two strings are the whole downloads. Their length and digest go into the version
    // listings below, so changing one here changes both together: "pack bytes" is listed with size
    // 10, "mod bytes" with size 9.
    const std::string pack = "pack bytes";
    const std::string mod = "mod bytes";
    const std::string pack_project =
        R"({"id": "glow", "slug": "glow", "title": "Glow", "project_type": "resourcepack", "description": "A soft glow.",
            "downloads": 1200, "game_versions": ["26.3"], "loaders": ["minecraft"]})";
    const std::string mod_project =
        R"({"id": "tool", "slug": "tool", "title": "Tool", "project_type": "mod", "description": "A tool.",
            "downloads": 34, "game_versions": ["1.21.4"], "loaders": ["fabric"]})";
    http.route("GET", "/v2/project/glow", support::Reply{.body = pack_project});
    http.route("GET", "/v2/project/tool", support::Reply{.body = mod_project});
    // The bulk lookup wraps the same project document in an array, so the two answers for glow
    // cannot disagree.
    http.route("GET", "/v2/projects", support::Reply{.body = "[" + pack_project + "]"});
    auto version = [](std::string_view id, std::string_view number, std::string_view game, std::string_view loader,
                      std::string_view file, const std::string& body) {
        return fmt::format(
            R"([{{"id": "{}", "version_number": "{}", "date_published": "2026-01-01T00:00:00Z", "game_versions": ["{}"],
                "loaders": ["{}"], "dependencies": [],
                "files": [{{"url": "https://cdn.modrinth.com/data/{}", "filename": "{}", "primary": true,
                            "size": {}, "hashes": {{"sha512": "{}"}}}}]}}])",
            id, number, game, loader, file, file, body.size(), sha512_hex(body));
    };
    http.route("GET", "/v2/project/glow/version",
               support::Reply{.body = version("g1", "1.0", "26.3", "minecraft", "glow.zip", pack)});
    http.route("GET", "/v2/project/tool/version",
               support::Reply{.body = version("t1", "2.0", "1.21.4", "fabric", "tool.jar", mod)});
    // A data pack: Modrinth lists them as mods with the "datapack" loader.
    const std::string datapack = support::make_zip(
        {{"pack.mcmeta", R"({"pack": {"pack_format": 48, "description": "Tweaks"}})"},
         {"data/tweaks/function/hello.mcfunction", "say hello\n"},
         {"data/tweaks/recipe/stick.json", "{}"}});
    http.route("GET", "/v2/project/tweaks",
               support::Reply{.body = R"({"id": "tweaks", "slug": "tweaks", "title": "Tweaks", "project_type": "mod",
                   "game_versions": ["26.3"], "loaders": ["datapack"]})"});
    http.route("GET", "/v2/project/tweaks/version",
               support::Reply{.body = version("d1", "1.1", "26.3", "datapack", "tweaks.zip", datapack)});
    // These paths must stay equal to "/cdn/data/" plus the file name given to version() above,
    // since that is where the rewritten download address leads.
    http.route("GET", "/cdn/data/tweaks.zip", support::Reply{.body = datapack});
    http.route("GET", "/cdn/data/glow.zip", support::Reply{.body = pack});
    http.route("GET", "/cdn/data/tool.jar", support::Reply{.body = mod});
    http.route("GET", "/v2/search", support::Reply{.body = R"({"hits": [
        {"project_id": "glow", "slug": "glow", "title": "Glow", "description": "A soft glow.", "author": "Ann",
         "downloads": 1200, "project_type": "resourcepack", "categories": [], "versions": ["26.3"]}],
        "offset": 0, "limit": 20, "total_hits": 1})"});
}

// One command to run and what to record of it. The entries in steps() are filled by position, so
// the order of the fields is part of their meaning: the two flags at the end are both bool, and
// swapping them would still compile. A new field belongs at the end, with a default.
struct Step {
    std::string name;  // the transcript's file name in outputs/
    Words args;
    // Laid over the fixture's environment for this step alone; a name that is already there takes
    // the value given here.
    std::map<std::string, std::string> env = {};
    bool client = false;  // the stand-in client's record of its start joins the transcript
    bool console = false;  // its standard output is the game's own console, not a result
};

// Holds the temporary data root and the fakes for one test. SetUp() gets the services ready,
// points the launcher at them and fills the root; transcript() then runs a step against that root
// and gives its normalised text, and stored_files() describes what is left on disk. The launcher
// keeps its state in files below the home, so one step's changes reach the next through them.
class Outputs : public ::testing::Test {
protected:
    // The order matters. The fakes need their prefixes collected before the overrides file is
    // written, and that file must exist before the first launcher run, because environment() hands
    // its path to the launcher. Seeding comes last, as it runs launcher commands itself.
    void SetUp() override {
        // The release is signed with the same signer whose public key environment() passes on, so
        // the two must stay one object. Its version, v2026.1.2, is one above the v2026.1.1 that
        // seed() lays out as installed, which gives the version and update commands both an
        // installed build and a newer one.
        github.publish_signed({.tag = "v2026.1.2",
                               .name = "v2026.1.2 title",
                               .body = "## Changes\n- Faster chunks.\n",
                               .published_at = "2026-01-20T10:00:00Z",
                               .files = {{"torvane-linux-x86_64.tar.gz",
                                          support::make_tar_gz({{"torvane/", support::ArchiveEntry::Kind::Folder}})}}},
                              signer);
        serve_modrinth(modrinth);
        // This address carries the game version 1.21.4, which is also the version seed() gives the
        // Fabric instance. If one changes, the other has to follow.
        maven.serve("https://meta.fabricmc.net/v2/versions/loader/1.21.4",
                    support::fabric_loader_list({{"0.16.9", true}, {"0.16.10-beta.1", false}}));
        auto prefixes = mojang.prefixes();
        for (auto& p : maven.prefixes()) prefixes.push_back(p);
        // Both GitHub hosts lead to one fake server. The Modrinth API and its file host share one
        // server too, but files are moved under /cdn/, so their paths cannot meet those of the
        // API.
        for (const auto& [real, local] :
             std::vector<std::pair<std::string, std::string>>{{"https://api.github.com/", github.http().url("/")},
                                                              {"https://github.com/", github.http().url("/")},
                                                              {"https://api.modrinth.com/", modrinth.url("/")},
                                                              {"https://cdn.modrinth.com/", modrinth.url("/cdn/")}})
            prefixes.emplace_back(real, local);
        overrides = support::write_endpoint_overrides(home.path(), prefixes);
        version = launcher({"--version"}).out;
        // Keeps what follows the last space, so "name 1.2.3" with its newline becomes "1.2.3" once
        // the newline is dropped below. With no space at all, rfind gives npos, adding one wraps
        // to 0, and the whole output is kept.
        version = version.substr(version.rfind(' ') + 1);
        if (!version.empty() && version.back() == '\n') version.pop_back();
        std::string pattern;
        // A bare dot in a pattern matches any character, so "1.2.3" has to become "1\.2\.3" to
        // match itself alone.
        for (char c : version) pattern += c == '.' ? std::string("\\.") : std::string(1, c);
        // The groups on both sides refuse a digit or a dot as neighbour. For version 1.2.3 neither
        // "11.2.3" nor "1.2.30" is taken for it, while the quoted "1.2.3" in JSON is. The groups
        // swallow the neighbouring characters, which is why normalised() writes them back with $1
        // and $2.
        own_version = std::regex("(^|[^0-9.])" + pattern + "([^0-9.]|$)");
        seed();
    }

    // Built anew on each call, because the overrides path is still empty until SetUp() has written
    // the file. The folders the launcher is given lie below the temporary home, where
    // stored_files() can find what the commands leave behind. STAND_IN_RECORD must name the same
    // file that transcript() removes and reads.
    std::map<std::string, std::string> environment() const {
        const std::string root = home.path().native();
        return {{"HOME", root},
                {"TORVANE_HOME", root + "/game"},
                {"TORVANE_LAUNCHER_HOME", root + "/launcher"},
                {"TORVANE_LAUNCHER_TRASH", root + "/trash"},
                {"TORVANE_NO_KEYCHAIN", "1"},
                {"TORVANE_ENDPOINT_OVERRIDES", overrides.native()},
                {"TORVANE_TEST_RELEASE_KEYS", signer.public_key()},
                {"TORVANE_LAUNCHER_NO_SELF_UPDATE", "1"},
                {"TORVANE_MOD_INDEX", root + "/index.json"},
                {"TORVANE_JAVA_SEARCH_ROOTS", root + "/jvm"},
                {"XDG_CONFIG_HOME", root + "/config"},
                {"XDG_DATA_HOME", root + "/data"},
                {"XDG_CACHE_HOME", root + "/cache"},
                {"STAND_IN_RECORD", root + "/stand-in.json"},
                {"SCRIPTED_PROGRAM", server_program.variable()},
                {"TORVANE_TEST_LOOPBACK", "1"},
                // A shell for the hooks and nothing else: no Java of this machine is found.
                {"PATH", root + "/bin"}};
    }

    // Runs the launcher to its end and returns its exit code and both outputs. The extra variables
    // are assigned after the fixture's own, so they win where a name is in both.
    support::Ran launcher(const Words& args, const std::map<std::string, std::string>& extra = {}) const {
        auto env = environment();
        for (const auto& [k, v] : extra) env[k] = v;
        return support::run_program(support::launcher_path(), args, env);
    }

    // A failed ASSERT returns from this function alone. That is why seed() wraps its calls in
    // ASSERT_NO_FATAL_FAILURE: it then stops as well, and GoogleTest skips the test body after a
    // fatal failure in SetUp(), so no transcript is compared against a half-filled root.
    void seed_ok(const Words& args) const {
        auto ran = launcher(args);
        ASSERT_EQ(ran.exit_code, 0) << fmt::format("{}", fmt::join(args, " ")) << ": " << ran.err;
    }

    // The data root as a player's would look: built with the commands where
    // they exist, fixture folders where they do not.
    void seed() {
        // The folder's name is the version the steps ask for with --version and later take away
        // with remove, so it has to stay the same in both places.
        const fs::path build = home / "launcher/versions/v2026.1.1";
        // The empty file is written for the sake of its folders, since copy_file makes none.
        // overwrite_existing is then needed because the target is already there.
        put(build / platform::client_program, "");
        fs::copy_file(STAND_IN_CLIENT, build / platform::client_program, fs::copy_options::overwrite_existing);
        put(build / "research-lock.json", "{}");
        put(build / ".local/torvane-client/26.3/torvane-resources.json", "[]");
        put(build / ".local/torvane-client/26.3/assets/minecraft/textures/block/grass.png", "");
        put(build / ".installed", "");
        server_program.install_as(build / platform::server_program);
        // Read after both programs are in place, because stored_files() recognises a copy by
        // comparing its full bytes with these.
        seeded_programs = {{support::read_file(build / platform::client_program), "the seeded client program"},
                           {support::read_file(build / platform::server_program), "the seeded server program"}};
        // The server program's replies, by the command it is given: init leaves a server.toml
        // behind, config prints its settings as JSON.
        server_program.answer(R"({
            "init": {"write": {"server.toml": "[world]\ngame_mode = \"survival\"\n"}},
            "config": {"stdout": "{\"server\": {\"port\": 25565}, \"panel\": {\"bind\": \"127.0.0.1:8130\"}}"}})");
        put(home / "index.json", R"({"schema": 1, "projects": [], "revoked": []})");
        fs::create_directories(home / "bin");
        // PATH names this folder alone, so sh is what a command can find by name.
        fs::create_symlink("/bin/sh", home / "bin/sh");
        // A Java found by its release file, the same on every machine.
        put(home / "jvm/jdk-17/release", "JAVA_VERSION=\"17.0.2\"\n");
        // It writes down how it was started and ends.
        put(home / "jvm/jdk-17/bin/java",
            "#!/bin/sh\n{ for a in \"$@\"; do printf 'arg %s\\n' \"$a\"; done; printf 'cwd %s\\n' \"$PWD\"; export -p; } "
            "> \"$HOME/java.txt\"\necho the stand-in java ran\n");
        // A file written through a stream is not executable, so the right is added here. The
        // script gets by with the shell's own builtins, which it must, as PATH offers nothing but
        // sh. It writes java.txt to $HOME, the temporary home, where transcript() looks for it.
        fs::permissions(home / "jvm/jdk-17/bin/java", fs::perms::owner_all);
        fs::create_directories(home / "game");

        // The three seeded worlds have different play times, 1'714, 1'713 and 1'712 thousand
        // million milliseconds for Castle, Meadow and Peak, so sorting them by time leaves no tie.
        // Castle is the one in creative mode.
        put(home / "game/saves/Castle/level.dat", level_dat("Castle", 1, 1'714'000'000'000));
        put(home / "game/saves/Meadow/level.dat", level_dat("Meadow", 0, 1'713'000'000'000));
        put(home / "game/resourcepacks/Stone.zip",
            support::make_zip({{"pack.mcmeta", R"({"pack": {"pack_format": 34, "description": "Stone"}})"}}));
        put(home / "game/shaderpacks/Sun.zip", support::make_zip({{"shaders/final.fsh", "void main() {}"}}));
        put(home / "game/screenshots/2026-01-02_10.00.00.png", "not a picture");
        // Kept outside the game folder, because a later step adds it to Castle by its path, as
        // $HOME/tiny.zip.
        put(home / "tiny.zip", support::make_zip({{"pack.mcmeta", R"({"pack": {"pack_format": 48, "description": "Tiny"}})"},
                                                  {"data/tiny/function/hi.mcfunction", "say hi\n"}}));
        // Two lines, so that the step asking for one line of the log shows that the count is
        // obeyed.
        put(home / "game/logs/latest.log", "[10:00:00] [main/INFO]: Started\n[10:00:01] [main/INFO]: Done\n");

        ASSERT_NO_FATAL_FAILURE(seed_ok({"instance", "create", "Hill"}));
        ASSERT_NO_FATAL_FAILURE(seed_ok({"instance", "create", "Vanilla", "--minecraft", "1.21.4"}));
        ASSERT_NO_FATAL_FAILURE(seed_ok({"instance", "create", "Fabric", "--minecraft", "1.21.4", "--loader", "fabric"}));
        // These files go in after the instance was created. Before that, put() would make the
        // folder instances/hill itself and the create command would meet a folder already there.
        put(home / "game/instances/hill/options.txt", "fov:70\n");
        put(home / "game/instances/hill/saves/Peak/level.dat", level_dat("Peak", 0, 1'712'000'000'000));
        ASSERT_NO_FATAL_FAILURE(seed_ok({"account", "offline", "Alex"}));
        ASSERT_NO_FATAL_FAILURE(seed_ok({"account", "offline", "Steve"}));
        ASSERT_NO_FATAL_FAILURE(seed_ok({"multiplayer", "add", "127.0.0.1:25570", "--name", "Local"}));
        ASSERT_NO_FATAL_FAILURE(seed_ok({"settings", "keep-versions", "3"}));
    }

    // The temporary home, the fakes' ports and the times a run stamps.
    std::string normalised(std::string text) const {
        // The search goes on behind the inserted text, so a replacement is not scanned again. The
        // text to look for must not be empty: an empty string is found at every position and the
        // loop would not end.
        auto replace_all = [&](std::string_view from, std::string_view to) {
            for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
                text.replace(at, from.size(), to);
        };
        // The launcher's path is replaced in both spellings, with links resolved and as the tests
        // were given it, since a command may print either.
        replace_all(fs::weakly_canonical(support::launcher_path()).native(), "$LAUNCHER");
        replace_all(support::launcher_path(), "$LAUNCHER");
        replace_all(signer.public_key(), "$RELEASE_KEY");
        // The resolved path must go first. If the home is /tmp/x and resolves to /private/tmp/x,
        // replacing the short form first would turn the long one into /private$HOME.
        replace_all(fs::canonical(home.path()).native(), "$HOME");
        replace_all(home.path().native(), "$HOME");
        static const std::regex slot(R"re(/run/[0-9a-f]{64})re");
        text = std::regex_replace(text, slot, "/run/SLOT");
        // The sanitizers' settings pass through to the child in test runs only.
        static const std::regex sanitizer(R"re((env |export )[A-Z]+SAN_OPTIONS=[^\n]*\n)re");
        text = std::regex_replace(text, sanitizer, "");
        static const std::regex port(R"re(127\.0\.0\.1:\d{2,5})re");
        text = std::regex_replace(text, port, "127.0.0.1:PORT");
        static const std::regex played(R"re("(last_played_ms|played_secs|last_played|taken_ms|saved)": ?\d+)re");
        // Replaces unquoted digits after one of these keys and leaves the key: "last_played":
        // 1714000000000 becomes "last_played": TIME. Fixed times from the seeded worlds are hidden
        // too, so a transcript does not pin their values. What comes out is no longer valid JSON.
        text = std::regex_replace(text, played, "\"$1\": TIME");
        // A download's count line comes every tenth wake of its batch: how many
        // depends on how fast the machine is, not on the command.
        static const std::regex counting(R"re(\n\d+ of \d+ files?(?=\n))re");
        // The newline after a count line is looked at but not consumed, so it can begin the next
        // match. Two count lines in a row are therefore both removed, and the lines around them
        // stay apart.
        text = std::regex_replace(text, counting, "");
        // The launcher's own version moves with every release of it.
        text = std::regex_replace(text, own_version, "$1$$VERSION$2");
        return text;
    }

    // Runs one step and gives the text that is compared or stored. The arguments arrive with $HOME
    // already filled in, and normalised() turns the path back, so the first line reads the same on
    // every machine.
    std::string transcript(const Step& step) const {
        const fs::path record = home / "stand-in.json";
        // Records of an earlier step must go before the run, or a game that did not start would be
        // reported with the previous one's words. Removing a file that is not there is no error.
        fs::remove(record);
        fs::remove(home / "java.txt");
        auto ran = launcher(step.args, step.env);
        // Checked on the raw output, because normalising puts bare words such as TIME where
        // numbers stood and the text would no longer parse.
        expect_one_json_result(step, ran);
        // No newline is added after either output. Output that lacks its last newline shows in the
        // transcript, as the next heading then follows on the same line.
        std::string text = fmt::format("$ torvane-launcher {}\nexit {}\n--- stdout\n{}--- stderr\n{}",
                                       fmt::join(step.args, " "), ran.exit_code, ran.out, ran.err);
        if (step.client && fs::exists(home / "java.txt"))
            text += "--- java\n" + support::read_file(home / "java.txt");
        else if (step.client)
            text += "--- client\n" + client_record(record);
        return normalised(text);
    }

    // With --json a command's result is one JSON document on standard output;
    // a failure leaves standard output empty and says why on standard error.
    static void expect_one_json_result(const Step& step, const support::Ran& ran) {
        // Steps flagged as console are left out even with --json, since the game's own lines share
        // standard output there.
        if (step.console || std::find(step.args.begin(), step.args.end(), "--json") == step.args.end()) return;
        if (ran.exit_code != 0) {
            // An EXPECT rather than an ASSERT, so the transcript is still made and the remaining
            // steps still run.
            EXPECT_EQ(ran.out, "") << step.name;
            return;
        }
        if (ran.out.empty()) return;  // a command with no result prints nothing at all
        EXPECT_TRUE(json::parse(ran.out)) << step.name << " printed no single JSON document:\n" << ran.out;
        // Parsing alone would let a bare value such as 3 through. This asks for an object or an
        // array, ended by a newline.
        EXPECT_TRUE(ran.out.ends_with("}\n") || ran.out.ends_with("]\n")) << step.name;
    }

    // The client's words, folder and environment, one a line; none when it did not start.
    static std::string client_record(const fs::path& record) {
        // Both early returns give text instead of failing here, so the trouble shows up as a
        // difference in the step's transcript.
        if (!fs::exists(record)) return "not started\n";
        auto value = json::parse(support::read_file(record));
        if (!value) return "unreadable\n";
        std::string out;
        for (const auto& word : *value->find("argv")->as_array()) out += "arg " + std::string(*word.as_string()) + "\n";
        out += "cwd " + std::string(*value->find("cwd")->as_string()) + "\n";
        std::vector<std::string> env;
        for (const auto& [name, text] : *value->find("env")->as_object())
            env.push_back(fmt::format("env {}={}\n", std::string(name), std::string(*text.as_string())));
        // Sorted so that the order of the variables in the record does not matter. Each entry
        // already ends in a newline, hence the empty separator below.
        std::sort(env.begin(), env.end());
        return out + fmt::format("{}", fmt::join(env, ""));
    }

    // Each stored file below the home: its path and, for text, its bytes.
    std::string stored_files() const {
        std::vector<std::string> lines;
        for (const auto& e : fs::recursive_directory_iterator(home.path())) {
            const auto relative = fs::relative(e.path(), home.path()).generic_string();
            // Left out are what the fixture and its helpers put there for their own use, and the
            // records of the last start. Folders are skipped as well, so an empty one leaves no
            // trace in the list. The names "jvm", "bin" and "server-script" are plain prefixes: a
            // new top-level entry beginning with one of them would be left out too.
            if (e.is_directory() || e.is_symlink() || relative.starts_with("jvm") || relative.starts_with("bin") ||
                relative.starts_with("launcher/run/") || relative.starts_with("server-script") || relative == "endpoint-overrides.json" ||
                relative == "stand-in.json" || relative == "java.txt")
                continue;
            const std::string bytes = support::read_file(e.path());
            // Bytes are shown for a file with no NUL, shorter than 4096 bytes and not below a run
            // folder; any other is given by its size. A zip, for instance, appears as its byte
            // count, and so does a log of exactly 4096 bytes. An empty file counts as text and
            // shows an empty line.
            const bool text = std::none_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; }) &&
                              bytes.size() < 4096 && relative.find("/run/") == std::string::npos;
            // The seeded programs are this build's test programs, whose size follows
            // whatever they link: a copy of one is named, not measured.
            const auto seeded = std::find_if(seeded_programs.begin(), seeded_programs.end(),
                                             [&](const auto& program) { return program.first == bytes; });
            if (seeded != seeded_programs.end()) lines.push_back(fmt::format("== {} ({})\n", relative, seeded->second));
            else
                lines.push_back(text ? fmt::format("== {}\n{}\n", relative, bytes)
                                     : fmt::format("== {} ({} bytes)\n", relative, bytes.size()));
        }
        // A directory walk has no fixed order. Each entry begins with its path, so sorting the
        // entries sorts them by path.
        std::sort(lines.begin(), lines.end());
        // The play time is stored once a game ran a whole second, which a loaded machine may take.
        static const std::regex play_time(R"re(\n *"played_secs": TIME,)re");
        // The play time pattern looks for TIME, so it can match only after normalised() has run.
        // It takes the whole line with its comma, which makes a file with the field equal to one
        // without it.
        return std::regex_replace(normalised(fmt::format("{}", fmt::join(lines, ""))), play_time, "");
    }

    // Declared ahead of server_program, whose initialiser uses it. Members are destroyed in
    // reverse order, so the folder also outlives the script inside it.
    support::TempDir home;
    support::ReleaseSigner signer;
    support::FakeGithub github;
    support::FakeHttp modrinth;
    support::FakeMojang mojang;
    support::FakeMaven maven;
    fs::path overrides;
    std::string version;
    std::regex own_version;
    support::Scripted server_program{home / "server-script"};
    std::vector<std::pair<std::string, std::string>> seeded_programs;  // bytes, name
};

// Run in this order over one data root: later steps see what earlier ones changed.
const std::vector<Step>& steps() {
    // Built once, on the first call. Inserting, moving or removing a step can change the
    // transcripts after it: the rename to High Hill comes before the steps using that name, a mod
    // is installed before it is listed, disabled or updated, and the build v2026.1.1 is removed
    // only after the play and server steps that need it. A name doubles as a file name, so it must
    // be unique. A word that begins with $HOME is filled in by the test.
    static const std::vector<Step> all = {
        {"instance-list", {"--json", "instance", "list"}},
        {"instance-list-text", {"instance", "list"}},
        {"instance-versions", {"--json", "instance", "versions"}},
        {"instance-java", {"--json", "instance", "java", "Vanilla", "--memory", "3072", "--args=-Dx=1"}},
        {"instance-loader-list", {"--json", "instance", "loader", "Fabric", "fabric", "--list"}},
        {"instance-loader-list-text", {"instance", "loader", "Fabric", "fabric", "--list"}},
        {"instance-rename", {"--json", "instance", "rename", "Hill", "High Hill"}},
        {"instance-icon", {"--json", "instance", "icon", "High Hill", "grass"}},
        {"instance-group", {"--json", "instance", "group", "High Hill", "Mine"}},
        {"instance-select", {"--json", "instance", "select", "High Hill"}},
        {"instance-launch", {"--json", "instance", "launch", "High Hill", "--env", "A=1"}},
        {"instance-missing", {"--json", "instance", "rename", "Nowhere", "X"}},
        {"instance-export", {"--json", "instance", "export", "High Hill", "--format", "zip", "--out", "$HOME/hill.zip"}},
        {"instance-others", {"--json", "instance", "others"}},
        {"account-list", {"--json", "account", "list"}},
        {"account-list-text", {"account", "list"}},
        {"account-select", {"--json", "account", "select", "Alex"}},
        {"account-forget", {"--json", "account", "forget-offline", "Steve"}},
        {"settings", {"--json", "settings"}},
        {"settings-text", {"settings"}},
        {"settings-set", {"--json", "settings", "while-playing", "hide"}},
        {"settings-bad", {"--json", "settings", "keep-versions", "many"}},
        {"game-args", {"--json", "game-args", "--server-thread"}},
        {"game-args-show", {"game-args"}},
        {"versions-installed", {"--json", "versions", "--installed"}},
        {"versions", {"--json", "versions"}},
        {"versions-text", {"versions"}},
        {"notes", {"--json", "notes", "v2026.1.2"}},
        {"update-check", {"--json", "update", "--check"}},
        {"update-check-text", {"update", "--check"}},
        {"links", {"--json", "links"}},
        {"java-list", {"--json", "java", "list"}},
        {"worlds-list", {"--json", "worlds", "list"}},
        {"worlds-list-game", {"--json", "worlds", "list", "--instance", "torvane"}},
        {"worlds-list-text", {"worlds", "list", "--instance", "torvane"}},
        {"worlds-copy", {"--json", "worlds", "copy", "Meadow", "--instance", "torvane"}},
        {"worlds-datapacks", {"--json", "worlds", "datapack-list", "Castle", "--instance", "torvane"}},
        {"worlds-delete", {"--json", "worlds", "delete", "Meadow", "--instance", "torvane"}},
        {"packs-list", {"--json", "packs", "list", "--instance", "torvane"}},
        {"packs-list-text", {"packs", "list", "--instance", "torvane"}},
        {"packs-on", {"--json", "packs", "on", "Stone.zip", "--instance", "torvane"}},
        {"packs-on-missing", {"--json", "packs", "on", "Stone", "--instance", "torvane"}},
        {"packs-list-on", {"packs", "list", "--instance", "torvane"}},
        {"packs-off", {"--json", "packs", "off", "Stone.zip", "--instance", "torvane"}},
        {"screenshots-list", {"--json", "screenshots", "list", "--instance", "torvane"}},
        {"multiplayer-list", {"--json", "multiplayer", "list", "--instance", "torvane"}},
        {"multiplayer-list-text", {"multiplayer", "list", "--instance", "torvane"}},
        {"multiplayer-list-other", {"multiplayer", "list"}},
        {"multiplayer-add", {"--json", "multiplayer", "add", "play.example.org", "--name", "Example", "--instance", "torvane"}},
        {"multiplayer-remove", {"--json", "multiplayer", "remove", "Local", "--instance", "torvane"}},
        {"servers-list-empty", {"--json", "servers", "list"}},
        {"servers-create", {"--json", "servers", "create", "--name", "Den", "--accept-eula", "--version", "v2026.1.1"}},
        {"servers-list", {"--json", "servers", "list"}},
        {"servers-list-text", {"servers", "list"}},
        {"servers-forget", {"--json", "servers", "forget", "nothing"}},
        {"servers-set-up", {"--json", "servers", "set-up", "--version", "v2026.1.1"}},
        {"servers-forget-den", {"--json", "servers", "forget", "Den"}},
        {"mods-search", {"--json", "mods", "search", "glow", "--instance", "torvane"}},
        {"mods-search-text", {"mods", "search", "glow", "--instance", "torvane"}},
        {"mods-install", {"--json", "mods", "install", "glow", "--instance", "torvane"}},
        {"mods-install-vanilla", {"--json", "mods", "install", "tool", "--instance", "Vanilla"}},
        {"mods-install-fabric", {"mods", "install", "tool", "--instance", "Fabric"}},
        {"mods-list-fabric", {"mods", "list", "--instance", "Fabric"}},
        {"mods-disable-fabric", {"--json", "mods", "disable", "tool", "--instance", "Fabric"}},
        {"mods-list-fabric-off", {"--json", "mods", "list", "--instance", "Fabric"}},
        {"mods-enable-fabric", {"mods", "enable", "tool", "--instance", "Fabric"}},
        {"mods-search-fabric", {"mods", "search", "tool", "--kind", "mod", "--instance", "Fabric"}},
        {"mods-list", {"--json", "mods", "list", "--instance", "torvane"}},
        {"mods-list-text", {"mods", "list", "--instance", "torvane"}},
        {"mods-update-check", {"--json", "mods", "update", "--check", "--instance", "torvane"}},
        {"mods-disable", {"--json", "mods", "disable", "glow", "--instance", "torvane"}},
        {"mods-remove", {"--json", "mods", "remove", "glow", "--instance", "torvane"}},
        {"mods-enable", {"--json", "mods", "enable", "tool", "--instance", "Fabric"}},
        {"mods-update", {"--json", "mods", "update", "--instance", "Fabric"}},
        {"mods-datapack-no-world", {"--json", "mods", "install", "tweaks", "--instance", "torvane"}},
        {"mods-datapack", {"--json", "mods", "install", "tweaks", "--world", "Castle", "--instance", "torvane"}},
        {"mods-datapack-text", {"mods", "install", "tweaks", "--world", "Castle", "--instance", "torvane"}},
        {"worlds-datapacks-after", {"--json", "worlds", "datapack-list", "Castle", "--instance", "torvane"}},
        {"mods-curseforge", {"--json", "mods", "install", "x", "--source", "curseforge"}},
        {"play", {"--json", "play", "--instance", "torvane", "--version", "v2026.1.1", "--world", "Castle"},
         {{"STAND_IN_PRINT", "the stand-in client ran\n"}},
         true, true},
        {"play-exit", {"play", "--instance", "torvane", "--version", "v2026.1.1"}, {{"STAND_IN_EXIT", "3"}}},
        {"play-hill", {"play", "--arg", "--x", "--server", "Example"}, {}, true},
        {"play-java-server", {"play", "--instance", "Vanilla", "--server", "x"}, {}, true},
        {"play-java-refusal", {"play", "--instance", "Vanilla", "--world", "W"}},
        {"play-no-account", {"play", "--account", "Nobody", "--version", "v2026.1.1"}},
        {"play-bad-invite", {"play", "--instance", "torvane", "--version", "v2026.1.1", "--join", "abcu-efgh"}},
        {"logs", {"--json", "logs", "--lines", "1"}},
        {"no-ai", {"--json", "no-ai"}},
        {"agent-config", {"--json", "agent-config", "--client", "claude-code"}},
        {"desktop-entry", {"--json", "desktop-entry"}},
        {"instance-delete", {"--json", "instance", "delete", "Fabric"}},
        {"remove-build", {"--json", "remove", "v2026.1.1"}},
        {"native-cache", {"--json", "native-cache"}},
        {"native-build-untrusted", {"native-build", "--instance", "torvane"}},
        {"rust-status", {"--json", "rust", "status"}},
        // The results that once printed only their text line, now also under --json.
        {"account-offline", {"--json", "account", "offline", "Zed"}},
        {"multiplayer-remove-added", {"--json", "multiplayer", "remove", "Example", "--instance", "torvane"}},
        {"packs-remove", {"--json", "packs", "remove", "Stone.zip", "--instance", "torvane"}},
        {"screenshots-delete", {"--json", "screenshots", "delete", "2026-01-02_10.00.00", "--instance", "torvane"}},
        {"worlds-datapack-add", {"--json", "worlds", "datapack-add", "Castle", "$HOME/tiny.zip", "--instance", "torvane"}},
        {"worlds-datapack-remove", {"--json", "worlds", "datapack-remove", "Castle", "tiny", "--instance", "torvane"}},
        {"data-send", {"--json", "data", "send"}},
        {"desktop-entry-remove", {"--json", "desktop-entry", "--remove"}},
        {"rust-remove", {"--json", "rust", "remove"}},
        {"modpack-list", {"--json", "modpack", "list"}},
    };
    return all;
}

// Must name the same path that the update mode writes in the test below, or new transcripts would
// not be the ones compared.
std::string expected(const std::string& name) { return support::read_file(fs::path(OUTPUTS_DIR) / (name + ".txt")); }

// One test for the whole list, because the steps share a data root and build on each other.
// Mismatches are not fatal, so a single run reports each transcript that differs.
TEST_F(Outputs, EveryCommandAsBefore) {
    // Being set is enough, whatever the value: even 0 or an empty string turns updating on.
    const bool update = std::getenv("TORVANE_OUTPUTS_UPDATE") != nullptr;
    auto check = [&](const std::string& name, const std::string& actual) {
        // In this mode nothing is compared, though the JSON checks inside transcript() still
        // apply.
        if (update) {
            put(fs::path(OUTPUTS_DIR) / (name + ".txt"), actual);
            return;
        }
        EXPECT_EQ(actual, expected(name)) << "outputs/" << name << ".txt";
    };
    for (const auto& step : steps()) {
        // A copy, because the shared list is const and the home's path differs from run to run.
        Step filled = step;
        // The words reach the launcher as a list with no shell to expand them, so it is done here.
        // "$HOME/hill.zip" loses its first five characters and becomes the home's path followed by
        // "/hill.zip".
        for (auto& word : filled.args)
            if (word.starts_with("$HOME")) word = home.path().native() + word.substr(5);
        check(step.name, transcript(filled));
    }
    // Comes after the loop, as it describes the files as the last step left them.
    check("stored-files", stored_files());
}

}  // namespace
