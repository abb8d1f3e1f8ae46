// What every content source (Modrinth, the mod registry) answers through one
// interface, in records shaped after Modrinth's replies; the registry turns
// its own index records into them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "content/content.hpp"
#include "installed/entries.hpp"
#include "json/record.hpp"
#include "shared_enums/shared_enums.hpp"

namespace content {

using shared_enums::SourceId;
template <class T>
using Result = base::Result<T>;

enum class SearchSort : std::uint8_t { Relevance, Downloads, Follows, Newest, Updated };

// The state of one search page; callers copy it and change `offset` to page.
struct ModSearch {
    std::string query;
    std::vector<std::string> categories;  // every one must match
    std::vector<std::string> tags;        // registry only; every one must match
    std::optional<std::string> loader;
    std::optional<std::string> game_version;
    std::uint8_t side = 2;  // 0 client, 1 server, 2 either
    std::optional<SearchSort> sort;
    std::uint64_t offset = 0;
    std::uint64_t limit = 20;
    // Off: only what runs in the game.
    bool show_everything = false;
    installed::Kind kind = installed::Kind::Mod;
    bool operator==(const ModSearch&) const = default;
};

// The query trimmed of Unicode white space, the rest at its initial values.
ModSearch new_mod_search(std::string_view query, installed::Kind kind);

// One project, as a search result or looked up by id.
struct ModrinthHit {
    std::string id;
    std::string slug;  // the registry repeats `id`
    std::string title;
    std::string description;
    std::string author;
    std::string page;
    std::string license;
    std::vector<std::string> versions;    // game versions
    std::vector<std::string> categories;  // loader names appear among them
    std::optional<std::string> icon_url;  // never empty
    std::uint64_t downloads = 0;
    SourceId source = SourceId::Modrinth;
    installed::Kind kind = installed::Kind::Mod;
    bool operator==(const ModrinthHit&) const = default;
};

struct ModrinthFile {
    std::string url;
    std::string filename;
    std::optional<std::string> sha512;  // lower-case hex
    std::optional<std::string> sha256;
    std::optional<std::string> sha1;
    std::uint64_t size = 0;  // 0: not listed
    bool primary = false;
    bool operator==(const ModrinthFile&) const = default;
};

// The strongest digest a file lists, with its name ("SHA-512", "SHA-256",
// "SHA-1"); nothing when it lists none.
struct FileHash {
    std::string_view algorithm;
    std::string hex;
    bool operator==(const FileHash&) const = default;
};
std::optional<FileHash> strongest_hash(const ModrinthFile& file);

struct ModrinthVersion {
    std::string id;
    std::string version_number;
    std::string date_published;  // compared as text
    std::vector<std::string> game_versions;
    std::vector<std::string> loaders;
    std::vector<ModrinthFile> files;
    std::vector<std::string> dependencies;  // required project ids
    // Why it must not be installed (the registry's revocations); such a
    // version is never picked.
    std::optional<std::string> verdict;

