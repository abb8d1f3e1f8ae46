// Sharing this computer through Tailscale: the local status, whether an
// access token is saved, the invitations and access rules through Tailscale's
// API, and the changes the sharing panel makes. They answer on the sharing
// channel. The token stays on this side: read from the credential store into
// the run's token slot, sent only through the API client, never posted.
#include <optional>
#include <stdexcept>
#include <string>

#include "account/secret_store.hpp"
#include "http_agent/http_agent.hpp"
#include "i18n/i18n.hpp"
#include "json/codec.hpp"
#include "settings/settings.hpp"
#include "shell_messages/server_requests.hpp"
#include "tailscale/tailscale.hpp"
#include "window_jobs/sharing_jobs.hpp"
#include "window_jobs/request_of.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;

std::string no_token() { return std::string(i18n::translate("Save a Tailscale access token first.")); }

sm::TailscaleStatus status_message(const tailscale::Status& status) {
    sm::TailscaleStatus message;
    std::visit(
        [&]<class S>(const S& s) {
            if constexpr (std::is_same_v<S, tailscale::NotInstalled>) {
                message.state = sm::TailscaleState::NotInstalled;
            } else if constexpr (std::is_same_v<S, tailscale::NotRunning>) {
                message.state = sm::TailscaleState::NotRunning;
                message.reason = s.reason;
            } else if constexpr (std::is_same_v<S, tailscale::SignInNeeded>) {
                message.state = sm::TailscaleState::SignInNeeded;
                message.auth_url = s.auth_url;
            } else {
                message.state = sm::TailscaleState::Connected;
                const auto& d = s.device;
                message.device = sm::TailscaleDevice{d.id, d.host_name, d.dns_name, d.ips, d.tailnet, d.magic_dns};
            }
        },
        status);
    return message;
}

sm::AccessRules rules_of(tailscale::AclState state) {
    switch (state) {
        case tailscale::AclState::Default: return sm::AccessRules::Defaults;
        case tailscale::AclState::Limited: return sm::AccessRules::FriendsKept;
        case tailscale::AclState::Own: break;
    }
    return sm::AccessRules::Own;
}

sm::Invitation invitation_message(const tailscale::DeviceInvite& invite) {
    return {invite.id, invite.invite_url, invite.email, invite.created, invite.accepted, invite.accepted_by};
}

// The API with the run's token, through the settings' proxy.
struct Web {
    http_agent::Session session;
    tailscale::Api api;
    Web(const Context& context, const std::string& token)
        : session([folders = &context.folders] { return settings::load_settings(*folders).proxy; }),
          api(token, &session) {}
};

std::optional<std::string> token_of(const Context& context) {
    return context.tailscale_token ? context.tailscale_token->token() : std::nullopt;
}

void check(const Context& context, const sm::TailscaleCheck& job, const Post& post) {
    if (!post(status_message(tailscale::tailscale_status()))) return;
    if (!job.read_token || !context.tailscale_token) return;
    // A failed read of the store counts as no token, never as an error.
    const auto token = context.tailscale_token->after_status_check(account::secret_store(context.folders));
    post(sm::TailscaleApiKey{token.has_value()});
}

sm::SharingMessage check_failed(const json::Value&, std::string) { return sm::TailscaleStatus{}; }

// The invitations, then the rules: a failure of the first still reads the second.
void refresh(const Context& context, const sm::TailscaleRefresh& job, const Post& post) {
    const auto token = token_of(context);
    if (!token) {
        if (post(sm::TailscaleDevices{{}, no_token()})) post(sm::TailscaleAccess{std::nullopt, no_token()});
        return;
    }
    Web web(context, *token);
    sm::TailscaleDevices devices;
    if (auto listed = tailscale::list_device_invites(web.api, job.device)) {
        for (const auto& invite : *listed) devices.invitations.push_back(invitation_message(invite));
    } else {
        devices.error = listed.error().message();
    }
    if (!post(devices)) return;
    sm::TailscaleAccess access;
    if (auto rules = tailscale::read_access_controls(web.api)) {
        access.policy = rules->body;
        access.etag = rules->etag;
        if (job.address && job.port) {
            const auto state = tailscale::acl_state(rules->body, *job.address, *job.port);
            access.state = rules_of(state);
            if (state == tailscale::AclState::Own) access.snippet = tailscale::manual_share_rule(*job.address, *job.port);
        }
    } else {
        access.error = rules.error().message();
    }
    post(access);
}

sm::SharingMessage refresh_failed(const json::Value&, std::string sentence) {
    return sm::TailscaleAccess{std::nullopt, std::move(sentence)};
}

