// Reading a shader pack. Every read is capped one byte above what may be
// kept, so an entry that lies about its size, or a file that grows after it
// was listed, costs at most its limit; nothing in a pack folder is followed
// out of it or opened unless it is a regular file.
#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "platform/files.hpp"
#include "platform/regular_file.hpp"
#include "platform/walk.hpp"
#include "platform/zip_archive.hpp"
#include "platform/zip_library.hpp"
#include "torvane-shader-api/manifest/texts.hpp"
#include "torvane-shader-api/torvane-shader-api.hpp"

namespace torvane_shader_api {

namespace {

// Compared with the whole key, so these names count only at the pack's root; docs/README.md is
// refused unless a texture names it.
constexpr std::array<std::string_view, 6> root_files = {"torvane-shaders.toml", "README.md", "LICENSE",
                                                        "LICENSE.md", "LICENSE.txt", "icon.png"};

// The error_code overload makes a path that cannot be examined count as no folder instead of
// throwing. read_shader_pack then tries it as an archive, and opening it reports the reason.
bool is_folder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

bool is_regular(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The reason alone, without the "{path}: " the platform puts before it.
std::string without_path(const base::Error& error, const std::filesystem::path& path) {
    std::string prefix = base::display(path) + ": ";
    const std::string& m = error.message();
    return m.starts_with(prefix) ? m.substr(prefix.size()) : m;
}

// A listed name as text: bytes that are no UTF-8 become U+FFFD.
std::string name_text(std::string_view bytes) {
    if (base::is_utf8(bytes)) return std::string(bytes);
    std::string out;
    while (!bytes.empty()) base::append_utf8(out, base::take_code_point(bytes));
    return out;
}

// Up to `cap` bytes of an open file.
base::Result<std::string> read_capped(int fd, std::uint64_t cap, const std::filesystem::path& path) {
    std::string out;
    char buffer[65536];
    while (out.size() < cap) {
        // A read may return less than was asked, hence the loop. The last request shrinks to what
        // is left, so the result never exceeds cap: for a cap of 100000, a full first read of
        // 65536 leaves 34464 to ask for.
        auto want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, cap - out.size()));
        TORVANE_TRY_ASSIGN(std::size_t got, platform::read_some(fd, buffer, want, path));
        if (got == 0) break;
        out.append(buffer, got);
    }
    return out;
}

// Adds a folder's files to `files`, depth first, under keys joined with '/'. `total` is one
// running sum for the whole tree, so the pack limit holds across subfolders. It must not exceed
// max_pack on entry, or the subtraction for the cap would wrap. After a failure, files read before
// it remain in `files`.
base::Result<void> walk(const platform::Folder& folder, const std::string& prefix, PackFiles& files,
                        std::uint64_t& total) {
    TORVANE_TRY_ASSIGN(auto names, folder.names());
    for (const auto& raw_name : names) {
        // The converted name serves for keys and messages only. The entry is looked up and opened
        // by its raw bytes, since replaced characters would no longer name it.
        std::string name = name_text(raw_name);
        // Hidden entries are passed over before their kind is looked at, so a link or a device
        // with a leading dot does not fail the pack.
        if (name.starts_with('.')) continue;
        std::string key = prefix + name;
        TORVANE_TRY_ASSIGN(platform::EntryInfo info, folder.entry(raw_name));
        switch (info.kind) {
            case platform::EntryKind::Missing: continue;  // gone since the listing
            case platform::EntryKind::Link:
                return base::fail(fmt::format("{}: a link; a pack holds only files and folders", key));
            case platform::EntryKind::Folder: {
                TORVANE_TRY_ASSIGN(platform::Folder inner, folder.open_folder(raw_name));
                TORVANE_TRY(walk(inner, key + "/", files, total));
                continue;
            }
            case platform::EntryKind::File: break;
            default: return base::fail(fmt::format("{}: not a regular file", key));
        }
        // The listed size gives an early refusal without opening the file. Testing the single file
        // first also bounds info.size before it is added to total.
        if (info.size > max_folder_file) return base::fail(fmt::format("{} is over 8 MiB", key));
        if (total + info.size > max_pack) return base::fail("the pack is over 8 MiB");
        auto file = folder.open_file(raw_name);
        if (!file) return base::fail(fmt::format("{}: {}", key, base::system_text(file.error().os_code())));
        // The entry may have been replaced between the listing and the opening, so the kind is
        // asked again of the descriptor that will be read.
        auto opened = platform::descriptor_info(file->get(), folder.path() / raw_name);
        if (!opened) return base::fail(fmt::format("{}: {}", key, base::system_text(opened.error().os_code())));
        if (opened->kind != platform::EntryKind::File) return base::fail(fmt::format("{}: not a regular file", key));
        // With 3 MiB of the pack's 8 already read, at most 5 MiB and one byte are read here. The
        // extra byte lets the two tests below tell a full file from an excess.
        std::uint64_t cap = std::min(max_folder_file, max_pack - total) + 1;
        auto bytes = read_capped(file->get(), cap, folder.path() / raw_name);
        if (!bytes) return base::fail(fmt::format("{}: {}", key, base::system_text(bytes.error().os_code())));
        if (bytes->size() > max_folder_file) return base::fail(fmt::format("{} is over 8 MiB", key));
        if (total + bytes->size() > max_pack) return base::fail("the pack is over 8 MiB");
        // Counts the bytes really read, not the listed size, which may have changed.
        total += bytes->size();
        files[key] = std::move(*bytes);
    }
    return {};
}

base::Result<PackFiles> read_archive(const std::filesystem::path& path) {
    TORVANE_TRY_ASSIGN(platform::FileDescriptor file, platform::open_regular(path));
    auto archive = platform::zip::Archive::adopt(std::move(file));
    if (!archive) return base::fail(fmt::format("{}: not a .tvshader (zip): {}", base::display(path), archive.error().message()));
    std::uint64_t count = archive->count();
    // Folder entries count towards this limit too, although the loop skips them.
    if (count > max_archive_entries) return base::fail("over 512 files in the package");
    PackFiles files;
    std::uint64_t total = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        TORVANE_TRY_ASSIGN(auto entry, archive->open_entry(i));
        // The name as stored: one holding a NUL byte is then no plain path.
        TORVANE_TRY_ASSIGN(std::string name, archive->stored_name(i));
        // A trailing slash of either kind marks a folder entry. Folders need no record of their
        // own, as the keys carry the full path.
        if (name.ends_with('/') || name.ends_with('\\')) continue;
        std::uint64_t budget = max_pack - total;
        std::uint64_t cap = std::min(budget, max_archived_file);
        auto bytes = entry.read(cap + 1);
        if (!bytes) return base::fail(fmt::format("{}: {}", name, bytes.error().message()));
        // The message blames the limit that was the tighter one. After 7.5 MiB, 512 KiB of budget
        // remain, less than the 1024 KiB a file may have, so the pack is named; with 1024 KiB or
        // more left it is the file.
        if (bytes->size() > cap)
            return base::fail(budget < max_archived_file ? std::string("the pack is over 8 MiB")
                                                          : fmt::format("{} is over 1024 KiB", name));
        total += bytes->size();
        // A zip can list one name twice. emplace leaves the first in place and reports the clash,
        // so neither copy silently wins.
        if (!files.emplace(name, std::move(*bytes)).second)
            return base::fail(fmt::format("{} is in the package twice", name));
    }
    return files;
}

}  // namespace

