/*
 * Turns world folders into rows and finds, locks, copies and trashes them. Rows are made in
 * read_world_row, which list_worlds, find_world and copy_world all reach. Copying and trashing
 * begin with lock_world_session, which refuses a linked world as well as a busy one. A copy is
 * filled in a staging folder beside the worlds and then placed under a free name, which is why the
 * listings skip staging names.
 */
#include "worlds/world_rows.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "base/shown.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "platform/entries.hpp"
#include "platform/file_copy.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/session_lock.hpp"
#include "platform/staging.hpp"
#include "platform/trash.hpp"
#include "platform/walk.hpp"
#include "torvane-world/gzip.hpp"
#include "torvane-world/nbt.hpp"

namespace worlds {
namespace {

using Clock = std::chrono::system_clock;

// Compiles only where the system clock counts in nanoseconds or finer, as libstdc++'s does, since
// chrono allows no implicit lossy conversion.
Clock::time_point from_ns(std::int64_t ns) { return Clock::time_point(std::chrono::nanoseconds(ns)); }

// Far-future times saturate instead of overflowing the clock.
Clock::time_point from_ms(std::int64_t ms) {
    // The limit is 9,223,372,036,854 ms. A stored 9,999,999,999,999 is lowered to it, and the
    // product then still fits 64 bits. There is no lower limit: the caller passes positive times.
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max() / 1'000'000;
    return from_ns(std::min(ms, most) * 1'000'000);
}

// Byte, Int and Long tags widen to 64 bits. A missing tag or one of another type gives nothing, so
// the caller picks the default and an odd level.dat still makes a row.
std::optional<std::int64_t> integer_at(const nbt::Tag* tag) {
    if (!tag) return std::nullopt;
    if (auto* b = tag->get<std::int8_t>()) return *b;
    if (auto* i = tag->get<std::int32_t>()) return *i;
    if (auto* l = tag->get<std::int64_t>()) return *l;
    return std::nullopt;
}

std::optional<std::string> text_at(const nbt::Tag* tag) {
    if (!tag) return std::nullopt;
    if (auto* s = tag->get<nbt::JavaString>()) return nbt::java_string_to_text(*s);
    return std::nullopt;
}

// Hardcore wins over GameType, so hardcore 1 with GameType 1 reads "Hardcore". The flag is looked
// for in difficulty_settings and then in the data itself; a zero or missing value in the first
// place does not stop the second look. A missing or unknown GameType, such as 7, reads as
// "Survival".
std::string mode_of(const nbt::Tag& data) {
    const nbt::Tag* settings = nbt::nbt_compound_get(data, "difficulty_settings");
    bool hardcore = settings && integer_at(nbt::nbt_compound_get(*settings, "hardcore")).value_or(0) != 0;
    if (!hardcore) hardcore = integer_at(nbt::nbt_compound_get(data, "hardcore")).value_or(0) != 0;
    if (hardcore) return "Hardcore";
    switch (integer_at(nbt::nbt_compound_get(data, "GameType")).value_or(0)) {
        case 1: return "Creative";
        case 2: return "Adventure";
        case 3: return "Spectator";
        default: return "Survival";
    }
}

// An entry that can't be examined counts as free, which lets the search in unique_child_name end.
// The entry itself is examined, not a link's target, so a dangling link still holds its name.
bool name_free(const std::filesystem::path& candidate) {
    auto info = platform::entry_info(candidate);
    return !info || info->kind == platform::EntryKind::Missing;
}

// An OS code, when there is one, replaces the error's own message with the system's text, so
// callers can put their own sentence around it.
std::string error_text(const base::Error& error) {
    return error.os_code() != 0 ? base::system_text(error.os_code()) : error.message();
}

bool is_link(const std::filesystem::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind == platform::EntryKind::Link;
}

// The longest start of `text` of at most `most` bytes that ends between two
// characters.
std::string_view cut_to(std::string_view text, std::size_t most) {
    if (text.size() <= most) return text;
    // text[end] is the first byte dropped; while it is a UTF-8 continuation byte the cut would
    // split a character. "né" is 6E C3 A9: with `most` 2 the cut falls on A9, steps back to C3 and
    // leaves "n". The return above keeps the index in range.
    std::size_t end = most;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string_view trimmed_name(std::string_view text) {
    for (;;) {
        const auto before = text.size();
        text = base::unicode::trim(text);
        while (!text.empty() && text.front() == '.') text.remove_prefix(1);
        while (!text.empty() && text.back() == '.') text.remove_suffix(1);
        // Removing dots can bare white space and the reverse, so rounds repeat until one removes
        // nothing: ". .a" becomes " .a", then "a". A result therefore can't be "." or "..", nor
        // start with a dot.
        if (text.size() == before) return text;
    }
}

}  // namespace

std::filesystem::path saves_folder(const std::filesystem::path& instance) { return instance / "saves"; }

base::Error linked_world_error(const std::filesystem::path& world) {
    return base::Error(fmt::format("{} is a link to a folder elsewhere: the launcher works only on the worlds inside {}",
                                   base::display(world), base::display(world.parent_path())));
}

std::uint64_t world_folder_size(const std::filesystem::path& folder) { return platform::folder_size(folder); }

// Gives nothing when level.dat is missing or can't be examined. One that exists but can't be
// parsed still makes a row, from the fallbacks set before the parse: the folder's name, "Survival"
// and the file's modified time.
std::optional<WorldRow> read_world_row(const std::filesystem::path& folder) {
    auto level = platform::followed_entry_info(folder / "level.dat");
    if (!level || level->kind == platform::EntryKind::Missing) return std::nullopt;
    // A path ending in a slash has an empty filename, which would leave the row without a folder
    // name.
    const auto last = folder.filename();
    if (last.empty()) return std::nullopt;
    WorldRow row;
    row.folder = base::lossy_text(last.string());
    row.path = folder;
    row.name = row.folder;
    row.mode = "Survival";
    row.last_played = from_ns(level->modified_ns);
    auto root = world::read_level_dat(folder / "level.dat");
    // `data` points into `root`, so `root` has to outlive the reads below.
    const nbt::Tag* data = root ? nbt::nbt_compound_get(*root, "Data") : nullptr;
    if (data) {
        row.mode = mode_of(*data);
        // A zero or negative LastPlayed keeps the file's modified time.
        if (auto played = integer_at(nbt::nbt_compound_get(*data, "LastPlayed")); played && *played > 0)
            row.last_played = from_ms(*played);
        // A blank LevelName keeps the folder's name; any other is taken untrimmed.
        if (auto name = text_at(nbt::nbt_compound_get(*data, "LevelName"));
            name && !base::unicode::trim(*name).empty())
            row.name = *name;
        if (const nbt::Tag* version = nbt::nbt_compound_get(*data, "Version"))
            row.version = text_at(nbt::nbt_compound_get(*version, "Name"));
    }
    // Links are followed here, so a linked icon.png counts, while a folder of that name does not.
    auto icon = platform::followed_entry_info(folder / "icon.png");
    if (icon && icon->kind != platform::EntryKind::Missing && icon->kind != platform::EntryKind::Folder)
        row.icon = folder / "icon.png";
    // This walks the whole world folder, so listing worlds costs a full walk of each one.
    row.size = world_folder_size(folder);
    return row;
}

// The link test has to come before read_world_row, which would look straight through the link.
std::vector<WorldRow> collect_worlds(const std::vector<std::string>& names, const std::filesystem::path& saves) {
    std::vector<WorldRow> rows;
    for (const auto& name : names)
        if (!platform::is_staging_name(name) && !is_link(saves / name))
            if (auto row = read_world_row(saves / name)) rows.push_back(std::move(*row));
    return rows;
}

std::vector<WorldRow> list_worlds(const std::filesystem::path& instance) {
    const auto saves = saves_folder(instance);
    auto folder = platform::Folder::open(saves, true);
    // A saves folder that can't be opened or listed gives an empty list, not an error.
    if (!folder) return {};
    auto names = folder->names();
    if (!names) return {};
    // The names were read before this sweep and may still hold staging folders; collect_worlds
    // passes over them by name.
    platform::sweep_staging_folders(saves);
    auto rows = collect_worlds(*names, saves);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const WorldRow& a, const WorldRow& b) { return a.last_played > b.last_played; });
    return rows;
}

