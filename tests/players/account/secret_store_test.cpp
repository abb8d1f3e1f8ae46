/*
 * Drives the secret store over an in-memory keychain whose reads, writes and removals can be made
 * to fail. Values go in as pieces of at most 1000 bytes, and the tests look at the raw entries as
 * well as at what the store reads back. The later tests build on that: statuses worked out from
 * saved secrets, the lock that keeps account operations apart, and the account list changing
 * together with its secrets. Waiting is tested with clocks that move only when the code sleeps, so
 * no test waits in real time.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "account/account.hpp"
#include "fake_credentials.hpp"
#include "support/scoped.hpp"

using namespace account;
using support::FakeCredentials;

namespace {
// The store works on the fake and the mutex beside it, so they are declared first and outlive it.
// Tests change the fake directly to create damage or failures that the store then meets.
struct Fixture {
    support::TempDir dir;
    FakeCredentials fake;
    StoreMutex mutex;
    SystemSecretStore store{fake, dir / "account-session.lock", mutex};
};
// Lists the raw entries as name=bytes, each followed by a space, so one string comparison also
// catches entries that should not be there.
std::string keys(const FakeCredentials& fake) {
    std::string out;
    for (const auto& [name, value] : fake.entries) out += name + "=" + std::to_string(value.size()) + " ";
    return out;
}
}  // namespace

// The limit counts bytes, but a cut never splits a UTF-8 character, so a piece may be shorter than
// 1000 bytes.
TEST(SecretStore, ValuesAreCutIntoPiecesAtCharacterBoundaries) {
    struct Case {
        std::string value;
        std::string entries;  // name=bytes, in name order
    };
    const std::string e_acute = "\xc3\xa9";
    // An empty value still makes one entry of 0 bytes, which keeps it apart from a value that was
    // never stored. In the last case 300 characters of 4 bytes are 1200 bytes: 250 of them fill
    // the first piece and 50 make the 200 bytes of the second.
    const Case cases[] = {
        {"", "k=0 "},
        {std::string(1000, 'a'), "k=1000 "},
        {std::string(1001, 'a'), "k=1000 k.1=1 "},
        // A two-byte character at bytes 999 and 1000 goes whole into the next piece.
        {std::string(999, 'a') + e_acute, "k=999 k.1=2 "},
        {std::string(2500, 'a'), "k=1000 k.1=1000 k.2=500 "},
        // Four-byte characters: 250 of them fill a piece, and the entry stays inside the UTF-16 limit.
        {[] { std::string s; for (int i = 0; i < 300; ++i) s += "\xf0\x9f\x98\x80"; return s; }(), "k=1000 k.1=200 "},
    };
    for (const auto& c : cases) {
        Fixture f;
        ASSERT_TRUE(f.store.set("k", c.value));
        EXPECT_EQ(keys(f.fake), c.entries) << c.value.size();
        EXPECT_EQ(f.store.get("k").value(), c.value);
    }
}

TEST(SecretStore, RewritingShorterRemovesLeftoverPieces) {
    Fixture f;
    ASSERT_TRUE(f.store.set("k", std::string(2500, 'a')));
    ASSERT_TRUE(f.store.set("k", "short"));
    // The entries hold nothing but the value's bytes, with no count of pieces. A leftover k.1
    // would be taken for part of the new value, so it has to go.
    EXPECT_EQ(keys(f.fake), "k=5 ");
    // A first entry that is missing means nothing is stored, whatever follows it.
    f.fake.entries["j.1"] = "orphan";
    EXPECT_EQ(f.store.get("j").value(), std::nullopt);
    // Removal also goes by the first entry: with j missing there is nothing to remove, the call
    // succeeds and the orphan stays.
    EXPECT_TRUE(f.store.remove("j"));
    EXPECT_TRUE(f.fake.entries.contains("j.1"));
    EXPECT_TRUE(f.store.remove("k"));
    // Removing twice succeeds, so callers need not check first whether anything is stored.
    EXPECT_TRUE(f.store.remove("k"));
    EXPECT_EQ(keys(f.fake), "j.1=6 ");
}

// A change that fails half-way is undone piece by piece, so a reader gets the old value and not a
// mix of both.
TEST(SecretStore, FailedWritesRestoreTheOldValue) {
    {
        Fixture f;
        ASSERT_TRUE(f.store.set("k", "old value"));
        // The number is the error code the fake fails with. The 1500 bytes need two pieces: k is
        // already overwritten with 1000 new bytes when k.1 is refused, so k must be written back.
        f.fake.failing_writes["k.1"] = 5;
        auto failed = f.store.set("k", std::string(1500, 'n'));
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().message(), "Platform secure storage failure: write refused");
        EXPECT_EQ(f.store.get("k").value(), "old value");
        EXPECT_EQ(keys(f.fake), "k=9 ");
    }
    {
        Fixture f;
        ASSERT_TRUE(f.store.set("k", std::string(2500, 'o')));
        // The new value needs one piece, so k.1 and k.2 have to go. Refusing the removal of k.2
        // makes the call fail after k was overwritten.
        f.fake.failing_removes.insert("k.2");
        auto failed = f.store.set("k", "new");
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().message(), "Platform secure storage failure: remove refused");
        // Every piece was written back; the one that could not go stays as it was.
        EXPECT_EQ(f.store.get("k").value(), std::string(2500, 'o'));
    }
    {
        Fixture f;
        // This one code has a text of its own, in place of the general failure message.
        f.fake.failing_writes["k"] = store_full_code;
        auto full = f.store.set("k", "v");
        ASSERT_FALSE(full);
        EXPECT_EQ(full.error().message(), store_full_text);
    }
}

TEST(SecretStore, ChoiceAndWarning) {
    support::TempDir dir;
    FakeCredentials fake;
    StoreMutex mutex;
    // Forcing wins even though the fake keychain would answer.
    auto forced = choose_secret_store(true, &fake, dir / "lock", mutex);
    EXPECT_FALSE(forced.store->keeps_across_runs());
    EXPECT_EQ(keychain_warning(forced).value(),
              "No keychain available: you are signed in until the launcher closes, then you will have to sign in "
              "again. The keychain said: TORVANE_NO_KEYCHAIN is set.");

    auto system = choose_secret_store(false, &fake, dir / "lock", mutex);
    EXPECT_TRUE(system.store->keeps_across_runs());
    EXPECT_EQ(keychain_warning(system), std::nullopt);

    fake.reads_fail = true;
    // A keychain that cannot be read leads to a store that has no lock file, and the warning ends
    // with the keychain's own error.
    auto unreachable = choose_secret_store(false, &fake, dir / "lock", mutex);
    EXPECT_FALSE(unreachable.store->lock_file());
    EXPECT_TRUE(keychain_warning(unreachable)->ends_with("The keychain said: Couldn't access platform secure storage: locked"));
}

TEST(SavedSignIn, StatusesFromTheStore) {
    Fixture f;
    // The real clock, because read_saved_sign_in is given no time here. The margins are wide
    // enough for a slow run: 7200 s is well beyond the hour that counts as due, and 60 s well
    // within it.
    const auto now = unix_now();
    ASSERT_TRUE(f.store.set("ready", secrets_to_json({"r", false, "m", now + 7200, std::nullopt})));
    ASSERT_TRUE(f.store.set("stale", secrets_to_json({"r", false, "m", now + 60, std::nullopt})));
    // The flag set to true outweighs a token that is valid for two more hours.
    ASSERT_TRUE(f.store.set("again", secrets_to_json({"r", true, "m", now + 7200, "x"})));
    // Well-formed JSON that lacks required fields counts as unreadable, not as nothing saved.
    ASSERT_TRUE(f.store.set("broken", R"({"refresh_token":"r","minecraft_token":"m"})"));
    struct Case {
        const char* uuid;
        StatusKind kind;
        const char* text;
    };
    const Case cases[] = {
        {"ready", StatusKind::Ready, "Ready for online play"},
        {"stale", StatusKind::NeedsRefresh, "Needs refresh"},
        {"again", StatusKind::SignInAgain, "Sign in again in your browser."},
        {"broken", StatusKind::SignInAgain, "Could not read the saved sign-in. Sign in again."},
        {"none", StatusKind::SignInAgain, "Sign in again in your browser."},
    };
    for (const auto& c : cases) {
        auto status = read_saved_sign_in(f.store, c.uuid);
        EXPECT_EQ(status.kind, c.kind) << c.uuid;
        EXPECT_EQ(status.text, c.text) << c.uuid;
    }
    // Reading a status takes the session lock too, which creates the file.
    EXPECT_TRUE(std::filesystem::exists(f.dir / "account-session.lock"));
    // A keychain failure says nothing about the sign-in itself, so the player is not told to sign
    // in again.
    f.fake.reads_fail = true;
    auto unreadable = read_saved_sign_in(f.store, "ready");
    EXPECT_EQ(unreadable.kind, StatusKind::CouldNotCheck);
    EXPECT_EQ(unreadable.text, "Could not read the keychain. Unlock it and retry.");
}

// The limit itself still counts as due: with now at 1'000'000, an expiry of 1'003'600 needs a
// refresh and 1'003'601 is ready.
TEST(AccountStatus, TheHourBeforeExpiryNeedsARefresh) {
    const std::uint64_t now = 1'000'000;
    EXPECT_EQ(account_status(Secrets{"r", false, "m", now + 3600, {}}, now).text, "Needs refresh");
    EXPECT_EQ(account_status(Secrets{"r", false, "m", now + 3601, {}}, now).text, "Ready for online play");
    EXPECT_EQ(account_status(Secrets{"r", false, "m", now + 3601, {}}, now).expiry, now + 3601);
    EXPECT_EQ(account_status(std::nullopt, now).expiry, std::nullopt);
}

TEST(SessionLock, AnotherHolderOfTheFileMakesALimitedWaitGiveUp) {
    Fixture f;
    // A flock lock belongs to the open file, not to the process, so a second open here stands in
    // for another process.
    int other = ::open((f.dir / "account-session.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    // An injected clock: each sleep moves time on, so the wait ends without waiting.
    auto now = std::chrono::steady_clock::now();
    int sleeps = 0;
    LockClock clock{[&] { return now; }, [&](std::chrono::milliseconds d) { now += d; ++sleeps; }};
    auto busy = read_saved_sign_in(f.store, "u", clock);
    EXPECT_EQ(busy.kind, StatusKind::CouldNotCheck);
    EXPECT_EQ(busy.text, "Another account operation is running. Try again in a moment.");
    // The three-second limit is used up in 60 sleeps of 50 ms.
    EXPECT_EQ(sleeps, 60);
    ::close(other);
    // With the other descriptor closed, the lock is free at once, even with no time to wait. The
    // wait that gave up must not have kept hold of the mutex either.
    EXPECT_TRUE(session_lock(f.store, std::chrono::milliseconds(0), clock));
}

// The window's check waits past the list's three seconds for another
// process's operation, saying so, and then reads the sign-in.
TEST(SessionLock, TheWindowsCheckWaitsForAnotherHolderAndReportsEachStep) {
    Fixture f;
    ASSERT_TRUE(f.store.set("u", secrets_to_json({"r", false, "m", 1, {}})));
    int other = ::open((f.dir / "account-session.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    auto now = std::chrono::steady_clock::now();
    int sleeps = 0;
    std::vector<SignInPhase> steps;
    LockClock clock{[&] { return now; }, [&](std::chrono::milliseconds d) {
                        now += d;
                        // Ten seconds on, the other operation ends.
                        if (++sleeps == 200) ::close(other);
                        // While waiting, only Queued has been reported. Keychain may follow only
                        // once the lock is held, and 200 sleeps of 50 ms make the ten seconds.
                        EXPECT_EQ(steps, std::vector<SignInPhase>{SignInPhase::Queued});
                    }};
    auto status = read_saved_sign_in_with_progress(f.store, "u", [&](SignInPhase p) { steps.push_back(p); }, clock);
    EXPECT_EQ(sleeps, 200);
    EXPECT_EQ(steps, (std::vector<SignInPhase>{SignInPhase::Queued, SignInPhase::Keychain}));
    EXPECT_EQ(status.kind, account_status(Secrets{"r", false, "m", 1, {}}, unix_now()).kind);
    EXPECT_NE(status.kind, StatusKind::CouldNotCheck) << status.text;

    // Unreadable saved secrets still say to sign in again.
    ASSERT_TRUE(f.store.set("u", R"({"refresh_token":"r","minecraft_token":"m"})"));
    // An empty progress callback is allowed.
    status = read_saved_sign_in_with_progress(f.store, "u", {}, clock);
    EXPECT_EQ(status.kind, StatusKind::SignInAgain);
    EXPECT_EQ(status.text, "Could not read the saved sign-in. Sign in again.");
}

// A store without a lock file still keeps its users apart, within the process.
TEST(SessionLock, ThreadsTakeTurnsAndAnUnwoundHolderPoisonsTheStore) {
    MemorySecretStore store;
    EXPECT_EQ(store.lock_file(), std::nullopt);
    {
        auto held = session_lock(store, std::nullopt);
        ASSERT_TRUE(held);
        auto now = std::chrono::steady_clock::now();
        LockClock clock{[&] { return now; }, [&](std::chrono::milliseconds d) { now += d; }};
        // The holder lives in this same scope and will not let go, so the call can end only
        // because the injected sleeps use up the 200 ms.
        auto second = session_lock(store, std::chrono::milliseconds(200), clock);
        ASSERT_FALSE(second);
        EXPECT_EQ(second.error().message(), lock_busy_text);
    }
    try {
        // The lock must be a named variable: it is then still held when the exception unwinds the
        // block, and that is what marks the store. The normal release above did not.
        auto held = session_lock(store, std::nullopt);
        throw std::runtime_error("stopped half-way");
    } catch (const std::runtime_error&) {
    }
    auto poisoned = session_lock(store, std::nullopt);
    ASSERT_FALSE(poisoned);
    EXPECT_EQ(poisoned.error().message(), "Account operation failed. Restart the launcher.");
}

TEST(Accounts, AddingAndRemovingGoTogetherWithTheSecrets) {
    Fixture f;
    Accounts accounts;
    accounts.offline = {"Alex"};
    accounts.offline_selected = "Alex";
    const Account steve{"0123456789abcdef0123456789abcdef", "Steve", {}, {}};
    ASSERT_TRUE(add_account_locked(accounts, f.store, steve, {"r", false, "m", 1, {}}));
    // The same id replaces the entry and its secrets and adds no second account.
    ASSERT_TRUE(add_account(accounts, f.store, Account{steve.uuid, "Steve2", {}, {}}, {"r2", false, "m", 1, {}}));
    ASSERT_EQ(accounts.accounts.size(), 1u);
    EXPECT_EQ(accounts.accounts[0].name, "Steve2");
    EXPECT_EQ(read_secrets(f.store, steve.uuid).value()->refresh_token, "r2");
    // Adding an account also makes it the active player, ahead of the offline one selected before.
    EXPECT_EQ(active_player(accounts), PlayerChoice(Online{steve.uuid}));

    // If the secrets cannot be removed, the account stays listed, so no secrets are left behind
    // without an entry that leads to them.
    f.fake.failing_removes.insert(steve.uuid);
    EXPECT_FALSE(remove_account(accounts, f.store, steve.uuid));
    EXPECT_EQ(accounts.accounts.size(), 1u);
    f.fake.failing_removes.clear();
    ASSERT_TRUE(remove_account(accounts, f.store, steve.uuid));
    EXPECT_TRUE(accounts.accounts.empty());
    EXPECT_TRUE(f.fake.entries.empty());
    // With the online account gone, the choice falls back to the offline name that was kept all
    // along.
    EXPECT_EQ(active_player(accounts), PlayerChoice(Offline{"Alex"}));
}
