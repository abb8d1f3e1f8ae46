/*
 * Lays out new build folders, copies builds to places the player chose and picks which old builds
 * go. An ".installed" file ties these together: a build without one does not count as finished,
 * and its time of writing is the age by which pruning sorts. Exports are copied into a staging
 * folder beside the destination and then renamed, so a half-made copy does not appear under the
 * final name. Pruning runs from listing the marked folders, through dropping the protected tags,
 * to returning the tags past the three newest.
 */
#include "native_mods/build_folders.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include <fmt/format.h>

#include "base/text.hpp"
#include "i18n/i18n.hpp"
#include "native_mods/staging.hpp"
#include "platform/executable.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"

namespace native_mods {
namespace fs = std::filesystem;
namespace {

std::string failure(const fs::path& path, const std::error_code& ec) {
    return fmt::format("{}: {}", base::display(path), base::system_text(ec.value()));
}

// The base's own program is replaced by the build's; its record, data and
// marker belong to it alone. The Windows names are kept so a base copied
// from there is treated alike.
bool skipped(std::string_view name, bool skip_engine) {
    static constexpr std::array<std::string_view, 6> names = {"Torvane.app", "native-mods.json", "native-data",
                                                              "torvane-client", "torvane-client.exe", ".installed"};
    // Matches a name as it stands or with ".exe" added: "torvane-engine" has 14 characters, so
    // "torvane-engine.exe" fits at 18. The length test keeps out names with something in between,
    // such as "torvane-client-old.exe".
    const auto listed = [name](std::string_view entry) {
        return name == entry || (name.size() == entry.size() + 4 && name.starts_with(entry) && name.ends_with(".exe"));
    };
    if (std::ranges::any_of(names, listed)) return true;
    return skip_engine && listed("torvane-engine");
}

// The marker's time; none when it cannot be read (the library refuses one
// past what the system clock holds).
std::optional<std::chrono::system_clock::time_point> marker_time(const fs::path& marker) {
    std::error_code ec;
    const auto written = fs::last_write_time(marker, ec);
    if (ec) return std::nullopt;
    // The file clock may count from another epoch than the system clock, so the time is converted
    // first and then cut to the system clock's tick.
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(written));
}

base::unexpected<base::Error> system_failure(const std::error_code& ec) { return base::fail(base::system_text(ec.value())); }

}  // namespace

base::Result<void> copy_base_version_files(const fs::path& source, const fs::path& destination, bool skip_engine) {
    std::error_code ec;
    fs::directory_iterator it(source, ec);
    if (ec) return base::fail(base::system_text(ec.value()));
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return base::fail(base::system_text(ec.value()));
        const auto name = it->path().filename().string();
        // The filter sees just the names at the top of the source. What lies in a subfolder is
        // handed to copy_tree without it.
        if (skipped(name, skip_engine)) continue;
        const auto target = destination / it->path().filename();
        std::error_code kind;
        // is_directory follows links, so a link to a folder is copied as a tree. If the check
        // itself fails it gives false, and copy_file below reports the trouble.
        if (fs::is_directory(it->path(), kind)) {
            if (auto copied = copy_tree(it->path(), target); !copied)
                return base::fail(fmt::format("Could not copy {}: {}", base::display(it->path()), copied.error().message()));
            continue;
        }
        // copy_file keeps the permission bits, the attributes Linux has.
        if (!fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, kind))
            return base::fail(fmt::format("Could not copy {}: {}", base::display(it->path()), base::system_text(kind.value())));
    }
    return {};
}

base::Result<void> copy_file_into(const fs::path& source, const fs::path& destination) {
    std::error_code ec;
    // A bare file name has an empty parent, and create_directories would fail on an empty path.
    if (destination.has_parent_path()) {
        fs::create_directories(destination.parent_path(), ec);
        if (ec) return base::fail(failure(destination.parent_path(), ec));
    }
    if (!fs::copy_file(source, destination, fs::copy_options::overwrite_existing, ec)) return base::fail(failure(source, ec));
    return {};
}

fs::path kept_stage_dir(const fs::path& native_dir) { return native_dir / "stage"; }

