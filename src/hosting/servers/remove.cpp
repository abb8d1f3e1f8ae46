// Deleting a hosted server: a listed, stopped server folder goes to the trash.
#include <algorithm>
#include <cerrno>

#include <fmt/format.h>

#include "platform/entries.hpp"
#include "platform/file_copy.hpp"
#include "platform/locks.hpp"
#include "platform/path_steps.hpp"
#include "platform/trash.hpp"
#include "servers/hosting.hpp"

namespace servers {
namespace fs = std::filesystem;

// The folder is moved before its entry is dropped, so a failed move leaves the server listed and
// the deletion can be tried again.
base::Result<void> delete_server(const fs::path& launcher_home, const fs::path& folder) {
    const auto entries = load_servers(launcher_home);
    // Compared component by component, so a trailing separator does not make a listed folder look
    // unlisted.
    const bool listed = std::any_of(entries.begin(), entries.end(),
                                    [&](const Entry& e) { return same_server_path(e.dir, folder); });
    if (!listed) return base::fail("This server is no longer in the launcher\u2019s list.");
    if (server_task_exists(folder)) return base::fail("Turn off running in the background before deleting this server.");
    TORVANE_TRY_ASSIGN(auto info, platform::entry_info(folder));
    // A missing folder comes back as a kind and not as an error, so it is given the system's
    // ENOENT wording here.
    if (info.kind == platform::EntryKind::Missing)
        return base::fail(base::file_error(folder, ENOENT));
    if (info.kind == platform::EntryKind::Link) return base::fail("This is not a server folder.");
    auto settings = platform::entry_info(folder / "server.toml");
    if (!settings || settings->kind != platform::EntryKind::File) return base::fail("This is not a server folder.");
    // The lock file lives in .torvane, and opening it needs that folder to exist.
    TORVANE_TRY(platform::create_folders(folder / ".torvane"));
    // Held until the folder is in the trash, so a server cannot start in between.
    auto lock = platform::open_locked(folder / ".torvane" / "lock", platform::LockMode::Exclusive);
    if (!lock) {
        // A busy and a failed lock both read as a running server; other errors, such as a file
        // that cannot be opened, keep their own message.
        const auto kind = lock.error().kind();
        const bool refused = kind == base::ErrorKind::LockBusy || kind == base::ErrorKind::LockFailed;
        if (!refused) return base::fail(lock.error());
        return base::fail("Stop the server before deleting it.");
    }
    if (auto moved = platform::move_to_trash(folder); !moved)
        return base::fail(fmt::format("Could not move the server to the trash: {}", moved.error().message()));
    // The folder is already gone from its place at this point, so the message has to tell both
    // halves.
    if (auto removed = remove_server_entry(launcher_home, folder); !removed)
        return base::fail(
            fmt::format("The server was moved to the trash, but its list could not be saved: {}", removed.error().message()));
    return {};
}

}  // namespace servers
