// The port folder's JSON records read and written whole.
#pragma once

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "base/error.hpp"
#include "base/path_text.hpp"
#include "base/utf8.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"

namespace torvane_port_pack {

// Far past any pack's inventory; a record file is never streamed.
inline constexpr std::uint64_t record_file_cap = 256ull * 1024 * 1024;

// "{path}: {error}" when it can't be read or decoded.
template <class T>
base::Result<T> read_json_or_error(const std::filesystem::path& path) {
    TORVANE_TRY_ASSIGN(auto bytes, platform::read_bytes(path, record_file_cap));
    auto decoded = json::decode_bytes<T>(bytes);
    if (!decoded) return base::fail(fmt::format("{}: {}", base::display(path), decoded.error().text()));
    return std::move(*decoded);
}

// Why a write failed, as the file system words it.
inline std::string write_failure_reason(const base::Error& error) {
    return error.os_code() ? base::system_text(error.os_code()) : error.message();
}

// Pretty JSON replacing the file whole. Texts are made UTF-8 when they are read,
// so bytes that are not can only come from a path (a jar the player named so):
// the file is then not written, as no reader would take it back. A failure is
// "{path}: {error}" of the file itself: the temporary it goes through, so a
// crash never leaves half a record, is not the player's concern.
template <class T>
base::Result<void> write_json_or_error(const std::filesystem::path& path, const T& record) {
    std::string text = json::to_string_pretty(record);
    if (!base::is_utf8(text)) return base::fail(std::string(base::path_not_utf8));
    auto written = platform::write_atomically(path, text);
    if (written) return {};
    const base::Error& error = written.error();
    return base::fail(error.with_message(fmt::format("{}: {}", base::display(path), write_failure_reason(error))));
}

// A text file of the port written whole; a failure is "{name}: {error}", the error as the
// file system words it (never the path of the temporary file it went through).
inline base::Result<void> write_named_text(const std::filesystem::path& folder, std::string_view name,
                                           std::string_view text) {
    auto written = platform::write_atomically(folder / std::string(name), text);
    if (written) return {};
    const base::Error& error = written.error();
    return base::fail(error.with_message(fmt::format("{}: {}", name, write_failure_reason(error))));
}

}  // namespace torvane_port_pack
