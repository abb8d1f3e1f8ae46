// Minecraft: Java Edition game files: version files and their inheritance,
// the Java command line, the classpath, natives and assets, verified
// downloads and batches, the game files download and Mojang's Java runtimes.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "json/value.hpp"
#include "platform/constants.hpp"

namespace http_agent {
class Session;
}

namespace mojang {

// ---------------------------------------------------------------- values of this platform

// The system name Mojang's rules, natives and downloads use for this build.
inline constexpr std::string_view os_name = platform::os_name;
#if defined(_WIN32)
inline constexpr std::string_view classpath_separator = ";";
inline constexpr std::string_view runtime_platform = "windows-x64";
inline constexpr std::string_view java_program = "bin/javaw.exe";
#else
inline constexpr std::string_view classpath_separator = ":";
inline constexpr std::string_view runtime_platform = "linux";
inline constexpr std::string_view java_program = "bin/java";
#endif
// Whether a rule's `os.arch` names the processor this build runs on.
bool is_build_arch(std::string_view name);

inline constexpr std::string_view launcher_name = "torvane-launcher";

// A URL's whole body or the reason there is none. Called from several
// download workers at once.
using Fetch = std::function<base::Result<std::string>(std::string_view url)>;

// A GET through the session's shared HTTP agent, the whole body read.
base::Result<std::string> fetch_url_bytes(http_agent::Session& session, std::string_view url);
// `fetch_url_bytes` bound to a session that outlives the callback.
Fetch session_fetch(http_agent::Session& session);

// ---------------------------------------------------------------- version files

// The whole file as JSON: "{path}: {reason}".
base::Result<json::Value> read_version_json(const std::filesystem::path& path);
// Same contract; the name the download steps use.
base::Result<json::Value> read_json_file(const std::filesystem::path& path);
// A relative path from a version file, manifest or index, or
// "Unsafe path {path} in the version file".
base::Result<std::filesystem::path> checked_version_path(std::string_view text);
// The version merged with its whole `inheritsFrom` chain read from
// `{minecraft}/versions`.
base::Result<json::Value> resolve_inherited_version(const json::Value& version,
                                                        const std::filesystem::path& minecraft);
// The identity of a library: group and artifact, and a classifier when named.
std::string library_merge_key(const json::Value& library);
// Whether a `rules` value (null when absent) allows its library or argument.
bool rules_allow(const json::Value* rules, std::string_view os, std::span<const std::string_view> features);
// The library's native classifier for the system, "${arch}" made "64".
std::optional<std::string> natives_key(const json::Value& library, std::string_view os);
// The key's text, or "The version file has no {key} in {object}".
base::Result<std::string> required_string_field(const json::Value* object, std::string_view key);

// ---------------------------------------------------------------- the Java command line

struct Player {
    std::string name;
    std::string uuid;
    std::string access_token;  // never printed: see `shown_arguments`
    std::string xuid;
};

struct JavaCommandInputs {
    std::optional<std::string> quick_play_server;
    std::filesystem::path minecraft;
    std::filesystem::path game_folder;
    std::filesystem::path natives_folder;
    std::filesystem::path java;
    std::vector<std::string> extra_jvm_arguments;
    std::string os = std::string(os_name);
    Player player;
    std::uint32_t memory_mb = 4096;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> resolution;
};

struct GameCommand {
    std::filesystem::path program;
    std::filesystem::path working_folder;
    std::vector<std::string> arguments;
    // Texts that must never be shown: the access token (and so the session).
    std::vector<std::string> secrets;
};

// The arguments with every secret replaced by "***", for logs and messages.
std::vector<std::string> shown_arguments(const GameCommand& command);

using Placeholders = std::vector<std::pair<std::string, std::string>>;

// Lays out natives and assets, then builds the command.
base::Result<GameCommand> java_game_command(const json::Value& version, const JavaCommandInputs& inputs);
std::vector<std::string> collect_rule_arguments(const json::Value* list, std::string_view os,
                                                std::span<const std::string_view> features);
std::string substitute_placeholders(std::string_view text, const Placeholders& table);
std::pair<std::string, std::uint16_t> split_server_address(std::string_view address);
std::string replace_path_placeholder(std::string_view text, std::string_view replacement);

// ---------------------------------------------------------------- classpath, natives, assets

base::Result<std::vector<std::filesystem::path>> java_classpath(const json::Value& version,
                                                                    const std::filesystem::path& minecraft,
                                                                    std::string_view os);
// Unpacks the natives; every file is written under a temporary name and
// renamed, so a running game keeps the copy it mapped.
base::Result<void> extract_natives(const json::Value& version, const std::filesystem::path& minecraft,
                                       std::string_view os, const std::filesystem::path& natives_folder);
// The folder for `game_assets`; copies objects for virtual and resource indexes.
base::Result<std::filesystem::path> game_assets_dir(const json::Value& version,
                                                        const std::filesystem::path& minecraft,
                                                        const std::filesystem::path& game_folder);

// ---------------------------------------------------------------- verified downloads

// SHA-1 as 40 lower-case hex digits.
std::string bytes_sha1_hex(std::string_view bytes);
// None for a missing or unreadable file (or a folder).
std::optional<std::string> file_sha1(const std::filesystem::path& path);
// Parents made, then written to "{path}.partial" and renamed over the path;
// a failure names the path ("{path}: {error}") and leaves the ".partial".
base::Result<void> write_via_partial(const std::filesystem::path& path, std::string_view bytes);
// The body when its SHA-1 text equals `sha1` byte for byte, else
// "is not the one Torvane pins (sha1 {actual})".
base::Result<std::string> fetch_verified(const Fetch& fetch, std::string_view url, std::string_view sha1);

struct MinecraftPins {
    std::string version;
    std::string client_sha1;                   // empty: the version file's
    std::vector<std::string> version_file_sha1s;  // at least one; the first is fetched
};

base::Result<void> fetch_pinned_version_file(const MinecraftPins& pins, const std::filesystem::path& target,
                                                 const Fetch& fetch, const base::Progress& progress);
// A symbolic link to a folder, where the other system makes a junction.
base::Result<void> make_junction(const std::filesystem::path& target, const std::filesystem::path& link);

// ---------------------------------------------------------------- download batches

struct DownloadItem {
    std::optional<std::uint64_t> size;
    std::string url;
    std::string sha1;
    std::filesystem::path dest;
    bool operator==(const DownloadItem&) const = default;
};

inline constexpr std::string_view cancelled_text = "Download cancelled. Download again to go on where it stopped.";

struct BatchOptions {
    unsigned threads = 8;
    bool stop_at_first_error = true;
    base::Progress progress;  // and the cancel flag the workers look at
    // How often the waiting thread looks at the workers; every tenth look
    // reports "{done} of {total} files".
    std::chrono::milliseconds wake{100};
};

// Items sharing a destination are merged (the first kept), so no two
// workers ever write one file.
base::Result<void> download_batch(std::vector<DownloadItem> items, const Fetch& fetch,
                                      const BatchOptions& options);
// Up to three calls; only fetch errors are tried again.
Fetch retrying_fetch(Fetch inner);
// (done, total) while a batch runs.
std::optional<std::pair<std::uint64_t, std::uint64_t>> mojang_download_progress();
// Ends the batch that runs now, whoever started it, with `cancelled_text`,
// and every later batch until the next start clears it.
void cancel_mojang_download();
// A preparation (or another run of downloads) starts: an earlier Cancel no
// longer counts. Batches do not clear it themselves, so a Cancel that lands
// between two batches of one run still ends the run.
void clear_mojang_download_cancel();

// Runs `worker` on scoped threads (1 when 0 are asked, else at most one per
// item), reporting "{done} of {total} files" every tenth wake; a worker's
// fault is rethrown after the others have ended.
void run_download_workers(const std::function<void()>& worker, unsigned threads, std::size_t items,
                          const std::atomic<std::uint64_t>& done, const base::Progress& progress,
                          std::chrono::milliseconds wake = std::chrono::milliseconds(100));

// ---------------------------------------------------------------- game files download

struct DownloadInputs {
    MinecraftPins pins;
    std::filesystem::path root;
    std::string os = std::string(os_name);
    unsigned threads = 8;
    Fetch fetch;
    base::Progress progress;  // and the cancel flag the workers look at
    std::chrono::milliseconds wake{100};
};

base::Result<void> download_minecraft_version(const DownloadInputs& inputs);
base::Result<std::vector<DownloadItem>> asset_object_items(const std::filesystem::path& index,
                                                               const std::filesystem::path& root);

// ---------------------------------------------------------------- Java runtimes

enum class RuntimeSource { mojang, installed };

struct JavaRuntime {
    std::filesystem::path home;
    std::string version;
    std::uint32_t major = 0;
    RuntimeSource source = RuntimeSource::mojang;
    bool operator==(const JavaRuntime&) const = default;
};

struct JavaRequirement {
    std::string component = "jre-legacy";
    std::uint32_t major = 8;
    bool operator==(const JavaRequirement&) const = default;
};

// What the Java search looks at; `from_environment` fills it from this process.
struct JavaSearch {
    std::optional<std::string> java_home;
    std::optional<std::string> path;
    std::optional<std::filesystem::path> profile;  // the user's home folder
    // Folders holding one Java per entry: the platform's table, shared with the preparer's search.
    std::vector<std::filesystem::path> vendor_roots{platform::jdk_system_roots.begin(), platform::jdk_system_roots.end()};
    static JavaSearch from_environment();
};

std::filesystem::path java_runtimes_dir(const std::filesystem::path& launcher_home);
std::optional<std::pair<std::string, std::uint32_t>> read_java_release(const std::filesystem::path& folder);
std::optional<JavaRuntime> inspect_java_home(const std::filesystem::path& folder, RuntimeSource source);
std::vector<JavaRuntime> find_installed_java(const std::filesystem::path& runtime_folder);
std::vector<JavaRuntime> discover_java_runtimes(const JavaSearch& search);
base::Result<std::optional<JavaRuntime>> choose_java(const JavaRequirement& requirement,
                                                         const std::optional<std::filesystem::path>& named_home,
                                                         std::span<const JavaRuntime> mojang,
                                                         std::span<const JavaRuntime> installed);
struct JavaDownload {
    std::filesystem::path runtime_folder;
    unsigned threads = 8;
    // The caller's whole-body GET for the index, the component's manifest and
    // every file; its error text is passed on unchanged.
    Fetch fetch;
    base::Progress progress;  // and the cancel flag the workers look at
};
// Holds the runtime folder's install lock (".install.lock" in it, gone when
// let go) from the first request to the last file, waiting while another
// install, in this launcher or another, holds it.
base::Result<std::filesystem::path> download_java_component(std::string_view component,
                                                                const JavaDownload& download);
base::Result<JavaRuntime> install_mojang_java(std::string_view component, const JavaDownload& download);
// A major ("17") or a component name of Mojang's runtime list, as that row of the list.
base::Result<JavaRequirement> parse_java_runtime(std::string_view text);

// ---- the `java` commands' services ----

// The runtimes downloaded from Mojang into the launcher's folder, then the computer's own.
std::vector<JavaRuntime> list_java(const std::filesystem::path& launcher_home, const JavaSearch& search);

struct JavaInstall {
    std::filesystem::path launcher_home;
    std::string java;  // a major ("17") or a component name
    Fetch fetch;  // as `JavaDownload::fetch`
};
// Mojang's runtime for the request in the launcher's folder; one already there is used as it is.
base::Result<JavaRuntime> install_java(const JavaInstall& request, const base::Progress& progress);

// ---------------------------------------------------------------- reading jars

// A zip archive opened for reading whole entries by their stored name.
class ZipReader {
public:
    ZipReader();
    ZipReader(ZipReader&&) noexcept;
    ZipReader& operator=(ZipReader&&) noexcept;
    ~ZipReader();
    // Fails with "{path}: {reason}".
    static base::Result<ZipReader> open(const std::filesystem::path& path);
    // None when no entry has that name; an entry above `limit` bytes fails.
    base::Result<std::optional<std::string>> read(std::string_view name,
                                                      std::uint64_t limit = 512ull << 20) const;

private:
    struct Archive;
    std::unique_ptr<Archive> archive_;
};

// ---------------------------------------------------------------- collection helpers

std::string library_identity(const json::Value& library);
std::vector<json::Value> inherited_libraries(const json::Value* child_libraries, const json::Value* parent_libraries);
void extend_with_json_strings(std::vector<std::string>& list, const json::Value& array);
void append_whitespace_words(std::vector<std::string>& list, std::string_view text);
std::vector<std::string_view> collect_json_str_refs(const json::Value* array);
std::vector<std::string> classpath_texts(std::span<const std::filesystem::path> paths);
std::vector<std::string> processor_classpath_texts(const std::optional<std::filesystem::path>& first,
                                                   std::span<const std::filesystem::path> paths);
std::unordered_map<std::string, std::uint64_t> asset_sizes_by_hash(const json::Object& objects);
std::vector<std::string_view> asset_object_hashes(const json::Object& objects);
std::vector<std::string> command_words(const GameCommand& command);
void drop_short_names(std::vector<std::string>& names);
std::vector<std::size_t> line_start_offsets(std::string_view text, char character);

void path_java_homes(std::string_view path_value, std::vector<std::filesystem::path>& homes);
std::vector<std::filesystem::path> vendor_java_roots(const JavaSearch& search);
void add_home_java_roots(std::vector<std::filesystem::path>& roots, const std::optional<std::filesystem::path>& profile);
std::vector<JavaRuntime> probe_java_homes(std::span<const std::filesystem::path> homes);
std::optional<JavaRuntime> probe_java_home(const std::filesystem::path& home, RuntimeSource source);

}  // namespace mojang
