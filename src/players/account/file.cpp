#include "account/file.hpp"

#include <system_error>

#include "json/reader.hpp"
#include "platform/entries.hpp"
#include "platform/file_change.hpp"
#include "platform/files.hpp"

namespace account {
namespace fs = std::filesystem;
namespace {

std::optional<Accounts> decode(const fs::path& path) {
    auto bytes = platform::read_bytes(path);
    if (!bytes) return std::nullopt;
    auto decoded = json::decode_bytes<Accounts>(*bytes);
    if (!decoded) return std::nullopt;
    return std::move(*decoded);
}

base::Result<void> keep_bad_file_aside(const fs::path& target) {
    auto info = platform::entry_info(target);
    if (!info || info->kind != platform::EntryKind::File) return {};
    if (decode(target)) return {};
    std::error_code ec;
    fs::rename(target, target.parent_path() / bad_accounts_file_name, ec);
    if (ec) return base::fail(base::file_error(target, ec.value()));
    return {};
}

}  // namespace

Accounts load_accounts_from(const fs::path& launcher_root) {
    return decode(launcher_root / accounts_file_name).value_or(Accounts{});
}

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
    TORVANE_TRY(keep_bad_file_aside(target));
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
