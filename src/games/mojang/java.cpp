// Java runtimes: the computer's, the ones downloaded from Mojang, and the download.
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/unicode.hpp"
#include "base/counted.hpp"
#include "base/lines.hpp"
#include "http_agent/http_agent.hpp"
#include "json/reader.hpp"
#include "mojang/mojang.hpp"
#include "platform/environment.hpp"
#include "platform/executable.hpp"
#include "platform/file_copy.hpp"
#include "platform/files.hpp"
#include "platform/named_lock.hpp"
#include "platform/path_steps.hpp"
#include "torvane-prepare/java.hpp"

namespace mojang {
namespace {

constexpr std::string_view java_index_path =
    "/v1/products/java-runtime/2ec0cc96c44e5a76b9c8b7c39df7210883d12871/all.json";

struct KnownJava {
    std::uint32_t major;
    std::string_view component;
};
// `parse_java_runtime` accepts only what stands here, by number or by component, and its error
// message lists these same rows. A new row therefore shows up in both.
constexpr std::array<KnownJava, 5> known_java = {{{8, "jre-legacy"},
                                                  {16, "java-runtime-alpha"},
                                                  {17, "java-runtime-gamma"},
                                                  {21, "java-runtime-delta"},
                                                  {25, "java-runtime-epsilon"}}};

// "8 (jre-legacy)" for each row, so the player sees the name to use too.
std::vector<std::string> java_runtime_labels(std::span<const KnownJava> rows) {
    std::vector<std::string> labels;
    labels.reserve(rows.size());
    for (const auto& row : rows) labels.push_back(fmt::format("{} ({})", row.major, row.component));
    return labels;
}

// Takes the whole text or nothing: "17" and "+17" give 17 and "018" gives 18, while "17ea", "-1",
// an empty text and "4294967296", one past the 32-bit range, give nullopt.
std::optional<std::uint32_t> unsigned_number(std::string_view text) {
    // `std::from_chars` does not take a plus sign, so one is removed by hand; a second one still
    // fails.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // `from_chars` stops quietly at the first character it cannot use, so the end pointer has to
    // be compared to catch trailing text.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// The `error_code` form turns a missing or unreadable path into false instead of an exception.
// Links are followed, so a `java` that links to a real file counts.
bool regular_file_at(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool is_folder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// `canonical` fails on a path that does not exist. The path then comes back as given, and the
// later look for a release file turns it down.
std::filesystem::path canonical_or_same(const std::filesystem::path& path) {
    std::error_code ec;
    auto resolved = std::filesystem::canonical(path, ec);
    return ec ? path : resolved;
}

// A link of a runtime manifest, made only when it points inside the component.
base::Result<void> make_runtime_link(const std::filesystem::path& component, const std::filesystem::path& link,
                                         std::string_view name, std::string_view target) {
    // The message names the manifest's entry, not the target it asked for.
    auto unsafe = [&] { return base::fail(fmt::format("Unsafe path {} in the version file", name)); };
    // An absolute target would replace the link's folder when the two are joined, so it is refused
    // before the join.
    if (target.empty() || target.starts_with('/') || target.find('\\') != std::string_view::npos) return unsafe();
    // Worked out on the text alone, without touching the disk. In component "/r/c", the link
    // "/r/c/legal/x/LICENSE" with target "../base/LICENSE" resolves to "/r/c/legal/base/LICENSE"
    // and passes; target "../../../y" resolves to "/r/y", which is "../y" from the component and
    // is refused.
    auto resolved = (link.parent_path() / std::string(target)).lexically_normal();
    auto inside = resolved.lexically_relative(component);
    // An empty result means that no relative path could be formed, so it is refused like one that
    // climbs out.
    if (inside.empty() || *inside.begin() == "..") return unsafe();
    std::error_code ec;
    std::filesystem::create_directories(link.parent_path(), ec);
    if (ec) return base::fail(base::file_error(link.parent_path(), ec.value()));
    // Made beside the final name and renamed over it, so a second install
    // replaces an old link without a moment where none stands.
    auto temp = link;
    // The process id keeps two processes off the same temporary name. A leftover under that name
    // is removed next, because a symlink cannot be made over an existing entry.
    temp += fmt::format(".{}.link", platform::process_id());
    (void)platform::remove_file(temp);
    // The link stores the target as the manifest wrote it, not the resolved path, so it still fits
    // after the runtime folder is moved.
    if (auto made = platform::make_symlink(target, temp); !made)
        return base::fail(base::file_error(link, made.error().os_code()));
    if (auto renamed = platform::rename_entry(temp, link); !renamed) {
        (void)platform::remove_file(temp);
        return renamed;
    }
    return {};
}

}  // namespace

JavaSearch JavaSearch::from_environment() {
    JavaSearch search;
    search.java_home = platform::env::text("JAVA_HOME");
    search.path = platform::env::text("PATH");
    // An empty HOME leaves `profile` as it was; used as a path it would make the home folders
    // relative to the working directory.
    if (auto home = platform::env::path("HOME"); home && !home->empty()) search.profile = *home;
    // Test builds point the vendor folders elsewhere, so a test sees only the
    // Java it made.
    if (auto roots = platform::env::text("TORVANE_JAVA_SEARCH_ROOTS")) {
        // The listed roots, split at whitespace, replace the defaults instead of adding to them.
        // JAVA_HOME and PATH read above stay in force.
        search.vendor_roots.clear();
        for (auto part : base::unicode::split_whitespace(*roots)) search.vendor_roots.emplace_back(std::string(part));
        // Without a profile `add_home_java_roots` adds nothing, so the JDK folders in the user's
        // home are left out as well.
        search.profile.reset();
    }
    return search;
}

std::filesystem::path java_runtimes_dir(const std::filesystem::path& launcher_home) {
    return launcher_home / "minecraft" / "runtime";
}

// Gives the version text and the major number from a home's "release" file, without running any
// Java. A missing file, line or number gives nullopt.
std::optional<std::pair<std::string, std::uint32_t>> read_java_release(const std::filesystem::path& folder) {
    auto bytes = platform::read_bytes(folder / "release");
    if (!bytes) return std::nullopt;
    const auto lines = base::split_lines(*bytes);
    const auto line = std::ranges::find_if(lines, [](std::string_view l) { return l.starts_with("JAVA_VERSION="); });
    if (line == lines.end()) return std::nullopt;
    // 13 is the length of "JAVA_VERSION=". The quotes around the value are stripped next.
    std::string_view value = base::unicode::trim(line->substr(13));
    while (value.starts_with('"')) value.remove_prefix(1);
    while (value.ends_with('"')) value.remove_suffix(1);
    // The major ends at the first of these marks: "17.0.9" gives 17 and "22-ea" gives 22. With no
    // mark `separator` is npos and the whole text is taken, as for "21".
    auto separator = value.find_first_of("._+-");
    auto first = unsigned_number(value.substr(0, separator));
    if (!first) return std::nullopt;
    std::uint32_t major = *first;
    // Java up to 8 put its major second: "1.8.0_392" reads 1 first, then 8 from "8.0_392". A bare
    // "1" has no second number and is refused.
    if (*first == 1) {
        if (separator == std::string_view::npos) return std::nullopt;
        auto after = value.substr(separator + 1);
        auto second = unsigned_number(after.substr(0, after.find_first_of("._+-")));
        if (!second) return std::nullopt;
        major = *second;
    }
    // `value` only views `bytes`, which ends with this function, so the text is copied out.
    return std::pair{std::string(value), major};
}

// The one test of a usable home, shared by the search, the choice and the install: a release file
// with a readable version, and the java program as a regular file. `folder` is kept as given, so a
// caller that wants links resolved does so first.
std::optional<JavaRuntime> inspect_java_home(const std::filesystem::path& folder, RuntimeSource source) {
    auto release = read_java_release(folder);
    if (!release || !regular_file_at(folder / java_program)) return std::nullopt;
    return JavaRuntime{folder, release->first, release->second, source};
}

std::optional<JavaRuntime> probe_java_home(const std::filesystem::path& home, RuntimeSource source) {
    return inspect_java_home(home, source);
}

std::vector<JavaRuntime> find_installed_java(const std::filesystem::path& runtime_folder) {
    std::vector<JavaRuntime> out;
    // A home that lacks its release file or its java is dropped, so an install that stopped before
    // those arrived is not offered.
    for (const auto& home : torvane_prepare::java::runtime_java_homes(runtime_folder))
        if (auto runtime = inspect_java_home(home, RuntimeSource::mojang)) out.push_back(std::move(*runtime));
    return out;
}

// Appends the Java homes behind a PATH value to `homes`. What is already there stays, and
// duplicates are left for the caller to remove.
void path_java_homes(std::string_view path_value, std::vector<std::filesystem::path>& homes) {
    std::size_t start = 0;
    // `<=` lets the empty entry after a trailing colon be visited too. The loop still ends,
    // because after the last entry `start` is one past the size.
    while (start <= path_value.size()) {
        auto end = path_value.find(':', start);
        if (end == std::string_view::npos) end = path_value.size();
        std::string_view entry = path_value.substr(start, end - start);
        start = end + 1;
        // "/opt/jdk/bin/" names the same folder as "/opt/jdk/bin".
        while (entry.size() > 1 && entry.ends_with('/')) entry.remove_suffix(1);
        std::filesystem::path folder{std::string(entry)};
        // Only a folder called "bin" can sit directly under a Java home. Empty PATH entries are
        // dropped here too.
        if (folder.empty() || folder.filename() != "bin") continue;
        std::error_code ec;
        // Follows links to the real program: if "/usr/bin/java" links to
        // "/usr/lib/jvm/jdk-17/bin/java", the home found is "/usr/lib/jvm/jdk-17" and not "/usr".
        // A folder without java fails here and is skipped.
        auto resolved = std::filesystem::canonical(folder / "java", ec);
        if (ec) continue;
        auto home = resolved.parent_path().parent_path();
        // The parent of "/" is "/" itself, so a program resolved to "/java" would give its own
        // folder as the home; it has none.
        if (home.empty() || home == resolved.parent_path()) continue;
        homes.push_back(home);
    }
}

// Returned by value, so the caller can add the home folders without changing the search.
std::vector<std::filesystem::path> vendor_java_roots(const JavaSearch& search) { return search.vendor_roots; }

void add_home_java_roots(std::vector<std::filesystem::path>& roots, const std::optional<std::filesystem::path>& profile) {
    if (!profile) return;
    for (std::string_view folder : platform::jdk_home_roots) roots.push_back(*profile / folder);
}

// Keeps the order of `homes` and does not merge duplicates, unlike `discover_java_runtimes`.
std::vector<JavaRuntime> probe_java_homes(std::span<const std::filesystem::path> homes) {
    std::vector<JavaRuntime> out;
    for (const auto& home : homes)
        if (auto runtime = probe_java_home(home, RuntimeSource::installed)) out.push_back(std::move(*runtime));
    return out;
}

// Collects candidates from JAVA_HOME, PATH, the vendor folders and the user's home, in that order,
// then keeps the usable ones. The order carries through to the result, and `choose_java` takes the
// first match in a list, so an earlier source wins between two of the same major.
std::vector<JavaRuntime> discover_java_runtimes(const JavaSearch& search) {
    std::vector<std::filesystem::path> candidates;
    if (search.java_home && !search.java_home->empty()) candidates.emplace_back(*search.java_home);
    if (search.path && !search.path->empty()) path_java_homes(*search.path, candidates);
    auto roots = vendor_java_roots(search);
    add_home_java_roots(roots, search.profile);
    for (const auto& root : roots) {
        std::error_code ec;
        // A root that is missing or unreadable sets `ec` and yields nothing, and an error midway
        // ends only that root. The order of entries within a root is whatever the file system
        // gives.
        for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            // JDK bundles on macOS keep the actual home in "Contents/Home"; elsewhere the entry
            // itself is the candidate.
            auto bundle = it->path() / "Contents" / "Home";
            candidates.push_back(is_folder(bundle) ? bundle : it->path());
        }
    }
    std::vector<JavaRuntime> out;
    for (const auto& candidate : candidates) {
        // Links are resolved before the comparison, so a JDK reached through JAVA_HOME, PATH and a
        // vendor folder is listed once.
        auto resolved = canonical_or_same(candidate);
        bool seen = std::any_of(out.begin(), out.end(), [&](const JavaRuntime& r) { return r.home == resolved; });
        if (seen) continue;
        if (auto runtime = inspect_java_home(resolved, RuntimeSource::installed)) out.push_back(std::move(*runtime));
    }
    return out;
}

base::Result<std::optional<JavaRuntime>> choose_java(const JavaRequirement& requirement,
                                                         const std::optional<std::filesystem::path>& named_home,
                                                         std::span<const JavaRuntime> mojang,
                                                         std::span<const JavaRuntime> installed) {
    // A home named by the caller ends the search either way. It is taken whatever its major is,
    // and an unusable one is an error instead of a fall back to the lists.
    if (named_home) {
        if (auto runtime = inspect_java_home(*named_home, RuntimeSource::installed)) return runtime;
        return base::fail(
            fmt::format("{} is not a Java home (no release file or java)", base::display(*named_home)));
    }
    // Mojang's runtimes are tried before the installed ones, and only an exact major fits: a need
    // for 17 is not met by 21.
    for (auto list : {mojang, installed})
        for (const auto& runtime : list)
            if (runtime.major == requirement.major) return std::optional(runtime);
    // An empty optional is a success that says nothing fits, which the caller can tell apart from
    // a bad named home.
    return std::optional<JavaRuntime>();
}

// Follows a chain: the index names the manifest and its sha1, and the manifest names each file and
// its sha1. The files are fetched as one batch, and links and modes are set once they are in
// place. Returns the component's folder.
base::Result<std::filesystem::path> download_java_component(std::string_view component,
                                                                const JavaDownload& download) {
    // One install at a time in the runtime folder, across launchers: two
    // downloads into one component would write the same files at once.
    TORVANE_TRY(platform::create_folders(download.runtime_folder));
    // The lock file lives in the runtime folder, so that folder has to be made first. `held` keeps
    // the lock until the function returns, which covers the links and modes as well as the
    // downloads.
    TORVANE_TRY_ASSIGN(const auto held, platform::NamedLock::take(download.runtime_folder / ".install.lock", true));
    auto index_url = fmt::format("{}{}", endpoints::mojang_launcher_meta, java_index_path);
    TORVANE_TRY_ASSIGN(auto index_bytes, download.fetch(index_url));
    auto index = json::parse_bytes(index_bytes);
    if (!index) return base::fail(json::to_error(index.error(), "Mojang's Java index: {}"));
    const json::Value* for_platform = index->find(runtime_platform);
    const json::Value* entries = for_platform ? for_platform->find(component) : nullptr;
    const json::Array* list = entries ? entries->as_array() : nullptr;
    // An unknown platform, an unknown component and an empty list all end in this one message.
    if (!list || list->empty())
        return base::fail(fmt::format("Mojang has no {} for {}", component, runtime_platform));
    // Only the first entry of the list is used, for the manifest here and for the version name
    // below.
    const json::Value& entry = list->front();
    const json::Value* manifest_entry = entry.find("manifest");
    TORVANE_TRY_ASSIGN(auto manifest_url, required_string_field(manifest_entry, "url"));
    TORVANE_TRY_ASSIGN(auto manifest_sha1, required_string_field(manifest_entry, "sha1"));
    // The bytes must match the index's sha1 before they are parsed, since each file's own sha1 is
    // taken from them.
    TORVANE_TRY_ASSIGN(auto manifest_bytes, fetch_verified(download.fetch, manifest_url, manifest_sha1));
    auto manifest = json::parse_bytes(manifest_bytes);
    if (!manifest) return base::fail(json::to_error(manifest.error(), "Mojang's {} manifest: {}", component));
    const json::Value* files = manifest->find("files");
    if (!files || !files->is_object())
        return base::fail(fmt::format("Mojang's {} manifest lists no files", component));
    TORVANE_TRY_ASSIGN(auto component_path, checked_version_path(component));
    // The component appears twice in the path, as in "java-runtime-gamma", then the platform, then
    // "java-runtime-gamma" again.
    const auto folder = download.runtime_folder / component_path / runtime_platform / component_path;

    std::vector<DownloadItem> items;
    std::vector<std::filesystem::path> executables;
    std::vector<std::tuple<std::filesystem::path, std::string, std::string>> links;
    // The whole manifest is sorted into the three lists before the batch starts, so a bad name or
    // a missing field fails the install before any runtime file is fetched.
    for (const auto& [name, file] : *files->as_object()) {
        TORVANE_TRY_ASSIGN(auto relative, checked_version_path(name));
        auto dest = folder / relative;
        const json::String* type = file.find("type") ? file.find("type")->as_string() : nullptr;
        // Entries of other types add nothing. Folders need no entry of their own, because placing
        // a file creates its parent folders.
        if (type && *type == "file") {
            const json::Value* downloads = file.find("downloads");
            const json::Value* raw = downloads ? downloads->find("raw") : nullptr;
            if (raw && raw->is_null()) raw = nullptr;
            TORVANE_TRY_ASSIGN(auto url, required_string_field(raw, "url"));
            TORVANE_TRY_ASSIGN(auto sha1, required_string_field(raw, "sha1"));
            const json::Value* size = raw ? raw->find("size") : nullptr;
            std::optional<std::uint64_t> listed;
            if (size && size->as_u64()) listed = *size->as_u64();
            const json::Value* executable = file.find("executable");
            // Only a JSON true marks a program; an absent field or a value of another type leaves
            // the file's mode alone.
            if (executable && executable->as_bool() && *executable->as_bool()) executables.push_back(dest);
            items.push_back({listed, url, sha1, dest});
        } else if (type && *type == "link") {
            TORVANE_TRY_ASSIGN(auto target, required_string_field(&file, "target"));
            // `name` goes along for the error message only. The target is checked when the link is
            // made, after the batch.
            links.emplace_back(dest, name, target);
        }
    }
    const json::String* version_name = nullptr;
    if (const json::Value* version = entry.find("version")) version_name = version->find("name") ? version->find("name")->as_string() : nullptr;
    if (download.progress)
        // "{count} files" for every count, one file too, as the sounds' line is.
        download.progress(fmt::format("Downloading Minecraft's Java {} from Mojang ({} files)",
                                      version_name ? *version_name : std::string(component), items.size()));
    // Stops at the first error, as a runtime with a gap is no use. Files whose sha1 already
    // matches are not fetched again, so a repeated install picks up where the last one stopped.
    // With a wake of 100 ms and a line every tenth wake, progress shows about once a second.
    TORVANE_TRY(download_batch(std::move(items), download.fetch,
                               {download.threads, true, download.progress, std::chrono::milliseconds(100)}));
    // A runtime whose programs cannot run and whose links are missing does
    // not start here: make both.
    for (const auto& [dest, name, target] : links) TORVANE_TRY(make_runtime_link(folder, dest, name, target));
    // Covers all listed programs, including those the batch found already in place, so a run that
    // stopped before this step is repaired by the next.
    for (const auto& program : executables)
        TORVANE_TRY(platform::change_mode(program, 0755));
    return folder;
}

base::Result<JavaRuntime> install_mojang_java(std::string_view component, const JavaDownload& download) {
    TORVANE_TRY_ASSIGN(auto folder, download_java_component(component, download));
    // Some runtimes hold their home inside a bundle. The release file decides which layout this
    // is; without one there, the component's folder itself is the home.
    auto bundle = folder / "jre.bundle" / "Contents" / "Home";
    auto home = regular_file_at(bundle / "release") ? bundle : folder;
    // A complete download is not enough: the result must pass the same test as any found Java
    // before it is returned.
    if (auto runtime = inspect_java_home(home, RuntimeSource::mojang)) return *runtime;
    return base::fail(fmt::format("Mojang's {} has no usable java", component));
}

// Accepts a major number or a component name, with spaces around it ignored, and gives both from
// the matching row.
base::Result<JavaRequirement> parse_java_runtime(std::string_view text) {
    auto trimmed = base::unicode::trim(text);
    std::string_view digits = trimmed.starts_with('+') ? trimmed.substr(1) : trimmed;
    // Digits after an optional plus make it a number; anything else is compared as a component
    // name, which must match exactly, case included.
    bool number = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    // A number too large for 32 bits gives nullopt, which equals no row, so it ends in the same
    // error as an unknown one.
    auto major = number ? unsigned_number(trimmed) : std::nullopt;
    // "+17" and "java-runtime-gamma" both reach the row for 17, one through each column. "18"
    // matches none and gets the list of known rows.
    for (const auto& known : known_java)
        if (number ? major == known.major : known.component == trimmed)
            return JavaRequirement{std::string(known.component), known.major};
    // The player's own words: "+18" and "018" are not shown as a parsed 18.
    return base::fail(
        fmt::format("Mojang has no Java {}. Known: {}.", trimmed, fmt::join(java_runtime_labels(known_java), ", ")));
}

}  // namespace mojang
