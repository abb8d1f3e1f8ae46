/*
 * Keeps each account's secrets as text in a credential store or in process memory, and keeps the
 * account operations that use them apart. The system store spreads one value over numbered
 * entries, so reading and removing rely on those entries having no gap. session_lock takes the
 * store's mutex first and its lock file second; the SessionLock it returns gives both up when
 * destroyed. The status readers hold that lock only while reading the secrets. Changes to accounts
 * reach the store before the list, so a store failure leaves the list as it was.
 */
#include "account/secret_store.hpp"

#include <exception>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "platform/path_steps.hpp"

namespace account {
namespace fs = std::filesystem;

// A value of 2500 ASCII bytes gives pieces of 1000, 1000 and 500. The pieces are views into the
// value and must not outlive its characters.
std::vector<std::string_view> cut_into_pieces(std::string_view value) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // The body runs once even for an empty value, so set still writes an entry and get can tell an
    // empty value from none.
    do {
        std::size_t end = std::min(value.size(), start + piece_bytes);
        // Back off to the start of a character that would cross the limit.
        if (end < value.size())
            while (end > start && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
        // With a three-byte character at bytes 999 to 1001, end backs off from 1000 to 999, and
        // the next piece starts with the whole character.
        pieces.push_back(value.substr(start, end - start));
        start = end;
    } while (start < value.size());
    return pieces;
}

std::string piece_name(std::string_view key, std::size_t index) {
    return index == 0 ? std::string(key) : fmt::format("{}.{}", key, index);
}

// ---- System store ----

base::Result<std::optional<std::string>> SystemSecretStore::get(std::string_view key) {
    TORVANE_TRY_ASSIGN(auto first, backend_.read(piece_name(key, 0)));
    if (!first) return std::optional<std::string>{};
    std::string joined = std::move(*first);
    // The number of pieces is stored nowhere: joining stops at the first absent index, so a stale
    // piece right after the last one would be taken for part of the value. An error at a later
    // piece fails the whole read rather than giving a shortened value.
    for (std::size_t i = 1;; ++i) {
        TORVANE_TRY_ASSIGN(auto piece, backend_.read(piece_name(key, i)));
        if (!piece) break;
        joined += *piece;
    }
    return std::optional<std::string>{std::move(joined)};
}

base::Result<void> SystemSecretStore::write_piece(std::string_view name, std::string_view value) {
    auto written = backend_.write(name, value);
    if (!written && written.error().os_code() == store_full_code) return base::fail(std::string(store_full_text));
    return written;
}

// Best effort: errors are dropped here because the caller reports the one that led to the restore.
// Removing comes first, since after three new pieces over a one-piece old value, "key.1" and
// "key.2" would otherwise be joined to the old text.
void SystemSecretStore::restore(std::string_view key, const std::optional<std::string>& old) {
    (void)remove(key);
    if (!old) return;
    const auto pieces = cut_into_pieces(*old);
    for (std::size_t i = 0; i < pieces.size(); ++i) (void)backend_.write(piece_name(key, i), pieces[i]);
}

// Several entries change one after the other, so the old value is read up front to be written back
// if a later step fails. Between the steps a reader could join new and old pieces, which is why
// callers need the session lock.
base::Result<void> SystemSecretStore::set(std::string_view key, std::string_view value) {
    auto read_old = get(key);
    const std::optional<std::string> old = read_old ? *read_old : std::nullopt;
    const auto pieces = cut_into_pieces(value);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        auto written = write_piece(piece_name(key, i), pieces[i]);
        if (written) continue;
        // When the first write fails, this call has not yet replaced an earlier piece, so there is
        // nothing to write back.
        if (i > 0) restore(key, old);
        return written;
    }
    // Pieces left over from a longer earlier value.
    for (std::size_t j = pieces.size();; ++j) {
        auto removed = backend_.remove(piece_name(key, j));
        if (!removed) {
            restore(key, old);
            return base::fail(std::move(removed).error());
        }
        // For example, 900 bytes set over an old value of 2500 write "key", remove "key.1" and
        // "key.2", and end when "key.3" is absent.
        if (!*removed) return {};
    }
}

base::Result<void> SystemSecretStore::remove(std::string_view key) {
    for (std::size_t i = 0;; ++i) {
        TORVANE_TRY_ASSIGN(auto removed, backend_.remove(piece_name(key, i)));
        if (!removed) return {};
    }
}

// ---- Memory store ----

