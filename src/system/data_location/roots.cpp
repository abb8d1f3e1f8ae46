/*
 * Checks and normalises the paths that location.json and the data roots use.
 * `resolve_location_path` follows links and tolerates missing names, while `check_data_root`
 * refuses links on the way down. `validate_roots` runs the latter on each root and then compares
 * the canonical results for overlap, so different spellings of one folder cannot hide it.
 */
#include "base/text.hpp"
#include "base/utf8.hpp"
#include "data_location/data_location.hpp"
#include "platform/entries.hpp"

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace data_location {
namespace fs = std::filesystem;
namespace {

bool has_dot_dot(const fs::path& path) {
    // Compares whole path components, so a name such as "a..b" is allowed.
    for (const auto& part : path)
        if (part == "..") return true;
    return false;
}

base::Result<void> check_plain_absolute(const fs::path& path) {
    if (!path.is_absolute() || has_dot_dot(path))
        return base::fail(fmt::format("Use an absolute path without '..': {}", base::display(path)));
    return {};
}

base::Result<fs::path> canonical_of(const fs::path& path) {
    std::error_code ec;
    auto result = fs::canonical(path, ec);
    if (ec) return base::fail(base::file_error(path, ec.value()));
    return result;
}

}  // namespace

base::Result<fs::path> resolve_location_path(const fs::path& path) {
    TORVANE_TRY(check_plain_absolute(path));
    fs::path current = path;
    std::vector<fs::path> missing;
    // Peels names off the end until the rest exists, then puts them back in reverse. With only
    // /data present, /data/new/location.json collects "location.json" and "new", and /data gets
    // "new" and "location.json" appended.
    for (;;) {
        std::error_code ec;
        auto found = fs::canonical(current, ec);
        if (!ec) {
            for (auto name = missing.rbegin(); name != missing.rend(); ++name) found /= *name;
            return found;
        }
        // Only "does not exist" allows climbing further; a denied folder, for example, is returned
        // as the failure.
        if (ec.value() != ENOENT) return base::fail(base::file_error(current, ec.value()));
        // Nothing more can be peeled off at the root or where the path ends in a separator, so the
        // path comes back as given.
        if (!current.has_parent_path() || current.filename().empty() || current.parent_path() == current)
            return path;
        missing.push_back(current.filename());
        current = current.parent_path();
    }
}

base::Result<fs::path> check_data_root(const fs::path& path) {
    TORVANE_TRY(check_plain_absolute(path));
    fs::path built = path.root_path();
    bool missing = false;
    for (const auto& part : path.relative_path()) {
        if (part.empty()) continue;
        built /= part;
        // Below a missing folder nothing can exist, so the remaining names are appended without a
        // lookup.
        if (missing) continue;
        auto info = platform::entry_info(built);
        TORVANE_TRY(info);
        if (info->kind == platform::EntryKind::Missing) {
            missing = true;
            continue;
        }
        if (info->kind == platform::EntryKind::Link)
            return base::fail(
                fmt::format("Symbolic links and reparse points cannot be relocated: {}", base::display(built)));
        // Canonicalising after the link test matters: done earlier, it would replace the link with
        // its target and the test would never see it.
        auto resolved = canonical_of(built);
        TORVANE_TRY(resolved);
        built = std::move(*resolved);
    }
    return built;
}

base::Result<Roots> validate_roots(const Roots& roots) {
    Roots resolved;
    for (auto [from, to] : {std::pair{&roots.launcher, &resolved.launcher}, std::pair{&roots.game, &resolved.game},
                            std::pair{&roots.build, &resolved.build}}) {
        auto checked = check_data_root(*from);
        TORVANE_TRY(checked);
        *to = std::move(*checked);
    }
    for (const auto* root : {&resolved.launcher, &resolved.game, &resolved.build}) {
        std::error_code ec;
        const auto status = fs::status(*root, ec);  // links followed, as a root is used
        // Checked before `ec`, because a missing path may set the error code too, and a root that
        // is yet to be created is allowed.
        if (status.type() == fs::file_type::not_found) continue;
        if (ec) return base::fail(base::file_error(*root, ec.value()));
        if (status.type() != fs::file_type::directory)
            return base::fail(fmt::format("Data root must be a folder: {}", base::display(*root)));
    }
    using base::path_within;
    const auto& [l, g, b] = resolved;
    // The game root must be apart from both others. Launcher /a with build /a/b passes, and so do
    // equal folders; launcher /a/b with build /a fails, since the build folder may not contain the
    // launcher.
    const bool related_lb = path_within(l, b) || path_within(b, l);
    const bool ok = !path_within(l, g) && !path_within(g, l) && !path_within(b, g) && !path_within(g, b) &&
                    (!related_lb || path_within(b, l));
    if (!ok) return base::fail("Source data roots overlap; only a build folder inside/equal to launcher is supported");
    return resolved;
}

base::Result<void> check_build_path(const fs::path& path) {
    const std::string& text = path.native();
    bool ok = base::is_utf8(text);
    // Bytes are read as unsigned because a plain `char` may be signed, and non-ASCII bytes would
    // then be negative and slip under the 0x80 test.
    for (unsigned char c : text)
        if (c >= 0x80 || c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r') ok = false;
    if (!ok) return base::fail("Choose a destination with only ASCII characters and no spaces for Windows build tools");
    return {};
}

}  // namespace data_location
