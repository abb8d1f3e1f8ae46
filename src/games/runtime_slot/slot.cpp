/*
 * Gives each game home a slot, a folder under the launcher's "run" folder, and fills it from a
 * build before the client starts there. A command that names a build first gets a slot path and a
 * new program path; the slot is then locked, filled and recorded in source.json. The lock and an
 * open descriptor of the build's client go back to the caller in one guard. The in-use query
 * depends on the same file names: it finds a build's slots by their records, then probes the lock
 * and the client.
 */
#include "runtime_slot/runtime_slot.hpp"

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "game_builds/file_tree.hpp"
#include "i18n/i18n.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "platform/constants.hpp"
#include "platform/digest.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/locks.hpp"
#include "platform/path_steps.hpp"
#include "platform/threads.hpp"

namespace runtime_slot {
namespace fs = std::filesystem;
namespace {

// Two spellings of one existing folder, say through a link, come out equal here, which slot hashes
// and build comparisons rely on. A path that can't be resolved is used as given.
fs::path real_or_given(const fs::path& path) {
    std::error_code ec;
    auto real = fs::canonical(path, ec);
    return ec ? path : real;
}

// A SHA-256 digest is 32 bytes, so 64 hex digits, which is the form of name slot_folder makes.
bool is_slot_name(const std::string& name) {
    if (name.size() != 64) return false;
    for (char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}


base::Result<void> refuse_link(const fs::path& folder) {
    TORVANE_TRY_ASSIGN(const auto info, platform::entry_info(folder));
    if (info.kind == platform::EntryKind::Link) return base::fail(std::string(invalid_input_text), EINVAL);
    return {};
}

base::Result<void> make_folder(const fs::path& folder) {
    std::error_code ec;
    // An existing folder is no error, so a later start passes; parents are made too, which creates
    // "run" at the first start.
    fs::create_directories(folder, ec);
    // A link in the folder's place is refused below, never followed into.
    if (ec && ec != std::errc::file_exists && ec != std::errc::not_a_directory)
        return base::fail(base::file_error(folder, ec.value()));
    return refuse_link(folder);
}

base::Result<void> copy_entry(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // The entry's own type is read, not its target's, so a link is recreated with the same target
    // text and what it points to is not copied.
    const auto type = fs::symlink_status(from, ec).type();
    if (ec) return base::fail(base::file_error(from, ec.value()));
    if (type == fs::file_type::directory) return game_builds::copy_dir_recursive(from, to);
    if (type == fs::file_type::symlink) {
        const auto target = fs::read_symlink(from, ec);
        if (!ec) fs::create_symlink(target, to, ec);
    } else {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    }
    if (ec) return base::fail(base::file_error(from, ec.value()));
    return {};
}

base::Result<void> empty_game_folder(const fs::path& game) {
    std::error_code ec;
    // The entries are collected first because deleting while the folder is being listed may change
    // what the listing yields.
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(game, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() != platform::client_program) entries.push_back(it->path());
    // A failed step also ends the loop, so the error is checked here, before anything is deleted.
    if (ec) return base::fail(base::file_error(game, ec.value()));
    for (const auto& entry : entries) {
        // remove_all removes a link as a link.
        fs::remove_all(entry, ec);
        if (ec) return base::fail(base::file_error(entry, ec.value()));
    }
    return {};
}

// The client is copied to a new file in place of the old one: ext4 writes out
// a file emptied and written again as it is closed, which held every start on
// the disk. Neither a link nor another name of the old file is written through.
// A client still running from the slot (its launcher gone) cannot be opened
// for writing, and the start fails on it as before.
base::Result<void> replace_client(const fs::path& build, const fs::path& game) {
    const fs::path from = build / platform::client_program, to = game / platform::client_program;
    std::error_code ec;
    const auto type = fs::symlink_status(to, ec).type();
    // Opening for writing is only a probe for a running client; the descriptor is closed again
    // before the file is removed.
    if (type == fs::file_type::regular)
        if (auto held = platform::open_file(to, platform::Access::Write, {.no_follow = true, .no_wait = true}); !held)
            return base::fail(base::file_error(from, held.error().os_code()));
    // remove also returns false when the entry is already gone, so only a set error code counts as
    // a failure. A folder is left alone here, and the copy below then fails on it.
    if (type != fs::file_type::not_found && type != fs::file_type::directory && !fs::remove(to, ec) && ec)
        return base::fail(base::file_error(to, ec.value()));
    // Without an overwrite option the copy fails if something still sits at the destination.
    fs::copy_file(from, to, ec);
    if (ec) return base::fail(base::file_error(from, ec.value()));
    return {};
}

base::Result<void> fill_game_folder(const fs::path& build, const fs::path& game) {
    std::error_code ec;
    // The client goes first: if it is still running the start stops here, with the rest of the
    // slot's files untouched.
    TORVANE_TRY(replace_client(build, game));
    TORVANE_TRY(empty_game_folder(game));
    for (fs::directory_iterator it(build, ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = it->path().filename();
        // The client is already in place, and the build's ".local" stays out of the slot. Whatever
        // else a run left in the game folder was removed above, so it does not last into the next
        // start.
        if (name == platform::client_program || name == ".local") continue;
        TORVANE_TRY(copy_entry(it->path(), game / name));
    }
    if (ec) return base::fail(base::file_error(build, ec.value()));
    return {};
}

base::Result<void> write_source(const fs::path& slot, const fs::path& build) {
    std::error_code ec;
    // The resolved path is recorded because runtime_slot_in_use compares it with a resolved path.
    // The record is a single JSON string: the build /b/one is stored as "/b/one", quotes included.
    const auto real = fs::canonical(build, ec);
    if (ec) return base::fail(base::file_error(build, ec.value()));
    if (!base::is_utf8(real.native())) return base::fail("path contains invalid UTF-8 characters");
    json::Writer writer;
    writer.string(real.native());
    // The same build's record stays as it is: rewriting it waits on the disk at every start.
    if (auto held = platform::read_bytes(slot / "source.json"); held && *held == writer.str()) return {};
    // Only a running game's slot is asked for its build, and none runs after a
    // crash: the record is not flushed (it waited on the disk at a first start).
    platform::WriteOptions options;
    options.durable = false;
    return platform::write_atomically(slot / "source.json", writer.str(), options);
}

}  // namespace

// The name depends on the resolved home alone, so starts of one home share a slot whichever build
// they use.
fs::path slot_folder(const fs::path& launcher_home, const fs::path& game_home) {
    return launcher_home / "run" /
           platform::digest::hex_of(platform::digest::Algorithm::sha256, real_or_given(game_home).native());
}

run_context::ChildCommand runtime_slot_command(const fs::path& launcher_home, run_context::ChildCommand command) {
    // A command without a build, or with a slot already set, passes through unchanged, so a second
    // call does nothing.
    if (!command.value_of(source_variable) || command.value_of(slot_variable)) return command;
    std::optional<fs::path> home;
    // The child's own TORVANE_HOME wins over its working folder; with neither there is no slot to
    // name, which is a fault.
    if (auto set = command.value_of("TORVANE_HOME")) home = *set;
    else if (command.folder) home = *command.folder;
    if (!home) platform::fault("the game command has a home");
    const fs::path slot = slot_folder(launcher_home, *home);
    command.program = slot / "game" / platform::client_program;
    command.set(std::string(slot_variable), slot.string());
    return command;
}

base::Result<std::optional<SlotGuard>> prepare_runtime_slot(const fs::path& launcher_home,
                                                                const run_context::ChildCommand& command) {
    const auto source = command.value_of(source_variable);
    const auto slot_text = command.value_of(slot_variable);
    // No slot is a success with an empty guard, not an error.
    if (!source || !slot_text) return std::optional<SlotGuard>();
    const fs::path build = *source, slot = *slot_text;
    // Filling deletes what the game folder holds, so the slot must be a digest-named folder
    // directly under this launcher's "run".
    if (!is_slot_name(slot.filename().string()) || slot.parent_path() != launcher_home / "run")
        return base::fail(std::string(invalid_input_text), EINVAL);
    TORVANE_TRY(make_folder(slot));

    // Taken before the game folder is touched, and handed back in the guard instead of being
    // dropped once the slot is filled.
    TORVANE_TRY_ASSIGN(platform::LockFile lock, platform::open_locked(slot / "run.lock", platform::LockMode::Exclusive));
    // Opened before the fill, so a build without a readable client fails while the slot's old
    // files are still there.
    TORVANE_TRY_ASSIGN(platform::FileDescriptor client,
                       platform::open_file(build / platform::client_program, platform::Access::Read));
    const fs::path game = slot / "game";
    TORVANE_TRY(make_folder(game));
    TORVANE_TRY(fill_game_folder(build, game));
    TORVANE_TRY(write_source(slot, build));
    return std::optional<SlotGuard>(SlotGuard{std::move(lock), std::move(client)});
}

base::Result<PreparedCommand> prepare_runtime_command(const fs::path& launcher_home,
                                                      run_context::ChildCommand command) {
    // The command is rewritten first because prepare_runtime_slot reads the slot from the variable
    // set there.
    PreparedCommand prepared{runtime_slot_command(launcher_home, std::move(command)), std::nullopt};
    auto guard = prepare_runtime_slot(launcher_home, prepared.command);
    if (!guard)
        return base::fail(guard.error().with_message(i18n::translate_with(
            "Could not run {program}: {error}",
            {{"program", base::display(prepared.command.program)}, {"error", guard.error().message()}})));
    prepared.guard = std::move(*guard);
    return prepared;
}

bool runtime_slot_in_use(const fs::path& launcher_home, const fs::path& build) {
    const fs::path wanted = real_or_given(build);
    std::error_code ec;
    fs::directory_iterator it(launcher_home / "run", ec), end;
    // No "run" folder means no slot was ever made; when it can't be opened for another reason, the
    // build counts as in use.
    if (ec) return ec != std::errc::no_such_file_or_directory;
    for (; it != end; it.increment(ec)) {
        if (ec) return true;
        const fs::path slot = it->path();
        auto bytes = platform::read_bytes(slot / "source.json");
        if (!bytes) continue;
        auto value = json::parse_bytes(*bytes);
        const json::String* path = value ? value->as_string() : nullptr;
        if (!path || fs::path(*path) != wanted) continue;
        auto lock = platform::open_file(slot / "run.lock", platform::Access::ReadWrite);
        // A lock file that can't be opened or locked counts as a slot in use.
        if (!lock || !platform::lock_fd(lock->get(), platform::LockMode::Exclusive)) return true;
        // A running program cannot be opened for writing (ETXTBSY), a missing one not at all.
        auto program = platform::open_file(slot / "game" / platform::client_program, platform::Access::Write,
                                           {.no_wait = true});
        // Released only after the client was probed, so both checks see the slot in one state.
        lock->reset();
        if (!program) return true;
    }
    return false;
}

// The callback keeps its own copy of the launcher's folder, so it may outlive the argument.
game_builds::Removal build_removal(const fs::path& launcher_home) {
    return game_builds::default_removal(
        [launcher_home](const fs::path& build) { return runtime_slot_in_use(launcher_home, build); });
}

}  // namespace runtime_slot