std::vector<ServerWorldChoice> server_world_choices(const std::filesystem::path& saves) {
    std::vector<ServerWorldChoice> choices;
    auto folder = platform::Folder::open(saves, true);
    if (!folder) return choices;
    auto names = folder->names();
    if (!names) return choices;
    for (const auto& name : *names) {
        if (platform::is_staging_name(name)) continue;  // a world copy not finished
        // A linked world lies outside the data roots: never offered for a copy.
        if (auto entry = folder->entry(name); !entry || entry->kind == platform::EntryKind::Link) continue;
        const auto world = saves / name;
        // A folder named level.dat is no world; a linked level.dat is.
        auto level = platform::followed_entry_info(world / "level.dat");
        if (!level || level->kind != platform::EntryKind::File) continue;
        // Only level.dat's modified time is taken. The file is not parsed and the folder not
        // measured, which makes this much cheaper than a WorldRow.
        choices.push_back({base::lossy_text(name), level->modified_ns, world});
    }
    return choices;
}

std::vector<GameWorld> list_game_worlds(const std::filesystem::path& game_home) {
    auto choices = server_world_choices(game_home / "saves");
    // The order follows the file's modified time, not LastPlayed, so it can differ from
    // list_worlds.
    std::ranges::stable_sort(choices, std::ranges::greater{}, &ServerWorldChoice::modified_ns);
    std::vector<GameWorld> worlds;
    for (auto& choice : choices) worlds.push_back({std::move(choice.name), std::move(choice.folder)});
    return worlds;
}

