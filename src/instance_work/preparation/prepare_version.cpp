/*
 * Turns an installed build and a Minecraft path into a plan that can be run. prepare_game_version
 * settles the Minecraft folder, then the program, a Java home and the server jar, in that order,
 * because the Java and jar steps read the version file inside the folder found first. The plan is
 * either a child command for the build's own tool or a request that run_prepare_resources carries
 * out in this process. prepare_version_sounds is a separate step that reports its errors as
 * progress lines, so missing sounds don't stop a caller.
 */
#include "preparation/prepare_version.hpp"

#include <exception>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "game_builds/prepared.hpp"
#include "base/text.hpp"
#include "import/others.hpp"
#include "json/reader.hpp"
#include "platform/constants.hpp"
#include "platform/entries.hpp"
#include "platform/environment.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/process.hpp"
#include "preparation/minecraft_folders.hpp"
#include "preparer_pin.hpp"
#include "sources/sources.hpp"
#include "torvane-prepare/asset_index.hpp"
#include "torvane-prepare/crate_digest.hpp"
#include "torvane-prepare/exporters.hpp"
#include "torvane-prepare/java.hpp"
#include "torvane-prepare/prepared_record.hpp"
#include "torvane-prepare/run.hpp"

namespace preparation {
namespace fs = std::filesystem;
namespace java = torvane_prepare::java;
namespace {

// Stands in when the lock can't be read or names no usable major.
constexpr std::int64_t default_java_major = 25;
constexpr std::string_view no_sound = "No sound (the game will be silent): {}";

// A path that can't be examined counts as no file, so callers go on to their folder or fallback
// branch.
bool is_file(const fs::path& path) {
    auto info = platform::followed_entry_info(path);
    return info && info->kind == platform::EntryKind::File;
}

// Callers may pass an empty function; calling one directly would throw std::bad_function_call.
void tell(const Lines& progress, std::string_view line) {
    if (progress) progress(line);
}

// Without known user folders the list is empty, and the searches simply go on with fewer places.
std::vector<sources::LauncherFolder> other_launchers() {
    auto user = imports::user_folders();
    return user ? imports::find_launcher_folders(*user) : std::vector<sources::LauncherFolder>{};
}

// Compares with sources::same_path rather than by spelling, the same test the repair list uses for
// builds.
bool contains_path(const std::vector<fs::path>& list, const fs::path& path) {
    for (const auto& earlier : list)
        if (sources::same_path(earlier, path)) return true;
    return false;
}

// The first bullet of a download's error goes when the text stands alone.
std::string without_leading_bullets(std::string text) {
    // Only bullets at the very start go: "\n  • a\n  • b" becomes "a\n  • b", so later entries of
    // a longer message keep their layout.
    constexpr std::string_view bullet = "\n  \u2022 ";
    while (text.starts_with(bullet)) text.erase(0, bullet.size());
    return text;
}

// `minecraft.java_major` when it is a whole number a signed 64-bit value holds.
std::int64_t pinned_java_major(const fs::path& root) {
    // A missing file, a missing `minecraft` object and a missing key all end in a null `major`, so
    // one test covers the three.
    auto lock = run_context::read_json_file(root / "research-lock.json");
    const json::Value* minecraft = lock ? lock->find("minecraft") : nullptr;
    const json::Value* major = minecraft ? minecraft->find("java_major") : nullptr;
    if (!major) return default_java_major;
    if (const auto* value = major->as_i64()) return *value;
    // Reached when as_i64 gave nothing. The bound is tested before the cast, so
    // 9223372036854775808 falls through to the default 25 instead of turning negative.
    if (const auto* value = major->as_u64(); value && *value <= std::numeric_limits<std::int64_t>::max())
        return static_cast<std::int64_t>(*value);
    return default_java_major;
}

// The first Python that starts; what it prints is not looked at.
std::optional<std::string> find_python() {
    // A name that can't be started gives no result and the next one is tried; nullopt means that
    // none of them started.
    for (const auto name : python_programs) {
        platform::Command probe;
        probe.argv = {std::string(name), "--version"};
        probe.environment = platform::inherited_environment();
        if (platform::run(std::move(probe))) return std::string(name);
    }
    return std::nullopt;
}

// The error begins with a line break and a bullet so that it can be appended to the report of a
// failed search. A caller that shows it alone strips that start with without_leading_bullets.
base::Result<void> download_minecraft(const game_builds::ResearchLock& lock, const fs::path& target, const mojang::Fetch& fetch,
                                      const Lines& progress) {
    tell(progress, fmt::format("Downloading {} from Mojang", lock.version));
    mojang::DownloadInputs inputs;
    inputs.pins = lock;
    inputs.root = target;
    inputs.fetch = fetch;
    inputs.progress = [&](const base::ProgressReport& report) { tell(progress, report.text); };
    if (auto done = mojang::download_minecraft_version(inputs); !done)
        return base::fail(fmt::format("\n  \u2022 Could not download {} from Mojang: {}", lock.version,
                                      done.error().message()));
    return {};
}

// `kind` tells which other member is filled: `folder` for Found, `searched` for NotFound, `error`
// for Failed. The results are built by position, so a change in the order of the members must be
// carried into each return of search_minecraft.
struct Found {
    enum class Kind { Found, NotFound, Failed } kind;
    fs::path folder;
    std::vector<sources::Searched> searched;
    std::string error;
};

// A path to a file is taken as a chosen jar; everything else, even a path that doesn't exist, is
// searched as a folder.
Found search_minecraft(const run_context::Folders& folders, const fs::path& given, const game_builds::ResearchLock& lock,
                       const fs::path& linked, const mojang::Fetch& fetch, const Lines& progress) {
    const base::Progress relay = [&](const base::ProgressReport& report) { tell(progress, report.text); };
    if (is_file(given)) {
        // The candidates can include the linked folder itself. It is handed over separately, so it
        // is taken out of the list of others.
        auto others = sources::folders_except(minecraft_candidate_folders(folders), linked);
        auto folder = sources::use_chosen_jar(given, lock, others, linked, fetch, relay);
        if (!folder) return {Found::Kind::Failed, {}, {}, folder.error().message()};
        return {Found::Kind::Found, *folder, {}, {}};
    }
    // The launcher's own earlier download stands first, ahead of the other launchers' folders.
    std::vector<sources::LauncherFolder> launchers = {{"Torvane's own download", folders.launcher_home() / "minecraft"}};
    for (auto& launcher : other_launchers()) launchers.push_back(std::move(launcher));
    auto outcome = sources::find_in_chosen_folder(given, lock, launchers, linked, fetch, relay);
    if (!outcome) return {Found::Kind::Failed, {}, {}, outcome.error().message()};
    if (auto* folder = std::get_if<fs::path>(&*outcome)) return {Found::Kind::Found, *folder, {}, {}};
    // Errors and a found path have been dealt with above; std::get would throw if the outcome held
    // something other than NotFound.
    return {Found::Kind::NotFound, {}, std::get<sources::NotFound>(*outcome).searched, {}};
}

// The Minecraft folder the preparation reads.
base::Result<fs::path> minecraft_folder(const run_context::Folders& folders, const fs::path& given, const fs::path& chosen,
                                            bool own_download, bool imported, const game_builds::ResearchLock& lock,
                                            const mojang::Fetch& fetch, const Lines& progress) {
    const fs::path own = folders.launcher_home() / "minecraft";
    // The caller asked for a download, so no folder is searched and the path given plays no part
    // in the result.
    if (own_download) {
        if (auto done = download_minecraft(lock, own, fetch, progress); !done)
            return base::fail(without_leading_bullets(done.error().message()));
        return own;
    }
    auto found = search_minecraft(folders, given, lock, folders.launcher_home() / "linked-minecraft", fetch, progress);
    if (found.kind == Found::Kind::Found) return found.folder;
    // An imported build already has what the jars would give, so neither a miss nor a failed
    // search ends the preparation, and nothing is downloaded. The caller's folder is used as it
    // is, after one line saying what will be lacking.
    if (imported) {
        // Only the sounds and title pictures are still read from it.
        tell(progress, found.kind == Found::Kind::NotFound
                           ? fmt::format("Minecraft {}'s assets were not found in any launcher folder: the game will "
                                         "be silent and the title screen plain",
                                         lock.version)
                           : fmt::format("Minecraft {}'s assets: {}", lock.version, found.error));
        return chosen;
    }
    // A search that failed ends here with its own error; only one that ran through and found
    // nothing leads to a download.
    if (found.kind == Found::Kind::Failed) return base::fail(found.error);
    // The report is made before the download is tried, so that if both fail the player reads where
    // the files were looked for, followed by the download's bullet.
    auto report = sources::minecraft_not_found_message(lock.version, found.searched, given);
    if (auto done = download_minecraft(lock, own, fetch, progress); !done)
        return base::fail(report + done.error().message());
    return own;
}

// Searches three times, each step costing more than the last: first with no extra homes, then with
// the runtimes inside the given folders, and last with a runtime downloaded from Mojang. The
// version file is read only for that last step.
base::Result<java::Jdk> find_java(const run_context::Folders& folders, const fs::path& root, std::int64_t major,
                                  const std::vector<fs::path>& java_folders, const fs::path& version_json,
                                  const mojang::Fetch& java_fetch, const Lines& progress) {
    // Decided once and used by all the searches: with a current exporter bundle find_runtime is
    // enough, otherwise java::find has to succeed.
    const bool runtime_only = torvane_prepare::exporter_bundle_current(root);
    const java::Places places = java::places_for_version(root);
    const auto search = [&](const std::vector<fs::path>& homes) {
        return runtime_only ? java::find_runtime(major, homes, places) : java::find(major, homes, places);
    };
    auto found = search({});
    if (found) return found;
    // The chosen folder and the Minecraft folder found can be the same path, so homes are gathered
    // without repeats. They keep the order of `java_folders`.
    std::vector<fs::path> homes;
    for (const auto& folder : java_folders)
        for (auto& home : java::runtime_java_homes(folder / "runtime"))
            if (!contains_path(homes, home)) homes.push_back(std::move(home));
    found = search(homes);
    if (found) return found;

    auto version = run_context::read_json_file(version_json);
    const json::Value* java_version = version ? version->find("javaVersion") : nullptr;
    const json::Value* component = java_version ? java_version->find("component") : nullptr;
    // With no component named there is nothing to download, and the second search's error goes
    // back to the caller.
    if (!component || !component->as_string()) return found;

    mojang::JavaDownload download{folders.launcher_home() / "minecraft/runtime", 8, java_fetch,
                                  [&](const base::ProgressReport& report) { tell(progress, report.text); }};
    auto downloaded = mojang::download_java_component(component->as_string()->view(), download);
    // Both reasons are kept, the failed search first, because either a local Java or a working
    // download would have been enough.
    if (!downloaded)
        return base::fail(fmt::format("{}\n  \u2022 Torvane also tried to download Minecraft's own Java from Mojang, but: {}",
                                      found.error().message(), downloaded.error().message()));
    fs::path home = *downloaded;
    // A macOS runtime keeps its Java home inside a bundle. The program is looked for at the inner
    // path before `home` is moved there, so other layouts keep the outer folder.
    if (is_file(home / "jre.bundle/Contents/Home" / mojang::java_program)) home /= "jre.bundle/Contents/Home";
    // The downloaded home goes through the same search as the others, so it too can be refused for
    // not matching the major.
    return search({home});
}

}  // namespace

namespace {

// <launcher home>/server-jars/<pin>.jar holding the jar the lock pins: a
// cached jar that differs and a download are both checked against the pin.
base::Result<fs::path> pinned_server_jar(const run_context::Folders& folders, const fs::path& root, std::string_view pin,
                                             const fs::path& version_json, const mojang::Fetch& fetch,
                                             const Lines& progress) {
    // The file is named after the pin, so jars for different Minecraft versions lie side by side
    // and builds with the same pin share one.
    const fs::path jar = folders.launcher_home() / "server-jars" / fmt::format("{}.jar", pin);
    const auto pins = game_builds::research_lock_server_pins(root);
    std::error_code error;
    if (fs::exists(fs::symlink_status(jar, error))) {
        // Without a pinned digest there is nothing to check the cached jar against.
        if (!pins) return jar;
        // A digest that differs or can't be computed is no error: control falls through to the
        // download, which replaces the cached file.
        if (auto digest = mojang::file_sha1(jar); digest && *digest == pins->server_sha1) return jar;
    }
    auto bytes = platform::read_bytes(version_json, 64u << 20);
    if (!bytes) return base::fail(bytes.error().message());
    auto version = json::parse_bytes(*bytes);
    if (!version) return base::fail(json::to_error(version.error(), "{}").message());
    const json::Value* downloads = version->find("downloads");
    const json::Value* server = downloads ? downloads->find("server") : nullptr;
    const json::Value* url = server ? server->find("url") : nullptr;
    // Each missing level above leaves a null pointer, so this one test covers `downloads`,
    // `server` and `url`, and a `url` that isn't a string as well.
    if (!url || !url->as_string()) return base::fail(fmt::format("{} has no server download", base::display(version_json)));
    const std::string address = url->as_string()->str();

    tell(progress, fmt::format("Downloading the {} server jar from Mojang", pin));
    // A folder that already exists is not an error for create_directories, so the first and later
    // downloads take the same path.
    fs::create_directories(jar.parent_path(), error);
    if (error) return base::fail(base::lossy_text(base::path_error_text(jar.parent_path(), error.value())));
    TORVANE_TRY_ASSIGN(auto body, fetch(address));
    // The check comes before the write, so a body with the wrong digest never reaches the cache,
    // where it would take the place of the earlier file.
    if (pins) {
        const auto digest = mojang::bytes_sha1_hex(body);
        if (digest != pins->server_sha1)
            return base::fail(fmt::format("{} is not the server jar Minecraft {} pins (sha1 {})", address, pin, digest));
    }
    platform::WriteOptions write;
    // The process id keeps two launchers fetching the same pin from writing into one partial file,
    // and the temporary file lies in the same folder as the jar it becomes.
    write.temp = jar.parent_path() / fmt::format("{}.partial-{}", pin, platform::own_pid());
    TORVANE_TRY(platform::write_atomically(jar, body, write));
    return jar;
}

// Adds the arguments that the Python script and the build's own program share, after those the
// caller gives. A build that isn't imported gets `--prepare --server-jar <jar> --minecraft-dir
// <folder>`; an imported one gets only the last pair, and its `server_jar` is empty and left
// unread.
run_context::ChildCommand tool_command(fs::path program, std::vector<std::string> arguments, const fs::path& root,
                                   const fs::path& java_home, bool imported, const fs::path& server_jar,
                                   const fs::path& minecraft) {
    run_context::ChildCommand command;
    command.program = std::move(program);
    command.arguments = std::move(arguments);
    // The Python script is named by a path relative to the build, so the tool has to run in the
    // build's root.
    command.folder = root;
    use_java_home(command, java_home);
    if (!imported) {
        command.arguments.insert(command.arguments.end(), {"--prepare", "--server-jar", server_jar.string()});
    }
    command.arguments.insert(command.arguments.end(), {"--minecraft-dir", minecraft.string()});
    return command;
}

// Decides whether the build may be prepared in this process. A pinned text that isn't 64
// characters long matches no build, and neither do sources that can't be read; the build's own
// tool is used then.
bool same_preparer(const fs::path& root) {
    const auto pinned = pinned_preparer_digest();
    if (pinned.size() != 64) return false;
    const auto digest = torvane_prepare::read_crate_sources(root / "crates/torvane-prepare");
    return digest && *digest == pinned;
}

// Output as lines: invalid UTF-8 replaced, blanks at both ends gone, no CR.
std::vector<std::string> output_lines(std::string_view bytes) {
    std::vector<std::string> lines;
    const std::string text = run_context::process_output_text(bytes);
    // The loop below adds a line before it tests for the end, so empty text would otherwise give
    // one empty line.
    if (text.empty()) return lines;
    std::string_view rest = text;
    while (true) {
        // The last piece has no line end: `cut` is npos, substr takes the rest, and the loop stops
        // after adding it. "a\r\n\nb" gives "a", "" and "b", so blank lines inside the text are
        // kept.
        const auto cut = rest.find('\n');
        std::string_view line = rest.substr(0, cut);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return lines;
}

// Whether the build's own program is another preparer that copies sounds.
bool build_copies_sounds(const fs::path& program) {
    // Only standard output is captured and searched for the subcommand's usage text. A program
    // that can't be run counts as one that copies no sounds.
    platform::Command help;
    help.argv = {program.string(), "--help"};
    help.environment = platform::inherited_environment();
    help.out = platform::Stdio::Pipe;
    auto finished = platform::run(std::move(help));
    return finished && finished->out.find("torvane-prepare sounds") != std::string::npos;
}

}  // namespace

std::string pinned_preparer_digest() {
#if defined(TORVANE_TEST_HOOKS)
    // Tests pin the digest of their own fixture's preparer sources.
    if (auto digest = platform::env::text("TORVANE_PREPARER_DIGEST")) return *digest;
#endif
    return TORVANE_PREPARER_DIGEST;
}

void use_java_home(run_context::ChildCommand& command, const fs::path& java_home) {
    // An empty home leaves the command's environment as it was.
    if (java_home.empty()) return;
    // Set before the PATH test below, so a tool still gets JAVA_HOME when PATH has to stay as
    // inherited.
    command.set("JAVA_HOME", java_home.string());
    std::string path = (java_home / "bin").string();
    // A bin folder holding the list separator is no single PATH entry: split,
    // one piece would be a folder relative to where the tool runs.
    if (path.find(platform::path_list_separator) != std::string::npos) return;
    // With the home /opt/jdk and an inherited /usr/bin this gives /opt/jdk/bin:/usr/bin on Linux,
    // so the chosen Java is found before others. With no inherited PATH the bin folder stands
    // alone.
    if (auto inherited = platform::env::bytes("PATH")) path += platform::path_list_separator + *inherited;
    command.set("PATH", std::move(path));
}

// Nothing is prepared here; the result only says what to run and which Minecraft folder to read.
// The first step that fails ends it with that step's error, and a Minecraft or Java already
// downloaded stays on disk.
base::Result<Preparation> prepare_game_version(const run_context::Folders& folders, std::string_view tag,
                                                   const fs::path& minecraft, bool own_download,
                                                   const mojang::Fetch& fetch,
                                                   const Lines& progress) {
    game_builds::set_prepare_stage(0);
    const fs::path root = folders.version(tag);
    const std::string pin = game_builds::version_minecraft_pin(folders, tag);
    // True once the build's artifacts are there. From here on it means no server jar, no
    // `--prepare`, and a Minecraft folder that may lack the pinned version.
    TORVANE_TRY_ASSIGN(const bool imported, torvane_prepare::artifacts_available(root, [&](std::string_view line) {
        tell(progress, line);
    }));
    fs::path chosen = minecraft;
    // For a jar the folder around it is used: /games/1.x/client.jar gives /games/1.x. A bare file
    // name has no parent and stays as it is.
    if (is_file(minecraft) && minecraft.has_parent_path()) chosen = minecraft.parent_path();
    const auto lock = game_builds::read_research_lock(root);
    if (!lock) return base::fail("The version's research-lock.json doesn't pin the Minecraft files");

    TORVANE_TRY_ASSIGN(const fs::path folder,
                       minecraft_folder(folders, minecraft, chosen, own_download, imported, *lock, fetch, progress));
    // For an imported build this file may not exist. find_java then has no component to download,
    // and pinned_server_jar, which needs the file for its address, isn't called.
    const fs::path version_json = folder / "versions" / pin / fmt::format("{}.json", pin);

    const fs::path own_program = root / build_preparer;
    std::optional<std::string> python;
    // Python is looked for only when the build brings no program of its own, so `python` holding a
    // name later stands for that case.
    if (!is_file(own_program)) {
        python = find_python();
        if (!python)
            return base::fail(
                "This version prepares with Python: Python 3.10 or newer is needed. Install it, or pick a newer version.");
    }
    const std::int64_t major = pinned_java_major(root);
    // The order is the order of the Java search: the player's folder, the one found, the
    // launcher's own, then the other launchers.
    std::vector<fs::path> java_folders = {chosen, folder, folders.launcher_home() / "minecraft"};
    for (auto& launcher : other_launchers()) java_folders.push_back(std::move(launcher.path));

    game_builds::set_prepare_stage(1);
    TORVANE_TRY_ASSIGN(const auto jdk, find_java(folders, root, major, java_folders, version_json, fetch, progress));
    const fs::path java_home = jdk.home();

    // Stays empty for an imported build; the plans below leave it out in that case.
    fs::path server_jar;
    if (!imported) TORVANE_TRY_ASSIGN(server_jar, pinned_server_jar(folders, root, pin, version_json, fetch, progress));

    // Comes before the digest test, so a build without its own program goes to its script even if
    // its sources match. `-u` turns off Python's output buffering, so progress lines come through
    // as they are printed.
    if (python)
        return Preparation{tool_command(*python, {"-u", "tools/prepare_native_client.py"}, root, java_home, imported,
                                        server_jar, folder),
                           folder};
    // Matching sources mean the built-in preparer gives what the build's own tool would, so no
    // child process is needed.
    if (same_preparer(root)) {
        PrepareRequest request;
        request.root = root;
        request.minecraft_dir = folder;
        if (!imported) request.server_jar = server_jar;
        request.java_home = java_home;
        request.prepare_jars = !imported;
        return Preparation{std::move(request), folder};
    }
    // Here the root is passed as an argument too; the Python script gets it only as the folder it
    // runs in.
    return Preparation{tool_command(own_program, {"--root", root.string()}, root, java_home, imported, server_jar, folder),
                       folder};
}

void prepare_version_sounds(const run_context::Folders& folders, std::string_view tag, const fs::path& minecraft,
                            const Lines& progress) {
    const fs::path root = folders.version(tag);
    const fs::path program = root / build_preparer;
    // The order matters for cost: the file test and the digest come first, and only a differing
    // preparer is started to read its help.
    const bool own = is_file(program) && !same_preparer(root) && build_copies_sounds(program);
    game_builds::set_prepare_stage(2);
    tell(progress, "Copying the sounds from your Minecraft install");
    if (!own) {
        // An exception from the copier becomes a line like an ordinary error, so the preparation
        // that follows can still run.
        try {
            auto copied = torvane_prepare::prepare_sounds(root, minecraft, [&](std::string_view line) { tell(progress, line); });
            if (!copied) tell(progress, fmt::format(no_sound, copied.error().message()));
        } catch (const std::exception&) {
            tell(progress, fmt::format(no_sound, "The sound copy stopped unexpectedly"));
        }
        return;
    }
    platform::Command run;
    run.argv = {program.string(), "sounds", "--root", root.string(), "--minecraft-dir", minecraft.string()};
    run.environment = platform::inherited_environment();
    run.folder = root;
    // Both streams are collected, so the tool's lines are passed on only after it has ended.
    run.out = platform::Stdio::Pipe;
    run.err = platform::Stdio::Pipe;
    auto finished = platform::run(std::move(run));
    if (!finished) {
        tell(progress, fmt::format(no_sound, finished.error().message()));
        return;
    }
    // Relayed before the status is looked at, so the output of a failed run is shown as well.
    for (const auto& line : output_lines(finished->out)) tell(progress, line);
    if (finished->status.success()) return;
    std::string error = run_context::process_output_text(finished->err);
    while (error.starts_with("error: ")) error.erase(0, 7);
    // Leading "error: " prefixes are gone by now, since the line has its own opening: "error:
    // error: no index" ends as "No sound (the game will be silent): no index".
    tell(progress, fmt::format(no_sound, error));
}

base::Result<void> run_prepare_resources(const PrepareRequest& request, const Lines& progress) {
    torvane_prepare::PrepareOptions options;
    options.root = request.root;
    options.minecraft_dir = request.minecraft_dir;
    options.server_jar = request.server_jar;
    // An empty home leaves `java_homes` unset instead of passing a list that holds an empty path.
    if (!request.java_home.empty()) options.java_homes = std::vector<fs::path>{request.java_home};
    options.prepare = request.prepare_jars;
    TORVANE_TRY(torvane_prepare::prepare_resources(options, [&](std::string_view line) { tell(progress, line); }));
    return {};
}

}  // namespace preparation
