/*
 * Reads native mod sources from a folder tree and packs one of them into zip bytes held in memory.
 * A folder is tried as a mixin source, then as an unpacked bundle, whose JSON file leads to a
 * mixin folder inside it; both ways end in the same TOML reader. Packing checks the revision and
 * the generated manifest and loads the source files before it sets up libzip. The archive is
 * written into a buffer that must outlive the close, since the finished bytes are read back from
 * it.
 */
#include "github_mods/sources.hpp"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "github_mods/links.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "platform/zip_library.hpp"
#include "run_context/folders.hpp"
#include "toml/value.hpp"
#include "torvane-mods/bundle.hpp"
#include "torvane-mods/native_manifest.hpp"
#include "torvane-protocol/mod_folders.hpp"

namespace github_mods {
namespace fs = std::filesystem;
namespace {

constexpr std::uint64_t file_limit = 64ull * 1024 * 1024;

// The result points into the document and is valid only while that lives. A missing table, a
// missing key and a value that is not a string all give null, so callers treat a wrong type like
// an absent key.
const std::string* toml_text(const torvane_toml::Value& document, std::string_view table, std::string_view key) {
    const auto* t = document.find(table);
    const auto* v = t ? t->find(key) : nullptr;
    return v && v->kind == torvane_toml::Value::Kind::String ? &v->text : nullptr;
}

// Looks at the path itself, not at a link's target: a dangling link counts as present, and the
// read that follows then fails.
bool present(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

base::Result<NativeSource> read_mixin_source(const fs::path& folder) {
    const auto file = folder / "torvane-mixin.toml";
    TORVANE_TRY_ASSIGN(auto text, platform::read_text(file, file_limit));
    auto document = torvane_toml::parse(text);
    if (!document) return base::fail(fmt::format("{}: {}", base::display(file), document.error().message()));
    const auto* id = toml_text(*document, "mod", "id");
    const auto* version = toml_text(*document, "mod", "version");
    if (!id || !version) return base::fail(fmt::format("{}: [mod] needs id and version", base::display(file)));
    NativeSource source{*id, *version, folder, std::nullopt, std::nullopt, std::nullopt};
    if (const auto* revision = toml_text(*document, "compatibility", "torvane_revision")) source.torvane = *revision;
    return source;
}

base::Result<NativeSource> read_bundle_folder(const fs::path& folder) {
    const auto file = folder / "torvane-native.json";
    TORVANE_TRY_ASSIGN(auto text, platform::read_text(file, file_limit));
    auto value = json::parse(text);
    if (!value) return base::fail(fmt::format("{}: {}", base::display(file), value.error().text()));
    const auto* id = value->find("id");
    if (!id || !id->as_string()) return base::fail(fmt::format("{} has no id.", base::display(file)));
    // The JSON id only picks the folder; the id and version of the result are those of the TOML
    // file in it.
    TORVANE_TRY_ASSIGN(auto source, read_mixin_source(folder / "mixins" / id->as_string()->view()));
    // A revision from the TOML file wins; the JSON one only fills a gap.
    if (const auto* torvane = value->find("torvane"); torvane && torvane->as_string() && !source.torvane)
        source.torvane = *torvane->as_string();
    if (const auto* mixins = value->find("mixins"); mixins && mixins->as_string()) source.mixins = *mixins->as_string();
    // 4294967295 is the largest value kept; 4294967296 would become 0 in the cast to 32 bits, so
    // it leaves hooks unset instead.
    if (const auto* hooks = value->find("hooks"); hooks && hooks->as_u64() && *hooks->as_u64() <= UINT32_MAX)
        source.hooks = static_cast<std::uint32_t>(*hooks->as_u64());
    return source;
}

}  // namespace

// A marker file that is there but unusable is a failure, while a folder with neither is a success
// holding an empty optional. A broken torvane-mixin.toml therefore doesn't fall back to the JSON
// file.
base::Result<std::optional<NativeSource>> read_native_source(const fs::path& folder) {
    if (present(folder / "torvane-mixin.toml")) {
        TORVANE_TRY_ASSIGN(auto source, read_mixin_source(folder));
        return std::optional(std::move(source));
    }
    if (present(folder / "torvane-native.json")) {
        TORVANE_TRY_ASSIGN(auto source, read_bundle_folder(folder));
        return std::optional(std::move(source));
    }
    return std::optional<NativeSource>();
}

base::Result<std::vector<NativeSource>> find_native_mods_in_source(const fs::path& root) {
    std::vector<NativeSource> found;
    TORVANE_TRY(torvane_protocol::find_native_mod_folders<NativeSource>(root, 6, read_native_source, found));
    // The sort is stable and drops nothing: sources that share an id stay in the order they were
    // found.
    std::ranges::stable_sort(found, {}, &NativeSource::id);
    return found;
}

base::Result<std::vector<std::pair<fs::path, std::string>>> collect_mod_folder_files(const fs::path& folder,
                                                                                         const fs::path& base) {
    std::vector<std::pair<fs::path, std::string>> files;
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    // The loop stops on an error from opening the folder or from a later step, so a partial
    // listing is never taken for a whole one.
    if (error) return base::fail(base::path_error_text(folder, error.value()));
    // Directory order is unspecified, and packing needs a fixed one. Names are compared per
    // folder, so a folder "a" comes before "a.txt" and a/x is listed first; comparing whole paths
    // would reverse the two, as "." sorts before "/".
    std::ranges::sort(entries, {}, [](const fs::path& p) { return p.filename().string(); });
    for (const auto& entry : entries) {
        const auto status = fs::symlink_status(entry, error);
        if (error) return base::fail(base::path_error_text(entry, error.value()));
        // This must come before the folder test: the status is the link's own, so a link to a
        // folder is refused here and the recursion can't leave the tree or run in a loop.
        if (fs::is_symlink(status))
            return base::fail(fmt::format("{} is a link: not allowed in a mod.", base::display(entry)));
        if (fs::is_directory(status)) {
            // The base stays the same at each depth, so inner files keep their full path from the
            // top folder.
            TORVANE_TRY_ASSIGN(auto inner, collect_mod_folder_files(entry, base));
            for (auto& f : inner) files.push_back(std::move(f));
            continue;
        }
        auto relative = entry.lexically_relative(base).generic_string();
        if (relative.empty()) relative = entry.string();
        std::ranges::replace(relative, '\\', '/');
        files.emplace_back(entry, std::move(relative));
    }
    return files;
}

base::Result<std::string> pack_native_mod_source(const NativeSource& source) {
    if (!source.torvane || !is_commit_hash(*source.torvane))
        return base::fail(fmt::format(
            "{} has no [compatibility] torvane_revision (40 hex digits): add the Torvane commit it was made for.",
            source.id));
    torvane_mods::native::Manifest manifest{1,
                                            source.id,
                                            source.version,
                                            std::string(run_context::game_minecraft_version),
                                            *source.torvane,
                                            source.mixins.value_or(std::string(pinned_mixins_revision)),
                                            source.hooks};
    if (!torvane_mods::native::check_native_manifest(manifest))
        return base::fail("invalid native manifest: schema 1, id, version, game and exact revisions required");
    std::vector<std::pair<std::string, std::string>> entries;
    entries.emplace_back(std::string(torvane_mods::native::manifest_file), json::to_string_pretty(manifest));
    TORVANE_TRY_ASSIGN(auto files, collect_mod_folder_files(source.folder, source.folder));
    for (const auto& [path, relative] : files) {
        if (!torvane_mods::is_native_source_path(relative)) continue;
        TORVANE_TRY_ASSIGN(auto bytes, platform::read_bytes(path, file_limit + 1));
        entries.emplace_back(fmt::format("mixins/{}/{}", source.id, relative), std::move(bytes));
    }

    TORVANE_TRY_ASSIGN(const platform::zip::Api* loaded, platform::zip::api());
    const platform::zip::Api& zip = *loaded;
    zip_error_t error;
    zip.error_init(&error);
    zip_source_t* buffer = zip.source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) return base::fail(zip.error_strerror(&error));
    auto free_source = [&zip](zip_source_t* source) { zip.source_free(source); };
    std::unique_ptr<zip_source_t, decltype(free_source)> kept(buffer, free_source);
    // This adds a second reference. The archive takes one on opening and drops it on close; the
    // guard above holds the other, without which the buffer would be gone before it is read back.
    zip.source_keep(buffer);
    zip_t* archive = zip.open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) return base::fail(zip.error_strerror(&error));
    // 1980-01-01 00:00:00 in DOS form: the same folder packs to the same bytes.
    constexpr zip_uint16_t dos_date = (0 << 9) | (1 << 5) | 1;
    for (const auto& [name, bytes] : entries) {
        // The last argument, 0, leaves the bytes owned here. libzip doesn't copy them and reads
        // them only at close, so the entries must stay alive and unchanged until then.
        zip_source_t* data = zip.source_buffer(archive, bytes.data(), bytes.size(), 0);
        const auto index = data ? zip.file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // A successful add hands the data source to the archive; after a failed one it still
            // belongs to this function. The error text is copied before the discard because it
            // lives in the archive.
            if (data) zip.source_free(data);
            std::string text = zip.strerror(archive);
            zip.discard(archive);
            return base::fail(text);
        }
        const auto i = static_cast<zip_uint64_t>(index);
        // The Unix mode sits in the upper 16 bits of the attributes, hence the shift. The time is
        // 0 and the date 0 + 32 + 1 = 33; left unset, the date would vary from one packing to the
        // next.
        if (zip.set_file_compression(archive, i, ZIP_CM_DEFLATE, 6) < 0 ||
            zip.file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16) < 0 ||
            zip.file_set_dostime(archive, i, 0, dos_date, 0) < 0) {
            std::string text = zip.strerror(archive);
            zip.discard(archive);
            return base::fail(text);
        }
    }
    // The compressing and writing happen here. A failed close leaves the archive open, so it still
    // has to be discarded.
    if (zip.close(archive) < 0) {
        std::string text = zip.strerror(archive);
        zip.discard(archive);
        return base::fail(text);
    }
    if (zip.source_open(buffer) < 0) return base::fail(zip.error_strerror(zip.source_error(buffer)));
    std::string out;
    std::array<char, 65536> chunk;
    while (true) {
        const auto n = zip.source_read(buffer, chunk.data(), chunk.size());
        if (n < 0) {
            zip.source_close(buffer);
            return base::fail(zip.error_strerror(zip.source_error(buffer)));
        }
        if (n == 0) break;
        out.append(chunk.data(), static_cast<std::size_t>(n));
    }
    zip.source_close(buffer);
    return out;
}

}  // namespace github_mods
