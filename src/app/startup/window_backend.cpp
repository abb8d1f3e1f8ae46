#include "startup/window_backend.hpp"
#include "startup/own_call.hpp"
#include "startup/window_accounts.hpp"
#include "startup/window_side.hpp"
#include "window_jobs/server_jobs.hpp"
#include "shell_messages/content_requests.hpp"
#include "shell_messages/startup_calls.hpp"

#include <chrono>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <string_view>

#include "build_info/build_info.hpp"
#include "community_links/community_links.hpp"
#include "data_location/data_location.hpp"
#include "desktop_seams/desktop_seams.hpp"
#include "game_builds/installed_builds.hpp"
#include "game_builds/prepared.hpp"
#include "game_builds/release_signatures.hpp"
#include "http_agent/http_agent.hpp"
#include "http_agent/proxy_slot.hpp"
#include "i18n/i18n.hpp"
#include "install/install.hpp"
#include "platform/registry.hpp"
#include "content/home_packs.hpp"
#include "json/codec.hpp"
#include "platform/environment.hpp"
#include "platform/executable.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/threads.hpp"
#include "relocation/move.hpp"
#include "run_context/launcher_facts.hpp"
#include "import/port_texts.hpp"
#include "instances/list.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "platform/threads.hpp"
#include "play/play.hpp"
#include "preparation/minecraft_folders.hpp"
#include "ports/folders.hpp"
#include "settings/settings.hpp"
#include "telemetry/telemetry.hpp"
#include "torvane-telemetry/consent.hpp"
#include "torvane-telemetry/outbox.hpp"

