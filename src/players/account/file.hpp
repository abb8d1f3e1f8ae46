// accounts.json in the launcher data root: read tolerantly, replaced whole.
#pragma once

#include <filesystem>
#include <string_view>

#include "account/accounts.hpp"
#include "backend/folders.hpp"
#include "base/error.hpp"

namespace account {

inline constexpr std::string_view accounts_file_name = "accounts.json";
// Where a file that does not load is kept by the next save.
inline constexpr std::string_view bad_accounts_file_name = "accounts.json.bad";

// The record in `launcher_root`; the empty record when the file is missing,
// unreadable or not a valid record. Never fails.
Accounts load_accounts_from(const std::filesystem::path& launcher_root);
// Writes the record atomically. An existing file that does not load is first
// renamed to accounts.json.bad, so the players it named are never lost.
base::Result<void> save_accounts_to(const std::filesystem::path& launcher_root, const Accounts& accounts);

}  // namespace account

namespace account {
// The same in the launcher data root of this run; saving first needs the run's
// shared lock on the data location.
Accounts load_accounts(const backend::Folders& folders);
base::Result<void> save_accounts(const backend::Folders& folders, const Accounts& accounts);
}  // namespace account
