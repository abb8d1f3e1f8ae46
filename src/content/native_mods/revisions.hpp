// The game's source at one revision and what the native build asks of a
// revision before downloading it: the commit a tag stands for, its date, its
// hook catalog and its hooks API level. Each is asked of the launcher's own
// repository first, then of the game's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "http_agent/http_agent.hpp"
#include "native_mods/mod_folder.hpp"

namespace native_mods {

inline constexpr std::string_view hooks_catalog_file = "native-hooks.json";
inline constexpr std::string_view hooks_api_source_file = "crates/torvane-client/src/game/native_hooks.rs";

// Exactly 40 lower-case hexadecimal digits.
bool is_commit_hash(std::string_view text);

struct Repositories {
    std::string launcher = http_agent::launcher_repository();
    std::string game = std::string(endpoints::game_source_repository);
    std::string mixins = std::string(endpoints::mixins_repository);
};

// What the lookups reach GitHub with, and the native work folder their
// downloads and caches live in.
struct GithubContext {
    http_agent::Session& session;
    const http_agent::WebSettings& web;
    Repositories repositories;
    std::filesystem::path native_work;
};

// One file of a repository at a revision, as UTF-8 text of at most 10 MiB.
base::Result<std::string> fetch_revision_file(const GithubContext& github, std::string_view repository,
                                              std::string_view revision, std::string_view file);
// The 40-digit commit GitHub reports for a revision; `shown` names it in the error.
base::Result<std::string> resolve_commit(const GithubContext& github, std::string_view repository,
                                         std::string_view revision, std::string_view shown);
// The commit of a version tag ("v…" as it is, "nightly-…-{commit}" by its last part).
base::Result<std::string> resolve_game_commit(const GithubContext& github, std::string_view tag);

struct HookPoint {
    std::string name;
    std::uint32_t version = 0;
    bool operator==(const HookPoint&) const = default;
};
// The hook catalog's `hooks`; none when any entry is broken.
std::optional<std::vector<HookPoint>> hooks_in_catalog(std::string_view text);
std::optional<std::vector<HookPoint>> revision_hooks(const GithubContext& github, std::string_view revision);
// The value of the first "pub(crate) const NATIVE_HOOKS_API: u32 = N;" line.
std::optional<std::uint32_t> hooks_api_in_source(std::string_view text);
std::optional<std::uint32_t> native_hooks_api_of_revision(const GithubContext& github, std::string_view revision);

// The committer date of a commit, from commit-dates.json once asked.
base::Result<std::string> commit_date(const GithubContext& github, std::string_view repository,
                                      std::string_view commit);
// <work>/source/<rev>, downloaded and unpacked once; complete only with its
// .torvane-revision marker.
base::Result<std::filesystem::path> game_source_at_revision(const GithubContext& github, std::string_view revision);

// Whether a native build's recorded revision cannot be its nightly base tag's.
bool base_revision_mismatch(std::string_view base, std::string_view torvane,
                            const std::optional<std::string>& base_torvane);
// "a → 1111111, b → 2222222; the build uses 3333333" for mods without a hooks
// API level pinned to another revision than the build's.
std::optional<std::string> foreign_pins_note(std::span<const NativeModInput> mods, std::string_view revision);
// "{id} → {revision cut to 7}" for each mod without a hooks API level whose
// pinned revision is not the build's, in order.
std::vector<std::string> revision_mismatch_labels(std::span<const NativeModInput> mods, std::string_view revision);

}  // namespace native_mods