base::Result<WorldRow> find_world(const std::filesystem::path& instance, std::string_view name) {
    // Folder names are tried over the whole list before display names, so a folder "Test" beats a
    // newer world merely called "Test". Among equal display names the newest wins, because the
    // rows come newest first.
    auto rows = list_worlds(instance);
    for (auto& row : rows)
        if (row.folder == name) return row;
    for (auto& row : rows)
        if (base::ascii_iequal(row.name, name)) return row;
    // The rows hold no links, so a linked world gets here and is told why it was refused. The
    // tests for an empty name and for "/" keep the path looked at directly inside the saves
    // folder.
    const auto named = saves_folder(instance) / std::string(name);
    if (!name.empty() && name.find('/') == std::string_view::npos && is_link(named))
        return base::fail(linked_world_error(named));
    return base::fail(fmt::format("No world {} in {}", name, base::display(saves_folder(instance))));
}

base::Result<platform::LockFile> lock_world_session(const std::filesystem::path& world) {
    // This test comes first because the session.lock path below would lead through the link. The
    // caller has to keep the returned LockFile for as long as the world must stay locked.
    if (is_link(world)) return base::fail(linked_world_error(world));
    auto locked = platform::lock_session_file(world / "session.lock");
    // A refused lock carries only its reason; a failure to open names the file.
    if (!locked && locked.error().kind() != base::ErrorKind::LockBusy &&
        locked.error().kind() != base::ErrorKind::LockFailed)
        return base::fail(error_text(locked.error()));
    return locked;
}

// The name is cleaned and trimmed once, then cut anew for each number tried. The result is free
// when checked but not reserved, so a caller may still find it taken.
std::string unique_child_name(const std::filesystem::path& parent, std::string_view base, std::string_view suffix,
                              std::uint32_t first, std::size_t spare) {
    std::string cleaned;
    std::string_view rest = base;
    while (!rest.empty()) {
        // Judged by code point, not byte, since 0x80 to 0x9F also occur as bytes inside ordinary
        // UTF-8 characters. "a/b: c" becomes "a_b_ c".
        const char32_t c = base::take_code_point(rest);
        const bool banned = c == '"' || c == '*' || c == '/' || c == ':' || c == '<' || c == '>' || c == '?' ||
                            c == '\\' || c == '|' || c <= 0x1F || (c >= 0x7F && c <= 0x9F);
        base::append_utf8(cleaned, banned ? U'_' : c);
    }
    const std::string_view trimmed = trimmed_name(cleaned);
    const std::string stem = trimmed.empty() ? std::string("World") : std::string(trimmed);
    // A name the file system can't hold would fail every copy: the stem is
    // cut, between two characters, to leave room for the counter and suffix.
    const std::size_t longest = platform::longest_name(parent);
    // The sizes are unsigned, so a plain subtraction would wrap to a huge number when `spare` is
    // the larger; the room below is guarded likewise.
    const std::size_t most = longest > spare ? longest - spare : 0;
    for (std::uint64_t n = first;; ++n) {
        const std::string counter = n == 0 ? std::string() : fmt::format(" ({})", n);
        // The room shrinks as the counter grows. With a limit of 255, 7 spare and ".zip", the stem
        // may have 244 bytes unnumbered and 240 with " (1)".
        const std::size_t room = most > counter.size() + suffix.size() ? most - counter.size() - suffix.size() : 0;
        // Trimmed again because the cut may end just after a space or a full stop.
        std::string_view fitted = trimmed_name(cut_to(stem, room));
        if (fitted.empty()) fitted = cut_to("World", room);
        std::string candidate = std::string(fitted) + counter + std::string(suffix);
        if (name_free(parent / candidate)) return candidate;
    }
}