// `total` comes from the caller, so several folders can be read into one set under a single limit.
// `prefix` is put before the names as it stands: unless empty, it has to end with '/' to form a
// path.
base::Result<void> read_pack_folder(const std::filesystem::path& folder, const std::string& prefix, PackFiles& files,
                                    std::uint64_t& total) {
    // The pack's own path may be a link; nothing inside it is followed.
    TORVANE_TRY_ASSIGN(platform::Folder root, platform::Folder::open(folder, true));
    return walk(root, prefix, files, total);
}

// The checks that folders and archives share. It goes both ways: every file must have a place in
// the manifest or among the root files, and every file the manifest names must be there.
base::Result<ShaderPack> build_shader_pack(PackFiles files) {
    auto manifest_bytes = files.find(std::string(manifest_file));
    if (manifest_bytes == files.end()) return base::fail("torvane-shaders.toml: missing at the pack's root");
    if (!base::is_utf8(manifest_bytes->second)) return base::fail("torvane-shaders.toml: not UTF-8");
    TORVANE_TRY_ASSIGN(Manifest manifest, parse_manifest(manifest_bytes->second));
    {
        // Views into `manifest`: used up before it moves.
        const auto sources = manifest.source_files();
        auto is_texture = [&](std::string_view key) {
            return std::any_of(manifest.textures.begin(), manifest.textures.end(),
                               [&](const Texture& t) { return t.file == key; });
        };
        std::uint64_t total = 0;
        for (const auto& [key, bytes] : files) {
            // Quoted because a refused key may hold a NUL or other unprintable characters.
            if (!is_plain_path(key)) return base::fail(fmt::format("{} is not a plain path", texts::quote(key)));
            std::uint64_t limit = max_other_file;
            // The suffix is tested first, so a .wgsl file must be a source even if a texture names
            // it, and it gets the limit and the UTF-8 check for shaders.
            if (key.ends_with(".wgsl")) {
                if (std::find(sources.begin(), sources.end(), key) == sources.end())
                    return base::fail(fmt::format("{} is not used by any stage or in shared", key));
                if (!base::is_utf8(bytes)) return base::fail(fmt::format("{}: not UTF-8", key));
                limit = max_wgsl_file;
            } else if (std::find(root_files.begin(), root_files.end(), key) == root_files.end() && !is_texture(key)) {
                return base::fail(fmt::format("{}: a pack holds only torvane-shaders.toml, .wgsl files, its [[textures]] "
                                              "and README.md, LICENSE, LICENSE.md, LICENSE.txt, icon.png",
                                              key));
            }
            total += bytes.size();
            if (bytes.size() > limit) return base::fail(fmt::format("{} is over {} KiB", key, limit / 1024));
        }
        // Summed anew because the files arrive without a total.
        if (total > max_pack) return base::fail("the pack is over 8 MiB");
        // The loop above sees only files that exist, so a missing one can be found only by going
        // through the manifest's names.
        for (const auto& t : manifest.textures)
            if (!files.contains(t.file)) return base::fail(fmt::format("{}: named in torvane-shaders.toml but missing", t.file));
        for (auto path : sources)
            if (!files.contains(std::string(path)))
                return base::fail(fmt::format("{}: named in torvane-shaders.toml but missing", path));
    }
    return ShaderPack{std::move(manifest), std::move(files)};
}

