#include <mutex>

#include "account/secret_store.hpp"
#include "backend/backend.hpp"
#include "platform/environment.hpp"

namespace account {
namespace {

const StoreChoice& choice_of_run(const backend::Folders& folders) {
    // Chosen once: a store that becomes usable later is picked up at the next start.
    static StoreMutex mutex;
    static const StoreChoice choice =
        choose_secret_store(platform::env::text_if_set("TORVANE_NO_KEYCHAIN").has_value(), &secret_service_backend(),
                            folders.launcher_home() / lock_file_name, mutex);
    return choice;
}

}  // namespace

SecretStore& secret_store(const backend::Folders& folders) { return *choice_of_run(folders).store; }

std::optional<std::string> keychain_warning(const backend::Folders& folders) {
    return keychain_warning(choice_of_run(folders));
}

}  // namespace account
