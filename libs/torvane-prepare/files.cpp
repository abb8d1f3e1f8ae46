/*
 * Reads and writes whole files on top of the platform layer, adding the file's name to failures
 * and converting text and JSON on the way. Writing is layered: a JSON value becomes text, the text
 * gets its CR LF line ends, and the bytes reach `write` either directly or through
 * `write_if_changed`, which first compares them with what is on disk. Reading JSON runs the other
 * way, from bytes through a UTF-8 check to the parser. The functions share no state, but `write`
 * needs an existing folder, so some callers make the parent first.
 */
#include "torvane-prepare/files.hpp"

#include <cerrno>
#include <limits>

#include <fmt/format.h>

#include "platform/entries.hpp"
#include "platform/file_copy.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"

namespace torvane_prepare {
namespace {

// The write's failure named after the file asked for, not its temporary.
base::Error named(const std::filesystem::path& path, const base::Error& error) {
    // An error with a system code is rebuilt around the requested path; one without a code has
    // nothing to rebuild it from and passes unchanged.
    if (error.os_code() != 0) return base::file_error(path, error.os_code());
    return error;
}

}  // namespace

base::Result<void> mkdir(const std::filesystem::path& path) { return platform::create_folders(path); }

base::Result<std::filesystem::path> mkdir_canonical(const std::filesystem::path& path) {
    TORVANE_TRY(mkdir(path));
    // The error-code overload keeps `canonical` from throwing. It resolves existing paths only,
    // which is why the folder is made first.
    std::error_code error;
    auto canonical = std::filesystem::canonical(path, error);
    if (error) return base::fail(base::file_error(path, error.value()));
    return canonical;
}

base::Result<std::string> read(const std::filesystem::path& path) {
    return platform::read_bytes(path, std::numeric_limits<std::uint64_t>::max());
}

base::Result<void> write(const std::filesystem::path& path, std::string_view bytes) {
    auto written = platform::write_atomically(path, bytes);
    if (!written) return base::fail(named(path, written.error()));
    return {};
}

base::Result<void> write_if_changed(const std::filesystem::path& path, std::string_view bytes) {
    TORVANE_TRY_ASSIGN(const auto info, platform::followed_entry_info(path));
    if (info.kind != platform::EntryKind::Missing) {
        // Sizes are compared first, so a 10-byte file facing 12 new bytes is rewritten without
        // being read. Only equal sizes cost a read and a full comparison.
        if (info.size == bytes.size()) {
            TORVANE_TRY_ASSIGN(const auto present, read(path));
            if (present == bytes) return {};
        }
    }
    const auto parent = path.parent_path();
    if (!parent.empty()) TORVANE_TRY(mkdir(parent));
    return write(path, bytes);
}

base::Result<void> copy_file(const std::filesystem::path& source, const std::filesystem::path& destination) {
    // The source is read completely before the destination is touched, so an unreadable source
    // leaves the destination alone. The whole file is held in memory meanwhile.
    TORVANE_TRY_ASSIGN(const auto bytes, read(source));
    return write(destination, bytes);
}

base::Result<void> copy_if_changed(const std::filesystem::path& source, const std::filesystem::path& destination) {
    TORVANE_TRY_ASSIGN(const auto bytes, read(source));
    return write_if_changed(destination, bytes);
}

std::string with_crlf(std::string_view text) {
    std::string out;
    // Room for one line feed per 16 bytes: 1600 bytes of text reserve 1700. Text with shorter
    // lines still works, as the string grows.
    out.reserve(text.size() + text.size() / 16);
    std::size_t start = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', start)) {
        out.append(text.data() + start, at - start);
        out += "\r\n";
        start = at + 1;
    }
    // The rest after the last line feed. For "a\nb" the loop writes "a" and CR LF and sets `start`
    // to 2, and this adds "b"; text ending in a line feed adds nothing here.
    out.append(text.data() + start, text.size() - start);
    return out;
}

base::Result<void> write_text(const std::filesystem::path& path, std::string_view text) {
    return write(path, with_crlf(text));
}

base::Result<void> write_text_if_changed(const std::filesystem::path& path, std::string_view text) {
    return write_if_changed(path, with_crlf(text));
}

base::Result<pyjson::Value> read_json(const std::filesystem::path& path, std::optional<std::uint64_t> limit) {
    auto bytes = platform::read_bytes(path, limit.value_or(std::numeric_limits<std::uint64_t>::max()));
    if (!bytes) {
        // EFBIG gets the size message only when the caller set a limit. The shift turns bytes into
        // whole MiB, so 64 << 20 prints as 64.
        if (limit && bytes.error().os_code() == EFBIG)
            return base::fail(fmt::format("{}: larger than {} MiB", base::display(path), *limit >> 20));
        return base::fail(bytes.error());
    }
    if (auto bad = utf8_error(*bytes)) return base::fail(fmt::format("{}: {}", base::display(path), *bad));
    auto parsed = pyjson::parse_document(*bytes);
    if (!parsed) return base::fail(fmt::format("{}: {}", base::display(path), parsed.error().message()));
    return parsed;
}

base::Result<pyjson::Value> read_foreign_json(const std::filesystem::path& path) {
    return read_json(path, foreign_json_limit);
}

base::Result<void> write_json(const std::filesystem::path& path, const pyjson::Value& value) {
    const auto parent = path.parent_path();
    if (!parent.empty()) TORVANE_TRY(mkdir(parent));
    std::string text = pyjson::dumps(value, pyjson::PRETTY);
    text += '\n';
    return write_text(path, text);
}

base::Result<void> write_json_if_changed(const std::filesystem::path& path, const pyjson::Value& value) {
    std::string text = pyjson::dumps(value, pyjson::PRETTY);
    // The final line feed is added before the comparison, as the file on disk ends with it too.
    text += '\n';
    return write_text_if_changed(path, text);
}

bool json_file_valid(const std::filesystem::path& path) { return read_json(path).has_value(); }

base::Result<platform::FileDescriptor> create_log(const std::filesystem::path& path) {
    return platform::open_log(path);
}

bool entry_exists(const std::filesystem::path& path) {
    std::error_code error;
    // A path whose state cannot be read yields false, the same as a missing one; the error is
    // dropped.
    return std::filesystem::exists(path, error);
}

std::vector<std::string_view> missing_report_files(const std::filesystem::path& folder,
                                                   std::span<const std::string_view> names) {
    // The result holds views into the caller's `names`, so that text must outlive it.
    std::vector<std::string_view> missing;
    for (const auto name : names) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(folder / name, error)) missing.push_back(name);
    }
    return missing;
}

}  // namespace torvane_prepare
