// servers.dat read and written whole, under the NBT limits the game's own
// files stay within.
#include <fmt/format.h>

#include "platform/file_change.hpp"
#include "platform/files.hpp"
#include "server_list/server_list.hpp"

namespace server_list {
namespace fs = std::filesystem;
namespace {

// Moves the list between disk and memory and guards each replacement of the file. Reading goes
// from bytes through decode_server_list to the compounds; writing goes back through
// encode_server_list, then a fresh file, a copy of the old one and a rename. save_server_list and
// change_server_list take the lock first and hold it until they return. The same NBT limits apply
// in both directions.
constexpr nbt::NbtLimits limits{};

base::unexpected<base::Error> save_failed(const std::string& error) {
    return base::fail(fmt::format("Could not save the server list: {}", error));
}

base::Result<void> rename_over(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) return base::fail(base::file_error(to, ec.value()));
    return {};
}

}  // namespace

std::optional<Entries> read_server_list(const fs::path& folder) {
    auto bytes = platform::read_bytes(folder / "servers.dat", limits.byte_limit);
    if (!bytes) {
        // Only a missing file counts as an empty list. Any other read error gives none, so an
        // editing caller can refuse instead of overwriting servers it never saw.
        if (bytes.error().not_found()) return Entries{};
        return std::nullopt;
    }
    return decode_server_list(*bytes);
}

std::optional<Entries> decode_server_list(std::string_view bytes) {
    if (bytes.empty()) return Entries{};
    auto read = nbt::nbt_read(bytes, limits);
    if (!read) return std::nullopt;
    const nbt::Tag* servers = nbt::nbt_compound_get(read->root.tag, "servers");
    const nbt::List* list = servers ? servers->get<nbt::List>() : nullptr;
    // A file that decodes but has no `servers` list is empty, not unreadable.
    if (!list) return Entries{};
    return server_list_compounds(*list);
}

Entries server_list_compounds(const nbt::List& elements) {
    Entries out;
    for (const auto& element : elements)
        if (element.kind() == nbt::Kind::Compound) out.push_back(element);
    return out;
}

nbt::List server_list_tags(const Entries& entries) { return nbt::List(entries.begin(), entries.end()); }

// Turns an unreadable list into an empty one, so the caller cannot tell them apart;
// load_server_list_for_edit reports the difference.
Entries load_server_list(const fs::path& folder) { return read_server_list(folder).value_or(Entries{}); }

base::Result<Entries> load_server_list_for_edit(const fs::path& folder) {
    auto entries = read_server_list(folder);
    if (!entries) return base::fail("The server list can't be read.");
    return std::move(*entries);
}

base::Result<std::string> encode_server_list(const Entries& entries) {
    nbt::Compound root;
    // The root is built anew and holds only `servers`; each entry keeps its own tags.
    root.emplace(u"servers", server_list_tags(entries));
    auto bytes = nbt::nbt_write({u"", nbt::Tag(std::move(root))}, limits);
    if (!bytes) return base::fail(bytes.error().display());
    return std::move(*bytes);
}

namespace {

// The folder made and servers.dat's change lock held.
base::Result<platform::ChangeLock> lock_server_list(const fs::path& folder) {
    std::error_code ec;
    // A folder that already exists is no error here. It has to exist before the lock, which lies
    // beside servers.dat.
    fs::create_directories(folder, ec);
    if (ec) return save_failed(base::path_error_text(folder, ec.value()));
    auto lock = platform::lock_for_change(folder / "servers.dat");
    if (!lock) return save_failed(lock.error().message());
    return std::move(*lock);
}

// The save's steps; the caller holds the lock. servers.dat_new and the copy
// to servers.dat_old go through temporaries of their own, made new under
// unique names, so a link planted at any name of the save is never written
// through.
base::Result<void> write_server_list(const Entries& entries, const fs::path& folder) {
    TORVANE_TRY_ASSIGN(auto bytes, encode_server_list(entries));
    const fs::path current = folder / "servers.dat";
    const fs::path fresh = folder / "servers.dat_new";
    // The new content is complete under its own name before servers.dat is touched.
    if (auto written = platform::write_atomically(fresh, bytes); !written) return save_failed(written.error().message());
    // servers.dat_old is always the file as it was before the latest save.
    if (fs::exists(fs::symlink_status(current))) {
        auto old_bytes = platform::read_bytes(current, limits.byte_limit);
        // Without a copy of the old file the save stops, and servers.dat stays as it was.
        if (!old_bytes) return save_failed(old_bytes.error().message());
        if (auto kept = platform::write_atomically(folder / "servers.dat_old", *old_bytes); !kept)
            return save_failed(kept.error().message());
    }
    // The rename comes last: a failure in any earlier step leaves the current list in place.
    if (auto moved = rename_over(fresh, current); !moved) return save_failed(moved.error().message());
    return {};
}

}  // namespace

base::Result<void> save_server_list(const Entries& entries, const fs::path& folder) {
    // Encoded first: a list that cannot be written touches nothing.
    TORVANE_TRY(encode_server_list(entries));
    TORVANE_TRY_ASSIGN(const auto lock, lock_server_list(folder));
    return write_server_list(entries, folder);
}

base::Result<void> change_server_list(const fs::path& folder,
                                      const std::function<base::Result<bool>(Entries&)>& change,
                                      Unreadable unreadable) {
    // Taken before the read, not just before the write. Otherwise two launchers could both read
    // the same list, one add A and the other B, and the later save would drop the first addition.
    TORVANE_TRY_ASSIGN(const auto lock, lock_server_list(folder));
    auto read = unreadable == Unreadable::StartEmpty ? base::Result<Entries>(load_server_list(folder))
                                                     : load_server_list_for_edit(folder);
    TORVANE_TRY_ASSIGN(auto entries, std::move(read));
    // An error from `change` returns here with nothing written, so a callback may fail halfway
    // through its edits.
    TORVANE_TRY_ASSIGN(const bool changed, change(entries));
    if (!changed) return {};
    return write_server_list(entries, folder);
}

std::string java_server_address(const fs::path& game_folder, std::string_view server) {
    // "2" gives the second visible server's address. An unreadable list is searched as an empty
    // one, so the text comes back as typed.
    auto found = find_server_in_list(load_server_list(game_folder), server);
    return found ? found->entry.ip : std::string(server);
}

}  // namespace server_list