namespace startup {
namespace {

bool refuse(window::Reply reply, void* sink, std::string_view sentence) {
    if (reply) reply(sink, sentence.data(), sentence.size());
    return false;
}

bool save_settings(void* program, const char* json, std::size_t size, window::Reply reply, void* sink) {
    const auto& backend = *static_cast<WindowBackend*>(program);
    // Strict: a record the module wrote is never half taken.
    auto value = json::parse(std::string_view(json, size));
    if (!value) return refuse(reply, sink, "the window sent settings that are not JSON: " + value.error().text());
    // Only the changed choices, onto the record as the file holds it now.
    bool unreadable = false;
    shared_enums::Language language{};
    std::optional<std::string> proxy;
    auto saved = settings::change_settings(backend.folders, [&](settings::Settings& now) -> base::Result<void> {
        auto applied = settings::apply_changed_members(now, *value);
        unreadable = !applied;
        language = now.interface_language();
        proxy = now.proxy;
        return applied;
    });
    if (!saved && unreadable)
        return refuse(reply, sink, "the window sent settings that do not read: " + saved.error().message());
    if (!saved) return refuse(reply, sink, saved.error().message());
    // The proxy field is saved at every key: the run's requests move to the
    // new proxy once it reads as one, and keep to the last until then.
    if (!proxy || http_agent::validate_proxy_address(*proxy)) http_agent::set_proxy_setting(proxy);
    // The window shows a picked language at once: the sentences made from now on follow it.
    i18n::set_language(static_cast<i18n::Language>(language));
    return true;
}

std::uint64_t seconds_now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // A clock set before 1970 answers at 0.
    return since.count() < 0 ? 0 : static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

bool save_consent(void* program, const char* json, std::size_t size, window::Reply reply, void* sink) {
    const auto& backend = *static_cast<WindowBackend*>(program);
    auto choices = json::decode_text<telemetry::Choices>(std::string_view(json, size));
    if (!choices) return refuse(reply, sink, "the window sent consent choices that do not read: " + choices.error().text());
    auto saved = telemetry::save_consent_choices(backend.folders.game_home(), *choices, seconds_now());
    if (!saved) return refuse(reply, sink, saved.error().message());
    return true;
}

bool read_lists(void* program, window::Reply reply, void* sink) {
    const auto& backend = *static_cast<WindowBackend*>(program);
    const std::string text = json::to_string(window_lists(backend.folders));
    if (reply) reply(sink, text.data(), text.size());
    return true;
}

// The window names a folder; only one the program lists right now is removed,
// so a stale or made-up path never reaches the trash or the delete.
bool remove_pack(void* program, const char* json, std::size_t size, window::Reply reply, void* sink) {
    const auto& backend = *static_cast<WindowBackend*>(program);
    auto value = json::parse(std::string_view(json, size));
    if (!value) return refuse(reply, sink, "the window sent a removal that is not JSON: " + value.error().text());
    const auto removal = json::from_value<shell_messages::PackRemoval>(std::move(*value));
    if (!removal) return refuse(reply, sink, "the window sent a removal that does not read: " + removal.error().text());
    const auto game = backend.folders.game_home();
    const std::filesystem::path named(removal->folder);
    base::Result<void> removed = base::fail(removal->folder + " is not a listed modpack");
    if (removal->kind == shell_messages::ListedPackKind::Port) {
        for (const auto& port : ports::read_ports(ports::ports_dir(game)))
            if (port.dir == named) removed = imports::remove_modpack(game, port.dir);
    } else {
        for (const auto& pack : content::list_home_packs(game))
            if (pack.folder == named) removed = content::remove_home_pack(game, pack.folder);
    }
    if (!removed) return refuse(reply, sink, removed.error().message());
    return true;
}

// An empty text names nothing, as a field left out.
std::optional<std::string> named(std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    return std::move(*text);
}

// The play service's request from the window's record.
base::Result<play::Request> play_request(std::string_view json) {
    auto value = json::parse(json);
    if (!value) return base::fail("the window sent a play request that is not JSON: " + value.error().text());
    auto asked = json::from_value<shell_messages::PlayCall>(std::move(*value));
    if (!asked) return base::fail("the window sent a play request that does not read: " + asked.error().text());
    play::Request request;
    request.instance = named(asked->instance);
    request.version = named(asked->version);
    request.world = named(asked->world);
    request.server = named(asked->server);
    request.account = named(asked->account);
    return request;
}

// Prepared and started here, so the window hears a failure at once; the wait
// for its end runs on a thread of the program's own.
bool play_game(void* program, const char* json, std::size_t size, window::Reply reply, void* sink) {
    auto& backend = *static_cast<WindowBackend*>(program);
    auto request = play_request(std::string_view(json, size));
    if (!request) return refuse(reply, sink, request.error().message());
    const play::Context context{.folders = backend.folders, .registry = backend.registry};
    auto prepared = play::prepare(context, *request);
    if (!prepared) return refuse(reply, sink, prepared.error().message());
    auto game = std::make_shared<play::Game>(play::start(context, std::move(*prepared)));
    const bool started = game->program.process.has_value();
    const std::string failure = started ? std::string() : game->program.process.error().message();
    backend.games.push_back(platform::start_thread("game", [folders = backend.folders, game] {
        (void)play::finish(play::Context{.folders = folders}, std::move(*game));
    }));
    if (!started) return refuse(reply, sink, failure);
    return true;
}


bool reply_value(window::Reply reply, void* sink, const json::Value& value) {
    json::Writer w;
    w.value(value);
    const std::string& text = w.str();
    if (reply) reply(sink, text.data(), text.size());
    return true;
}

namespace sm = shell_messages;

template <class Request, auto Handler, bool lenient = false>
constexpr auto own_call = answered<WindowBackend, Request, Handler, lenient>;

// The window whose scene graph failed; answers whether a child took over.
base::Result<sm::Relaunched> window_failed(WindowBackend& backend, const sm::WindowFailed& request) {
    return sm::Relaunched{relaunch_with_software_renderer(backend, request.error.value_or("the window could not start drawing"))};
}

base::Result<sm::Done> window_fault(WindowBackend& backend, const sm::WindowFault& request) {
    backend.window_fault = request.error.value_or("the window could not start");
    return sm::Done{};
}

self_update::SelfUpdateContext update_context(const WindowBackend& backend) {
    auto record = [](std::string_view version, const std::filesystem::path& program) {
        if (auto store = platform::registry::Store::user()) install::update_registered_version(*store, version, program);
    };
    return {backend.folders, nullptr, game_builds::built_in_release_trust(), *backend.place,
            std::string(build_info::version), record};
}

std::vector<std::string> own_arguments() {
    auto words = platform::own_arguments();
    return words ? std::move(*words) : std::vector<std::string>{};
}

// The update card's button: the staged update applied with a restart, or,
// with nothing staged, the launcher started again; the window then quits.
base::Result<sm::Quit> update_launcher(WindowBackend& backend, const sm::UpdateLauncher&) {
    const auto context = update_context(backend);
    const auto args = own_arguments();
    TORVANE_TRY_ASSIGN(const bool started, self_update::restart_into_pending_update(context, *backend.pending_update, args));
    // The new copy takes over: the servers this window started keep running
    // through the update rather than being stopped by this quit.
    if (started) (void)backend.started_servers->take();
    if (!started) TORVANE_TRY(self_update::start_launcher_again(context.place, args));
    return sm::Quit{true};
}

// The data folder part's "Retry" (location.json checked again) and "Use the
// default folder" (location.json set aside): on success the launcher starts
// again on the location as it is now and the window quits. The check runs on
// a state of its own, on the location.json the run's start found (a run made
// without a data location, as tests make one, takes the environment's): the
// new process makes its own.
base::Result<sm::Quit> fix_data_location(WindowBackend& backend, bool use_default) {
    const auto* run = backend.folders.location();
    data_location::State fresh(run ? run->source() : data_location::State::Source::of(data_location::read_overrides()));
    const auto failed = [&](std::string_view error) {
        return base::fail(i18n::translate_with("Could not open the data folder: {error}", {{"error", std::string(error)}}));
    };
    if (use_default) {
        if (auto set_aside = fresh.use_default(); !set_aside) return failed(set_aside.error().message());
    } else if (auto again = fresh.reload(); !again) {
        // The bare reason: the notice's own sentence already says the folder could not be opened.
        return failed(again.error().message());
    }
    TORVANE_TRY(self_update::start_launcher_again(*backend.place, own_arguments()));
    return sm::Quit{true};
}
base::Result<sm::Quit> retry_data_location(WindowBackend& backend, const sm::RetryDataLocation&) {
    return fix_data_location(backend, false);
}
base::Result<sm::Quit> use_default_data_location(WindowBackend& backend, const sm::UseDefaultDataLocation&) {
    return fix_data_location(backend, true);
}

// The update card's "Download again": the website's install page in the browser.
base::Result<sm::Done> open_install_docs(WindowBackend& backend, const sm::OpenInstallDocs&) {
    TORVANE_TRY(desktop_seams::open_link(game_builds::install_docs_url(backend.links->get().website)));
    return sm::Done{};
}

// The folder the update card asks the player to move the launcher to, as
// they read it: the downloads folder, else the home folder ("~" for the home).
std::optional<std::string> downloads_folder_text() {
    const auto home = platform::home_folder();
    std::optional<std::filesystem::path> folder = platform::env::absolute_path("XDG_DOWNLOAD_DIR");
    if (!folder && home) folder = platform::user_dirs_folder(*home, "DOWNLOAD").value_or(*home);
    if (!folder) return std::nullopt;
    const std::string text = folder->lexically_normal().string();
    if (!home || home->empty()) return text;
    std::string prefix = home->lexically_normal().string();
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    if (prefix == "/" || !text.starts_with(prefix)) return text;
    if (text.size() == prefix.size()) return std::string("~");
    if (text[prefix.size()] != '/') return text;  // a sibling such as /home/alice2
    return "~" + text.substr(prefix.size());
}

// Why this launcher cannot replace itself, checked once: "managed" (a
// package manager owns its file), "location" (its folder takes no new file,
// or lies in the temporary folder), else nothing.
void add_update_facts(WindowBackend& backend, sm::WindowStateReply& state) {
    if (!backend.update_block) {
        const auto& file = backend.place->install_path();
        std::error_code ec;
        const auto real = std::filesystem::canonical(file, ec);
        if (run_context::is_managed_path(ec ? file : real)) backend.update_block = "managed";
        else if (self_update::launcher_location_blocks_update(*backend.place, platform::temp_folder()))
            backend.update_block = "location";
        else backend.update_block = "";
    }
    if (!backend.update_block->empty()) state.launcher_update_block = *backend.update_block;
    state.downloads_folder = downloads_folder_text();
}

base::Result<sm::WindowStateReply> read_window_state(WindowBackend& backend, const sm::WindowState&) {
    auto state = window_state(backend.folders);
    add_update_facts(backend, state);
    return state;
}

// What would be sent now, built as the data command's view builds it.
base::Result<sm::ConsentPreviewReply> consent_preview(WindowBackend& backend, const sm::ConsentPreview&) {
    auto preview = telemetry::what_would_be_sent(
        telemetry::process_context(backend.folders.game_home(), backend.folders.launcher_home()));
    return sm::ConsentPreviewReply{std::move(preview.header), std::move(preview.json)};
}

// The data collection pane's line: the consent, whether sending is off, what waits.
base::Result<sm::CollectionFactsReply> collection_facts(WindowBackend& backend, const sm::CollectionFacts&) {
    const auto game_home = backend.folders.game_home();
    const auto context = telemetry::process_context(game_home, backend.folders.launcher_home());
    const auto consent = telemetry::load_telemetry_consent(game_home);
    sm::CollectionFactsReply answer;
    answer.version = consent.version;
    answer.install_id = consent.install_id;
    answer.choices = {consent.choices.performance, consent.choices.crashes, consent.choices.bugs,
                      consent.choices.benchmarks};
    answer.off = !telemetry::endpoint(context);
    return answer;
}

base::Result<sm::OutboxCountReply> outbox_count(WindowBackend& backend, const sm::OutboxCount&) {
    const auto game_home = backend.folders.game_home();
    std::error_code error;
    const auto stamp = std::filesystem::last_write_time(telemetry::outbox_folder(game_home), error);
    auto& count = backend.outbox_count;
    if (error) {
        count = {};  // no folder: nothing waits
    } else if (count.stamp != stamp) {
        // Stamped before the listing: a change during it is seen at the next ask.
        count.stamp = stamp;
        count.waiting = telemetry::outbox_items(game_home).size();
    }
    return sm::OutboxCountReply{count.waiting};
}

base::Result<sm::SideListReply> side_list(WindowBackend& backend, const sm::SideList&) {
    return side_list_state(backend.links->get());
}

base::Result<sm::AccountsReply> accounts(WindowBackend& backend, const sm::Accounts&) {
    return account_choices(backend.folders);
}

base::Result<sm::AccountsReply> chosen_player(WindowBackend& backend, const sm::ChoosePlayer& request) {
    return choose_player(backend.folders, request);
}

base::Result<sm::AccountsReply> offline_look(WindowBackend& backend, const sm::OfflineLook& request) {
    return change_offline_look(backend.folders, request);
}

base::Result<sm::OfflinePreviewReply> look_preview(WindowBackend& backend, const sm::OfflinePreview& request) {
    return offline_preview(backend.folders, request);
}

base::Result<sm::Done> open_link(WindowBackend& backend, const sm::OpenLink& request) {
    TORVANE_TRY(open_side_link(request, backend.links->get()));
    return sm::Done{};
}

base::Result<sm::HomeFactsReply> read_home_facts(WindowBackend& backend, const sm::HomeFacts&) {
    return home_facts(backend.folders, backend.links->get());
}

base::Result<sm::Done> open_stats(WindowBackend& backend, const sm::OpenStats&) {
    TORVANE_TRY(open_stats_page(backend.links->get()));
    return sm::Done{};
}

base::Result<std::vector<std::string>> installed_versions(WindowBackend& backend, const sm::InstalledVersions&) {
    return game_builds::installed_versions(backend.folders);
}

constexpr OwnCall<WindowBackend> own_calls[] = {
    {sm::WindowFailed::call, own_call<sm::WindowFailed, window_failed, true>},
    {sm::WindowFault::call, own_call<sm::WindowFault, window_fault, true>},
    {sm::UpdateLauncher::call, own_call<sm::UpdateLauncher, update_launcher>},
    {sm::RetryDataLocation::call, own_call<sm::RetryDataLocation, retry_data_location>},
    {sm::UseDefaultDataLocation::call, own_call<sm::UseDefaultDataLocation, use_default_data_location>},
    {sm::OpenInstallDocs::call, own_call<sm::OpenInstallDocs, open_install_docs>},
    {sm::WindowState::call, own_call<sm::WindowState, read_window_state>},
    {sm::ConsentPreview::call, own_call<sm::ConsentPreview, consent_preview>},
    {sm::CollectionFacts::call, own_call<sm::CollectionFacts, collection_facts>},
    {sm::OutboxCount::call, own_call<sm::OutboxCount, outbox_count>},
    {sm::SideList::call, own_call<sm::SideList, side_list>},
    {sm::Accounts::call, own_call<sm::Accounts, accounts>},
    {sm::ChoosePlayer::call, own_call<sm::ChoosePlayer, chosen_player>},
    {sm::OfflineLook::call, own_call<sm::OfflineLook, offline_look>},
    {sm::OfflinePreview::call, own_call<sm::OfflinePreview, look_preview>},
    {sm::OpenLink::call, own_call<sm::OpenLink, open_link>},
    {sm::HomeFacts::call, own_call<sm::HomeFacts, read_home_facts>},
    {sm::OpenStats::call, own_call<sm::OpenStats, open_stats>},
    {sm::InstalledVersions::call, own_call<sm::InstalledVersions, installed_versions>},
};

// Test builds: TORVANE_TEST_JOB_ONLY_CALLS names window calls (separated by
// commas) that the window may make only through its jobs; made straight from
// the window's thread, each is refused, so a test sees such work done there.
bool job_only_for_test([[maybe_unused]] std::string_view called) {
#if defined(TORVANE_TEST_HOOKS)
    const auto names = platform::env::text("TORVANE_TEST_JOB_ONLY_CALLS");
    if (!names) return false;
    for (std::string_view rest = *names; !rest.empty();) {
        const auto comma = rest.find(',');
        if (rest.substr(0, comma) == called) return true;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
#endif
    return false;
}

bool call(void* program, const char* name, const char* json, std::size_t size, window::Reply reply, void* sink) {
    auto& backend = *static_cast<WindowBackend*>(program);
    const std::string_view called(name ? name : "");
    const std::string_view text(json ? json : "", json ? size : 0);
    for (const auto& own : own_calls) {
        if (own.name != called) continue;
        auto answer = own.run(backend, text);
        if (!answer) return refuse(reply, sink, answer.error().message());
        return reply_value(reply, sink, *answer);
    }
    if (job_only_for_test(called)) return refuse(reply, sink, fmt::format("{} is made in the window's jobs only", called));
    if (const auto* named = window_jobs::find_call(window_jobs::calls(), called)) {
        auto request = json::parse(text);
        if (!request) return refuse(reply, sink, "the window sent a call that is not JSON: " + request.error().text());
        window_jobs::Context context{backend.folders};
        context.games = backend.running_games.get();
        context.sign_ins = backend.sign_ins.get();
        context.wardrobe_sessions = backend.wardrobe_sessions.get();
        context.faces = backend.faces.get();
        context.project_icons = backend.project_icons;
        // The rows name their sources from the index this run's jobs loaded.
        context.registry = backend.registry;
        // The saved-server list merges the official server the fetched links name.
        context.links = backend.links.get();
        auto answer = named->run(context, *request);
        if (!answer) return refuse(reply, sink, answer.error().message());
        return reply_value(reply, sink, *answer);
    }
    return refuse(reply, sink, fmt::format("this launcher has no window call named {}", called));
}

// Runs `job` on a thread of its own (the spare one when it waits), counted
// among the running jobs until it ends.
void start_job_thread(WindowBackend& backend, const window_jobs::Job* job, const std::string& named,
                      json::Value request) {
    // The thread keeps its own copies; the run's folders last until the
    // program's exit, which waits for the running jobs (`RunningJobs`).
    backend.running_jobs->enter();
    try {
        std::function<void()> body(
            [folders = &backend.folders, pending = backend.pending_update, place = backend.place,
             links = backend.links, started = backend.started_servers,
             token = backend.tailscale_token, games = backend.running_games,
             pictures = backend.pictures, sign_ins = backend.sign_ins,
             sessions = backend.wardrobe_sessions, registry = backend.registry, faces = backend.faces,
             fit_caches = backend.fit_caches, icons = backend.project_icons, job,
             request = std::move(request), gate = backend.gate,
             running = backend.running_jobs]() mutable {
                // What the job held goes before it is counted out: nothing of
                // it is left to free once the program's exit goes on.
                const auto count_out = [&] {
                    pending.reset();
                    place.reset();
                    links.reset();
                    started.reset();
                    token.reset();
                    games.reset();
                    pictures.reset();
                    sign_ins.reset();
                    sessions.reset();
                    registry.reset();
                    faces.reset();
                    fit_caches.reset();
                    icons.reset();
                    gate.reset();
                    request = json::Value();
                    running->leave();
                };
                struct AtEnd {
                    const decltype(count_out)& run;
                    ~AtEnd() { run(); }
                } at_end{count_out};
                window_jobs::run_job(
                    *job,
                    window_jobs::Context{*folders, pending.get(), place.get(), links.get(),
                                         [gate] { return gate->closed(); }, started.get(),
                                         token.get(), games.get(), pictures.get(),
                                         sign_ins.get(), sessions.get(), registry, faces.get(), fit_caches, icons},
                    request, gate);
            });
        if (!backend.spare->hand(named, body))
            platform::start_thread(named, std::move(body)).detach();
    } catch (...) {
        backend.running_jobs->leave();
        throw;
    }
}

bool start_job(void* program, const char* name, const char* json, std::size_t size, window::Post post, void* inbox,
               window::Reply reply, void* sink) {
    auto& backend = *static_cast<WindowBackend*>(program);
    const std::string_view called(name ? name : "");
    const auto* job = window_jobs::find(backend.jobs, called);
    if (!job) return refuse(reply, sink, fmt::format("this launcher has no window job named {}", called));
    auto request = json::parse(std::string_view(json, size));
    if (!request) return refuse(reply, sink, "the window sent a job request that is not JSON: " + request.error().text());
    backend.gate->attach(post, inbox);
    const std::string named(called);
    // A picture goes on the image-request channel; the channel's first one
    // starts the four image workers that take them, for the window's life.
    if (called == shell_messages::ContentPicture::job) {
        auto asked = json::from_value<window_jobs::PictureRequests::Request>(std::move(*request));
        if (!asked) return refuse(reply, sink, "the window's request does not read: " + asked.error().text());
        switch (backend.pictures->send(std::move(*asked))) {
        case window_jobs::PictureRequests::Sent::closed: return refuse(reply, sink, "the window has gone");
        case window_jobs::PictureRequests::Sent::queued: return true;
        case window_jobs::PictureRequests::Sent::first:
            for (int i = 0; i < window_jobs::PictureRequests::workers; ++i)
                start_job_thread(backend, job, named, json::Value());
            return true;
        }
    }
    start_job_thread(backend, job, named, std::move(*request));
    return true;
}

void end_posts(void* program) {
    auto& backend = *static_cast<WindowBackend*>(program);
    backend.gate->close();
    // The image workers wait on the channel; closed, they end.
    backend.pictures->close();
}

}  // namespace

bool relaunch_with_software_renderer(WindowBackend& backend, std::string_view error) {
    // Once only: a child that fails the same way ends in the crash report, never in a loop.
    if (!platform::env::text("QT_QUICK_BACKEND")) {
        if (platform::start_self_again("QT_QUICK_BACKEND", "software")) return true;
    }
    backend.window_failure = std::string(error);
    return false;
}

namespace {

// What waits in the outbox, sent before the program ends; the quit waits
// for it at most three seconds.
void flush_telemetry(WindowBackend& backend) {
    telemetry::send_outbox_at_exit(telemetry::process_context(backend.folders.game_home(), backend.folders.launcher_home()));
}

}  // namespace

void finish_window(WindowBackend& backend) {
    if (std::exchange(backend.finished, true)) return;
    // The window is gone by now. The servers it started and did not stop are
    // asked to stop, so none outlives it; their stops run beside the outbox's
    // send and end within its bound. Both come before the update's hand-over,
    // which waits for this process to end.
    auto stops = window_jobs::send_server_stops(*backend.started_servers);
    flush_telemetry(backend);
    stops.join();
    self_update::hand_over_pending_update(update_context(backend), *backend.pending_update, own_arguments());
}

void RunningJobs::enter() {
    std::lock_guard lock(mutex_);
    ++count_;
}

void RunningJobs::leave() {
    std::lock_guard lock(mutex_);
    if (--count_ == 0) ended_.notify_all();
}

bool RunningJobs::wait_for_none(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    return ended_.wait_for(lock, bound, [this] { return count_ == 0; });
}

void start_counted_thread(std::shared_ptr<RunningJobs> running, const char* name, void (*body)(void*),
                          void* context) {
    if (running) running->enter();
    try {
        platform::start_thread(name ? name : "window", [running, body, context] {
            struct AtEnd {
                const std::shared_ptr<RunningJobs>& running;
                ~AtEnd() {
                    if (running) running->leave();
                }
            } at_end{running};
            body(context);
        }).detach();
    } catch (...) {
        if (running) running->leave();
        throw;
    }
}

void SpareThread::make(const std::shared_ptr<SpareThread>& spare) {
    try {
        platform::start_thread("window job", [spare] {
            std::string name;
            std::function<void()> body;
            {
                std::unique_lock hold(spare->mutex_);
                if (spare->closed_) return;
                spare->waiting_ = true;
                spare->changed_.wait(hold, [&] { return spare->closed_ || spare->body_; });
                spare->waiting_ = false;
                if (!spare->body_) return;
                body = std::exchange(spare->body_, nullptr);
                name = std::move(spare->name_);
            }
            make(spare);
            platform::name_thread(name);
            platform::run_guarded(std::move(name), body);
        }).detach();
    } catch (const std::system_error&) {
        // The jobs then start their own threads.
    }
}

bool SpareThread::hand(const std::string& name, std::function<void()>& body) {
    std::lock_guard hold(mutex_);
    // One already handed and not yet taken leaves none waiting.
    if (!waiting_ || body_) return false;
    name_ = name;
    body_ = std::move(body);
    changed_.notify_one();
    return true;
}

void SpareThread::close() {
    std::lock_guard hold(mutex_);
    closed_ = true;
    changed_.notify_all();
}

WindowBackend::~WindowBackend() {
    spare->close();
    gate->close();
    pictures->close();
    for (auto& game : games)
        if (game.joinable()) game.join();
}

shell_messages::WindowStateReply window_state(const run_context::Folders& folders) {
    shell_messages::WindowStateReply state;
    const auto settings = settings::load_settings(folders);
    state.settings = json::to_value(settings);
    // The player's Minecraft folder where another launcher keeps one, while the settings name none.
    if (!settings.minecraft_dir)
        if (auto found = preparation::detect_minecraft_folder()) state.detected_minecraft_dir = found->string();
    state.installed_versions = game_builds::installed_versions(folders);
    state.data_location_problem = folders.location() && folders.location()->problem();
    state.relocation_error = relocation::data_problem_notice(folders.location());
    state.relocation_backup = relocation::relocation_notice();
    const auto cosmetics = platform::env::text("TORVANE_COSMETICS");
    state.cosmetics = cosmetics && *cosmetics == "1";
    state.self_update = self_update::self_update_allowed();
    // Taken once: the marker goes, and one naming this very version says nothing.
    state.launcher_update_failure = self_update::take_update_failure(folders.launcher_home(), build_info::version);
    // The window asks the data-collection question until the record answers it.
    state.consent = {telemetry::load_telemetry_consent(folders.game_home()).version >= telemetry::consent_version,
                     std::string(telemetry::PING_EXPLANATION)};
    return state;
}

shell_messages::WindowLists window_lists(const run_context::Folders& folders) {
    const auto game = folders.game_home();
    shell_messages::WindowLists lists;
    for (const auto& port : ports::read_ports(ports::ports_dir(game)))
        lists.ports.push_back({port.name, port.display_name(), port.dir.string(), port.pack.loader});
    for (const auto& pack : content::list_home_packs(game))
        lists.home_packs.push_back({pack.record.id, pack.record.name, pack.record.version, pack.folder.string()});
    // The part's own record, as a value: the window reads it back with the same record.
    const auto part = [](const auto& record) -> std::optional<json::Value> { return json::to_value(record); };
    for (const auto& instance : instances::reported(instances::list_instances({game, folders.launcher_home()}))) {
        shell_messages::InstanceListing row;
        row.id = instance.id;
        row.name = instance.name;
        row.kind = std::string(instances::kind_word(instance.kind));
        row.path = instance.path.string();
        row.folder = instance.folder.string();
        row.group = instance.group;
        row.version = instance.version;
        row.played_secs = instance.played_secs;
        row.last_played = instance.last_played;
        // The Java Edition part decides how the pages start and show the instance.
        if (instance.java) row.java = part(*instance.java);
        if (instance.icon) row.icon = part(*instance.icon);
        lists.instances.push_back(std::move(row));
    }
    return lists;
}

void use_settings_language(const run_context::Folders& folders) {
    i18n::set_language(static_cast<i18n::Language>(settings::load_settings(folders).interface_language()));
}

void fill_window_backend(window::Start& start, WindowBackend& backend) {
    start.program = &backend;
    SpareThread::make(backend.spare);
    start.save_settings = save_settings;
    start.save_consent = save_consent;
    start.read_lists = read_lists;
    start.remove_pack = remove_pack;
    start.play = play_game;
    start.call = call;
    start.start_job = start_job;
    start.end_posts = end_posts;
    start.shutdown = [](void* program) { finish_window(*static_cast<WindowBackend*>(program)); };
}

}  // namespace startup
