/*
 * Turns one folder entry or one TOML table into a small record of its own, or into nothing when a
 * required part is missing or unsuitable.
 */
#include "content/readers.hpp"

#include "base/utf8.hpp"

namespace content {
namespace fs = std::filesystem;
namespace {

// Seconds between 1601-01-01 and 1970-01-01.
constexpr std::int64_t epoch_gap = 11644473600;

// Changes A to Z alone, so the result doesn't depend on the locale and other bytes stay as they
// are.
std::string lower_ascii(std::string text) {
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The pointer leads into `table` and is good only while that table lives unchanged.
const std::string* toml_string(const torvane_toml::Value& table, std::string_view key) {
    const auto* v = table.find(key);
    return v && v->kind == torvane_toml::Value::Kind::String ? &v->text : nullptr;
}

}  // namespace

std::optional<PictureEntry> picture_entry(const fs::directory_entry& entry) {
    std::error_code error;
    // symlink_status() looks at the link itself, so a link to a picture is refused even though its
    // target would qualify.
    const auto status = entry.symlink_status(error);
    if (error || fs::is_symlink(status) || fs::is_directory(status)) return std::nullopt;
    const std::string name = entry.path().filename().string();
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || !base::is_utf8(name)) return std::nullopt;
    // The text after the last dot decides: "a.b.PNG" gives "png", while "a." gives an empty
    // extension and is refused.
    const auto extension = lower_ascii(name.substr(dot + 1));
    if (extension != "png" && extension != "jpg" && extension != "jpeg") return std::nullopt;
    PictureEntry picture;
    picture.path = entry.path();
    picture.name = name;
    const auto size = entry.file_size(error);
    // An unreadable size or time leaves 0 in its field and still keeps the picture.
    picture.size = error ? 0 : size;
    const auto written = entry.last_write_time(error);
    if (!error) {
        const auto since_1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::file_clock::to_sys(written).time_since_epoch());
        // Nanoseconds divided by 100 are the 100-ns units. One second after 1970 began gives
        // 10,000,000 + 116,444,736,000,000,000.
        const auto ticks = since_1970.count() / 100 + epoch_gap * 10'000'000;
        picture.modified = ticks > 0 ? static_cast<std::uint64_t>(ticks) : 0;
    }
    return picture;
}

std::optional<LockPackage> lock_package(const torvane_toml::Value& table) {
    const auto* source = toml_string(table, "source");
    const auto* name = toml_string(table, "name");
    const auto* version = toml_string(table, "version");
    // A value of another kind counts as missing, but an empty string is accepted.
    if (!source || !name || !version) return std::nullopt;
    LockPackage package{*name, *version, *source, std::nullopt};
    if (const auto* checksum = toml_string(table, "checksum")) package.checksum = *checksum;
    return package;
}

}  // namespace content
