// libarchive reads the archive; every entry is written here, from folder
// descriptors that never follow a link, so no entry can land outside the
// destination however the archive names it.
#include "game_builds/build_archive.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game_builds/release_signatures.hpp"
#include "platform/archive_library.hpp"
#include "platform/entries.hpp"
#include "platform/path_steps.hpp"
#include "platform/walk.hpp"

namespace game_builds {
namespace fs = std::filesystem;
namespace {

std::string refused(std::string_view name, std::string_view why) {
    return fmt::format("The archive's entry {} {}, so it was not unpacked.", quoted_text(name), why);
}

// The entry's name as folder steps: "." and empty steps dropped; an absolute
// name or a ".." step is none.
std::optional<std::vector<std::string>> name_steps(std::string_view name) {
    // An absolute name is refused outright, not made relative to the destination.
    if (name.starts_with('/')) return std::nullopt;
    std::vector<std::string> steps;
    while (!name.empty()) {
        auto end = name.find('/');
        auto step = name.substr(0, end);
        // Refused even where it would cancel out, as in "a/../b".
        if (step == "..") return std::nullopt;
        // "./a//b/" gives the steps a and b: the dot, the doubled slash and the closing slash add
        // nothing.
        if (!step.empty() && step != ".") steps.emplace_back(step);
        if (end == std::string_view::npos) break;
        name.remove_prefix(end + 1);
    }
    return steps;
}

// A link's target resolved from the link's folder without leaving the destination.
bool stays_inside(std::vector<std::string> folder, std::string_view target) {
    // Works on the names alone, without looking at the disk. From the folder bin/x the target
    // "../../lib" empties the list and then adds lib, so it stays inside; "../../../lib" needs a
    // third step up from an empty list and is refused.
    if (target.empty() || target.starts_with('/')) return false;
    while (!target.empty()) {
        auto end = target.find('/');
        auto step = target.substr(0, end);
        if (step == "..") {
            if (folder.empty()) return false;
            folder.pop_back();
        } else if (!step.empty() && step != ".") {
            folder.emplace_back(step);
        }
        if (end == std::string_view::npos) break;
        target.remove_prefix(end + 1);
    }
    return true;
}

// Writes the entries of one archive below one root folder. It borrows the api table and the
// reader, which must outlive it. entry has to be called right after its header is read, because
// read_data gives the content of the reader's current entry.
class Unpacker {
public:
    Unpacker(const platform::archive::Api& api, archive* reader, platform::Folder root, fs::path destination)
        : api_(api), reader_(reader), root_(std::move(root)), destination_(std::move(destination)) {}

    base::Result<void> entry(archive_entry* entry) {
        const char* raw = api_.entry_pathname(entry);
        const std::string name = raw ? raw : "";
        auto steps = name_steps(name);
        if (!steps) return base::fail(refused(name, "leaves the destination"));
        if (steps->empty()) return {};  // the archive's own top folder "./"
        const std::string leaf = steps->back();
        steps->pop_back();

        // A hard link is told by its target, not by its file type, so this question comes before
        // the type is looked at.
        if (const char* target = api_.entry_hardlink(entry)) {
            auto target_steps = name_steps(target);
            if (!target_steps || target_steps->empty()) return base::fail(refused(name, "links outside the destination"));
            // The target is a name in the archive, counted from the root, unlike a symbolic link's
            // target, which counts from the link's folder. With make false no folder is created on
            // the way, so the file linked to must have been unpacked already.
            TORVANE_TRY_ASSIGN(auto target_folder, walk(*target_steps, target_steps->size() - 1, name, false));
            TORVANE_TRY_ASSIGN(auto info, target_folder.entry(target_steps->back()));
            if (info.kind != platform::EntryKind::File) return base::fail(refused(name, "links to no unpacked file"));
            TORVANE_TRY_ASSIGN(auto folder, walk(*steps, steps->size(), name, true));
            TORVANE_TRY(clear(folder, leaf, name));
            return platform::hard_link(target_folder.path() / target_steps->back(), folder.path() / leaf);
        }

        const auto type = api_.entry_filetype(entry);
        if (type == AE_IFDIR) {
            // The leaf goes back on, so walk makes the folder itself along with its parents. A
            // folder that is already there is accepted, and the archive's mode for it is not used.
            steps->push_back(leaf);
            TORVANE_TRY(walk(*steps, steps->size(), name, true));
            return {};
        }
        TORVANE_TRY_ASSIGN(auto folder, walk(*steps, steps->size(), name, true));
        if (type == AE_IFLNK) {
            const char* target = api_.entry_symlink(entry);
            // steps has lost its leaf by now, so it names the folder the link lies in, which is
            // where the target is resolved from.
            if (!target || !stays_inside(*steps, target)) return base::fail(refused(name, "links outside the destination"));
            TORVANE_TRY(clear(folder, leaf, name));
            return platform::make_symlink(target, folder.path() / leaf);
        }
        // Devices, pipes and sockets end here.
        if (type != AE_IFREG) return base::fail(refused(name, "is not a file, folder or link"));
        TORVANE_TRY(clear(folder, leaf, name));
        // Keeps the nine permission bits and makes sure the owner can read and write: 0444 becomes
        // 0644, and 04755 loses its set-user-ID bit and becomes 0755.
        const auto mode = (static_cast<std::uint32_t>(api_.entry_perm(entry)) & 0777) | 0600;
        TORVANE_TRY_ASSIGN(auto file, folder.create_file(leaf, mode));
        const auto path = folder.path() / leaf;
        for (;;) {
            // read_data returns the number of bytes, 0 at the end of the entry and a negative
            // value on failure.
            const auto n = api_.read_data(reader_, buffer_.data(), buffer_.size());
            if (n < 0) return base::fail(reader_error());
            if (n == 0) break;
            TORVANE_TRY(platform::write_all(file.get(), std::string_view(buffer_.data(), static_cast<std::size_t>(n)), path));
        }
        // create_file made it with the process's umask applied.
        return platform::set_mode(file.get(), mode, path);
    }

