/*
 * Loads a mod from a folder or a zip archive and decides whether its manifest and code may go
 * together. read_mod_package picks the source, each source yields the manifest text and perhaps
 * the code bytes, and both paths end in finish, which applies the shared rules. The two has_
 * functions look for an entry only, so a true answer does not mean that the package will load.
 */
#include "torvane-mods/package.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "torvane-mods/native_manifest.hpp"

namespace torvane_mods {

namespace {

using base::fail;
constexpr std::string_view code_file = "mod.wasm";

// "{name}: {error}" from a failure of a whole-file read: the system's text
// where the read gives its code (each of its failures does), so the path it
// names is left out.
base::Error named(std::string_view name, const base::Error& error) {
    if (error.os_code()) return base::Error(fmt::format("{}: {}", name, base::system_text(error.os_code())));
    return base::Error(fmt::format("{}: {}", name, error.message()));
}

// The size is judged before the manifest is parsed, so a package with both problems is reported as
// too big. read_folder keeps the same order by testing oversized before it calls this.
base::Result<ModPackage> finish(std::string text, std::optional<std::string> code) {
    if (code && code->size() > max_code_size) return fail(fmt::format("{} is over 32 MiB", code_file));
    TORVANE_TRY_ASSIGN(auto manifest, check_mod_manifest(text));
    // An empty optional means that there is no code entry; a zero-length mod.wasm is still a
    // present value and passes this test.
    if (!code && !manifest.has(Capability::Registries))
        return fail(fmt::format("{}: missing (only a content mod, with capability registries, may have no code)", code_file));
    return ModPackage{std::move(manifest), std::move(code)};
}

base::Result<ModPackage> read_folder(const std::filesystem::path& folder) {
    auto manifest_path = folder / mod_manifest_file;
    // The result is kept unexamined until the code file has been looked at, so trouble reading the
    // code is reported ahead of a manifest that could not be read.
    auto text = platform::read_bytes(manifest_path);
    std::optional<std::string> code;
    // Known too big without reading it all; said only after the manifest's read.
    bool oversized = false;
    auto code_path = folder / code_file;
    auto info = platform::entry_info(code_path);
    if (info && info->kind != platform::EntryKind::Missing) {
        // A regular file only, and never more than the limit plus one byte in memory.
        if (info->kind != platform::EntryKind::File) return fail(fmt::format("{}: not a regular file", code_file));
        if (info->size > max_code_size) {
            oversized = true;
        } else if (auto bytes = platform::read_bytes(code_path, max_code_size)) {
            code = std::move(*bytes);
        } else if (bytes.error().kind() == base::ErrorKind::TooLarge) {
            oversized = true;  // grown since its size was read
        } else {
            return fail(named(code_file, bytes.error()));
        }
    }
    if (!text) return fail(named(mod_manifest_file, text.error()));
    if (!base::is_utf8(*text))
        return fail(fmt::format("{}: {}", mod_manifest_file, platform::not_utf8_text));
    if (oversized) return fail(fmt::format("{} is over 32 MiB", code_file));
    return finish(std::move(*text), std::move(code));
}

}  // namespace

base::Result<std::optional<std::string>> read_package_entry(const Archive& archive, std::string_view name) {
    auto at = archive.find(name);
    if (!at) return std::optional<std::string>();
    // One byte past the limit is asked for so that finish can tell a full-size file from a bigger
    // one: 33554432 bytes pass, 33554433 are refused. The manifest is read under the same cap.
    TORVANE_TRY_ASSIGN(auto bytes, archive.read(*at, max_code_size + 1));
    return std::optional<std::string>(std::move(bytes));
}

base::Result<ModPackage> read_mod_package(const std::filesystem::path& path) {
    auto info = platform::entry_info(path);
    // A failed lookup falls through to Archive::open as well, whose error is then the one
    // reported.
    if (info && info->kind == platform::EntryKind::Folder) return read_folder(path);
    auto archive = Archive::open(path);
    if (!archive) {
        if (archive.error().os_code()) return fail(base::system_text(archive.error().os_code()));
        return fail(archive.error());
    }
    TORVANE_TRY_ASSIGN(auto text, read_package_entry(*archive, mod_manifest_file));
    if (!text) return fail(fmt::format("{}: missing", mod_manifest_file));
    if (!base::is_utf8(*text)) return fail(fmt::format("{}: not UTF-8", mod_manifest_file));
    TORVANE_TRY_ASSIGN(auto code, read_package_entry(*archive, code_file));
    return finish(std::move(*text), std::move(code));
}

bool has_mod_manifest(const std::filesystem::path& path) {
    auto info = platform::entry_info(path);
    if (!info) return false;
    if (info->kind == platform::EntryKind::Folder) {
        auto manifest = platform::entry_info(path / mod_manifest_file);
        return manifest && manifest->kind == platform::EntryKind::File;
    }
    auto archive = Archive::open(path);
    return archive && archive->find(mod_manifest_file).has_value();
}

bool has_native_manifest(const std::filesystem::path& path) {
    auto archive = Archive::open(path);
    return archive && archive->find(native::manifest_file).has_value();
}

}  // namespace torvane_mods
