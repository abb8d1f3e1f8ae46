// A first client copy writes its new files straight under their names with
// no flush: tens of thousands of small files would otherwise wait on the
// disk. Before the first such write the copy leaves a note in the work
// folder naming this boot, the jar and the output folder. While the machine
// keeps running the kernel writes those files back in its own time, so the
// same boot trusts them; after another boot they may be empty or missing,
// so the copy's stamps are not trusted and every copied file is checked
// against the jar again (by a later run, or by the launch before the game
// reads the folder), what differs is copied again with a flush, and the
// note goes.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"

namespace torvane_prepare {

inline constexpr std::string_view unflushed_note_name = "client-copy.unflushed";
inline constexpr std::string_view client_copy_stamps_name = "client-copy.stamps";

struct UnflushedNote {
    std::string boot_id;
    std::filesystem::path jar;
    std::filesystem::path out;
};

// None when the file is missing or not a note.
std::optional<UnflushedNote> read_unflushed_note(const std::filesystem::path& file);
// Written atomically and flushed; a path with a line break cannot be noted.
base::Result<void> write_unflushed_note(const std::filesystem::path& file, const UnflushedNote& note);
// Whether the noted writes may have been lost: written in another boot, or
// this one cannot be told.
bool from_another_boot(const UnflushedNote& note);

// The copy's side: the note is written once, before the first file is
// written straight; a copy that never needs to writes none.
class StraightWrites {
public:
    StraightWrites(std::filesystem::path note_file, UnflushedNote note);
    // Whether a file may be written straight: the note is there. Without
    // it (it could not be written) every file takes the flushed way.
    // Safe from any thread.
    bool allow();
    bool used() const;

private:
    std::filesystem::path note_file_;
    UnflushedNote note_;
    mutable std::mutex lock_;
    bool tried_ = false;
    bool noted_ = false;
    bool used_ = false;
};

// A new file holding `bytes`, not flushed; false (nothing written) when the
// name is taken already. Failures read "{path}: {error}", with nothing left.
base::Result<bool> write_unflushed_file(const std::filesystem::path& path, std::string_view bytes);

// Before the game reads a prepared folder: with a note from another boot in
// `local`, every file the copy's stamp table names is checked against the
// jar and copied again where it differs, the table saved and the note
// removed, under the work folder's lock. Nothing to do without such a note.
// Fails when the table or the jar cannot be read, or a copy fails.
base::Result<void> settle_unflushed_copy(const std::filesystem::path& local);

}  // namespace torvane_prepare