    // The first file marked primary, else the first file.
    const ModrinthFile* primary_file() const;
    bool operator==(const ModrinthVersion&) const = default;
};

// The long form of a project, for its page.
struct ModrinthDetails {
    std::string body;  // Markdown
    std::vector<GalleryImage> gallery;
    std::vector<std::pair<std::string, std::string>> links;  // label, address
    std::vector<std::string> authors;
    std::string published;
    std::string updated;
    std::vector<std::string> categories;
    std::string client_side;  // Modrinth's words; empty for the registry
    std::string server_side;
    // The GitHub repository the project's source names, with its stars
    // (registry only).
    std::optional<std::pair<std::string, std::uint64_t>> repository;
    std::uint64_t followers = 0;
    bool operator==(const ModrinthDetails&) const = default;
};

// What a source offers to filter one content kind by.
struct FilterChoices {
    std::vector<ProjectCategory> categories;
    std::vector<std::string> tags;  // registry only
    std::vector<std::string> loaders;
    std::vector<std::string> game_versions;
    bool operator==(const FilterChoices&) const = default;
};

// A content source. Implementations keep no state of their own; any cache is
// the implementing module's. Errors are single sentences for the player.
class ModSource {
public:
    virtual ~ModSource() = default;
    virtual SourceId source() const = 0;
    virtual Result<std::vector<ModrinthHit>> search(const ModSearch& search) const = 0;
    virtual Result<ModrinthHit> project(std::string_view id) const = 0;
    virtual Result<std::vector<ModrinthVersion>> versions(const ModrinthHit& hit) const = 0;
    virtual Result<ModrinthDetails> details(const ModrinthHit& hit) const = 0;
    virtual Result<FilterChoices> categories(installed::Kind kind) const = 0;
    // The path of the placed file, its digest checked.
    virtual Result<std::filesystem::path> download(const ModrinthFile& file, const std::filesystem::path& folder,
                                                   const base::Progress& progress) const = 0;
    // The same, written and checked but not flushed to the disk: the caller
    // flushes it with the other files it places. A source that cannot put
    // the flush off flushes it itself.
    virtual Result<std::filesystem::path> download_unflushed(const ModrinthFile& file,
                                                             const std::filesystem::path& folder,
                                                             const base::Progress& progress) const {
        return download(file, folder, progress);
    }
    // Many projects, in the order asked: none for an id the source doesn't
    // know. Sources that can't look up many at once ask one at a time.
    virtual Result<std::vector<std::optional<ModrinthHit>>> projects(std::span<const std::string> ids) const;
};

// A category's display label: "gui" is "GUI", "game-mechanics" is
// "Game mechanics".
std::string category_label(std::string_view name);

}  // namespace content

template <>
struct json::EnumNames<content::SearchSort> {
    static constexpr std::array<std::string_view, 5> names = {"relevance", "downloads", "follows", "newest",
                                                              "updated"};
};

