#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "account/secret_store.hpp"
#include "account_service/account_service.hpp"
#include "agents/agents.hpp"
#include "build_service/build_service.hpp"
#include "community_links/community_links.hpp"
#include "http_agent/http_agent.hpp"
#include "i18n/i18n.hpp"
#include "job_progress/job_progress.hpp"
#include "private_window/private_window.hpp"
#include "game_builds/installed_builds.hpp"
#include "run_context/launcher_facts.hpp"
#include "runtime_slot/runtime_slot.hpp"
#include "settings/settings.hpp"
#include "shell_messages/account_requests.hpp"
#include "shell_messages/settings_requests.hpp"
#include "shell_messages/version_requests.hpp"
#include "telemetry/telemetry.hpp"
#include "window_jobs/browser_jobs.hpp"
#include "window_jobs/drop_jobs.hpp"
#include "window_jobs/github_jobs.hpp"
#include "window_jobs/home_jobs.hpp"
#include "window_jobs/instance_jobs.hpp"
#include "window_jobs/play_jobs.hpp"
#include "window_jobs/native_jobs.hpp"
#include "window_jobs/pack_jobs.hpp"
#include "window_jobs/prepare_jobs.hpp"
#include "window_jobs/release_jobs.hpp"
#include "window_jobs/request_of.hpp"
#include "window_jobs/server_jobs.hpp"
#include "window_jobs/sharing_jobs.hpp"
#include "window_jobs/export_jobs.hpp"
#include "window_jobs/trash_jobs.hpp"
#include "window_jobs/versions_jobs.hpp"
#include "window_jobs/wardrobe_jobs.hpp"
#include "window_jobs/window_jobs.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;

// A build removed as `versions remove` removes it: refused while it runs.
void remove_version(const Context& context, const sm::RemoveVersion& request, const Post& post) {
    const auto& tag = request.tag;
    auto removed = game_builds::remove_game_version(context.folders, tag,
                                                runtime_slot::build_removal(context.folders.launcher_home()));
    post(shell_messages::VersionRemoved{tag, removed ? std::nullopt : std::optional(removed.error().message())});
}

shell_messages::JobMessage remove_version_failed(const json::Value& request, std::string sentence) {
    return shell_messages::VersionRemoved{request_or_empty<sm::RemoveVersion>(request).tag, std::move(sentence)};
}

constexpr Job remove = typed_job<sm::RemoveVersion, remove_version>(remove_version_failed);

// A new Microsoft account through the device code, as `account sign-in` signs
// in, or a saved one signed in again, numbered by the window's generation:
// the code goes to the window at once, with whether the default browser
// opens private windows (learnt here, off the window's thread), the end when
// the player approved or the code ran out. The window's
// Cancel and its quitting cancel a sign-in still waiting for its code, so
// nothing polls Microsoft for a window that has gone. Each step after the
// player approved goes to the window as it begins.
void sign_in(const Context& context, const sm::SignIn& asked, const Post& post) {
    const auto& again = asked.again;
    const auto generation = asked.generation;
    auto signed_in = account_service::sign_in(
        account_service::Context{context.folders}, again,
        [&](const account::DeviceCode& code, const account::Account*) {
            const bool private_browser = private_window::private_window_browser().has_value();
            post(shell_messages::SignInCode{code.user_code, code.verification_uri, generation, private_browser});
        },
        [&] {
            return (context.window_gone && context.window_gone()) ||
                   (context.sign_ins && context.sign_ins->cancelled(generation));
        },
        [&](account::SignInPhase phase) {
            post(shell_messages::SignInStepped{generation, phase});
        });
    if (signed_in) post(shell_messages::SignInEnded{signed_in->account.name, std::nullopt, generation});
    else post(shell_messages::SignInEnded{std::nullopt, signed_in.error().message(), generation});
}

shell_messages::JobMessage sign_in_failed(const json::Value& request, std::string sentence) {
    const auto generation = request_or_empty<sm::SignIn>(request).generation;
    return shell_messages::SignInEnded{std::nullopt, std::move(sentence), generation};
}

constexpr Job sign_in_job = typed_job<sm::SignIn, sign_in>(sign_in_failed);

// The run's private-window browser looked up, so the sign-in pages read it
// without waiting on the desktop; the answer stays with the program.
void warm_private_browser(const Context&, const json::Value&, const Post&) {
    (void)private_window::private_window_browser();
}

constexpr Job warm_browser_job = {sm::WarmPrivateBrowser::job, warm_private_browser, nullptr};