// The returned folder may not exist yet, as nothing here creates it.
base::Result<fs::path> prepare_stage(const fs::path& native_dir) {
    const auto stage = kept_stage_dir(native_dir);
    const auto stamp = native_dir / "stage.stamped";
    std::error_code ec;
    // Looks at the entry itself, so even a link that leads nowhere counts as the stamp and spares
    // the folder.
    if (fs::exists(fs::symlink_status(stamp, ec))) return stage;
    fs::remove_all(stage, ec);  // a link is removed as itself
    if (ec) return base::fail(failure(stage, ec));
    // Written after the emptying: if the removal fails or is cut short, there is no stamp and the
    // next call empties the folder again. The other order would keep leftovers for good.
    if (auto written = platform::write_atomically(stamp, ""); !written)
        return base::fail(fmt::format("{}: {}", base::display(stamp), written.error().message()));
    return stage;
}

base::Result<void> build_into_folder(const fs::path& build, const fs::path& destination) {
    const auto name = destination.filename();
    // A destination ending in a separator has an empty last component and is refused here as well,
    // since the staging name and the rename both need a real one.
    if (name.empty() || name == "." || name == "..")
        return base::fail(i18n::translate_with("{path} is not a folder to build into.", {{"path", base::display(destination)}}));
    const auto parent = destination.has_parent_path() ? destination.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) return base::fail(failure(parent, ec));
    // Placed beside the destination so that the rename normally stays within one file system. For
    // games/mine and process 42 it is games/.mine.42.exporting.
    const auto staging = parent / fmt::format(".{}.{}.exporting", base::display(name), platform::process_id());
    if (!fs::create_directory(staging, ec)) {
        // create_directory gives false without an error when the folder is already there. That
        // becomes file_exists, so the copy is not mixed with leftovers, and the folder found is
        // left alone.
        if (!ec) ec = std::make_error_code(std::errc::file_exists);
        return base::fail(failure(staging, ec));
    }
    const auto drop_staging = [&staging] {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
    };
    if (auto copied = copy_tree(build, staging); !copied) {
        drop_staging();
        return base::fail(i18n::translate_with("Could not copy the build: {error}", {{"error", copied.error().message()}}));
    }
    // Anything but a clear "not found" counts as existing: a link without a target, and also a
    // place whose status cannot be read.
    const auto exists = [&destination] {
        std::error_code status;
        return fs::symlink_status(destination, status).type() != fs::file_type::not_found;
    };
    const auto already = [&] {
        drop_staging();
        return base::fail(i18n::translate_with("{path} already exists. Move it away, or build into another folder.",
                                               {{"path", base::display(destination)}}));
    };
    if (exists()) return already();
    // Never onto what appeared meanwhile: a plain rename would replace an empty folder.
    if (auto moved = platform::rename_no_replace(staging, destination); !moved) {
        // Tells why the rename failed: something that appeared after the check above gets the
        // "already exists" text, anything else the system's reason.
        if (exists()) return already();
        // The rename's own message starts with the path; the text names it once.
        return base::unexpected(build_move_failed(staging, destination, moved.error().os_code()));
    }
    return {};
}

base::Error build_move_failed(const fs::path& staging, const fs::path& destination, int os_code) {
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    // The code goes into the error as well as the text, so a caller can still act on it.
    return base::Error(i18n::translate_with("Could not move the build to {path}: {error}",
                                            {{"path", base::display(destination)}, {"error", base::system_text(os_code)}}),
                       os_code);
}

