// The Tailscale access token: kept in the system's credential store (or the
// run's memory store), never in a file, and sent only by the API client.
#include "account/secret_store.hpp"
#include "base/unicode.hpp"
#include "tailscale/tailscale.hpp"

namespace tailscale {

base::Result<std::optional<std::string>> save_api_token(account::SecretStore& store, std::string_view pasted) {
    const std::string_view token = base::unicode::trim(pasted);
    TORVANE_TRY(store.set(token_key, token));
    if (store.keeps_across_runs()) return std::optional<std::string>{};
    return std::optional<std::string>{std::string(token_kept_for_run_text)};
}

std::optional<std::string> read_api_token(account::SecretStore& store) {
    auto token = store.get(token_key);
    if (!token) return std::nullopt;
    return std::move(*token);
}

std::string forget_api_token(account::SecretStore& store) {
    (void)store.remove(token_key);
    return std::string(token_forgotten_text);
}

std::optional<std::string> ApiTokenSlot::after_status_check(account::SecretStore& store) {
    std::lock_guard lock(mutex_);
    if (!settled_) {
        token_ = read_api_token(store);
        settled_ = true;
    }
    return token_;
}

base::Result<std::optional<std::string>> ApiTokenSlot::save(account::SecretStore& store, std::string_view pasted) {
    std::lock_guard lock(mutex_);
    // A failed store write is reported, yet the token still serves this run.
    token_ = std::string(base::unicode::trim(pasted));
    settled_ = true;
    return save_api_token(store, *token_);
}

std::string ApiTokenSlot::forget(account::SecretStore& store) {
    std::lock_guard lock(mutex_);
    token_.reset();
    settled_ = true;
    return forget_api_token(store);
}

std::optional<std::string> ApiTokenSlot::token() const {
    std::lock_guard lock(mutex_);
    return token_;
}

}  // namespace tailscale
