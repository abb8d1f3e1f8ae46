// Saved tokens: the secret stores (the system's credential store, cut into
// pieces, and one in memory), the choice between them, and the session lock
// that keeps account operations of threads and processes apart.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/accounts.hpp"
#include "account/players.hpp"
#include "base/error.hpp"
#include "platform/locks.hpp"
#include "run_context/folders.hpp"
#include "shared_enums/shared_enums.hpp"

namespace account {

// The service of every credential entry, and the entries' label suffix.
inline constexpr std::string_view credential_service = "dev.torvane.launcher";
inline constexpr std::string_view lock_file_name = "account-session.lock";
// Each piece holds at most this many UTF-8 bytes, well inside the 2560-byte
// UTF-16 limit of the strictest credential store.
inline constexpr std::size_t piece_bytes = 1000;

inline constexpr std::string_view store_full_text =
    "Windows Credential Manager is full, so Torvane can't keep your sign-in (Windows error 8; it isn't your "
    "computer's memory). Open Credential Manager from the Start menu, go to Windows Credentials and remove entries "
    "you no longer use, then sign in again. The Xbox app and the Minecraft Launcher often leave many XblGrts and "
    "Xbl| entries there; removing an entry can sign the app that made it out.";
// The error code with which a credential store says it is full.
inline constexpr int store_full_code = 8;
inline constexpr std::string_view no_keychain_text = "TORVANE_NO_KEYCHAIN is set.";
inline constexpr std::string_view keychain_unreadable_text = "Could not read the keychain. Unlock it and retry.";
inline constexpr std::string_view saved_sign_in_unreadable_text = "Could not read the saved sign-in. Sign in again.";
inline constexpr std::string_view lock_busy_text = "Another account operation is running. Try again in a moment.";
inline constexpr std::string_view lock_poisoned_text = "Account operation failed. Restart the launcher.";
inline constexpr std::string_view lock_folder_text = "Could not create the account lock.";
inline constexpr std::string_view lock_open_text = "Could not open the account lock.";
inline constexpr std::string_view lock_failed_text = "Could not lock account operations.";
inline constexpr std::string_view memory_store_warning =
    "No keychain available: you are signed in until the launcher closes, then you will have to sign in again.";

// One entry of a credential store, addressed by its name under the service.
class CredentialBackend {
public:
    virtual ~CredentialBackend() = default;
    // None when there is no such entry.
    virtual base::Result<std::optional<std::string>> read(std::string_view name) = 0;
    // A failure may carry `store_full_code`.
    virtual base::Result<void> write(std::string_view name, std::string_view value) = 0;
    // Whether the entry existed.
    virtual base::Result<bool> remove(std::string_view name) = 0;
};

// The in-process half of the session lock. A holder that unwound while
// holding it leaves it poisoned: its account operation stopped half-way.
struct StoreMutex {
    std::mutex mutex;
    std::atomic<bool> poisoned = false;
};

class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual base::Result<std::optional<std::string>> get(std::string_view key) = 0;
    virtual base::Result<void> set(std::string_view key, std::string_view value) = 0;
    virtual base::Result<void> remove(std::string_view key) = 0;
    virtual bool keeps_across_runs() const = 0;
    virtual std::optional<std::filesystem::path> lock_file() const = 0;
    virtual StoreMutex& lock() = 0;
};

// The value's pieces: each at most `piece_bytes`, cut before a character
// that would cross the limit; the empty value is one piece.
std::vector<std::string_view> cut_into_pieces(std::string_view value);
// "key", "key.1", "key.2", ...
std::string piece_name(std::string_view key, std::size_t index);

class SystemSecretStore final : public SecretStore {
public:
    SystemSecretStore(CredentialBackend& backend, std::filesystem::path lock_file, StoreMutex& mutex)
        : backend_(backend), lock_file_(std::move(lock_file)), mutex_(mutex) {}
    base::Result<std::optional<std::string>> get(std::string_view key) override;
    base::Result<void> set(std::string_view key, std::string_view value) override;
    base::Result<void> remove(std::string_view key) override;
    bool keeps_across_runs() const override { return true; }
    std::optional<std::filesystem::path> lock_file() const override { return lock_file_; }
    StoreMutex& lock() override { return mutex_; }

private:
    base::Result<void> write_piece(std::string_view name, std::string_view value);
    void restore(std::string_view key, const std::optional<std::string>& old);
    CredentialBackend& backend_;
    std::filesystem::path lock_file_;
    StoreMutex& mutex_;
};

