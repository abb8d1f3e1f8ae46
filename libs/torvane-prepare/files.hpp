// The preparer's file steps, one way for every stage: each failure is one
// text naming the file ("{path}: {error}"), JSON is written in the layout of
// Python's json module with CR LF line ends, and every file is replaced
// atomically (a temporary sibling renamed over it), so a crash never leaves
// a half-written record that a later run would refuse.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>
#include <span>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "base/utf8_error.hpp"
#include "platform/descriptor.hpp"
#include "torvane-prepare/pyjson.hpp"

namespace torvane_prepare {

// The folder and its missing parents; an existing folder is success.
base::Result<void> mkdir(const std::filesystem::path& path);
// `mkdir`, then the canonical absolute form (links resolved).
base::Result<std::filesystem::path> mkdir_canonical(const std::filesystem::path& path);

// Whether the path's metadata can be read (links followed): what "exists" means to a stage.
bool entry_exists(const std::filesystem::path& path);
// The names whose file in `folder` is not a regular file (a folder of the
// name counts as missing), in the order given.
std::vector<std::string_view> missing_report_files(const std::filesystem::path& folder,
                                                   std::span<const std::string_view> names);

// The whole file.
base::Result<std::string> read(const std::filesystem::path& path);
// Replaces the file with `bytes` through a temporary sibling; the folder must exist.
base::Result<void> write(const std::filesystem::path& path, std::string_view bytes);
// Leaves a file that already holds `bytes` untouched (its time too);
// otherwise makes the parent folder and writes it.
base::Result<void> write_if_changed(const std::filesystem::path& path, std::string_view bytes);
// `read` of the source, `write` of the destination (whose folder must exist).
base::Result<void> copy_file(const std::filesystem::path& source, const std::filesystem::path& destination);
// `read` of the source, `write_if_changed` of the destination. The outputs a
// run makes afresh each time go through the `_if_changed` forms, so a run
// that changes nothing flushes nothing to the disk for them.
base::Result<void> copy_if_changed(const std::filesystem::path& source, const std::filesystem::path& destination);

// Every line feed written as CR LF, as a text-mode write on Windows does; a
// carriage return already there stays.
std::string with_crlf(std::string_view text);
// `write` of the text `with_crlf`.
base::Result<void> write_text(const std::filesystem::path& path, std::string_view text);
// `write_if_changed` of the text `with_crlf`.
base::Result<void> write_text_if_changed(const std::filesystem::path& path, std::string_view text);

// Other launchers' files are read up to this size; a bigger one is refused unread.
inline constexpr std::uint64_t foreign_json_limit = std::uint64_t{64} << 20;

// One JSON document of UTF-8 text. "{path}: {error}" with the system's
// text, the UTF-8 decoder's ("invalid utf-8 sequence of {n} bytes from index
// {i}") or the reader's. With a `limit`, a bigger file reads
// "{path}: larger than 64 MiB" (the foreign limit) and is not read.
base::Result<pyjson::Value> read_json(const std::filesystem::path& path,
                                          std::optional<std::uint64_t> limit = std::nullopt);
// A file from another launcher's folder: `read_json` within `foreign_json_limit`.
base::Result<pyjson::Value> read_foreign_json(const std::filesystem::path& path);
// The parent folder made, then the value in `pyjson::PRETTY` with a final line feed, through `write_text`.
base::Result<void> write_json(const std::filesystem::path& path, const pyjson::Value& value);
// The same through `write_text_if_changed`.
base::Result<void> write_json_if_changed(const std::filesystem::path& path, const pyjson::Value& value);
// Whether the file exists and `read_json` takes it.
bool json_file_valid(const std::filesystem::path& path);

// A log file created or emptied and open for writing; "{path}: {error}".
// Logs are written as they go, not replaced, so a crash keeps what was said.
base::Result<platform::FileDescriptor> create_log(const std::filesystem::path& path);

using base::utf8_error;

}  // namespace torvane_prepare
