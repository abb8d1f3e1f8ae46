/*
 * Lets a client copy be written without flushing each file, and makes up for it after a restart.
 * StraightWrites puts down a note with the boot, the jar and the output folder before it allows
 * such writes, and write_unflushed_file then creates files under their final names. When
 * settle_unflushed_copy finds a note from another boot, it compares the files named in the stamp
 * table with the jar, replaces those that differ and only then removes the note.
 */
#include "torvane-prepare/unflushed_copy.hpp"

#include <cerrno>

#include <fmt/format.h>

#include "platform/durable.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/walk.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/jar_reads.hpp"
#include "torvane-prepare/jobs.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/pool.hpp"
#include "torvane-prepare/run_lock.hpp"
#include "torvane-prepare/stamp_table.hpp"

namespace torvane_prepare {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view note_tag = "unflushed client copy 1";

}  // namespace

std::optional<UnflushedNote> read_unflushed_note(const fs::path& file) {
    auto text = read(file);
    if (!text) return std::nullopt;
    std::vector<std::string> lines;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        // Each line must end in a break, so a note cut short is refused as a whole.
        if (end == std::string_view::npos) return std::nullopt;
        lines.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    if (lines.size() != 4 || lines[0] != note_tag || lines[1].empty()) return std::nullopt;
    return UnflushedNote{lines[1], fs::path(lines[2]), fs::path(lines[3])};
}

base::Result<void> write_unflushed_note(const fs::path& file, const UnflushedNote& note) {
    // A break inside one of these would add a line, and the reader accepts exactly four.
    for (const auto& text : {std::string_view(note.boot_id), std::string_view(note.jar.native()),
                             std::string_view(note.out.native())})
        if (text.find('\n') != std::string_view::npos)
            return base::fail(fmt::format("{}: a line break cannot be noted", base::display(file)));
    return platform::write_atomically(
        file, fmt::format("{}\n{}\n{}\n{}\n", note_tag, note.boot_id, note.jar.native(), note.out.native()));
}

bool from_another_boot(const UnflushedNote& note) {
    const auto now = platform::boot_id();
    // An unknown boot counts as another one: the cost is a needless check, not an unchecked copy.
    return !now || *now != note.boot_id;
}

StraightWrites::StraightWrites(fs::path note_file, UnflushedNote note)
    : note_file_(std::move(note_file)), note_(std::move(note)) {}

bool StraightWrites::allow() {
    // Held while the note is written, so a second thread cannot get its answer before the note is
    // there.
    std::lock_guard guard(lock_);
    if (!tried_) {
        // Tried once only; a failure is remembered, and later calls return false as well.
        tried_ = true;
        noted_ = mkdir(note_file_.parent_path()) && write_unflushed_note(note_file_, note_);
    }
    used_ = used_ || noted_;
    return noted_;
}

bool StraightWrites::used() const {
    std::lock_guard guard(lock_);
    return used_;
}

base::Result<bool> write_unflushed_file(const fs::path& path, std::string_view bytes) {
    auto made = platform::create_new_file(path, 0644);
    if (!made) {
        // A file already there is left as it is, and false tells the caller that nothing was
        // written.
        if (made.error().os_code() == EEXIST) return false;
        return base::fail(made.error().os_code() ? base::file_error(path, made.error().os_code()) : made.error());
    }
    if (auto written = platform::write_all(made->get(), bytes, path); !written) {
        // A partial file left under its final name would make the next call return false as if the
        // file were done, so it is removed; the write's error is the one reported.
        made->reset();
        (void)platform::remove_file(path);
        return base::fail(written.error().os_code() ? base::file_error(path, written.error().os_code())
                                                    : written.error());
    }
    return true;
}

base::Result<void> settle_unflushed_copy(const fs::path& local) {
    const fs::path note_file = local / unflushed_note_name;
    auto note = read_unflushed_note(note_file);
    // Looked at without the lock first, so a folder with no note, or one from this boot, needs no
    // waiting.
    if (!note || !from_another_boot(*note)) return {};
    TORVANE_TRY_ASSIGN(auto held, lock_folder(local, [](std::string_view) {}));
    // A run that held the lock meanwhile has checked the copy itself.
    note = read_unflushed_note(note_file);
    if (!note || !from_another_boot(*note)) return {};

    const fs::path stamps = local / client_copy_stamps_name;
    // Without the table there is no list of files to check, so this fails and the note stays.
    if (!entry_exists(stamps)) return base::fail(fmt::format("{}: {}", base::display(stamps), base::system_text(ENOENT)));
    StampTable table = StampTable::load(stamps, note->out.native());
    TORVANE_TRY_ASSIGN(auto jar, open_archive(note->jar));
    std::vector<EntryCopy> entries;
    const auto names = table.names();
    for (const auto& name : names) {
        // The names come from a file on disk; an absolute one joined to the output folder would
        // replace that folder.
        TORVANE_TRY_ASSIGN(auto relative, require_relative(fs::path(name), "Invalid resource path"));
        // The last member is the entry's own index, taken before it is added: the first gets 0,
        // the second 1.
        entries.push_back({name, note->out / relative, entries.size()});
    }
    // Sized beforehand, and each entry writes only its own slot, so the tasks need no lock for it.
    std::vector<std::optional<FileStamp>> seen(entries.size());
    // Each file checked by its bytes, and one that differs replaced with a
    // flush: after this, nothing the table names waits on the disk.
    TORVANE_TRY(pool::map(group_by_lower_name(entries), [&](const EntryGroup& group) -> base::Result<Done> {
        for (const auto& entry : group) {
            TORVANE_TRY_ASSIGN(auto copy, stage_if_changed(*jar, entry.name, entry.destination, Flush::each));
            if (copy) TORVANE_TRY(std::move(*copy).commit());
            // Stamped after the commit, since the rename puts another inode under the name.
            seen[entry.at] = file_stamp(entry.destination);
        }
        return Done{};
    }));
    for (const auto& entry : entries)
        if (seen[entry.at]) table.put(entry.name, *seen[entry.at], crc_text(jar->find(entry.name)->crc));
    // Only a saving: without the table the next run reads the files again.
    (void)table.save(stamps);
    // Last of all: a failure further up returns with the note in place, and the next call checks
    // again. The folder is then flushed so that the removal itself lasts.
    TORVANE_TRY(platform::remove_file(note_file));
    return platform::sync_folder(local);
}

}  // namespace torvane_prepare
