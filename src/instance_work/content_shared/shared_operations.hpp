// Small operations that the loader installers and the native build share with
// the content installs: library files by their Maven names, and entries of an
// installer archive read whole.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "json/value.hpp"
#include "mojang/mojang.hpp"

namespace content_shared {

// "group:artifact:version[:classifier][@extension]" as a path relative to a
// libraries folder; "Bad library name {name}" otherwise.
base::Result<std::string> maven_path(std::string_view name);
// The library's file under `libraries`, its relative path through the one
// gate for paths from version files.
base::Result<std::filesystem::path> library_file(const std::filesystem::path& libraries, std::string_view name);

// An archive the caller opened and keeps open while it reads entries.
struct OpenArchive {
    std::filesystem::path path;
    mojang::ZipReader reader;
};
base::Result<OpenArchive> open_archive(const std::filesystem::path& path);

// The entry's bytes, leading "/" ignored; none when it is missing or can't be
// read (the cause is of no use to the installers).
std::optional<std::string> read_zip_entry(const OpenArchive& archive, std::string_view name);
// "{archive}: no {name}" or "{archive}: {name}: {JSON error}".
base::Result<json::Value> read_zip_json(const OpenArchive& archive, std::string_view name);

}  // namespace content_shared