base::Result<void> copy_world_folder(const std::filesystem::path& source, const std::filesystem::path& destination) {
    // The destination is made before anything is listed, so empty folders are copied too, unlike
    // in a backup. After a failure, what was already copied stays in the destination.
    TORVANE_TRY(platform::create_folders(destination));
    TORVANE_TRY_ASSIGN(auto folder, platform::Folder::open(source));
    TORVANE_TRY_ASSIGN(auto names, folder.names());
    for (const auto& name : names) {
        TORVANE_TRY_ASSIGN(auto info, folder.entry(name));
        if (info.kind == platform::EntryKind::Folder) {
            TORVANE_TRY(copy_world_folder(source / name, destination / name));
        } else if (info.kind == platform::EntryKind::File && name != "session.lock") {
            TORVANE_TRY(platform::copy_file_new(source / name, destination / name));
        }
    }
    return {};
}

namespace {

// The copy's LevelName becomes its folder name; a level.dat that can't be
// read, or has no Data Compound, is left as it is.
base::Result<void> rename_copy(const std::filesystem::path& copy, const std::string& name) {
    auto root = world::read_level_dat(copy / "level.dat");
    if (!root) return {};
    // `data` and `compound` point into `root`, which is moved from when the bytes are written, so
    // the name has to be set before that and neither used after.
    nbt::Tag* data = nbt::nbt_compound_get(*root, "Data");
    auto* compound = data ? data->get<nbt::Compound>() : nullptr;
    if (!compound) return {};
    (*compound)[nbt::java_string_from_text("LevelName")] = nbt::Tag(nbt::java_string_from_text(name));
    auto bytes = nbt::nbt_write(nbt::NamedTag{u"", std::move(*root)});
    if (!bytes) return base::fail(bytes.error().display());
    return platform::write_atomically(copy / "level.dat", world::gzip_deflate(*bytes, 6));
}

}  // namespace

base::Result<WorldRow> copy_world(const WorldRow& row) {
    TORVANE_TRY_ASSIGN(auto lock, lock_world_session(row.path));
    const auto parent = row.path.parent_path();
    if (parent.empty() || row.path.filename().empty()) return base::fail("A world folder has a parent");
    const auto failed = [&](const base::Error& error) {
        return base::fail(fmt::format("Could not copy {}: {}", base::shown_text(row.name), error_text(error)));
    };
    // Filled out of sight and named only once whole: a kill midway lists no half-copied world.
    auto staged = platform::StagingFolder::make(parent);
    if (!staged) return failed(staged.error());
    if (auto made = copy_world_folder(row.path, staged->path()); !made) return failed(made.error());
    // Only a name already taken leads to another attempt; the eighth such clash, like any other
    // error, ends the copy.
    for (int attempt = 1;; ++attempt) {
        // Numbering starts at 1, so a copy of "Farm" is "Farm (1)", or "Farm (2)" if that exists.
        // LevelName is rewritten on each attempt, before placing, so it matches the folder name
        // finally used.
        const std::string name = unique_child_name(parent, row.name, "", 1);
        if (auto renamed = rename_copy(staged->path(), name); !renamed) return failed(renamed.error());
        auto placed = staged->place(name);
        if (placed) break;
        // Another copy took the name meanwhile: the next free one.
        if (placed.error().os_code() != EEXIST || attempt == 8) return failed(placed.error());
    }
    // Read back from disk, so the row's size, icon and times are the copy's own.
    auto copied = read_world_row(staged->path());
    if (!copied) return base::fail(fmt::format("{} has no level.dat", base::display(staged->path())));
    return std::move(*copied);
}

base::Result<void> trash_world(const WorldRow& row) {
    {
        // The lock is a test here: the block drops it before the folder is moved. A busy or linked
        // world returns from inside the block with nothing moved.
        TORVANE_TRY_ASSIGN(auto lock, lock_world_session(row.path));
    }
    if (auto moved = platform::move_to_trash(row.path); !moved)
        return base::fail(
            fmt::format("Could not move {} to the trash: {}", base::shown_text(row.name), moved.error().message()));
    return {};
}

}  // namespace worlds