class MemorySecretStore final : public SecretStore {
public:
    base::Result<std::optional<std::string>> get(std::string_view key) override;
    base::Result<void> set(std::string_view key, std::string_view value) override;
    base::Result<void> remove(std::string_view key) override;
    bool keeps_across_runs() const override { return false; }
    std::optional<std::filesystem::path> lock_file() const override { return std::nullopt; }
    StoreMutex& lock() override { return lock_; }

private:
    std::mutex map_mutex_;
    std::map<std::string, std::string, std::less<>> values_;
    StoreMutex lock_;
};

// ---- Session lock ----

// The clock and sleep of lock waits, replaceable in tests.
struct LockClock {
    std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
    std::function<void(std::chrono::milliseconds)> sleep;
};
inline constexpr std::chrono::milliseconds lock_poll{50};
inline constexpr std::chrono::seconds status_wait{3};

class SessionLock {
public:
    SessionLock(StoreMutex& mutex, platform::FileDescriptor file);
    SessionLock(SessionLock&& other) noexcept;
    SessionLock& operator=(SessionLock&&) = delete;
    ~SessionLock();

private:
    StoreMutex* mutex_;
    platform::FileDescriptor file_;
    int exceptions_at_start_;
};

// The store's mutex, then an exclusive lock on its lock file. Without a wait
// limit both are waited for; with one the wait polls every 50 ms until the
// deadline and then fails with `lock_busy_text`.
base::Result<SessionLock> session_lock(SecretStore& store, std::optional<std::chrono::milliseconds> wait_limit,
                                           const LockClock& clock = {});

// ---- Saved secrets ----

// The step codes a progress reader sees, shared with the window's messages.
using SignInPhase = shared_enums::SignInPhase;
// Any code that names no phase reads as `Queued`.
SignInPhase phase_from_code(std::uint8_t code);
std::string_view phase_name(SignInPhase phase);
std::string_view phase_text(SignInPhase phase);

std::optional<Secrets> parse_secrets(std::string_view text);
// None when nothing is stored; a failure reads `keychain_unreadable_text` or
// `saved_sign_in_unreadable_text` (kind `SignInExpired`: signing in again mends it).
base::Result<std::optional<Secrets>> read_secrets(SecretStore& store, std::string_view key);
std::optional<Secrets> saved_secrets(SecretStore& store, std::string_view key);
AccountStatus read_saved_sign_in(SecretStore& store, std::string_view uuid, const LockClock& clock = {});
// The same for the window, which shows each step: waits for the lock as long
// as it takes, reporting `Queued` before the wait and `Keychain` once it holds it.
AccountStatus read_saved_sign_in_with_progress(SecretStore& store, std::string_view uuid,
                                               const std::function<void(SignInPhase)>& progress,
                                               const LockClock& clock = {});

// ---- Accounts with their secrets ----

base::Result<void> add_account(Accounts& accounts, SecretStore& store, const Account& account,
                                   const Secrets& secrets);
base::Result<void> add_account_locked(Accounts& accounts, SecretStore& store, const Account& account,
                                          const Secrets& secrets);
base::Result<void> remove_account(Accounts& accounts, SecretStore& store, std::string_view uuid);
// The same for a caller that holds `session_lock`.
base::Result<void> remove_account_held(Accounts& accounts, SecretStore& store, std::string_view uuid);

// ---- The store of this run ----

// The choice made at start: the system store when its probe succeeds, else an
// empty memory store with the probe's text kept for the warning.
struct StoreChoice {
    std::unique_ptr<SecretStore> store;
    std::optional<std::string> probe_failure;
};
// `no_keychain`: TORVANE_NO_KEYCHAIN is set (to any value, even empty).
StoreChoice choose_secret_store(bool no_keychain, CredentialBackend* system, std::filesystem::path lock_file,
                                StoreMutex& mutex);
std::optional<std::string> keychain_warning(const StoreChoice& choice);

// The Secret Service, reached through libsecret opened on first use.
CredentialBackend& secret_service_backend();
// The store of the launcher root, chosen at its first call from any thread
// and kept for the process, its lock file in that root.
SecretStore& secret_store(const run_context::Folders& folders);
std::optional<std::string> keychain_warning(const run_context::Folders& folders);

}  // namespace account