// The step an account job reports as a sign-out begins ("Signing out…"),
// and as a renewal begins.
constexpr auto signing_out_step = account::SignInPhase::SigningOut;
constexpr auto checking_step = account::SignInPhase::Keychain;

template <typename M>
job_progress::Send<M> post_of(const Post& post) {
    return [&post](M message) { return post(std::move(message)); };
}

// The account signed out as `account sign-out` does (its tokens leave the
// store, it leaves accounts.json).
void sign_out(const Context& context, const sm::SignOut& request, const Post& post) {
    const auto& [key, generation] = request;
    if (!post(shell_messages::AccountCheckStep{key, generation, signing_out_step})) return;
    auto out = account_service::sign_out(account_service::Context{context.folders}, key);
    post(shell_messages::AccountJobEnded{key, generation, out ? std::nullopt : std::optional(out.error().message())});
}

// The account jobs' requests share their key and generation, and so their failure.
template <class Request>
shell_messages::JobMessage account_job_failed(const json::Value& request, std::string sentence) {
    const auto asked = request_or_empty<Request>(request);
    return shell_messages::AccountJobEnded{asked.key, asked.generation, std::move(sentence)};
}

constexpr Job sign_out_job = typed_job<sm::SignOut, sign_out>(account_job_failed<sm::SignOut>);

// The account's saved sign-in renewed as `account refresh` renews it, then
// the state it is in.
void refresh_account(const Context& context, const sm::AccountRefresh& request, const Post& post) {
    const auto& [key, generation] = request;
    if (!post(shell_messages::AccountCheckStep{key, generation, checking_step})) return;
    const auto sink = job_progress::account_step_sink(post_of<shell_messages::AccountCheckStep>(post), key, generation);
    auto status = account_service::refresh(account_service::Context{context.folders}, key, sink);
    if (!status) {
        // No such account any more (another window signed it out): the lists
        // are read again, with nothing to report.
        post(shell_messages::AccountJobEnded{key, generation, std::nullopt});
        return;
    }
    const auto plays = status->kind == account::StatusKind::Ready ? sm::AccountPlay::Ready : sm::AccountPlay::NotReady;
    post(shell_messages::AccountCheckDone{key, generation, std::string(account_service::state_name(status->kind)), plays,
                                          status->text});
}

constexpr Job refresh_job = typed_job<sm::AccountRefresh, refresh_account>(account_job_failed<sm::AccountRefresh>);

// The account's saved sign-in as the credential store holds it, renewed
// first when it needs it and the request allows.
void check_account(const Context& context, const sm::AccountCheck& request, const Post& post) {
    const auto& [key, generation, renew] = request;
    if (!post(shell_messages::AccountCheckStep{key, generation, checking_step})) return;
    // The row says it waits while another account operation holds the lock,
    // then follows the renewal step by step; a window gone stops the telling.
    bool window_there = true;
    const auto sink = job_progress::account_step_sink(
        [&](shell_messages::AccountCheckStep step) { return window_there = window_there && post(std::move(step)); },
        key, generation);
    const auto status = account_service::check(account_service::Context{context.folders}, key, renew, sink);
    if (!window_there) return;
    const auto plays = status.kind == account::StatusKind::Ready ? sm::AccountPlay::Ready : sm::AccountPlay::NotReady;
    post(shell_messages::AccountCheckDone{key, generation, std::string(account_service::state_name(status.kind)), plays,
                                          status.text});
}

constexpr Job check_job = typed_job<sm::AccountCheck, check_account>(account_job_failed<sm::AccountCheck>);

// Once as the window opens: whether this run's sign-ins outlive it.
void keychain_state(const Context& context, const json::Value&, const Post& post) {
    post(shell_messages::KeychainWarning{account_service::keychain_warning(account_service::Context{context.folders})});
}

constexpr Job keychain_job = {sm::KeychainState::job, keychain_state, nullptr};

// Once as the window opens: the installed builds' start-up pass, answered
// only when it found something to say.
void check_versions(const Context& context, const json::Value&, const Post& post) {
    http_agent::Session session([folders = &context.folders] { return settings::load_settings(*folders).proxy; });
    auto notices = build_service::check_installed(context.folders, session);
    if (!notices.empty()) post(shell_messages::VersionsChecked{std::move(notices)});
}

constexpr Job versions_check_job = {sm::CheckInstalledVersions::job, check_versions, nullptr};

