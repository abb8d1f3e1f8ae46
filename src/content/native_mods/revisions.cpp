/*
 * Answers questions about game revisions from GitHub: which commit a tag means, which hooks and
 * hooks API it has, when it was committed, and what its source is. Most lookups try the launcher's
 * repository first and the game's second, because a revision may live in either. Commit dates and
 * unpacked sources are kept under the native work folder and reused on later calls. The functions
 * at the end need no network and compare a build's commit with a base version's tag or with the
 * revisions mods are pinned to.
 */
#include "native_mods/revisions.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/lines.hpp"
#include "base/utf8.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "json/value.hpp"
#include "native_mods/source_tarball.hpp"
#include "platform/files.hpp"

namespace native_mods {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t revision_file_limit = 10 * 1024 * 1024;

// Follows one key per level and gives null at the first that is missing; without keys it gives the
// value itself.
const json::Value* path_in(const json::Value& value, std::initializer_list<std::string_view> keys) {
    const json::Value* at = &value;
    for (auto key : keys) {
        at = at->find(key);
        if (!at) return nullptr;
    }
    return at;
}

std::string short_revision(std::string_view revision) { return std::string(revision.substr(0, 7)); }

fs::path commit_dates_path(const GithubContext& github) { return github.native_work / "commit-dates.json"; }

// A missing, unreadable or malformed cache becomes an empty object, so the caller can rely on
// having an object to add to.
json::Value read_commit_dates(const GithubContext& github) {
    auto text = platform::read_text(commit_dates_path(github));
    if (text)
        if (auto parsed = json::parse(*text); parsed && parsed->is_object()) return std::move(*parsed);
    return json::Value(json::Object{});
}

}  // namespace