base::Result<ShaderPack> read_shader_pack(const std::filesystem::path& path) {
    PackFiles files;
    if (is_folder(path)) {
        std::uint64_t total = 0;
        TORVANE_TRY(read_pack_folder(path, "", files, total));
    } else {
        TORVANE_TRY_ASSIGN(files, read_archive(path));
    }
    return build_shader_pack(std::move(files));
}

// A quick test by name and file kind that opens nothing: a file called a.tvshader passes even if
// it is no zip. The ending is compared with case, so a.TVSHADER does not.
bool is_shader_pack(const std::filesystem::path& path) {
    if (is_regular(path / std::string(manifest_file))) return true;
    std::string name = path.filename().string();
    auto dot = name.rfind('.');
    return dot != std::string::npos && std::string_view(name).substr(dot + 1) == "tvshader" && is_regular(path);
}

// Reads the manifest alone, so success says nothing about the pack's other files; those are
// checked in build_shader_pack.
base::Result<Manifest> read_shader_manifest(const std::filesystem::path& path) {
    const bool folder = is_folder(path);
    const std::filesystem::path target = folder ? path / std::string(manifest_file) : path;
    auto file = platform::open_regular(target);
    if (!file) return base::fail(without_path(file.error(), target));
    std::string text;
    if (folder) {
        // One byte over the limit, as in the archive branch, so that the size test below can
        // notice a manifest that is too large.
        auto bytes = read_capped(file->get(), max_manifest + 1, target);
        if (!bytes) return base::fail(without_path(bytes.error(), target));
        text = std::move(*bytes);
    } else {
        auto archive = platform::zip::Archive::adopt(std::move(*file));
        if (!archive) return base::fail(archive.error());
        auto index = archive->find(manifest_file);
        if (!index) {
            TORVANE_TRY_ASSIGN(const platform::zip::Api* api, platform::zip::api());
            // An archive without a manifest is reported in the zip library's own words for a
            // missing file.
            return base::fail(api->code_text(ZIP_ER_NOENT));
        }
        TORVANE_TRY_ASSIGN(text, archive->read(*index, max_manifest + 1));
    }
    // The size first: a cut at the cap may split a character.
    if (text.size() > max_manifest) return base::fail("shader manifest is too large");
    if (!base::is_utf8(text)) return base::fail(std::string(platform::not_utf8_text));
    return parse_manifest(text);
}

}  // namespace torvane_shader_api
