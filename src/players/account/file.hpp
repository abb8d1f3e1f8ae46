// accounts.json in the launcher data root: read tolerantly, replaced whole.
// Every change reads the file, changes the record and replaces the file while
// holding the file's change lock ("accounts.json.lock" beside it), so
// launchers changing accounts at once never drop each other's players. An
// operation that also needs `session_lock` takes that first: the file's lock
// is always the inner one.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "account/accounts.hpp"
#include "base/error.hpp"
#include "run_context/folders.hpp"

namespace account {

inline constexpr std::string_view accounts_file_name = "accounts.json";
// The record in `launcher_root`; the empty record when the file is missing,
// unreadable or not a valid record. Never fails: a file that does not load is
// kept as "accounts.json.broken" ("-2", "-3"... when taken) and a line on
// standard error says so.
Accounts load_accounts_from(const std::filesystem::path& launcher_root);
// Writes the record atomically, under the file's lock. An existing file that
// does not load is written over only once its copy is kept, so the players it
// named are never lost. Replaces the whole record: a change of a record read
// earlier goes through `change_accounts`.
base::Result<void> save_accounts_to(const std::filesystem::path& launcher_root, const Accounts& accounts);

// Changes the record as the file holds it now (the empty record when it does
// not load) and writes it back; a refused change writes nothing. Waiting 10
// seconds in vain for another launcher's change fails with "{path of
// accounts.json} is being changed by another launcher; try again".
using AccountsChange = std::function<base::Result<void>(Accounts&)>;
base::Result<void> change_accounts_in(const std::filesystem::path& launcher_root, const AccountsChange& change);

}  // namespace account

namespace account {
// The same in the launcher data root of this run; saving first needs the run's
// shared lock on the data location.
Accounts load_accounts(const run_context::Folders& folders);
base::Result<void> save_accounts(const run_context::Folders& folders, const Accounts& accounts);
base::Result<void> change_accounts(const run_context::Folders& folders, const AccountsChange& change);
}  // namespace account