// Stricter than Git itself: shortened hashes and upper-case digits are refused, so equal commits
// have equal text and can name folders.
bool is_commit_hash(std::string_view text) {
    return text.size() == 40 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

base::Result<std::string> fetch_revision_file(const GithubContext& github, std::string_view repository,
                                              std::string_view revision, std::string_view file) {
    const auto url = fmt::format("{}/{}/{}/{}", endpoints::github_raw, repository, revision, file);
    TORVANE_TRY_ASSIGN(auto response, http_agent::http_get(github.session, url, github.web));
    TORVANE_TRY_ASSIGN(auto text, response.read_all(revision_file_limit));
    // Checked here once, so the parsers that get this text need not deal with broken UTF-8.
    if (!base::is_utf8(text)) return base::fail(fmt::format("{}: {}", url, platform::not_utf8_text));
    return text;
}

// The revision may be a tag, a branch or a shortened hash, since GitHub resolves them all; the
// answer's full hash is what comes back. `shown` only goes into the error text, so the user sees
// the tag they know.
base::Result<std::string> resolve_commit(const GithubContext& github, std::string_view repository,
                                         std::string_view revision, std::string_view shown) {
    const auto url = fmt::format("{}/repos/{}/commits/{}", github.web.api, repository, revision);
    TORVANE_TRY_ASSIGN(auto answer, http_agent::github_get_cached(github.session, url, github.web));
    const auto* sha = answer.find("sha");
    const auto* text = sha ? sha->as_string() : nullptr;
    if (!text || !is_commit_hash(*text)) return base::fail(fmt::format("GitHub doesn't know the commit of {}.", shown));
    return text->str();
}

base::Result<std::string> resolve_game_commit(const GithubContext& github, std::string_view tag) {
    std::string_view reference = tag;
    if (tag.starts_with("nightly-")) {
        // For "nightly-YYYY-MM-DD-abc1234" the rest is "YYYY-MM-DD-abc1234" and the part after its
        // last dash, "abc1234", is looked up. A rest without a dash is used whole, and other tags
        // are looked up as they are.
        const auto rest = tag.substr(8);
        reference = rest.substr(rest.rfind('-') == std::string_view::npos ? 0 : rest.rfind('-') + 1);
    }
    // Any failure here, a network error included, moves on to the game's repository, and only that
    // second error reaches the caller.
    if (auto found = resolve_commit(github, github.repositories.launcher, reference, tag)) return found;
    return resolve_commit(github, github.repositories.game, reference, tag);
}

// One entry without a text name or a fitting version rejects the whole catalog, so a partial list
// is not mistaken for a full one. An empty "hooks" array is valid and gives an empty list, not
// none.
std::optional<std::vector<HookPoint>> hooks_in_catalog(std::string_view text) {
    auto parsed = json::parse(text);
    if (!parsed) return std::nullopt;
    const auto* hooks = parsed->find("hooks");
    const auto* list = hooks ? hooks->as_array() : nullptr;
    if (!list) return std::nullopt;
    std::vector<HookPoint> points;
    for (const auto& entry : *list) {
        const auto* name = entry.find("name");
        const auto* version = entry.find("version");
        const auto* name_text = name ? name->as_string() : nullptr;
        const auto* number = version ? version->as_u64() : nullptr;
        // The range is tested before the cast, which would otherwise wrap 4294967296 to 0.
        if (!name_text || !number || *number > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        points.push_back({name_text->str(), static_cast<std::uint32_t>(*number)});
    }
    return points;
}

// The second repository is asked only when the fetch fails; a catalog that arrives but can't be
// read gives none at once.
std::optional<std::vector<HookPoint>> revision_hooks(const GithubContext& github, std::string_view revision) {
    auto text = fetch_revision_file(github, github.repositories.launcher, revision, hooks_catalog_file);
    if (!text) text = fetch_revision_file(github, github.repositories.game, revision, hooks_catalog_file);
    if (!text) return std::nullopt;
    return hooks_in_catalog(*text);
}

// The first line that starts with the prefix decides, and it must start in the first column. "=
// 3;" gives 3; a line without the closing semicolon, or with a comment after it, gives none.
std::optional<std::uint32_t> hooks_api_in_source(std::string_view text) {
    constexpr std::string_view prefix = "pub(crate) const NATIVE_HOOKS_API: u32 = ";
    for (const auto line : base::split_lines(text)) {
        if (!line.starts_with(prefix)) continue;
        std::string_view value = line.substr(prefix.size());
        if (!value.ends_with(';')) return std::nullopt;
        value.remove_suffix(1);
        // One plus sign is dropped by hand because std::from_chars doesn't accept it.
        if (value.starts_with('+')) value.remove_prefix(1);
        // Leaves only plain digits, so "-1", "1_000" and a named constant all give none.
        if (value.empty() || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        std::uint32_t number = 0;
        const auto [at, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // Digits alone can still be too large: 4294967296 doesn't fit 32 bits, so from_chars
        // reports an error and the result is none.
        if (error != std::errc() || at != value.data() + value.size()) return std::nullopt;
        return number;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> native_hooks_api_of_revision(const GithubContext& github, std::string_view revision) {
    auto text = fetch_revision_file(github, github.repositories.launcher, revision, hooks_api_source_file);
    // GitHub's raw files answer 404 alike for a missing file and an unknown
    // revision, so any failure asks the game's repository.
    if (!text) text = fetch_revision_file(github, github.repositories.game, revision, hooks_api_source_file);
    if (!text) return std::nullopt;
    return hooks_api_in_source(*text);
}

// A commit's date can't change without changing its hash, so a cached one is used with no expiry.
// The key holds the repository as well as the commit.
base::Result<std::string> commit_date(const GithubContext& github, std::string_view repository,
                                      std::string_view commit) {
    const std::string key = fmt::format("{}@{}", repository, commit);
    json::Value dates = read_commit_dates(github);
    if (const auto* known = dates.find(key); known && known->is_string()) return known->as_string()->str();
    const auto url = fmt::format("{}/repos/{}/commits/{}", github.web.api, repository, commit);
    TORVANE_TRY_ASSIGN(auto answer, http_agent::github_get_cached(github.session, url, github.web));
    const auto* date = path_in(answer, {"commit", "committer", "date"});
    if (!date || !date->is_string())
        return base::fail(fmt::format("GitHub doesn't know {} commit {}.", repository, commit));
    const std::string found = date->as_string()->str();
    // The key can already be there with a value that is not a string; that value is replaced, so
    // the object doesn't get the same key twice.
    if (auto* slot = dates.find(key)) *slot = json::Value(found);
    else dates.as_object()->push_back(json::Member(key, json::Value(found)));
    // One writer at a time never tears the file for a reader; a failed write only loses the cache.
    (void)platform::write_atomically(commit_dates_path(github), json::to_string_pretty(dates));
    return found;
}

base::Result<fs::path> game_source_at_revision(const GithubContext& github, std::string_view revision) {
    // The revision becomes a folder name and part of a URL, so it must be a full hash before
    // either is built.
    if (!is_commit_hash(revision))
        return base::fail(fmt::format("{} is not a Torvane commit (40 hex digits).", revision));
    const fs::path sources = github.native_work / "source";
    const fs::path folder = sources / std::string(revision);
    std::error_code error;
    // The marker file, not the folder, says that a source is complete; a folder without it is
    // fetched again.
    if (fs::exists(folder / ".torvane-revision", error)) return folder;
    // Staging sits beside the final folder, which keeps the later rename within one parent folder.
    const fs::path staging = sources / fmt::format(".{}.partial", revision);
    auto archive = [&](std::string_view repository) {
        const auto url = fmt::format("{}/{}/tar.gz/{}", endpoints::github_archive, repository, revision);
        return download_source_tarball(github.session, github.web, url, staging,
                                       std::numeric_limits<std::uint64_t>::max());
    };
    auto top = archive(github.repositories.launcher);
    if (!top) top = archive(github.repositories.game);
    // The marker is written before the rename, so the folder appears under its final name already
    // marked. An old unmarked folder is removed first because a rename can't replace a folder with
    // files in it. The rename sets `error` anew, so its result alone decides.
    auto finish = [&]() -> base::Result<fs::path> {
        if (!top) return base::fail(std::move(top).error());
        TORVANE_TRY(platform::write_atomically(*top / ".torvane-revision", revision));
        fs::remove_all(folder, error);
        fs::rename(*top, folder, error);
        if (error) return base::fail(base::Error(base::system_text(error.value()), error.value()));
        return folder;
    };
    // Has to run before the cleanup, which deletes the staging folder the download was given.
    auto done = finish();
    // A failed or cut download leaves nothing to be mistaken for a source later.
    fs::remove_all(staging, error);
    return done;
}

bool base_revision_mismatch(std::string_view base, std::string_view torvane,
                            const std::optional<std::string>& base_torvane) {
    // "nightly-YYYY-MM-DD-" is 19 characters long, so a longer tag has a commit part to compare. A
    // recorded base_torvane or a tag of another form gives no mismatch.
    if (base_torvane || base.size() <= 19 || !base.starts_with("nightly-")) return false;
    // The commit part follows "nightly-YYYY-MM-DD-"; a position inside a
    // multi-byte character begins none.
    if ((static_cast<unsigned char>(base[19]) & 0xC0) == 0x80) return false;
    // The tag may hold a shortened hash, so "abc1234" matches any full commit that starts with it.
    return !torvane.starts_with(base.substr(19));
}

std::vector<std::string> revision_mismatch_labels(std::span<const NativeModInput> mods, std::string_view revision) {
    std::vector<std::string> labels;
    // A mod that states a hooks API is left out even when its pin differs. Whole revisions are
    // compared and only the label is cut to seven characters, so two different commits can look
    // the same in the text.
    for (const auto& mod : mods)
        if (!mod.hooks_api && mod.pinned_revision && *mod.pinned_revision != revision)
            labels.push_back(fmt::format("{} → {}", mod.id, short_revision(*mod.pinned_revision)));
    return labels;
}

// Gives a line such as "alpha → 1234567, beta → 89abcde; the build uses fedcba9", or none when no
// pin differs.
std::optional<std::string> foreign_pins_note(std::span<const NativeModInput> mods, std::string_view revision) {
    const auto items = revision_mismatch_labels(mods, revision);
    if (items.empty()) return std::nullopt;
    return fmt::format("{}; the build uses {}", fmt::join(items, ", "), short_revision(revision));
}

}  // namespace native_mods
