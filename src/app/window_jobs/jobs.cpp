#include <vector>

#include "account_service/account_service.hpp"
#include "game_builds/installed_builds.hpp"
#include "runtime_slot/runtime_slot.hpp"
#include "window_jobs/release_jobs.hpp"
#include "window_jobs/window_jobs.hpp"

namespace window_jobs {
namespace {

std::string tag_of(const json::Value& request) {
    const auto* tag = request.find("tag");
    return tag && tag->as_string() ? std::string(tag->as_string()->view()) : std::string();
}

// A build removed as `versions remove` removes it: refused while it runs.
void remove_version(const Context& context, const json::Value& request, const Post& post) {
    const auto tag = tag_of(request);
    auto removed = game_builds::remove_game_version(context.folders, tag,
                                                runtime_slot::build_removal(context.folders.launcher_home()));
    post(shell_messages::VersionRemoved{tag, removed ? std::nullopt : std::optional(removed.error().message())});
}

shell_messages::JobMessage remove_version_failed(const json::Value& request, std::string sentence) {
    return shell_messages::VersionRemoved{tag_of(request), std::move(sentence)};
}

constexpr Job remove = {"remove-version", remove_version, remove_version_failed};

// A new Microsoft account through the device code, as `account sign-in` signs
// in: the code goes to the window at once, the end when the player approved
// or the code ran out. A window that has gone stops nothing: the sign-in is
// the player's, and ends by itself with the code's life.
void sign_in(const Context& context, const json::Value&, const Post& post) {
    auto signed_in = account_service::sign_in(account_service::Context{context.folders}, std::nullopt,
                                              [&](const account::DeviceCode& code, const account::Account*) {
                                                  post(shell_messages::SignInCode{code.user_code, code.verification_uri});
                                              });
    if (signed_in) post(shell_messages::SignInEnded{signed_in->account.name, std::nullopt});
    else post(shell_messages::SignInEnded{std::nullopt, signed_in.error().message()});
}

shell_messages::JobMessage sign_in_failed(const json::Value&, std::string sentence) {
    return shell_messages::SignInEnded{std::nullopt, std::move(sentence)};
}

constexpr Job sign_in_job = {"sign-in", sign_in, sign_in_failed};

}  // namespace

std::span<const Job> jobs() {
    static const auto table = [] {
        std::vector<Job> all{remove, sign_in_job};
        for (const auto& job : release_jobs()) all.push_back(job);
        return all;
    }();
    return table;
}

}  // namespace window_jobs
