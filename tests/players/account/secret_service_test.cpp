// The credential back end against a real Secret Service. One test: libsecret
// keeps its connection to the first session bus for the whole process.
#include <gtest/gtest.h>

#include "account/account.hpp"
#include "run_context/folders.hpp"
#include "support/keyring.hpp"

using namespace account;

TEST(SecretService, PiecesAreEntriesThatOtherClientsSee) {
    support::KeyringSession keyring;
    auto inside = keyring.enter();
    auto& backend = secret_service_backend();
    StoreMutex mutex;
    SystemSecretStore store(backend, keyring.home() / "account-session.lock", mutex);

    EXPECT_EQ(store.get("probe").value(), std::nullopt);

    // The store of a run is chosen for each launcher root: a process handed a
    // second root locks that root's file, not the first one's.
    for (const auto* root : {"first", "second"}) {
        const run_context::Folders folders(nullptr, {keyring.home() / root, keyring.home() / "game"});
        auto& of_root = secret_store(folders);
        EXPECT_EQ(&of_root, &secret_store(folders));
        EXPECT_TRUE(of_root.keeps_across_runs());
        EXPECT_EQ(of_root.lock_file(), folders.launcher_home() / lock_file_name);
    }
    const std::string value = std::string(1000, 'a') + "b";
    ASSERT_TRUE(store.set("k", value));
    EXPECT_EQ(store.get("k").value(), value);
    auto piece = keyring.secret_tool({"lookup", "service", std::string(credential_service), "account", "k.1"});
    EXPECT_EQ(piece.exit_code, 0) << piece.err;
    EXPECT_EQ(piece.out, "b");

    ASSERT_TRUE(store.set("k", "short"));
    EXPECT_EQ(keyring.secret_tool({"lookup", "service", std::string(credential_service), "account", "k.1"}).exit_code, 1);
    ASSERT_TRUE(store.remove("k"));
    EXPECT_EQ(store.get("k").value(), std::nullopt);
    EXPECT_EQ(backend.remove("k").value(), false);

    // A locked keyring is reported and never unlocked (a prompt would hang a command).
    ASSERT_TRUE(backend.write("k", "v"));
    keyring.lock();
    auto read = backend.read("k");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().message(), "Couldn't access platform secure storage: the keyring is locked");
    auto written = backend.write("j", "v");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().message(), "Couldn't access platform secure storage: Cannot create an item in a locked collection");
}
