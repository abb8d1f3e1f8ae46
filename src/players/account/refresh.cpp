#include "account/refresh.hpp"

#include <algorithm>

#include "account/file.hpp"
#include "account/session_files.hpp"
#include "base/unicode.hpp"
#include "json/codec.hpp"

namespace account {
namespace {

AccountStatus status_of_failure(const base::Error& error) {
    const auto kind =
        error.kind() == base::ErrorKind::SignInExpired ? StatusKind::SignInAgain : StatusKind::CouldNotCheck;
    return {std::nullopt, error.message(), kind};
}

AccountStatus not_signed_in_status() {
    return {std::nullopt, std::string(sign_in_again_text), StatusKind::SignInAgain};
}

void report(const PhaseReport& progress, SignInPhase phase) {
    if (progress) progress(phase);
}

bool same_look(const Account& a, const Account& b) { return a.name == b.name && a.skin == b.skin && a.cape == b.cape; }

}  // namespace

AccountStatus refresh_saved_sign_in(const AccountContext& context, std::string_view uuid,
                                    const PhaseReport& progress) {
    report(progress, SignInPhase::Queued);
    auto held = session_lock(context.store, std::nullopt);
    if (!held) return status_of_failure(held.error());
    report(progress, SignInPhase::Keychain);
    auto read = read_secrets(context.store, uuid);
    if (!read) return status_of_failure(read.error());
    if (!*read) return not_signed_in_status();
    const auto old_text = secrets_to_json(**read);

    auto renewal = renew_tokens(context.services, context.client_id, uuid, std::move(**read), true, progress);
    AccountStatus status = account_status(renewal.secrets, context.services.clock.unix_now());
    if (renewal.failed()) {
        status.text = *renewal.failure;
        if (!renewal.secrets.sign_in_required) status.kind = StatusKind::CouldNotCheck;
    } else if (renewal.account) {
        // Changed as the file is now, so accounts added meanwhile are kept.
        const auto differs = [&](const Accounts& accounts) {
            return std::any_of(accounts.accounts.begin(), accounts.accounts.end(), [&](const Account& a) {
                return a.uuid == renewal.account->uuid && !same_look(a, *renewal.account);
            });
        };
        if (differs(load_accounts(context.folders)))
            (void)change_accounts(context.folders, [&](Accounts& accounts) -> base::Result<void> {
                update_account(accounts, *renewal.account);
                return {};
            });
    }
    const auto new_text = secrets_to_json(renewal.secrets);
    if (new_text != old_text) {
        report(progress, SignInPhase::Saving);
        if (!context.store.set(uuid, new_text)) {
            status.text = std::string(renewed_not_saved_text);
            status.kind = StatusKind::CouldNotCheck;
        }
    }
    return status;
}

base::Result<AccountStatus> refresh_account(const AccountContext& context, std::string_view query,
                                                const PhaseReport& progress) {
    std::string uuid;
    {
        const auto accounts = load_accounts(context.folders);
        const auto* account = find_account(accounts, query);
        if (!account) return base::fail(std::string(not_signed_in_text));
        uuid = account->uuid;
    }
    return refresh_saved_sign_in(context, uuid, progress);
}

base::Result<AccountStatus> refresh_account_quietly(const AccountContext& context, std::string_view query) {
    return refresh_account(context, query, {});
}

std::variant<std::filesystem::path, AccountStatus> create_account_session_file(const AccountContext& context,
                                                                               const std::filesystem::path& folder,
                                                                               std::string_view query) {
    std::optional<Account> account;
    {
        const auto accounts = load_accounts(context.folders);
        if (const auto* found = find_account(accounts, query)) account = *found;
    }
    if (!account) return not_signed_in_status();
    auto status = refresh_saved_sign_in(context, account->uuid, {});
    if (status.kind != StatusKind::Ready) return status;
    auto held = session_lock(context.store, std::nullopt);
    if (!held) return status_of_failure(held.error());
    auto read = read_secrets(context.store, account->uuid);
    if (!read) return status_of_failure(read.error());
    if (!*read) return not_signed_in_status();
    auto file = create_session_file(folder, *account, **read);
    if (!file) return status_of_failure(file.error());
    return std::move(*file);
}

base::Result<void> join_session_server(const AccountContext& context, std::string_view query,
                                           std::string_view server_id) {
    std::optional<Account> account;
    {
        const auto accounts = load_accounts(context.folders);
        if (const auto* found = find_account(accounts, query)) account = *found;
    }
    if (!account) return base::fail(std::string(no_minecraft_account_text));
    auto status = refresh_saved_sign_in(context, account->uuid, {});
    if (status.kind != StatusKind::Ready) return base::fail(std::move(status.text));
    std::optional<Secrets> secrets;
    {
        TORVANE_TRY_ASSIGN(auto held, session_lock(context.store, std::nullopt));
        TORVANE_TRY_ASSIGN(secrets, read_secrets(context.store, account->uuid));
    }
    if (!secrets) return base::fail(std::string(no_minecraft_account_text));

    json::Value body = json::Object{
        {"accessToken", secrets->minecraft_token}, {"selectedProfile", account->uuid}, {"serverId", server_id}};
    const auto url = std::string(endpoints::mojang_session) + std::string(join_path);
    TORVANE_TRY_ASSIGN(auto reply, send_sign_in_request(sign_in_request(context.services.web, "POST", url),
                                                        std::move(body), session_server_name));
    if (reply.status >= 200 && reply.status <= 299) return {};
    if (reply.status == 403) return base::fail("Mojang could not confirm your account. Sign in again and retry.");
    return base::fail("Mojang's session server is not answering. Try again later.");
}

std::optional<std::string> stats_page_url(std::string_view address) {
    auto rest = base::unicode::trim(address);
    while (rest.ends_with('/')) rest.remove_suffix(1);
    if (rest.size() > 7 && rest.starts_with("https://")) return std::string(rest) + "/stats";
    return std::nullopt;
}

}  // namespace account