// The default skins come from a prepared build's resources: the selected
// build's, else the first installed one's.
std::optional<std::filesystem::path> game_files(const run_context::Folders& folders) {
    const auto installed = game_builds::installed_versions(folders);
    if (installed.empty()) return std::nullopt;
    const auto selected = settings::load_settings(folders).selected;
    const bool kept = selected && std::ranges::find(installed, *selected) != installed.end();
    return folders.prepared_resources(kept ? *selected : installed.front());
}

std::string hex_of(const heads::Head& head) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(head.size() * 2);
    for (auto byte : head) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// One head a job, answered with the source it was asked from, so that the
// heads of other players never wait for an account's download.
sm::PlayerHead head_answer(const account_service::HeadMade& made, std::optional<std::string> source) {
    return {made.id, made.head ? hex_of(*made.head) : std::string(), made.unreachable, std::move(source)};
}

void account_head(const Context& context, sm::AccountHead asked, const Post& post) {
    if (auto made = account_service::account_head(account_service::Context{context.folders}, asked.key,
                                                  game_files(context.folders)))
        post(head_answer(*made, std::move(asked.source)));
}

void offline_head(const Context& context, sm::OfflineHead asked, const Post& post) {
    post(head_answer(account_service::offline_head(account_service::Context{context.folders}, asked.name,
                                                   game_files(context.folders)),
                     std::move(asked.source)));
}

// A head job that faulted keeps the face shown and lets the head be asked for again.
shell_messages::JobMessage account_head_failed(const json::Value& request, std::string) {
    auto asked = request_or_empty<sm::AccountHead>(request);
    return head_answer({asked.key, std::nullopt, false}, std::move(asked.source));
}

shell_messages::JobMessage offline_head_failed(const json::Value& request, std::string) {
    auto asked = request_or_empty<sm::OfflineHead>(request);
    return head_answer({account_service::offline_head_id(asked.name), std::nullopt, false}, std::move(asked.source));
}

constexpr Job account_head_job = typed_job<sm::AccountHead, account_head>(account_head_failed);
constexpr Job offline_head_job = typed_job<sm::OfflineHead, offline_head>(offline_head_failed);

shell_messages::CommunityLinks links_message(const community_links::Links& links) {
    return {links.discord, links.sponsor, links.website, links.official_server, links.official_server_previous};
}

// The links the launcher's repository publishes; a failed fetch gives the
// built-in ones, so the window keeps what it shows.
void fetch_links(const Context& context, const json::Value&, const Post& post) {
    http_agent::Session session([folders = &context.folders] { return settings::load_settings(*folders).proxy; });
    auto links = community_links::fetch_community_links(session);
    if (context.links) context.links->set(links);
    // The official server's poller pings what the links name from now on.
    telemetry::set_status_server_address(links.official_server);
    post(links_message(links));
}

shell_messages::JobMessage fetch_links_failed(const json::Value&, std::string) {
    return links_message(community_links::Links::built_in());
}

constexpr Job links_job = {sm::FetchCommunityLinks::job, fetch_links, fetch_links_failed};

// Once as the window opens: the outbox goes out on a thread of its own, and
// the pollers post each newest count until the window is gone.
void start_telemetry(const Context& context, const json::Value&, const Post& post) {
    const auto telemetry_context =
        telemetry::process_context(context.folders.game_home(), context.folders.launcher_home());
    telemetry::send_outbox_at_start(telemetry_context);
    (void)telemetry::start_live_count_poller(
        telemetry_context, [post](std::optional<std::uint64_t> playing) { return post(shell_messages::LiveCount{playing}); });
    (void)telemetry::start_server_status_poller(
        telemetry_context, telemetry::status_server_address(),
        [post](std::optional<std::uint64_t> online) { return post(shell_messages::OfficialServerPlayers{online}); });
}

constexpr Job telemetry_job = {sm::TelemetryStart::job, start_telemetry, nullptr};

// The settings page's data collection pane: what would be sent, and deleting
// everything (the service may take up to its 10 s limit), off the window's thread.
void collection_view(const Context& context, const json::Value&, const Post& post) {
    auto preview = telemetry::what_would_be_sent(
        telemetry::process_context(context.folders.game_home(), context.folders.launcher_home()));
    post(shell_messages::CollectionAnswered{.header = std::move(preview.header), .json = std::move(preview.json)});
}

