#include <map>
#include <mutex>

#include "account/secret_store.hpp"
#include "platform/environment.hpp"
#include "run_context/folders.hpp"

namespace account {
namespace {

const StoreChoice& choice_of_run(const run_context::Folders& folders) {
    // Chosen once for each launcher root this process serves, so a long-lived
    // process that is handed another root (a moved data folder, tests) locks
    // that root's file; a store that becomes usable later is picked up at the
    // next start. One in-process mutex: every root's store reaches the same keychain.
    static StoreMutex mutex;
    static std::mutex choosing;
    static std::map<std::filesystem::path, StoreChoice> choices;
    const auto lock_file = folders.launcher_home() / lock_file_name;
    std::lock_guard guard(choosing);
    auto found = choices.find(lock_file);
    if (found == choices.end())
        found = choices
                    .emplace(lock_file, choose_secret_store(platform::env::text_if_set("TORVANE_NO_KEYCHAIN").has_value(),
                                                            &secret_service_backend(), lock_file, mutex))
                    .first;
    return found->second;
}

}  // namespace

SecretStore& secret_store(const run_context::Folders& folders) { return *choice_of_run(folders).store; }

std::optional<std::string> keychain_warning(const run_context::Folders& folders) {
    return keychain_warning(choice_of_run(folders));
}

}  // namespace account
