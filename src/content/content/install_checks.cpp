/*
 * Gives content installs a few checks and an error text, each a function that stands alone and
 * keeps no state. Failures come back as values, so the caller decides whether the install ends.
 */
#include "content/install_checks.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/shown.hpp"
#include "base/text.hpp"
#include "torvane-mods/bundle.hpp"

namespace content {

base::Result<bool> check_native_bundle_id(bool is_native_mod, const std::filesystem::path& download,
                                          std::string_view project_id, bool unsigned_download) {
    if (!is_native_mod) return unsigned_download;
    TORVANE_TRY_ASSIGN(const auto bundle, torvane_mods::read_native_bundle(download));
    const auto& found = bundle.manifest.id;
    // The ids are compared byte for byte, so one that differs just in letter case is refused too.
    if (found != project_id) return base::fail(fmt::format("it is {}, not {}", found, project_id));
    return unsigned_download;
}

std::string io_error_with_path(const std::filesystem::path& path, const base::Error& error) {
    // What is not UTF-8 reads as U+FFFD; a control in a name stays escaped.
    return fmt::format("{}: {}", base::shown_text(base::lossy_text(path.string())), error.message());
}

std::optional<std::string> filter_commit_id(std::optional<std::string> text) {
    // The length is tested before the digits: "abc123" has 6 characters and gives nothing,
    // "abc1234" has 7 and passes.
    if (!text || text->size() < 7 || text->size() > 40) return std::nullopt;
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    if (!std::all_of(text->begin(), text->end(), hex)) return std::nullopt;
    return text;
}

}  // namespace content
