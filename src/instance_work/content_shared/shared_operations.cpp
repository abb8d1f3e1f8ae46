/*
 * Resolves library files from Maven names and reads archive entries whole. read_zip_json builds on
 * read_zip_entry, and both work on an OpenArchive, whose reader serves one read after another.
 */
#include "content_shared/shared_operations.hpp"

#include <fmt/format.h>

#include "json/reader.hpp"
#include "loaders/loaders.hpp"

namespace content_shared {

base::Result<std::string> maven_path(std::string_view name) { return loaders::maven_library_path(name); }

base::Result<std::filesystem::path> library_file(const std::filesystem::path& libraries, std::string_view name) {
    TORVANE_TRY_ASSIGN(auto relative_text, maven_path(name));
    // The check must come before the join: joining an absolute path with `/` would discard
    // `libraries`.
    TORVANE_TRY_ASSIGN(auto relative, mojang::checked_version_path(relative_text));
    return libraries / relative;
}

base::Result<OpenArchive> open_archive(const std::filesystem::path& path) {
    TORVANE_TRY_ASSIGN(auto reader, mojang::ZipReader::open(path));
    return OpenArchive{path, std::move(reader)};
}

std::optional<std::string> read_zip_entry(const OpenArchive& archive, std::string_view name) {
    while (name.starts_with('/')) name.remove_prefix(1);
    auto bytes = archive.reader.read(name);
    // The first test catches a failed read, the second a missing entry.
    if (!bytes || !*bytes) return std::nullopt;
    return std::move(**bytes);
}

base::Result<json::Value> read_zip_json(const OpenArchive& archive, std::string_view name) {
    const auto shown = base::display(archive.path);
    auto bytes = read_zip_entry(archive, name);
    // A failed read is also reported as a missing entry, since read_zip_entry drops the cause.
    if (!bytes) return base::fail(fmt::format("{}: no {}", shown, name));
    auto value = json::parse_bytes(*bytes);
    if (!value) return base::fail(fmt::format("{}: {}: {}", shown, name, value.error().text()));
    return std::move(*value);
}

}  // namespace content_shared