    // libarchive may have no text for an error, so a general sentence stands in for a null
    // pointer.
    std::string reader_error() const {
        const char* text = api_.error_string(reader_);
        return text ? text : "the archive could not be read";
    }

private:
    // The folder of the first `count` steps, made where missing; a step that
    // is a link is never followed.
    base::Result<platform::Folder> walk(const std::vector<std::string>& steps, std::size_t count,
                                            std::string_view name, bool make) const {
        // A fresh handle on the root for each walk, since the loop replaces folder at every step.
        TORVANE_TRY_ASSIGN(auto folder, platform::Folder::open(root_.path()));
        for (std::size_t i = 0; i < count; ++i) {
            TORVANE_TRY_ASSIGN(auto info, folder.entry(steps[i]));
            // Checked before the step is opened, and links that point inside the destination are
            // refused as well: after an entry that makes "a" a link, "a/b" is not unpacked.
            if (info.kind == platform::EntryKind::Link) return base::fail(refused(name, "goes through a link"));
            if (info.kind == platform::EntryKind::Missing) {
                if (!make) return base::fail(refused(name, "links to no unpacked file"));
                TORVANE_TRY(folder.make_folder(steps[i], 0755));
            }
            // Opened from the parent's handle, so each step builds on the folder just checked and
            // not on a path looked up anew.
            TORVANE_TRY_ASSIGN(folder, folder.open_folder(steps[i]));
        }
        return folder;
    }

    // A later entry of the same name replaces an earlier file or link; a folder stays.
    base::Result<void> clear(const platform::Folder& folder, const std::string& leaf, std::string_view name) const {
        // The earlier file is removed, not written over, so another name hard-linked to it keeps
        // the old content.
        TORVANE_TRY_ASSIGN(auto info, folder.entry(leaf));
        if (info.kind == platform::EntryKind::Missing) return {};
        if (info.kind == platform::EntryKind::Folder) return base::fail(refused(name, "takes the place of a folder"));
        return platform::remove_file(folder.path() / leaf);
    }

    const platform::archive::Api& api_;
    archive* reader_;
    platform::Folder root_;
    fs::path destination_;
    // Shared by the files in turn, so a large file passes through in pieces of at most 64 KiB.
    std::vector<char> buffer_ = std::vector<char>(64 * 1024);
};

}  // namespace

// Unpacks entries in archive order and stops at the first one refused or failed. Entries written
// before that stay in the destination, so a caller must not take the folder for a complete build
// after an error.
base::Result<void> unpack_build_archive(const fs::path& archive_path, std::string_view url,
                                            const fs::path& destination) {
    TORVANE_TRY_ASSIGN(const auto* api, platform::archive::api());
    std::error_code ec;
    // ec is not looked at: if the folder can't be made, opening it on the next line fails and
    // gives the error.
    fs::create_directories(destination, ec);
    TORVANE_TRY_ASSIGN(auto root, platform::Folder::open(destination));

    // The reader is freed on every way out. It is declared before the unpacker, which borrows it,
    // and so outlives it.
    std::unique_ptr<archive, int (*)(archive*)> reader(api->read_new(), api->read_free);
    if (!reader) return base::fail("The archive reader could not start");
    // The format follows the end of the url, not the archive's file name or content; any other
    // ending is read as zip.
    if (url.ends_with(".tar.gz")) {
        api->support_filter_gzip(reader.get());
        api->support_format_tar(reader.get());
    } else {
        api->support_format_zip(reader.get());
    }
    // A 32 KiB read buffer, as the archive is read in one pass.
    if (api->open_filename(reader.get(), archive_path.c_str(), 32 * 1024) != ARCHIVE_OK) {
        const char* text = api->error_string(reader.get());
        return base::fail(fmt::format("{}: {}", archive_path.string(), text ? text : "cannot be opened"));
    }
    Unpacker unpacker(*api, reader.get(), std::move(root), destination);
    for (;;) {
        archive_entry* entry = nullptr;
        const int status = api->next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) return {};
        // libarchive's codes fall as they get worse: ARCHIVE_WARN is -20, ARCHIVE_FAILED -25 and
        // ARCHIVE_FATAL -30. An entry whose header only raised a warning is therefore still
        // unpacked, while the two worse codes end the work.
        if (status < ARCHIVE_WARN) return base::fail(unpacker.reader_error());
        TORVANE_TRY(unpacker.entry(entry));
    }
}

}  // namespace game_builds
