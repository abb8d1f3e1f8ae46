/*
 * Saves a new build from preparing its client resources by copying them from an installed build
 * that would have produced the same ones. Candidates are filtered by Minecraft pin, then by lock
 * pins, then by the preparer's output version or, when neither build has one, by comparing the
 * preparer's files and the stamped sources byte for byte. An accepted candidate is copied to a
 * hidden sibling without the lock, flushed, and renamed into place under the build's run lock. The
 * presence of torvane-resources.json marks a build as prepared, so it is tested both before the
 * search and again under the lock.
 */
#include "preparation/client_staging.hpp"

#include <array>
#include <atomic>
#include <charconv>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/lines.hpp"
#include "game_builds/file_tree.hpp"
#include "run_context/folders.hpp"
#include "game_builds/installed_builds.hpp"
#include "game_builds/prepared.hpp"
#include "json/reader.hpp"
#include "platform/digest.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/locks.hpp"
#include "platform/path_steps.hpp"
#include "platform/process.hpp"
#include "platform/walk.hpp"
#include "torvane-prepare/crate_digest.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/research_lock.hpp"
#include "torvane-prepare/run_lock.hpp"

namespace preparation {
namespace fs = std::filesystem;
namespace {

// Together with the process id this keeps the hidden folder names of parallel stagings apart: the
// id separates processes, the counter separates calls within one.
std::atomic<std::uint64_t> staging_counter{0};

// A build's sources and resource list are small; this bounds what a broken one can make us read.
constexpr std::uint64_t read_limit = std::uint64_t{64} << 20;

// The order is part of the fingerprint: the files are hashed as listed, so moving, adding or
// dropping a name changes the result for every build.
constexpr std::string_view parity_files[] = {
    "ParityData.java", "VanillaBlockBehaviourExporter.java", "VanillaBlockLandingOracle.java",
    "VanillaBlockStateBindingOracle.java", "VanillaCollisionOracle.java", "VanillaCommandParseOracle.java",
    "VanillaCreativeTabsExporter.java", "VanillaCuboidModelOracle.java", "VanillaDamageSourceOracle.java",
    "VanillaEntityAttributeOracle.java", "VanillaEntityModelExporter.java", "VanillaEntityTypesExporter.java",
    "VanillaFaceVisibilityOracle.java", "VanillaGameplayFactsExporter.java", "VanillaHeightmapOracle.java",
    "VanillaMobDataExporter.java", "VanillaMovementRegistryOracle.java", "VanillaPlayerHealthOracle.java",
};

// Preparers whose src/lib.rs declares no output version, by fingerprint:
// none is known to this launcher yet.
struct KnownPreparer {
    std::string_view fingerprint;
    std::uint32_t output_version;
};
constexpr std::array<KnownPreparer, 0> known_preparers{};

// An entry whose information cannot be read counts as absent, the same as one that is missing.
bool present(const fs::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind != platform::EntryKind::Missing;
}

std::optional<json::Value> read_json(const fs::path& path) {
    auto bytes = platform::read_bytes(path, read_limit);
    if (!bytes) return std::nullopt;
    auto value = json::parse_bytes(*bytes);
    if (!value) return std::nullopt;
    return std::move(*value);
}

// "N" or "+N", a decimal that fits 32 bits.
std::optional<std::uint32_t> declared_number(std::string_view text) {
    // One plus sign is dropped, and the digit check then refuses a second sign or a minus.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: 4294967296 fails with a range error, while "12u" parses as 12 but
    // stops before the end of the text.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::uint32_t> declared_output_version(std::string_view source) {
    constexpr std::string_view prefix = "pub const OUTPUT_VERSION: u32 = ";
    for (auto line : base::split_lines(source)) {
        // The declaration must start its line and end with the semicolon, so an indented one or
        // one followed by a comment is not found. "pub const OUTPUT_VERSION: u32 = 7;" leaves "7"
        // once both ends are cut.
        if (!line.starts_with(prefix) || line.size() <= prefix.size() || !line.ends_with(';')) continue;
        line.remove_prefix(prefix.size());
        line.remove_suffix(1);
        if (auto number = declared_number(line)) return number;
    }
    return std::nullopt;
}

// Missing is kept apart from failed because a file absent from both builds can count as equal,
// while one that cannot be read proves nothing.
enum class Read { ok, missing, failed };
std::pair<Read, std::string> read_file(const fs::path& path) {
    auto bytes = platform::read_bytes(path, read_limit);
    if (bytes) return {Read::ok, std::move(*bytes)};
    return {bytes.error().not_found() ? Read::missing : Read::failed, {}};
}

// The preparer's own files: equal, or absent from both builds.
bool same_preparer_files(const fs::path& candidate, const fs::path& build) {
    std::vector<fs::path> paths = {"tools/prepare_native_client.py"};
    for (auto& path : game_builds::list_files_recursive(candidate, "crates/torvane-prepare")) paths.push_back(std::move(path));
    // Listing both sides catches a file that exists in just one build. A path found in both is
    // compared twice, which costs time but does not change the answer.
    for (auto& path : game_builds::list_files_recursive(build, "crates/torvane-prepare")) paths.push_back(std::move(path));
    for (const auto& path : paths) {
        const auto [in_candidate, bytes_a] = read_file(candidate / path);
        const auto [in_build, bytes_b] = read_file(build / path);
        if (in_candidate == Read::missing && in_build == Read::missing) continue;
        if (in_candidate != Read::ok || in_build != Read::ok || bytes_a != bytes_b) return false;
    }
    return true;
}

// A stamp path names a file inside the build: relative, made of names.
bool plain_relative(std::string_view text) {
    const fs::path path(text);
    if (text.empty() || path.has_root_path()) return false;
    bool first = true;
    for (const auto& part : path) {
        // "a/../b" is refused even though it stays inside, and so is a leading "."; a "." further
        // in is let through. The stamps come from a file in the candidate, and the paths are
        // joined to both build folders.
        if (part == ".." || (first && part == ".")) return false;
        first = false;
    }
    return true;
}

// The parity sources the candidate's resources were stamped with, equal in both builds.
bool same_stamped_sources(const fs::path& candidate, const fs::path& build, const json::Object& resources) {
    // This source is compared whether or not a stamp names it.
    std::vector<std::string> paths = {std::string(parity_folder) + "/VanillaHeightmapOracle.java"};
    for (const auto& [name, value] : resources) {
        // One resource list can carry several such stamp objects. Their keys are the paths; the
        // digests are ignored, since the files themselves are compared.
        if (!std::string_view(name).ends_with("_exporters_sha256")) continue;
        const json::Object* stamps = value.as_object();
        if (!stamps) return false;
        for (const auto& [path, digest] : *stamps) paths.push_back(path.str());
    }
    for (const auto& path : paths) {
        if (!plain_relative(path)) return false;
        const auto [in_candidate, bytes_a] = read_file(candidate / path);
        const auto [in_build, bytes_b] = read_file(build / path);
        // Unlike the preparer's own files, a stamped source absent from both builds is a mismatch.
        if (in_candidate != Read::ok || in_build != Read::ok || bytes_a != bytes_b) return false;
    }
    return true;
}

bool all_strings(const game_builds::LockPins& pins) {
    return pins.version.as_string() && pins.client_sha1.as_string() && pins.server_sha1.as_string();
}

// Tests run from cheap to costly. Equal lock pins are required first, and they must be strings:
// two locks that both lack a value would compare equal without naming any file. The byte
// comparison is reached only when neither build yields an output version.
bool qualifies(const fs::path& candidate, const fs::path& build, const json::Value& resources) {
    auto theirs = game_builds::research_lock_pins(candidate);
    auto ours = game_builds::research_lock_pins(build);
    if (!theirs || !ours || *theirs != *ours || !all_strings(*theirs)) return false;
    const auto vc = preparer_output_version(candidate);
    const auto vb = preparer_output_version(build);
    // Versions decide alone when the candidate has one: 4 against 4 qualifies, 4 against 5 or
    // against none does not. The next line turns down the reverse case, where just the build has
    // one.
    if (vc) return vb == vc;
    if (vb) return false;
    const json::Object* list = resources.as_object();
    return list && same_preparer_files(candidate, build) && same_stamped_sources(candidate, build, *list);
}

void remove_tree(const fs::path& path) {
    if (auto parent = platform::Folder::open(path.parent_path(), true))
        (void)parent->remove_tree(path.filename().string());
}

// Swaps the staged copy in for `resources` (any old folder moved aside
// first, and back when the swap fails); false when it did not go in.
bool swap_in(const fs::path& staged, const fs::path& resources, std::string_view pin, std::uint64_t n) {
    // A sibling in the same parent, so moving the old folder aside is a rename and not a copy.
    const fs::path aside = resources.parent_path() / fmt::format(".{}.old-{}-{}", pin, platform::own_pid(), n);
    const bool had_old = present(resources);
    if (had_old && !platform::rename_entry(resources, aside)) return false;
    if (!platform::rename_durably(staged, resources)) {
        // Puts the old folder back, so a failed swap leaves the build as it was found, as far as
        // this second rename succeeds.
        if (had_old) (void)platform::rename_entry(aside, resources);
        return false;
    }
    if (had_old) remove_tree(aside);
    return true;
}

// The copy's files reach the disk before the rename makes the build count as
// prepared: one flush of the file system, in place of one per file.
bool flushed(const fs::path& staged) {
    auto folder = platform::Folder::open(staged, true);
    return folder && folder->sync_file_system();
}

enum class Staged { copied, lost, failed };

// One candidate's resources copied into the build's: `lost` when the build
// got prepared meanwhile (or is being prepared), so the copy is not wanted.
Staged stage_from(const fs::path& from, const fs::path& build, const fs::path& resources, std::string_view pin) {
    const std::uint64_t n = staging_counter.fetch_add(1);
    const fs::path staged = resources.parent_path() / fmt::format(".{}.partial-{}-{}", pin, platform::own_pid(), n);
    // A process id can be reused, so a run that was cut short may have left a folder of this very
    // name.
    remove_tree(staged);
    if (!game_builds::copy_dir_recursive(from, staged) || !flushed(staged)) {
        remove_tree(staged);
        return Staged::failed;
    }
    // A preparation holds this lock for its whole run; one running now keeps its work.
    const fs::path local = build / ".local";
    auto made = torvane_prepare::mkdir(local);
    // A failed mkdir is carried over as a failed lock, so both problems take the same way out
    // below.
    auto lock = made ? platform::open_locked(local / torvane_prepare::run_lock_name, platform::LockMode::Exclusive)
                     : base::Result<platform::LockFile>(base::unexpected(made.error()));
    // The check made before the copy is stale by now. Only a second look under the lock shows
    // whether a preparation finished in between, whose result must not be overwritten.
    if (!lock || present(resources / "torvane-resources.json")) {
        remove_tree(staged);
        return Staged::lost;
    }
    const bool swapped = swap_in(staged, resources, pin, n);
    // After a successful swap the name no longer exists and this does nothing; after a failed one
    // it clears the copy.
    remove_tree(staged);
    return swapped ? Staged::copied : Staged::failed;
}

}  // namespace

std::optional<std::uint32_t> preparer_output_version(const fs::path& build) {
    auto source = platform::read_text(build / "crates/torvane-prepare/src/lib.rs", read_limit);
    if (!source) return std::nullopt;
    if (auto declared = declared_output_version(*source)) return declared;
    // The fingerprint is worth its reading only when some preparer is known by one.
    if (known_preparers.empty()) return std::nullopt;
    auto fingerprint = preparer_fingerprint(build);
    if (!fingerprint) return std::nullopt;
    for (const auto& known : known_preparers)
        if (known.fingerprint == *fingerprint) return known.output_version;
    return std::nullopt;
}

// Each parity file adds its relative path, a zero byte, its length, another zero byte and its
// content, so bytes cannot shift from one file to the next and still give the same hash.
std::optional<std::string> preparer_fingerprint(const fs::path& build) {
    auto sources = torvane_prepare::read_crate_sources(build / "crates/torvane-prepare");
    if (!sources) return std::nullopt;
    platform::digest::Hasher hasher(platform::digest::Algorithm::sha256);
    hasher.update(*sources);
    for (std::string_view name : parity_files) {
        const std::string relative = fmt::format("{}/{}", parity_folder, name);
        auto bytes = platform::read_bytes(build / relative, read_limit);
        if (!bytes) return std::nullopt;
        // Removed before the length is taken, so a checkout with CRLF line ends gives the same
        // fingerprint: "a\r\nb" is hashed as 3 bytes, not 4.
        std::erase(*bytes, '\r');
        hasher.update(relative);
        // The explicit length matters: built from the literal alone, the view would stop at the
        // zero byte and be empty.
        hasher.update(std::string_view("\0", 1));
        hasher.update(std::to_string(bytes->size()));
        hasher.update(std::string_view("\0", 1));
        hasher.update(*bytes);
    }
    return hasher.finish_hex();
}

std::optional<std::string> stage_client_resources(const fs::path& versions, std::string_view tag) {
    const fs::path build = versions / tag;
    const fs::path resources = run_context::client_resources_dir(build);
    if (present(resources / "torvane-resources.json")) return std::nullopt;
    const std::string pin = run_context::read_minecraft_pin(build);
    // The pin names folders: one that is not a plain version text stages nothing.
    if (!torvane_prepare::safe_version_text(pin)) return std::nullopt;
    // Candidates are tried in the order the list gives, and the first one copied wins. The pin
    // comparison comes first because it spares reading the resource list of builds for another
    // Minecraft version.
    for (const auto& other : game_builds::list_installed_builds(versions)) {
        if (other == tag) continue;
        const fs::path candidate = versions / other;
        if (run_context::read_minecraft_pin(candidate) != pin) continue;
        const fs::path theirs = run_context::client_resources_dir(candidate);
        auto list = read_json(theirs / "torvane-resources.json");
        // A candidate without a readable list is treated as not prepared, so it has nothing to
        // give.
        if (!list || !qualifies(candidate, build, *list)) continue;
        switch (stage_from(theirs, build, resources, pin)) {
            case Staged::copied: return other;
            // Ends the search, since another candidate would meet the same lock or the same
            // finished resources; a failed copy moves on to the next one.
            case Staged::lost: return std::nullopt;
            case Staged::failed: break;
        }
    }
    return std::nullopt;
}

}  // namespace preparation