void collection_delete(const Context& context, const json::Value&, const Post& post) {
    auto deleted = telemetry::delete_collected_data(
        telemetry::process_context(context.folders.game_home(), context.folders.launcher_home()));
    // Its text, success or failure alike, is what the pane shows.
    post(shell_messages::CollectionAnswered{.deleted = true, .text = deleted ? *deleted : deleted.error().message()});
}

shell_messages::JobMessage collection_view_failed(const json::Value&, std::string sentence) {
    return shell_messages::CollectionAnswered{.text = std::move(sentence)};
}

shell_messages::JobMessage collection_delete_failed(const json::Value&, std::string sentence) {
    return shell_messages::CollectionAnswered{.deleted = true, .text = std::move(sentence)};
}

constexpr Job collection_view_job = {sm::CollectionView::job, collection_view, collection_view_failed};
constexpr Job collection_delete_job = {sm::CollectionDelete::job, collection_delete, collection_delete_failed};

// The settings page's agent tasks, each given a minute like the command
// line's: the add runs the named client's own add command (only one the
// launcher lists for it), the test starts this launcher's MCP server and
// counts its tools.
constexpr auto agent_task_limit = std::chrono::minutes(1);

void agent_add(const Context&, const sm::AgentAdd& request, const Post& post) {
    const auto& id = request.client;
    for (const auto& client : agents::agent_clients(run_context::launcher_install_path())) {
        if (client.id != id || !client.add) continue;
        const auto added = agents::run_agent_add_command(*client.add, agents::search_places(), agent_task_limit);
        post(shell_messages::AgentTaskDone{added.ok, added.sentence, std::nullopt, false});
        return;
    }
    post(shell_messages::AgentTaskDone{
        false, std::string(i18n::translate("This agent has no command that adds the server: copy the config instead.")),
        std::nullopt, false});
}

void agent_test(const Context&, const json::Value&, const Post& post) {
    auto counted = agents::test_mcp_server(run_context::launcher_install_path(), agent_task_limit);
    if (counted) post(shell_messages::AgentTaskDone{true, {}, *counted, true});
    else post(shell_messages::AgentTaskDone{false, counted.error().message(), std::nullopt, true});
}

shell_messages::JobMessage agent_add_failed(const json::Value&, std::string sentence) {
    return shell_messages::AgentTaskDone{false, std::move(sentence), std::nullopt, false};
}
shell_messages::JobMessage agent_test_failed(const json::Value&, std::string sentence) {
    return shell_messages::AgentTaskDone{false, std::move(sentence), std::nullopt, true};
}

constexpr Job agent_add_job = typed_job<sm::AgentAdd, agent_add>(agent_add_failed);
constexpr Job agent_test_job = {sm::AgentTest::job, agent_test, agent_test_failed};

}  // namespace

community_links::Links LinksSlot::get() const {
    std::lock_guard lock(mutex_);
    return links_;
}

void LinksSlot::set(community_links::Links links) {
    std::lock_guard lock(mutex_);
    links_ = std::move(links);
}

void SignInCancel::cancel(std::uint64_t generation) {
    auto seen = up_to.load();
    while (seen < generation && !up_to.compare_exchange_weak(seen, generation)) {
    }
}

std::span<const Job> jobs() {
    static const auto table = [] {
        std::vector<Job> all{remove,     sign_in_job, sign_out_job,  refresh_job,    check_job,    keychain_job,
                             warm_browser_job,       versions_check_job, account_head_job, offline_head_job, drop_job(),
                             links_job,  telemetry_job, agent_add_job, agent_test_job, collection_view_job,
                             collection_delete_job, trash_instance_job(), export_instance_job()};
        for (const auto& job : release_jobs()) all.push_back(job);
        for (const auto& job : versions_jobs()) all.push_back(job);
        for (const auto& job : browser_jobs()) all.push_back(job);
        for (const auto& job : server_jobs()) all.push_back(job);
        for (const auto& job : sharing_jobs()) all.push_back(job);
        for (const auto& job : github_jobs()) all.push_back(job);
        for (const auto& job : play_jobs()) all.push_back(job);
        for (const auto& job : prepare_jobs()) all.push_back(job);
        for (const auto& job : instance_jobs()) all.push_back(job);
        for (const auto& job : native_jobs()) all.push_back(job);
        for (const auto& job : home_jobs()) all.push_back(job);
        for (const auto& job : wardrobe_jobs()) all.push_back(job);
        for (const auto& job : pack_jobs()) all.push_back(job);
        return all;
    }();
    return table;
}

}  // namespace window_jobs