// The window's jobs carry searches and their hits across the window boundary.
template <>
struct json::Describe<content::ModrinthHit> {
    static constexpr std::string_view name = "ModrinthHit";
    static constexpr std::array fields = {
        json::field<&content::ModrinthHit::id>("id"),
        json::field<&content::ModrinthHit::slug>("slug", json::defaulted),
        json::field<&content::ModrinthHit::title>("title", json::defaulted),
        json::field<&content::ModrinthHit::description>("description", json::defaulted),
        json::field<&content::ModrinthHit::author>("author", json::defaulted),
        json::field<&content::ModrinthHit::page>("page", json::defaulted),
        json::field<&content::ModrinthHit::license>("license", json::defaulted),
        json::field<&content::ModrinthHit::versions>("versions", json::defaulted),
        json::field<&content::ModrinthHit::categories>("categories", json::defaulted),
        json::field<&content::ModrinthHit::icon_url>("icon_url"),
        json::field<&content::ModrinthHit::downloads>("downloads", json::defaulted),
        json::field<&content::ModrinthHit::source>("source", json::defaulted),
        json::field<&content::ModrinthHit::kind>("kind", json::defaulted),
    };
};
template <>
struct json::Describe<content::ModSearch> {
    static constexpr std::string_view name = "ModSearch";
    static constexpr std::array fields = {
        json::field<&content::ModSearch::query>("query", json::defaulted),
        json::field<&content::ModSearch::categories>("categories", json::defaulted),
        json::field<&content::ModSearch::tags>("tags", json::defaulted),
        json::field<&content::ModSearch::loader>("loader"),
        json::field<&content::ModSearch::game_version>("game_version"),
        json::field<&content::ModSearch::side>("side", json::defaulted),
        json::field<&content::ModSearch::sort>("sort"),
        json::field<&content::ModSearch::offset>("offset", json::defaulted),
        json::field<&content::ModSearch::limit>("limit", json::defaulted),
        json::field<&content::ModSearch::show_everything>("show_everything", json::defaulted),
        json::field<&content::ModSearch::kind>("kind", json::defaulted),
    };
};
template <>
struct json::Describe<content::ModrinthFile> {
    static constexpr std::string_view name = "ModrinthFile";
    static constexpr std::array fields = {
        json::field<&content::ModrinthFile::url>("url"),
        json::field<&content::ModrinthFile::filename>("filename", json::defaulted),
        json::field<&content::ModrinthFile::sha512>("sha512"),
        json::field<&content::ModrinthFile::sha256>("sha256"),
        json::field<&content::ModrinthFile::sha1>("sha1"),
        json::field<&content::ModrinthFile::size>("size", json::defaulted),
        json::field<&content::ModrinthFile::primary>("primary", json::defaulted),
    };
};
template <>
struct json::Describe<content::ModrinthVersion> {
    static constexpr std::string_view name = "ModrinthVersion";
    static constexpr std::array fields = {
        json::field<&content::ModrinthVersion::id>("id"),
        json::field<&content::ModrinthVersion::version_number>("version_number", json::defaulted),
        json::field<&content::ModrinthVersion::date_published>("date_published", json::defaulted),
        json::field<&content::ModrinthVersion::game_versions>("game_versions", json::defaulted),
        json::field<&content::ModrinthVersion::loaders>("loaders", json::defaulted),
        json::field<&content::ModrinthVersion::files>("files", json::defaulted),
        json::field<&content::ModrinthVersion::dependencies>("dependencies", json::defaulted),
        json::field<&content::ModrinthVersion::verdict>("verdict"),
    };
};
template <>
struct json::Describe<content::GalleryImage> {
    static constexpr std::string_view name = "GalleryImage";
    static constexpr std::array fields = {
        json::field<&content::GalleryImage::ordering>("ordering", json::defaulted),
        json::field<&content::GalleryImage::url>("url"),
        json::field<&content::GalleryImage::title>("title", json::defaulted),
        json::field<&content::GalleryImage::description>("description", json::defaulted),
        json::field<&content::GalleryImage::featured>("featured", json::defaulted),
    };
};
template <>
struct json::Describe<content::ModrinthDetails> {
    static constexpr std::string_view name = "ModrinthDetails";
    static constexpr std::array fields = {
        json::field<&content::ModrinthDetails::body>("body", json::defaulted),
        json::field<&content::ModrinthDetails::gallery>("gallery", json::defaulted),
        json::field<&content::ModrinthDetails::links>("links", json::defaulted),
        json::field<&content::ModrinthDetails::authors>("authors", json::defaulted),
        json::field<&content::ModrinthDetails::published>("published", json::defaulted),
        json::field<&content::ModrinthDetails::updated>("updated", json::defaulted),
        json::field<&content::ModrinthDetails::categories>("categories", json::defaulted),
        json::field<&content::ModrinthDetails::client_side>("client_side", json::defaulted),
        json::field<&content::ModrinthDetails::server_side>("server_side", json::defaulted),
        json::field<&content::ModrinthDetails::repository>("repository"),
        json::field<&content::ModrinthDetails::followers>("followers", json::defaulted),
    };
};
template <>
struct json::Describe<content::ProjectCategory> {
    static constexpr std::string_view name = "ProjectCategory";
    static constexpr std::array fields = {json::field<&content::ProjectCategory::name>("name"),
                                          json::field<&content::ProjectCategory::header>("header", json::defaulted)};
};
template <>
struct json::Describe<content::FilterChoices> {
    static constexpr std::string_view name = "FilterChoices";
    static constexpr std::array fields = {
        json::field<&content::FilterChoices::categories>("categories", json::defaulted),
        json::field<&content::FilterChoices::tags>("tags", json::defaulted),
        json::field<&content::FilterChoices::loaders>("loaders", json::defaulted),
        json::field<&content::FilterChoices::game_versions>("game_versions", json::defaulted),
    };
};
