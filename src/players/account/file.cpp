#include "account/file.hpp"

#include <system_error>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "platform/entries.hpp"
#include "platform/file_change.hpp"
#include "platform/files.hpp"
#include "platform/kept_copy.hpp"

namespace account {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view lost_players =
    "no accounts or offline names are known until they are added again";

struct Loaded {
    Accounts accounts;
    bool writable = true;  // missing, whole, or a copy of it is kept
};

// A file that does not load is kept under a name of its own before a save
// can replace it, so the players it named are never lost.
Loaded load(const fs::path& path) {
    auto bytes = platform::read_bytes(path);
    if (!bytes && bytes.error().not_found()) return {};
    if (bytes)
        if (auto decoded = json::decode_bytes<Accounts>(*bytes)) return {std::move(*decoded), true};
    // Nothing there to keep, or a folder in its place, no file of the
    // player's: the save fails on it.
    if (!platform::holds_a_file_to_keep(path)) return {};
    auto copy = platform::keep_unreadable(path, bytes ? std::optional<std::string_view>(*bytes) : std::nullopt,
                                          lost_players);
    return {Accounts{}, copy.has_value()};
}

}  // namespace

Accounts load_accounts_from(const fs::path& launcher_root) { return load(launcher_root / accounts_file_name).accounts; }

namespace {

// The root made and the file's change lock held.
base::Result<platform::ChangeLock> lock_accounts(const fs::path& launcher_root) {
    std::error_code ec;
    fs::create_directories(launcher_root, ec);
    if (ec) return base::fail(base::file_error(launcher_root, ec.value()));
    return platform::lock_for_change(launcher_root / accounts_file_name);
}

// The caller holds the file's lock.
base::Result<void> write_accounts(const fs::path& launcher_root, const Accounts& accounts) {
    const auto target = launcher_root / accounts_file_name;
    if (!load(target).writable)
        return base::fail(fmt::format("{} could not be read and no copy of it could be kept, so it is not written "
                                      "over: move it away and try again.",
                                      base::display(target)));
    return platform::write_atomically(target, accounts_to_json(accounts));
}

}  // namespace

base::Result<void> save_accounts_to(const fs::path& launcher_root, const Accounts& accounts) {
    TORVANE_TRY_ASSIGN(const auto lock, lock_accounts(launcher_root));
    return write_accounts(launcher_root, accounts);
}

base::Result<void> change_accounts_in(const fs::path& launcher_root, const AccountsChange& change) {
    TORVANE_TRY_ASSIGN(const auto lock, lock_accounts(launcher_root));
    auto accounts = load_accounts_from(launcher_root);
    TORVANE_TRY(change(accounts));
    return write_accounts(launcher_root, accounts);
}

}  // namespace account

#include "run_context/folders.hpp"

namespace account {

Accounts load_accounts(const run_context::Folders& folders) { return load_accounts_from(folders.launcher_home()); }

base::Result<void> save_accounts(const run_context::Folders& folders, const Accounts& accounts) {
    // accounts.json lies in the launcher root, which a move may be copying now.
    if (folders.location()) TORVANE_TRY(folders.location()->require_lock());
    return save_accounts_to(folders.launcher_home(), accounts);
}

base::Result<void> change_accounts(const run_context::Folders& folders, const AccountsChange& change) {
    if (folders.location()) TORVANE_TRY(folders.location()->require_lock());
    return change_accounts_in(folders.launcher_home(), change);
}

}  // namespace account
