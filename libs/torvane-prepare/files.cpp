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
    if (error.os_code() != 0) return base::file_error(path, error.os_code());
    return error;
}

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

base::Result<void> mkdir(const std::filesystem::path& path) { return platform::create_folders(path); }

base::Result<std::filesystem::path> mkdir_canonical(const std::filesystem::path& path) {
    TORVANE_TRY(mkdir(path));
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
    TORVANE_TRY_ASSIGN(const auto bytes, read(source));
    return write(destination, bytes);
}

base::Result<void> copy_if_changed(const std::filesystem::path& source, const std::filesystem::path& destination) {
    TORVANE_TRY_ASSIGN(const auto bytes, read(source));
    return write_if_changed(destination, bytes);
}

std::string with_crlf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    std::size_t start = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', start)) {
        out.append(text.data() + start, at - start);
        out += "\r\n";
        start = at + 1;
    }
    out.append(text.data() + start, text.size() - start);
    return out;
}

base::Result<void> write_text(const std::filesystem::path& path, std::string_view text) {
    return write(path, with_crlf(text));
}

base::Result<void> write_text_if_changed(const std::filesystem::path& path, std::string_view text) {
    return write_if_changed(path, with_crlf(text));
}

std::optional<std::string> utf8_error(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The first byte decides the length and the range of the second.
        std::size_t width = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            width = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            width = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            width = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        }
        auto invalid = [&](std::size_t length) {
            return fmt::format("invalid utf-8 sequence of {} bytes from index {}", length, i);
        };
        if (width == 0) return invalid(1);
        if (i + 1 >= n) return fmt::format("incomplete utf-8 byte sequence from index {}", i);
        if (p[i + 1] < low || p[i + 1] > high) return invalid(1);
        for (std::size_t k = 2; k < width; ++k) {
            if (i + k >= n) return fmt::format("incomplete utf-8 byte sequence from index {}", i);
            if (!continuation(p[i + k])) return invalid(k);
        }
        i += width;
    }
    return std::nullopt;
}

base::Result<pyjson::Value> read_json(const std::filesystem::path& path, std::optional<std::uint64_t> limit) {
    auto bytes = platform::read_bytes(path, limit.value_or(std::numeric_limits<std::uint64_t>::max()));
    if (!bytes) {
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
    text += '\n';
    return write_text_if_changed(path, text);
}

bool json_file_valid(const std::filesystem::path& path) { return read_json(path).has_value(); }

base::Result<platform::FileDescriptor> create_log(const std::filesystem::path& path) {
    return platform::open_log(path);
}

bool entry_exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::vector<std::string_view> missing_report_files(const std::filesystem::path& folder,
                                                   std::span<const std::string_view> names) {
    std::vector<std::string_view> missing;
    for (const auto name : names) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(folder / name, error)) missing.push_back(name);
    }
    return missing;
}

}  // namespace torvane_prepare
