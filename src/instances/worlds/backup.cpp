/*
 * Packs one world folder into a zip in the instance's backups folder. backup_world reads the
 * clock, takes the session lock, sweeps leftovers, picks a free name, lists the files and hands
 * the list to write_archive. The lock sits in a local until the return, so listing and packing
 * both happen while it is held. A failed listing and a failed write end in the same Result and get
 * the same wording.
 */
#include "worlds/backup.hpp"

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "base/shown.hpp"
#include "base/text.hpp"
#include "platform/entries.hpp"
#include "platform/file_copy.hpp"
#include "platform/walk.hpp"
#include "platform/archive_out.hpp"
#include "platform/zip_library.hpp"

namespace worlds {
namespace {

// The zip format's earliest time, 1980-01-01 00:00:00, in MS-DOS form.
constexpr zip_uint16_t dos_date_1980 = (0 << 9) | (1 << 5) | 1;
// The time can be all zero bits, but the date cannot: its month and day count from 1, which makes
// it 32 + 1 = 33.
constexpr zip_uint16_t dos_time_midnight = 0;

struct Walked {
    std::filesystem::path file;
    std::string entry;
};

// Stack order: a folder's files first (by name bytes), sub-folders last name first.
base::Result<std::vector<Walked>> files_to_back_up(const WorldRow& row) {
    std::vector<Walked> files;
    // Seeding the stack with the folder's name puts it at the front of the entries, as in "New
    // World/level.dat", so unpacking gives one folder.
    std::vector<std::pair<std::filesystem::path, std::string>> stack{{row.path, row.folder}};
    while (!stack.empty()) {
        // The pair is moved out before the pop destroys it; the pushes below may also reallocate
        // the stack.
        auto [path, entry] = std::move(stack.back());
        stack.pop_back();
        TORVANE_TRY_ASSIGN(auto folder, platform::Folder::open(path));
        TORVANE_TRY_ASSIGN(auto names, folder.names());
        std::sort(names.begin(), names.end());
        for (const auto& name : names) {
            TORVANE_TRY_ASSIGN(auto info, folder.entry(name));
            // The zip name is lossy text, while the path keeps the name as listed, so a file with
            // an odd name is still opened.
            const std::string child = entry + "/" + base::lossy_text(name);
            if (info.kind == platform::EntryKind::Folder) stack.emplace_back(path / name, child);
            else if (info.kind == platform::EntryKind::File && name != "session.lock") files.push_back({path / name, child});
        }
    }
    return files;
}

base::Result<void> write_archive(const std::filesystem::path& archive, const std::vector<Walked>& files,
                                 const base::Progress& progress) {
    // stem() drops just the last extension, so "2024-05-01_14-03-09_v1.2.zip" gives
    // "2024-05-01_14-03-09_v1.2.part".
    TORVANE_TRY_ASSIGN(auto out, platform::zip::ArchiveOut::create(archive, archive.stem().string() + ".part"));
    const auto& api = out.api();
    zip_t* zip = out.zip();
    for (const auto& file : files) {
        // Start 0 and length -1 mean the whole file. libzip reads it when the data is needed,
        // usually at close, so the files must stay in place until finish.
        zip_source_t* source = api.source_file(zip, file.file.c_str(), 0, -1);
        if (!source) return base::fail(api.strerror(zip));
        const zip_int64_t index = api.file_add(zip, file.entry.c_str(), source, ZIP_FL_ENC_UTF_8);
        // libzip owns the source only once the add succeeds; after a failed add it must be freed
        // here.
        if (index < 0) {
            api.source_free(source);
            return base::fail(api.strerror(zip));
        }
        const auto at = static_cast<zip_uint64_t>(index);
        if (api.set_file_compression(zip, at, ZIP_CM_DEFLATE, 6) != 0 ||
            api.file_set_dostime(zip, at, dos_time_midnight, dos_date_1980, 0) != 0)
            return base::fail(api.strerror(zip));
    }
    return out.finish(progress, false);
}

// What a backup of an earlier launcher, killed, left: libzip's temporary of
// an archive named as backups are ("2024-05-01_14-03-09_New World.zip.Xy12Ab").
bool earlier_temporary(std::string_view name) {
    constexpr std::string_view shape = "dddd-dd-dd_dd-dd-dd_";
    // 11 is ".zip" plus a dot and six characters. It also keeps the indexing and the cut below in
    // range: the 40-byte example above loses 7 and leaves 33 bytes ending in ".zip".
    if (name.size() < shape.size() + 11) return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == 'd' ? name[i] < '0' || name[i] > '9' : name[i] != shape[i]) return false;
    const std::string_view archive = name.substr(0, name.size() - 7);
    return archive.ends_with(".zip") && platform::zip::is_zip_temporary_of(name, archive);
}

}  // namespace

std::string backup_stem(std::chrono::system_clock::time_point when, std::string_view folder) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // localtime_r fills the caller's struct, where localtime would share one static buffer between
    // threads.
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    return fmt::format("{}_{}", stamp, folder);
}

base::Result<std::filesystem::path> backup_world(const std::filesystem::path& instance, const WorldRow& row,
                                                     const Now& now, const base::Progress& progress) {
    const auto when = now();
    // Locking comes before the backups folder is made, so a busy or linked world returns with
    // nothing created.
    TORVANE_TRY_ASSIGN(auto lock, lock_world_session(row.path));
    const auto folder = instance / "backups";
    if (auto made = platform::create_folders(folder); !made) return base::fail(made.error());
    platform::zip::sweep_abandoned_parts(folder, earlier_temporary);
    // libzip writes the archive as "{name}.XXXXXX" beside it first.
    constexpr std::size_t zip_temporary = 7;
    // Two backups in one second get the same stem; the second becomes "... (1).zip".
    const auto archive = folder / unique_child_name(folder, backup_stem(when, row.folder), ".zip", 0, zip_temporary);
    auto files = files_to_back_up(row);
    // The listing's error is kept until here, not returned at once, so that it too gets the
    // sentence naming the world.
    base::Result<void> written =
        files ? write_archive(archive, *files, progress) : base::Result<void>(base::fail(files.error()));
    // The Cancelled kind is passed on, so a caller can tell a stop from a failure.
    if (!written && written.error().kind() == base::ErrorKind::Cancelled)
        return base::fail(base::ErrorKind::Cancelled, fmt::format("Stopped: {} was not backed up, and nothing of it is left.",
                                                                  base::shown_text(row.name)));
    if (!written)
        return base::fail(fmt::format("Could not back up {}: {}", base::shown_text(row.name), written.error().message()));
    return archive;
}

}  // namespace worlds