base::Result<fs::path> server_export_path(const fs::path& output, std::span<const fs::path> managed) {
    std::error_code ec;
    // A trailing separator or "." is no component: out/srv/ is srv.
    fs::path folder = output;
    // Strips one step at a time: out/srv/./ becomes out/srv/., then out/srv. The root is its own
    // parent, which ends the loop there.
    while (folder.has_parent_path() && folder.parent_path() != folder &&
           (folder.filename().empty() || folder.filename() == "."))
        folder = folder.parent_path();
    // The folder it names, a file included: out/file/ is taken too.
    if (fs::symlink_status(folder, ec).type() != fs::file_type::not_found && !ec)
        return base::fail(i18n::translate_with("{path} already exists. Move it away, or build into another folder.",
                                               {{"path", base::display(output)}}));
    // Before anything is made for it: a path without a last component names no new folder.
    const auto name = folder.filename();
    // A last ".." joined to the canonical parent would point back above it, not at a new folder.
    if (name.empty() || name == "." || name == "..")
        return base::fail(std::string(i18n::translate("Choose a new folder for the server export.")));
    auto parent = folder.parent_path();
    // A bare name such as srv has no parent part, so it goes into the current folder.
    if (parent.empty()) parent = ".";
    const auto inside_managed = [&managed](const fs::path& path) {
        for (const auto& folder : managed) {
            std::error_code root_ec;
            const auto root = fs::canonical(folder, root_ec);
            if (root_ec) continue;
            // Whole components: versions-old is not inside versions.
            auto [end, _] = std::ranges::mismatch(root, path);
            // Reaching the end of root means path is root itself or lies below it. For root
            // /g/versions, /g/versions/x matches throughout, while /g stops with "versions" left
            // over.
            if (end == root.end()) return true;
        }
        return false;
    };
    const auto refused = [] {
        return base::fail(std::string(i18n::translate("Export the server outside the launcher's managed folders.")));
    };
    // Checked before the parent is made too, so no folder appears inside a managed one.
    if (auto planned = fs::weakly_canonical(fs::absolute(parent, ec), ec); !ec && inside_managed(planned / name))
        return refused();
    fs::create_directories(parent, ec);
    if (ec) return system_failure(ec);
    // The parent exists by now, so each link on the way can be resolved. The managed folders are
    // compared again with this final path, because the earlier check worked on a path that might
    // not have existed in full.
    const auto canonical = fs::canonical(parent, ec);
    if (ec) return system_failure(ec);
    const auto path = canonical / name;
    if (inside_managed(path)) return refused();
    return path;
}

bool build_installed(const fs::path& build) {
    std::error_code ec;
    // symlink_status does not follow links, so a link named ".installed" does not make a build
    // finished. A missing marker gives false too.
    return fs::is_regular_file(fs::symlink_status(build / ".installed", ec));
}

// The marker is empty; rewriting it matters for the new time, which marker_time reads.
void mark_build_used(const fs::path& build) { (void)platform::write_atomically(build / ".installed", ""); }

std::vector<NativeBuildCandidate> installed_marker_entries(const fs::path& folder) {
    std::vector<NativeBuildCandidate> candidates;
    std::error_code ec;
    // A failed open or step ends the loop, and what was found up to then is returned.
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // Never a build that was not finished.
        if (!build_installed(it->path())) continue;
        const auto marker = it->path() / ".installed";
        // The epoch sorts as the oldest time, so a build whose marker time cannot be read is among
        // the first to be pruned.
        candidates.push_back({base::lossy_text(it->path().filename().string()),
                              marker_time(marker).value_or(std::chrono::system_clock::time_point{})});
    }
    return candidates;
}

// `newest` is passed as the tag in use, so it stays whatever its date. Folders without a marker
// are not among the candidates and are left alone, and a folder that cannot be removed does not
// stop the rest.
void tidy_server_builds(const fs::path& server_builds, std::string_view newest) {
    for (const auto& tag : native_builds_to_prune(installed_marker_entries(server_builds), newest, {})) {
        std::error_code ignored;
        fs::remove_all(server_builds / tag, ignored);
    }
}

void drop_protected_builds(std::vector<NativeBuildCandidate>& candidates, std::string_view in_use,
                           std::span<const std::string> kept) {
    std::erase_if(candidates, [&](const NativeBuildCandidate& candidate) {
        return candidate.tag == in_use || std::ranges::find(kept, candidate.tag) != kept.end();
    });
}

std::vector<std::string> native_builds_to_prune(std::span<const NativeBuildCandidate> candidates,
                                                std::string_view in_use, std::span<const std::string> kept) {
    std::vector<NativeBuildCandidate> rest(candidates.begin(), candidates.end());
    // Done before counting, so protected builds do not use up the three places. With b1 in use and
    // b2 to b6 from newest to oldest, b2, b3 and b4 stay, and b5 and b6 are returned.
    drop_protected_builds(rest, in_use, kept);
    std::ranges::sort(rest, [](const NativeBuildCandidate& a, const NativeBuildCandidate& b) {
        // Falling back to the tag gives equal times a fixed order, so the choice does not hang on
        // the order of the listing.
        if (a.stamp != b.stamp) return a.stamp > b.stamp;
        return a.tag < b.tag;
    });
    std::vector<std::string> tags;
    for (std::size_t i = 3; i < rest.size(); ++i) tags.push_back(std::move(rest[i].tag));
    return tags;
}

}  // namespace native_mods