base::Result<std::optional<std::string>> MemorySecretStore::get(std::string_view key) {
    // map_mutex_ guards only the map and is separate from the mutex that lock() hands out, so a
    // caller holding the session lock can use these methods without locking one mutex twice.
    std::lock_guard guard(map_mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return std::optional<std::string>{};
    return std::optional<std::string>{found->second};
}

base::Result<void> MemorySecretStore::set(std::string_view key, std::string_view value) {
    std::lock_guard guard(map_mutex_);
    values_.insert_or_assign(std::string(key), std::string(value));
    return {};
}

base::Result<void> MemorySecretStore::remove(std::string_view key) {
    std::lock_guard guard(map_mutex_);
    if (auto found = values_.find(key); found != values_.end()) values_.erase(found);
    return {};
}

// ---- Session lock ----

SessionLock::SessionLock(StoreMutex& mutex, platform::FileDescriptor file)
    : mutex_(&mutex), file_(std::move(file)), exceptions_at_start_(std::uncaught_exceptions()) {}

// The moved-from lock is left with a null mutex_, which makes its destructor do nothing, so the
// mutex is unlocked once.
SessionLock::SessionLock(SessionLock&& other) noexcept
    : mutex_(std::exchange(other.mutex_, nullptr)),
      file_(std::move(other.file_)),
      exceptions_at_start_(other.exceptions_at_start_) {}

// Counts are compared because a lock taken in a destructor during unwinding starts at 1 and,
// ending normally, still sees 1: that must not poison the mutex. The flag is set before unlocking
// so that the next holder sees it.
SessionLock::~SessionLock() {
    if (!mutex_) return;
    // Released while unwinding: the operation it guarded stopped half-way.
    if (std::uncaught_exceptions() > exceptions_at_start_) mutex_->poisoned = true;
    mutex_->mutex.unlock();
    file_.reset();
}

// One deadline covers both waits: with a limit of 3 s, 2 s spent on the mutex leave 1 s for the
// file.
base::Result<SessionLock> session_lock(SecretStore& store, std::optional<std::chrono::milliseconds> wait_limit,
                                           const LockClock& clock) {
    auto sleep = [&](std::chrono::milliseconds d) {
        if (clock.sleep) clock.sleep(d);
        else std::this_thread::sleep_for(d);
    };
    std::optional<std::chrono::steady_clock::time_point> deadline;
    if (wait_limit) deadline = clock.now() + *wait_limit;
    auto& mutex = store.lock();
    if (!deadline) {
        mutex.mutex.lock();
    } else {
        // The attempt comes before the deadline check, so even a limit of zero tries once.
        while (!mutex.mutex.try_lock()) {
            if (clock.now() >= *deadline) return base::fail(std::string(lock_busy_text));
            sleep(lock_poll);
        }
    }
    // Takes over the mutex locked above, so that the early failures below unlock it.
    std::unique_lock held(mutex.mutex, std::adopt_lock);
    if (mutex.poisoned) return base::fail(std::string(lock_poisoned_text));

    const auto path = store.lock_file();
    if (!path) {
        // release gives up ownership without unlocking; from here the SessionLock does that.
        // Without a lock file, only threads of this process are kept apart.
        held.release();
        return SessionLock(mutex, platform::FileDescriptor{});
    }
    std::error_code ec;
    fs::create_directories(path->parent_path(), ec);
    if (ec) return base::fail(std::string(lock_folder_text));
    auto opened = platform::open_file(*path, platform::Access::ReadWrite, {.no_follow = true, .create = 0600});
    if (!opened) return base::fail(std::string(lock_open_text));
    platform::FileDescriptor file = std::move(*opened);
    // Polls even when there is no deadline. Only a lock held elsewhere is retried; another error
    // ends the wait at once.
    for (;;) {
        auto locked = platform::lock_fd(file.get(), platform::LockMode::Exclusive);
        if (locked) break;
        if (!platform::lock_would_block(locked.error())) return base::fail(std::string(lock_failed_text));
        if (deadline && clock.now() >= *deadline) return base::fail(std::string(lock_busy_text));
        sleep(lock_poll);
    }
    held.release();
    return SessionLock(mutex, std::move(file));
}

// ---- Saved secrets ----

namespace {
struct PhaseRow {
    SignInPhase phase;
    std::string_view name, text;
};
// A phase without a row here would be shown and decoded as Queued. Queued must stay first, because
// row_of falls back to the first row.
constexpr PhaseRow phases[] = {
    {SignInPhase::Queued, "queued", "Waiting for account access…"},
    {SignInPhase::Keychain, "keychain", "Reading keychain…"},
    {SignInPhase::Microsoft, "microsoft", "Renewing Microsoft sign-in…"},
    {SignInPhase::Xbox, "xbox", "Signing in to Xbox Live…"},
    {SignInPhase::Minecraft, "minecraft", "Getting Minecraft session…"},
    {SignInPhase::Profile, "profile", "Loading Minecraft profile…"},
    {SignInPhase::Saving, "saving", "Saving sign-in…"},
    {SignInPhase::SigningOut, "signing_out", "Signing out…"},
};
const PhaseRow& row_of(SignInPhase phase) {
    for (const auto& row : phases)
        if (row.phase == phase) return row;
    return phases[0];
}

AccountStatus status_from_read(const base::Result<std::optional<Secrets>>& read) {
    if (!read) {
        const auto& error = read.error();
        return {std::nullopt, error.message(),
                error.kind() == base::ErrorKind::SignInExpired ? StatusKind::SignInAgain : StatusKind::CouldNotCheck};
    }
    return account_status(*read, unix_now());
}
}  // namespace

SignInPhase phase_from_code(std::uint8_t code) {
    for (const auto& row : phases)
        if (static_cast<std::uint8_t>(row.phase) == code) return row.phase;
    return SignInPhase::Queued;
}
std::string_view phase_name(SignInPhase phase) { return row_of(phase).name; }
std::string_view phase_text(SignInPhase phase) { return row_of(phase).text; }

std::optional<Secrets> parse_secrets(std::string_view text) {
    auto decoded = json::decode_text<Secrets>(text);
    if (!decoded) return std::nullopt;
    return std::move(*decoded);
}

base::Result<std::optional<Secrets>> read_secrets(SecretStore& store, std::string_view key) {
    auto text = store.get(key);
    if (!text) return base::fail(std::string(keychain_unreadable_text));
    if (!*text) return std::optional<Secrets>{};
    auto secrets = parse_secrets(**text);
    // Text that is present but does not parse gets its own kind, which status_from_read turns into
    // SignInAgain instead of CouldNotCheck.
    if (!secrets) return base::fail(base::ErrorKind::SignInExpired, std::string(saved_sign_in_unreadable_text));
    return secrets;
}

// Gives none both for a failed read and for an absent value; callers that must tell them apart
// need read_secrets.
std::optional<Secrets> saved_secrets(SecretStore& store, std::string_view key) {
    auto read = read_secrets(store, key);
    return read ? *read : std::nullopt;
}

AccountStatus read_saved_sign_in(SecretStore& store, std::string_view uuid, const LockClock& clock) {
    auto held = session_lock(store, std::chrono::duration_cast<std::chrono::milliseconds>(status_wait), clock);
    if (!held) return {std::nullopt, held.error().message(), StatusKind::CouldNotCheck};
    // The inner scope below moves the lock into a local that ends at once, so other operations
    // need not wait while the status is worked out.
    auto read = read_secrets(store, uuid);
    { auto release = std::move(*held); }
    return status_from_read(read);
}

AccountStatus read_saved_sign_in_with_progress(SecretStore& store, std::string_view uuid,
                                               const std::function<void(SignInPhase)>& progress,
                                               const LockClock& clock) {
    if (progress) progress(SignInPhase::Queued);
    auto held = session_lock(store, std::nullopt, clock);
    if (!held) return {std::nullopt, held.error().message(), StatusKind::CouldNotCheck};
    if (progress) progress(SignInPhase::Keychain);
    auto read = read_secrets(store, uuid);
    { auto release = std::move(*held); }
    return status_from_read(read);
}

// ---- Accounts with their secrets ----

base::Result<void> add_account(Accounts& accounts, SecretStore& store, const Account& account,
                                   const Secrets& secrets) {
    // The session lock is not taken here, unlike in add_account_locked. If the store refuses the
    // secrets, the account is not put in the list.
    TORVANE_TRY(store.set(account.uuid, secrets_to_json(secrets)));
    put_account(accounts, account);
    return {};
}

base::Result<void> add_account_locked(Accounts& accounts, SecretStore& store, const Account& account,
                                          const Secrets& secrets) {
    TORVANE_TRY_ASSIGN(auto held, session_lock(store, std::nullopt));
    return add_account(accounts, store, account, secrets);
}

base::Result<void> remove_account(Accounts& accounts, SecretStore& store, std::string_view uuid) {
    // The mutex is not recursive, so a caller that already holds the session lock must call
    // remove_account_held instead.
    TORVANE_TRY_ASSIGN(auto held, session_lock(store, std::nullopt));
    return remove_account_held(accounts, store, uuid);
}

base::Result<void> remove_account_held(Accounts& accounts, SecretStore& store, std::string_view uuid) {
    TORVANE_TRY(store.remove(uuid));
    drop_account(accounts.accounts, uuid);
    if (accounts.selected == uuid) accounts.selected.reset();
    return {};
}

// ---- Choosing the store ----

StoreChoice choose_secret_store(bool no_keychain, CredentialBackend* system, fs::path lock_file, StoreMutex& mutex) {
    if (no_keychain) return {std::make_unique<MemorySecretStore>(), std::string(no_keychain_text)};
    if (!system) return {std::make_unique<MemorySecretStore>(), "no credential store on this system"};
    auto store = std::make_unique<SystemSecretStore>(*system, std::move(lock_file), mutex);
    // Only a failure counts: an absent "probe" entry is a successful read and selects the system
    // store.
    auto probe = store->get("probe");
    if (!probe) return {std::make_unique<MemorySecretStore>(), probe.error().message()};
    return {std::move(store), std::nullopt};
}

std::optional<std::string> keychain_warning(const StoreChoice& choice) {
    if (choice.store->keeps_across_runs()) return std::nullopt;
    if (!choice.probe_failure) return std::string(memory_store_warning);
    return fmt::format("{} The keychain said: {}", memory_store_warning, *choice.probe_failure);
}

}  // namespace account