void invite(const Context& context, sm::TailscaleInvite job, const Post& post) {
    const auto token = token_of(context);
    if (!token) {
        post(sm::InvitationMade{std::nullopt, no_token()});
        return;
    }
    Web web(context, *token);
    // An empty e-mail field asks for an invitation without an address.
    if (job.email && job.email->empty()) job.email.reset();
    auto made = tailscale::create_device_invite(web.api, job.device, job.email);
    if (made) post(sm::InvitationMade{invitation_message(*made), std::nullopt});
    else post(sm::InvitationMade{std::nullopt, made.error().message()});
}

sm::SharingMessage invite_failed(const json::Value&, std::string sentence) {
    return sm::InvitationMade{std::nullopt, std::move(sentence)};
}

void withdraw(const Context& context, const sm::TailscaleWithdraw& job, const Post& post) {
    const auto token = token_of(context);
    if (!token) {
        post(sm::InvitationDone{true, no_token()});
        return;
    }
    Web web(context, *token);
    if (auto revoked = tailscale::revoke_device_invite(web.api, job.invite); !revoked) {
        post(sm::InvitationDone{true, revoked.error().message()});
        return;
    }
    post(sm::InvitationDone{false, std::string(i18n::translate("Withdrawn: that friend can't reach this computer any more."))});
}

// The rules the panel read, changed for the shared server, checked by
// Tailscale and written only when the check passed, with the ETag of that
// read: a change made elsewhere since is refused, never overwritten.
void change_access(const Context& context, const sm::TailscaleAccessChange& job, const Post& post) {
    const auto token = token_of(context);
    if (!token) {
        post(sm::InvitationDone{true, no_token()});
        return;
    }
    if (!job.policy) {
        post(sm::InvitationDone{true, "the access controls were not read first"});
        return;
    }
    Web web(context, *token);
    const std::string success(i18n::translate(job.limit ? "Done: friends you share this computer with reach only the "
                                                          "Minecraft server."
                                                        : "Tailscale's default access controls are back."));
    const auto changed = job.limit ? tailscale::limit_to_minecraft(*job.policy, job.address, job.port)
                                   : tailscale::remove_limit(*job.policy, job.address, job.port);
    // Nothing to change: the rules already are as asked.
    if (!changed) {
        post(sm::InvitationDone{false, success});
        return;
    }
    auto done = tailscale::change_access_controls(web.api, *changed, job.etag, success);
    if (done) post(sm::InvitationDone{false, std::move(*done)});
    else post(sm::InvitationDone{true, done.error().message()});
}

sm::SharingMessage change_failed(const json::Value&, std::string sentence) {
    return sm::InvitationDone{true, std::move(sentence)};
}

// The pasted token kept for this run and in the credential store; a failed
// store write says why, and the token still serves this run.
void save_token(const Context& context, const sm::TailscaleTokenSave& job, const Post& post) {
    if (!context.tailscale_token) {
        post(sm::TailscaleApiKey{false, "this window keeps no Tailscale token", true});
        return;
    }
    auto& store = account::secret_store(context.folders);
    auto saved = context.tailscale_token->save(store, job.token);
    if (saved) {
        // The run-only notice is the one text a save answers with.
        if (*saved) *saved = std::string(i18n::translate(tailscale::token_kept_for_run_text));
        post(sm::TailscaleApiKey{true, std::move(*saved), false});
        return;
    }
    post(sm::TailscaleApiKey{context.tailscale_token->token().has_value(), saved.error().message(), true});
}

sm::SharingMessage token_failed(const json::Value&, std::string sentence) {
    return sm::TailscaleApiKey{false, std::move(sentence), true};
}

void forget_token(const Context& context, const json::Value&, const Post& post) {
    if (!context.tailscale_token) return;
    auto& store = account::secret_store(context.folders);
    post(sm::TailscaleApiKey{false, std::string(i18n::translate(context.tailscale_token->forget(store))), false});
}

}  // namespace

std::span<const Job> sharing_jobs() {
    static const std::vector<Job> table = {
        typed_job<sm::TailscaleCheck, check>(check_failed),
        typed_job<sm::TailscaleRefresh, refresh>(refresh_failed),
        typed_job<sm::TailscaleInvite, invite>(invite_failed),
        typed_job<sm::TailscaleWithdraw, withdraw>(change_failed),
        typed_job<sm::TailscaleAccessChange, change_access>(change_failed),
        typed_job<sm::TailscaleTokenSave, save_token>(token_failed),
        {sm::TailscaleTokenForget::job, forget_token, nullptr, nullptr, nullptr, token_failed},
    };
    return table;
}

}  // namespace window_jobs
