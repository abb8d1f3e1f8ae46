/*
 * Copies and lists folder trees, judging each entry by its own status so that a linked folder is
 * not walked. Copying and the native source listing stop at the first error and return it, while
 * list_files_recursive gives back whatever it could read. Both recursive routines call themselves
 * once per sub-folder.
 */
#include "game_builds/file_tree.hpp"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "platform/entries.hpp"

namespace game_builds {
namespace fs = std::filesystem;
namespace {

base::Error error_at(const fs::path& path, const std::error_code& ec) {
    return base::file_error(path, ec.value());
}

base::Result<void> copy_one_file(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // A link at the target would be written through: it goes first.
    if (fs::is_symlink(fs::symlink_status(to, ec))) fs::remove(to, ec);
    // Starts by clearing `ec`, so only the copy's own outcome is tested below. An existing plain
    // file at the target is replaced.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return base::fail(error_at(from, ec));
    return {};
}

}  // namespace

base::Result<void> copy_dir_recursive(const fs::path& source, const fs::path& destination,
                                          const std::optional<fs::path>& skip) {
    std::error_code ec;
    fs::create_directories(destination, ec);
    if (ec) return base::fail(error_at(destination, ec));
    fs::directory_iterator entries(source, ec), end;
    if (ec) return base::fail(error_at(source, ec));
    for (; entries != end; entries.increment(ec)) {
        if (ec) return base::fail(error_at(source, ec));
        const fs::path& from = entries->path();
        const fs::path to = destination / from.filename();
        const auto type = entries->symlink_status(ec).type();
        if (ec) return base::fail(error_at(from, ec));
        // A link of any kind is copied as the file it names; a folder it names is never walked.
        if (type == fs::file_type::directory) {
            // Paths are compared as written, not resolved: with source `build`, the skip
            // `build/.local` matches but `./build/.local` does not.
            if (skip && from == *skip) continue;
            TORVANE_TRY(copy_dir_recursive(from, to, skip));
        } else {
            TORVANE_TRY(copy_one_file(from, to));
        }
    }
    // A failed increment turns the iterator into the end one, so the loop stops and the error
    // shows up only here.
    if (ec) return base::fail(error_at(source, ec));
    return {};
}

std::vector<fs::path> list_files_recursive(const fs::path& base, const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    fs::directory_iterator entries(base / folder, ec), end;
    for (; !ec && entries != end; entries.increment(ec)) {
        // Built from `folder`, not from the full path: base `/a` and folder `src` give `src/x` for
        // a sub-folder, and the inner call then gives `src/x/y.txt`.
        const fs::path relative = folder / entries->path().filename();
        // Kept apart from `ec`, so an entry whose type cannot be read is left out and the listing
        // goes on.
        std::error_code type_error;
        if (entries->symlink_status(type_error).type() == fs::file_type::directory) {
            auto inner = list_files_recursive(base, relative);
            out.insert(out.end(), inner.begin(), inner.end());
        } else if (!type_error) {
            out.push_back(relative);
        }
    }
    return out;
}

base::Result<std::vector<fs::path>> list_native_source_dirs(const fs::path& folder) {
    TORVANE_TRY_ASSIGN(const auto own, platform::entry_info(folder));
    const std::string shown = base::display(folder);
    if (own.kind == platform::EntryKind::Link) return base::fail(shown + ": linked native crate directory");
    if (own.kind != platform::EntryKind::Folder) return base::fail(shown + ": not a native crate directory");
    std::error_code ec;
    fs::directory_iterator entries(folder, ec), end;
    if (ec) return base::fail(error_at(folder, ec));
    std::vector<fs::path> found;
    for (; entries != end; entries.increment(ec)) {
        if (ec) return base::fail(error_at(folder, ec));
        // Plain files pass both tests below and are simply not listed.
        TORVANE_TRY_ASSIGN(const auto info, platform::entry_info(entries->path()));
        if (info.kind == platform::EntryKind::Link)
            return base::fail(base::display(entries->path()) + ": linked native crate entry");
        if (info.kind == platform::EntryKind::Folder) found.push_back(entries->path());
    }
    if (ec) return base::fail(error_at(folder, ec));
    // Directory order is unspecified; sorting gives callers the same order on each run.
    std::ranges::sort(found);
    return found;
}

std::string undeclared_sibling_message(const fs::path& path, std::string_view dependency) {
    return fmt::format("{}: dependency path {} is not a declared sibling crate", base::display(path), dependency);
}

}  // namespace game_builds
