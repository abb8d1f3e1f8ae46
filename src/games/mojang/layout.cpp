// The game's files laid out for a launch: classpath, natives and the assets folder.
#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "mojang/mojang.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/zip_library.hpp"

namespace mojang {
namespace {

constexpr std::uint64_t object_limit = 1ull << 30;
// An array needs at least one element, so this holds one that is never read: library_applies takes
// a zero-length span over it, and the rules see no features.
constexpr std::string_view no_features[] = {""};

const json::Array* libraries_of(const json::Value& version) {
    const json::Value* libraries = version.find("libraries");
    return libraries ? libraries->as_array() : nullptr;
}

bool library_applies(const json::Value& library, std::string_view os) {
    return rules_allow(library.find("rules"), os, std::span<const std::string_view>(no_features, 0));
}

// The entry's name when it stays inside the archive's root.
std::optional<std::string_view> enclosed_name(std::string_view name) {
    if (name.empty() || name.starts_with('/') || name.starts_with('\\')) return std::nullopt;
    if (name.size() >= 2 && name[1] == ':') return std::nullopt;
    int depth = 0;
    std::size_t start = 0;
    // The bound includes name.size(), so a trailing separator yields one last empty part; start
    // then moves past the end and the loop stops before substr could throw.
    while (start <= name.size()) {
        auto end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        auto part = name.substr(start, end - start);
        if (part == "..") {
            // The depth is tested at each step, not at the end: "a/../b" goes 1, 0, 1 and passes,
            // while "../a" would finish at 0 yet drops to -1 first and is refused.
            if (--depth < 0) return std::nullopt;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return name;
}

base::Result<void> unpack_jar(const std::filesystem::path& jar, std::span<const std::string_view> exclusions,
                                  const std::filesystem::path& natives_folder) {
    TORVANE_TRY_ASSIGN(const platform::zip::Api* loaded, platform::zip::api());
    const platform::zip::Api& zip = *loaded;
    auto close_archive = [&zip](zip_t* archive) { zip.discard(archive); };
    auto close_entry = [&zip](zip_file_t* file) { zip.fclose(file); };
    TORVANE_TRY_ASSIGN(platform::FileDescriptor jar_file, platform::open_file(jar, platform::Access::Read));
    int code = 0;
    std::unique_ptr<zip_t, decltype(close_archive)> archive(zip.fdopen(jar_file.get(), ZIP_RDONLY, &code), close_archive);
    // Returning before the release leaves the descriptor with jar_file when the archive could not
    // be opened. After success jar_file must let go, or the descriptor would have two owners.
    if (!archive) return base::fail(fmt::format("{}: {}", base::display(jar), zip.code_text(code)));
    (void)jar_file.release();  // the archive closes it now
    zip_int64_t count = zip.get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip.get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        if (!raw) return base::fail(zip.strerror(archive.get()));
        std::string_view stored = raw;
        auto safe = enclosed_name(stored);
        // Entries that would leave the folder are passed over rather than failing the jar. Folder
        // entries need no work, since write_via_partial makes the parents of each file.
        if (!safe || stored.ends_with('/') || stored.ends_with('\\')) continue;
        std::string text(*safe);
        // Comes before the exclusion test so that "META-INF\a" also matches the prefix
        // "META-INF/", and before the join because a backslash is no separator on Linux.
        std::replace(text.begin(), text.end(), '\\', '/');
        bool excluded = false;
        for (auto prefix : exclusions) excluded = excluded || text.starts_with(prefix);
        if (excluded) continue;

        std::unique_ptr<zip_file_t, decltype(close_entry)> entry(
            zip.fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0), close_entry);
        if (!entry) return base::fail(zip.strerror(archive.get()));
        std::string data;
        char buffer[65536];
        while (true) {
            zip_int64_t n = zip.fread(entry.get(), buffer, sizeof buffer);
            if (n < 0) return base::fail(zip.file_strerror(entry.get()));
            if (n == 0) break;
            data.append(buffer, static_cast<std::size_t>(n));
        }
        // An entry is written only once it has been read to its end, so a read error leaves no cut
        // file for it; entries unpacked earlier stay in the folder.
        TORVANE_TRY(write_via_partial(natives_folder / text, data));
    }
    return {};
}

}  // namespace

// Libraries keep the version file's order and the version's own jar comes last. A library without
// an artifact path is skipped, but a path that checked_version_path refuses fails the whole call.
base::Result<std::vector<std::filesystem::path>> java_classpath(const json::Value& version,
                                                                    const std::filesystem::path& minecraft,
                                                                    std::string_view os) {
    const json::String* id = json::string_at(&version, {"id"});
    if (!id) return base::fail("The version file has no id");
    const json::String* jar_id = json::string_at(&version, {"jar"});
    // With id "1.20-custom" and jar "1.20" the last entry is versions/1.20/1.20.jar; without jar,
    // the id names both the folder and the file.
    const std::string& jar = jar_id ? *jar_id : *id;
    std::vector<std::filesystem::path> entries;
    if (const json::Array* libraries = libraries_of(version)) {
        for (const auto& library : *libraries) {
            if (!library_applies(library, os)) continue;
            const json::Value* downloads = library.find("downloads");
            const json::String* path = json::string_at(downloads ? downloads->find("artifact") : nullptr, {"path"});
            if (!path) continue;
            TORVANE_TRY_ASSIGN(auto relative, checked_version_path(*path));
            auto entry = minecraft / "libraries" / relative;
            if (std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(std::move(entry));
        }
    }
    TORVANE_TRY_ASSIGN(auto jar_folder, checked_version_path(jar));
    entries.push_back(minecraft / "versions" / jar_folder / (jar + ".jar"));
    return entries;
}

base::Result<void> extract_natives(const json::Value& version, const std::filesystem::path& minecraft,
                                       std::string_view os, const std::filesystem::path& natives_folder) {
    std::error_code ec;
    std::filesystem::create_directories(natives_folder, ec);
    if (ec) return base::fail(base::file_error(natives_folder, ec.value()));
    const json::Array* libraries = libraries_of(version);
    if (!libraries) return {};
    for (const auto& library : *libraries) {
        if (!library_applies(library, os)) continue;
        auto classifier = natives_key(library, os);
        if (!classifier) continue;
        const json::Value* downloads = library.find("downloads");
        const json::Value* classifiers = downloads ? downloads->find("classifiers") : nullptr;
        const json::String* path = json::string_at(classifiers ? classifiers->find(*classifier) : nullptr, {"path"});
        if (!path) continue;
        TORVANE_TRY_ASSIGN(auto relative, checked_version_path(*path));
        const json::Value* extract = library.find("extract");
        auto exclusions = collect_json_str_refs(extract ? extract->find("exclude") : nullptr);
        // Jars are unpacked in list order into one folder, so when two hold the same name the
        // later jar's file replaces the earlier one. The first jar that fails ends the call.
        TORVANE_TRY(unpack_jar(minecraft / "libraries" / relative, exclusions, natives_folder));
    }
    return {};
}

base::Result<std::filesystem::path> game_assets_dir(const json::Value& version,
                                                        const std::filesystem::path& minecraft,
                                                        const std::filesystem::path& game_folder) {
    const json::String* named = json::string_at(version.find("assetIndex"), {"id"});
    const std::string index_id = named ? *named : std::string("legacy");
    const auto assets = minecraft / "assets";
    TORVANE_TRY_ASSIGN(auto index_name, checked_version_path(index_id + ".json"));
    const auto index_file = assets / "indexes" / index_name;
    auto bytes = platform::read_bytes(index_file, 1ull << 28);
    // A missing or unreadable index is no error here: the plain assets folder is returned and
    // nothing is copied. An index that can be read but not parsed does fail.
    if (!bytes) return assets;
    auto index = json::parse_bytes(*bytes);
    if (!index) return base::fail(json::to_error(index.error(), "{}: {}", base::display(index_file)));

    std::filesystem::path target;
    const json::Value* resources = index->find("map_to_resources");
    const json::Value* virtual_flag = index->find("virtual");
    // map_to_resources is tested first, so it wins when both flags are true. A flag that is not a
    // boolean counts as false.
    if (resources && resources->as_bool() && *resources->as_bool()) {
        target = game_folder / "resources";
    } else if (virtual_flag && virtual_flag->as_bool() && *virtual_flag->as_bool()) {
        // The earlier check saw the id with ".json" added, which does not cover this use: ".."
        // becomes the ordinary file name "...json" there, but alone it is the parent folder.
        TORVANE_TRY_ASSIGN(auto folder, checked_version_path(index_id));
        target = assets / "virtual" / folder;
    } else {
        return assets;
    }
    const json::Value* objects = index->find("objects");
    if (const json::Object* members = objects ? objects->as_object() : nullptr) {
        for (const auto& [name, object] : *members) {
            const json::String* hash = json::string_at(&object, {"hash"});
            // A SHA-1 in hex has 40 characters. Bytes from 0x80 up belong to multi-byte UTF-8
            // characters, which the cut after two bytes could split. Other entries are skipped; a
            // hash starting "ab12" is read from objects/ab.
            if (!hash || hash->size() != 40 || static_cast<unsigned char>((*hash)[0]) >= 0x80 ||
                static_cast<unsigned char>((*hash)[1]) >= 0x80)
                continue;
            TORVANE_TRY_ASSIGN(auto relative, checked_version_path(name));
            const auto destination = target / relative;
            const auto source = assets / "objects" / hash->substr(0, 2) / hash->view();
            // A copy is kept only when it is whole: one cut short by an
            // interrupted launch is made again.
            std::error_code ec;
            if (std::filesystem::is_regular_file(destination, ec)) {
                auto have = std::filesystem::file_size(destination, ec);
                std::error_code source_ec;
                auto want = std::filesystem::file_size(source, source_ec);
                // Only sizes are compared: 100 bytes against a source of 250 is copied again. With
                // the source's size unknown the existing copy stays, as there is nothing to
                // replace it with. The two error codes are separate so that the second call cannot
                // hide a failure of the first.
                if (!ec && (source_ec || have == want)) continue;
            }
            // Reached when no whole copy is in place, so a source that cannot be read ends the
            // call. Objects copied before that stay, and the next call skips those whose size
            // matches.
            TORVANE_TRY_ASSIGN(auto data, platform::read_bytes(source, object_limit));
            TORVANE_TRY(write_via_partial(destination, data));
        }
    }
    return target;
}

}  // namespace mojang
