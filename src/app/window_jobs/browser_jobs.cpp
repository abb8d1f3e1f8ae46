// The content browser's jobs: a page of a source's search, the palette's
// registry mods, installs and updates of content, and the checks of what an
// instance holds. Each runs the `mods` service the command line runs and
// answers on the browser channel.
#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/unicode.hpp"
#include "content/carried.hpp"
#include "content/installed.hpp"
#include "content/image_cache.hpp"
#include "content/installs.hpp"
#include "content/modrinth.hpp"
#include "content/registry_source.hpp"
#include "content/version_labels.hpp"
#include "i18n/i18n.hpp"
#include "import/port_texts.hpp"
#include "json/codec.hpp"
#include "game_builds/installed_builds.hpp"
#include "http_agent/http_agent.hpp"
#include "instances/instances.hpp"
#include "mods/mods.hpp"
#include "mods_page/update_sweep.hpp"
#include "settings/settings.hpp"
#include "torvane-mods/wasm.hpp"
#include "platform/threads.hpp"
#include "shell_messages/content_requests.hpp"
#include "window_jobs/browser_jobs.hpp"
#include "window_jobs/mods_service.hpp"
#include "window_jobs/request_of.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;
using content::SourceId;

// A stored port check's verdict as the window's message names it.
shared_enums::CheckVerdict check_verdict(torvane_port_pack::Verdict verdict) {
    using enum torvane_port_pack::Verdict;
    switch (verdict) {
        case works: return shared_enums::CheckVerdict::Works;
        case partly: return shared_enums::CheckVerdict::Partly;
        case no: return shared_enums::CheckVerdict::No;
    }
    return shared_enums::CheckVerdict::No;
}

std::string not_set_up(SourceId source) {
    return i18n::translate_with("{source} isn't set up.", {{"source", content::source_name(source)}});
}

// What the searched instance holds of each project of the page, by its source and id.
sm::RegistryInstalled held_of(const mods::Place& place, const std::vector<content::ModrinthHit>& hits) {
    const auto entries = content::read_installed_entries(place.instance ? place.instance->folder : place.folder);
    sm::RegistryInstalled held;
    for (const auto& hit : hits) {
        if (std::ranges::any_of(held.projects, [&](const sm::HeldProject& p) {
                return p.project == hit.id && p.source == hit.source;
            }))
            continue;
        sm::HeldProject one{hit.id, std::nullopt, hit.source};
        for (const auto& entry : entries)
            if (entry.source == hit.source && entry.project == hit.id)
                one.held = sm::HeldVersion{entry.version, entry.number};
        held.projects.push_back(std::move(one));
    }
    return held;
}

void search(const Context& context, const sm::ContentSearch& job, const Post& post) {
    sm::SearchResults answer{job.generation, job.search.offset, {}, std::nullopt};
    mods::Content content(mods_service(context));
    if (!content::source_backend(job.source, content.registry())) {
        answer.error = not_set_up(job.source);
        post(answer);
        return;
    }
    auto place = content.open(job.instance, mods::Content::Scope::Search);
    if (!place) {
        answer.error = place.error().message();
        post(answer);
        return;
    }
    mods::SearchRequest asked;
    asked.source = job.source;
    asked.state = job.search;
    auto found = mods::search(content, *place, asked);
    if (!found) {
        answer.error = found.error().message();
        post(answer);
        return;
    }
    sm::TrustNotes notes;
    answer.java = found->java;
    for (auto& hit : found->hits) {
        if (hit.hit.source == SourceId::Torvane && content.registry().is_cached_native_mod(hit.hit.id))
            answer.native.push_back(hit.hit.id);
        if (hit.hit.source == SourceId::Torvane && content.registry().is_first_party_project(hit.hit.id))
            answer.official.push_back(hit.hit.id);
        if (hit.hit.source == SourceId::Torvane) {
            // A later project of the same id replaces the earlier one's notes.
            std::erase_if(notes.projects, [&](const sm::ProjectNotes& n) { return n.id == hit.hit.id; });
            notes.projects.push_back({hit.hit.id, std::move(hit.about)});
        }
        answer.hits.push_back(std::move(hit.hit));
    }
    if (!post(answer)) return;
    if (answer.hits.empty()) return;
    // The registry's notes follow its results, then what the instance holds of them (of any source's).
    if (job.source == SourceId::Torvane && !notes.projects.empty() && !post(notes)) return;
    if (!post(held_of(*place, answer.hits))) return;
    if (job.source != SourceId::Torvane) return;
    // Ratings that cannot be had (none served, the service down) send nothing: no ratings line shows.
    auto& registry = content.registry();
    registry.refresh_ratings();
    sm::Ratings ratings;
    for (const auto& hit : answer.hits) {
        if (hit.source != SourceId::Torvane) continue;
        const auto found = registry.rating(hit.id);
        if (found.kind == content::RatingLookup::Kind::NoRatings) return;
        ratings.projects.push_back({hit.id, found.kind == content::RatingLookup::Kind::Rated, found.rating.count,
                                    found.rating.average});
    }
    if (!ratings.projects.empty()) post(ratings);
}

sm::BrowserMessage search_failed(const json::Value& request, std::string sentence) {
    const auto* generation = request.find("generation");
    const auto* search = request.find("search");
    const auto* offset = search ? search->find("offset") : nullptr;
    return sm::SearchResults{generation && generation->as_u64() ? *generation->as_u64() : 0,
                             offset && offset->as_u64() ? *offset->as_u64() : 0, {}, std::move(sentence)};
}

constexpr std::uint64_t palette_page_size = 4;

// A registry that cannot be reached gives the palette no mods and no error.
void palette_search(const Context& context, const sm::PaletteSearch& job, const Post& post) {
    mods::Content content(mods_service(context));
    auto registry = content::source_backend(SourceId::Torvane, content.registry());
    sm::PaletteResults answer{job.generation, {}};
    if (registry) {
        // A few mods: the palette shows them beside its commands, not as a list to page through.
        auto search = content::new_mod_search(job.query, installed::Kind::Mod);
        search.limit = palette_page_size;
        if (auto hits = registry->search(search)) answer.hits = std::move(*hits);
        // Its native mods wait for the native-mod notice as the Mods page's do.
        for (const auto& hit : answer.hits)
            if (content.registry().is_cached_native_mod(hit.id)) answer.native.push_back(hit.id);
    }
    post(answer);
}

sm::BrowserMessage palette_failed(const json::Value& request, std::string) {
    const auto* generation = request.find("generation");
    return sm::PaletteResults{generation && generation->as_u64() ? *generation->as_u64() : 0, {}};
}

std::string entry_names(const std::vector<installed::Entry>& entries) {
    std::string names;
    for (const auto& entry : entries) names += (names.empty() ? "" : ", ") + entry.title + " " + entry.number;
    return names;
}

std::string installed_sentence(const mods::Installed& done, const mods::Place& place, const sm::ContentInstall& job) {
    const auto mods = entry_names(done.entries);
    if (place.java() && (job.kind == installed::Kind::Mod || job.kind == installed::Kind::ResourcePack))
        return i18n::translate_with("Installed {mods}, checksums checked.", {{"mods", mods}});
    if (done.native_bundle) {
        const auto name = place.instance ? place.instance->name : std::string();
        return i18n::translate_with("Installed {mods} into {instance}. Build to play with it.",
                                    {{"mods", mods}, {"instance", name}});
    }
    if (job.kind == installed::Kind::Mod && job.source == SourceId::Torvane)
        return i18n::translate_with(
            "Installed {mods} into torvane-mods and turned it on, checksum checked (Options > Mods in the game).",
            {{"mods", mods}});
    if (job.kind == installed::Kind::Mod) {
        auto sentence =
            i18n::translate_with("Ported {mods} into torvane-mods and turned on (Options > Mods in the game).",
                                 {{"mods", mods}});
        if (!done.entries.empty() && !done.entries.back().skipped.empty())
            sentence += " " + std::string(i18n::translate("What didn't port is listed under Installed."));
        return sentence;
    }
    return i18n::translate_with("Installed {mods}, checksums checked. Turn it on in the game: Options > Resource Packs.",
                                {{"mods", mods}});
}

std::string outcome_sentence(const mods::InstallOutcome& outcome, const mods::Place& place,
                             const sm::ContentInstall& job) {
    if (const auto* placed = std::get_if<mods::WorldDatapack>(&outcome))
        return i18n::translate_with("Put {pack} {version} in {world}'s data packs, checksum checked: the game turns it "
                                    "on when the world opens. {coverage}",
                                    {{"pack", placed->title},
                                     {"version", placed->version},
                                     {"world", placed->world_name},
                                     {"coverage", placed->support}});
    if (const auto* pack = std::get_if<mods::RegistryModpack>(&outcome)) {
        std::string names;
        for (const auto& m : pack->pack.record.mods) names += (names.empty() ? "" : ", ") + m;
        return i18n::translate_with(
            "Installed {pack} {version} as its own profile with {mods}, each checked. Play it from the list above.",
            {{"pack", pack->pack.record.name}, {"version", pack->pack.record.version}, {"mods", names}});
    }
    if (const auto* ported = std::get_if<mods::PortedModpack>(&outcome)) return ported_modpack_sentence(ported->port);
    return installed_sentence(std::get<mods::Installed>(outcome), place, job);
}

// One project into an instance, as `mods install` installs it, routed by
// its kind alone.
void install(const Context& context, const sm::ContentInstall& job, const Post& post) {
    const auto fail = [&](std::string sentence) { post(sm::InstallDone{true, std::move(sentence), false}); };
    InstallPerCent per_cent(post, job.project);
    mods::Content content(mods_service(context, [&](const base::ProgressReport& report) { per_cent(report); }));
    if (!content::source_backend(job.source, content.registry())) return fail(not_set_up(job.source));
    // Asked before anything is fetched: the page picks the world.
    if (job.kind == installed::Kind::DataPack && !job.world)
        return fail(std::string(i18n::translate("Pick the world the data pack goes into first.")));
    auto place = content.open(job.instance, mods::Content::Scope::Instance);
    if (!place) return fail(place.error().message());
    // A modpack only once its project is known: a failed look-up is no install of one.
    bool modpack = false;
    auto outcome = mods::install(content, *place,
                                 {job.project, job.world, job.everything, job.source,
                                  [&](const content::ModrinthHit& found) {
                                      modpack = found.kind == installed::Kind::Modpack;
                                  },
                                  true});
    if (!outcome) {
        post(sm::InstallDone{true, outcome.error().message(), modpack});
        return;
    }
    post(sm::InstallDone{false, outcome_sentence(*outcome, *place, job), modpack});
}

sm::BrowserMessage install_failed(const json::Value&, std::string sentence) {
    return sm::InstallDone{true, std::move(sentence), false};
}

// Every item with an update installed again, one after the other in the
// page's order; a failed item does not stop the others. The summary's frame
// stays English: only the back end's own error sentences are translated.
void update_all(const Context& context, const sm::ContentUpdateAll& job, const Post& post) {
    const auto n = job.items.size();
    std::size_t i = 0;
    mods::Content content(mods_service(context, [&](const base::ProgressReport& report) {
        const float fraction = report.fraction.value_or(0);
        post(job_progress::batch_step(i, n, report.text, fraction));
    }));
    std::vector<std::string> updated, failures;
    auto place = content.open(job.instance, mods::Content::Scope::Instance);
    for (; i < n; ++i) {
        const auto& item = job.items[i];
        if (!place) {
            failures.push_back(item.title + ": " + place.error().message());
            continue;
        }
        if (!content::source_backend(item.source, content.registry())) {
            failures.push_back(item.title + ": " + not_set_up(item.source));
            continue;
        }
        // Its dependencies come along unnamed.
        auto done = mods::install_again(content, *place, item.project, item.source);
        if (!done) {
            failures.push_back(item.title + ": " + done.error().message());
            continue;
        }
        for (const auto& entry : *done)
            if (entry.project == item.project) updated.push_back(entry.title + " " + entry.number);
    }
    std::string sentence =
        updated.empty() ? std::string() : fmt::format("Updated {}, checksums checked.", fmt::join(updated, ", "));
    if (!failures.empty())
        sentence = std::string(base::unicode::trim(fmt::format("{} Not updated: {}", sentence, fmt::join(failures, "; "))));
    post(sm::InstallDone{!failures.empty(), std::move(sentence), false});
}

// What the instance's browser-installed items have newer; the whole map
// every time, so an empty one clears an earlier list. An item whose look-up
// fails is left out, not the end of the check.
void update_check(const Context& context, const sm::ContentUpdateCheck& job, const Post& post) {
    mods::Content content(mods_service(context));
    sm::UpdatesFound found;
    if (auto place = content.open(job.instance, mods::Content::Scope::Instance)) {
        const mods::UpdateRequest asked{.project = std::nullopt, .check = true, .skip_failed_lookups = true};
        (void)mods::update(content, *place, asked, [&](const mods::EntryUpdate& update) {
            if (update.state != mods::EntryUpdate::State::Available) return;
            std::erase_if(found.updates, [&](const sm::FoundUpdate& f) {
                return f.source == update.entry.source && f.project == update.entry.project;
            });
            found.updates.push_back({update.entry.source, update.entry.project, update.available});
        });
    }
    post(found);
}

sm::BrowserMessage update_check_failed(const json::Value&, std::string) { return sm::UpdatesFound{}; }

// Registry content taken down is turned off as the instance is opened, by
// this job alone of the window's; its sentences are the answer, none when
// nothing was revoked or the registry could not be read.
void revocations(const Context& context, const sm::ContentRevocations& job, const Post& post) {
    std::vector<std::string> lines;
    mods::Context service = mods_service(context);
    service.turn_off_revoked = true;
    service.note = [&](std::string_view line) { lines.emplace_back(line); };
    mods::Content content(std::move(service));
    (void)content.open(job.instance, mods::Content::Scope::Instance);
    if (!lines.empty()) post(sm::RevokedTurnedOff{std::move(lines)});
}

// A project page's text, then its versions. A source without a back end
// answers both with why, as the filters do, so the page never waits on them.
void open_project(const Context& context, const sm::ContentProject& job, const Post& post) {
    sm::ProjectText text{job.source, job.kind, job.project, std::nullopt, std::nullopt};
    sm::ProjectVersions versions{job.source, job.kind, job.project, {}, std::nullopt};
    const auto both_fail = [&](const std::string& sentence) {
        text.error = sentence;
        versions.error = sentence;
        if (post(text)) post(versions);
    };
    mods::Content content(mods_service(context));
    auto backend = content::source_backend(job.source, content.registry());
    if (!backend) return both_fail(not_set_up(job.source));
    // The project as its row had it; looked up only for a request that names its id alone.
    auto hit = job.hit ? base::Result<content::ModrinthHit>(*job.hit) : backend->project(job.project);
    if (!hit) return both_fail(hit.error().message());
    if (auto details = backend->details(*hit)) text.details = std::move(*details);
    else text.error = details.error().message();
    if (!post(text)) return;
    if (auto listed = backend->versions(*hit)) versions.versions = std::move(*listed);
    else versions.error = listed.error().message();
    // A mod's versions carry the port check stored for their file, if any.
    if (job.kind == installed::Kind::Mod && !versions.error) {
        bool any = false;
        for (const auto& version : versions.versions) {
            std::optional<shared_enums::CheckVerdict> verdict;
            if (const auto* file = version.primary_file())
                if (const auto check = content::cached_check_for(context.folders.launcher_home(), *file))
                    verdict = check_verdict(check->verdict);
            any = any || verdict;
            versions.verdicts.push_back(verdict);
        }
        if (!any) versions.verdicts.clear();
    }
    post(versions);
}

sm::BrowserMessage open_project_failed(const json::Value& request, std::string sentence) {
    auto job = json::from_value<sm::ContentProject>(json::Value(request));
    if (!job) return sm::ProjectVersions{SourceId::Modrinth, installed::Kind::Mod, {}, {}, std::move(sentence)};
    return sm::ProjectVersions{job->source, job->kind, job->project, {}, std::move(sentence)};
}

// Which version of each Java mod the game could port, two projects at a time
// (each check may fetch a jar); every project answers once, in any order.
void port_checks(const Context& context, const sm::ContentPortChecks& job, const Post& post) {
    std::mutex mutex;
    std::deque<sm::PortItem> queue(job.projects.begin(), job.projects.end());
    bool window_gone = false;
    base::Result<mods::Place> place = base::fail("");
    {
        mods::Content content(mods_service(context));
        place = content.open(job.instance, mods::Content::Scope::Instance);
    }
    const auto worker = [&] {
        mods::Content content(mods_service(context));
        for (;;) {
            sm::PortItem item;
            {
                std::lock_guard lock(mutex);
                if (queue.empty() || window_gone) return;
                item = std::move(queue.front());
                queue.pop_front();
            }
            sm::PortVerdict verdict{item.source, item.project, std::nullopt, std::nullopt};
            if (!place) {
                verdict.error = place.error().message();
                verdict.failed = true;
            } else if (!content::source_backend(item.source, content.registry())) {
                verdict.error = not_set_up(item.source);
                verdict.failed = true;
            } else if (bool no_version = false;
                       auto checked = mods::check(content, *place, item.project, job.everything, item.source, &no_version)) {
                // A version whose check says it won't run is no port: the install refuses it too.
                // The badge is the summary alone, which the page marks as doesn't run or partly.
                const auto& check = checked->picked.check;
                if (check.verdict != torvane_port_pack::Verdict::no) verdict.version = checked->picked.version.version_number;
                verdict.partly = check.verdict == torvane_port_pack::Verdict::partly;
                if (check.verdict != torvane_port_pack::Verdict::works) verdict.error = content::shown_summary(check);
                verdict.ports = check.ports;
                verdict.skipped = check.skipped;
            } else {
                // No version to check at all answers as a check that found none.
                verdict.error = checked.error().message();
                verdict.failed = !no_version;
            }
            // The project page of that mod marks the version as one the game can port.
            bool posted = !verdict.version ||
                          post(sm::VersionPort{item.source, installed::Kind::Mod, item.project, *verdict.version});
            // Nobody reads the answers once the window has gone: the rest are not fetched.
            if (!posted || !post(verdict)) {
                std::lock_guard lock(mutex);
                window_gone = true;
            }
        }
    };
    // Joined however this thread's share ends, a fault included.
    struct Joined {
        std::thread thread;
        ~Joined() { thread.join(); }
    } second{platform::start_thread("port checks", worker)};
    worker();
}

sm::BrowserMessage port_checks_failed(const json::Value&, std::string sentence) {
    // The projects still pending stay so; the page shows the fault once.
    return sm::PortVerdict{SourceId::Modrinth, std::string(), std::nullopt, std::move(sentence)};
}

void load_facets(const Context& context, const sm::ContentFacets& job, const Post& post) {
    sm::SourceFacets answer{job.source, job.kind, std::nullopt, std::nullopt};
    mods::Content content(mods_service(context));
    auto backend = content::source_backend(job.source, content.registry());
    if (!backend) {
        answer.error = "not set up";
    } else if (auto choices = backend->categories(job.kind)) {
        answer.choices = std::move(*choices);
    } else {
        answer.error = choices.error().message();
    }
    post(answer);
}

sm::BrowserMessage facets_failed(const json::Value& request, std::string sentence) {
    auto job = json::from_value<sm::ContentFacets>(json::Value(request));
    return sm::SourceFacets{job ? job->source : SourceId::Modrinth, job ? job->kind : installed::Kind::Mod, std::nullopt,
                            std::move(sentence)};
}

sm::ProjectPicture fetch_picture(http_agent::Session& session, const Context& context,
                                 const PictureRequests::Request& asked) {
    sm::ProjectPicture answer{asked.url, asked.size, std::nullopt, std::nullopt};
    if (auto file = content::fetch_cached_image(session, context.folders.launcher_home(), asked.url, asked.size))
        answer.file = sm::PictureFile{file->file.string(), file->version};
    else
        answer.error = file.error().message();
    return answer;
}

// An image worker: each request the channel hands it, fetched into the
// picture cache (from disk while the copy there is under a week old) and
// answered once. It ends when the channel closes or the window is gone. A
// fault while fetching one picture answers that picture with it, and the
// worker goes on with the next.
void picture_worker(const Context& context, const json::Value& request, const Post& post) {
    http_agent::Session session;
    if (!context.pictures) {
        post(fetch_picture(session, context, request_of<PictureRequests::Request>(request)));
        return;
    }
    while (auto next = context.pictures->receive()) {
        std::optional<sm::ProjectPicture> answer;
        if (!platform::run_guarded("content-picture", [&] { answer = fetch_picture(session, context, *next); }))
            answer = sm::ProjectPicture{next->url, next->size, std::nullopt,
                                        "The launcher hit an internal error while working on this; "
                                        "the crash report says what happened."};
        if (!post(std::move(*answer))) return;
    }
}

// The icons of installed Modrinth mods: the addresses not known yet asked of
// Modrinth (the first 100 at once) and kept, then each picture fetched into
// the picture cache at the size the installed rows read, and the projects
// cached named. What fails leaves the puzzle tile or the initial, and the
// window does not ask again before it is reopened.
constexpr std::uint32_t installed_icon_size = 80;
void project_icons(const Context& context, const sm::ContentProjectIcons& job, const Post& post) {
    const auto& root = context.folders.launcher_home();
    const auto icons = project_icon_map(context);
    const auto missing = icons->unknown(job.projects);
    http_agent::Session session;
    if (!missing.empty())
        if (auto found = content::modrinth_icons(session, missing); found && !found->empty())
            (void)icons->keep(*found);
    sm::ProjectIcons cached;
    for (const auto& id : job.projects)
        if (const auto url = icons->url(id); url && content::check_image_url(*url))
            if (content::fetch_cached_image(session, root, *url, installed_icon_size)) cached.projects.push_back(id);
    if (!cached.projects.empty()) post(cached);
}

sm::BrowserMessage picture_failed(const json::Value& request, std::string sentence) {
    auto asked = json::from_value<PictureRequests::Request>(json::Value(request));
    return sm::ProjectPicture{asked ? asked->url : std::string(), asked ? asked->size : 0, std::nullopt,
                              std::move(sentence)};
}

}  // namespace

PictureRequests::Sent PictureRequests::send(Request request) {
    std::lock_guard lock(mutex_);
    if (closed_) return Sent::closed;
    queue_.push_back(std::move(request));
    arrived_.notify_one();
    return std::exchange(started_, true) ? Sent::queued : Sent::first;
}

std::optional<PictureRequests::Request> PictureRequests::receive() {
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, [&] { return closed_ || !queue_.empty(); });
    if (closed_) return std::nullopt;
    auto request = std::move(queue_.front());
    queue_.pop_front();
    return request;
}

void PictureRequests::close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    queue_.clear();
    arrived_.notify_all();
}

void auto_update(const Context& context, const sm::ContentAutoUpdate& job, const Post& post) {
    const auto& folders = context.folders;
    const auto chosen = settings::load_settings(folders);
    if (chosen.mods_auto_update == false) return;
    const instances::Roots roots{folders.game_home(), folders.launcher_home()};
    std::vector<instances::ListedInstance> listed;
    if (job.instance) {
        auto one = instances::load_instance(roots, *job.instance);
        if (!one) return;
        listed.push_back(std::move(*one));
    } else {
        listed = instances::reported(instances::list_instances(roots));
    }
    const auto installed = game_builds::installed_versions(folders);
    const game_builds::ApiLevelScan scan = [](std::string_view bytes) { return torvane_mods::scan_api_level_mark(bytes); };
    std::vector<mods_page::SweepRecord> records;
    for (auto& instance : listed) {
        // Nothing from the registry there: nothing to update, no index to fetch.
        if (std::ranges::none_of(content::read_installed_entries(instance.folder),
                                 [](const installed::Entry& e) { return e.source == SourceId::Torvane; }))
            continue;
        // Its pinned build, else the selected one.
        const auto tag = instance.version ? instance.version : chosen.selected;
        mods_page::SweepRecord record{std::move(instance)};
        if (tag && std::ranges::find(installed, *tag) != installed.end()) {
            record.build_present = true;
            record.build_number = game_builds::version_api_level(folders, *tag, scan);
            const auto native = content::read_native_mods_json(folders, *tag);
            record.native_ok = mods_page::native_mods_replaceable(
                *tag, native ? std::optional<std::string>(native->base) : std::nullopt, job.instance.has_value());
        }
        records.push_back(std::move(record));
    }
    mods::Content content(mods_service(context));
    auto swept = mods_page::auto_update_instances(content.registry(), folders.launcher_home(), records);
    if (job.instance) swept.updated.clear();
    if (swept.notices.empty() && swept.updated.empty()) return;
    post(sm::AutoUpdated{std::move(swept.updated), std::move(swept.notices)});
}

std::string ported_modpack_sentence(const ports::Port& port) {
    return imports::port_summary(port) + " " + std::string(i18n::translate("Play it from the list above."));
}

std::span<const Job> browser_jobs() {
    static const std::vector<Job> table = {
        typed_job<sm::ContentSearch, search>(search_failed),
        typed_job<sm::PaletteSearch, palette_search>(palette_failed),
        typed_job<sm::ContentInstall, install>(install_failed),
        typed_job<sm::ContentUpdateAll, update_all>(install_failed),
        typed_job<sm::ContentUpdateCheck, update_check>(update_check_failed),
        typed_job<sm::ContentRevocations, revocations>(),
        typed_job<sm::ContentProject, open_project>(open_project_failed),
        typed_job<sm::ContentFacets, load_facets>(facets_failed),
        typed_job<sm::ContentPortChecks, port_checks>(port_checks_failed),
        typed_job<sm::ContentAutoUpdate, auto_update>(),
        {sm::ContentPicture::job, picture_worker, nullptr, picture_failed},
        typed_job<sm::ContentProjectIcons, project_icons>(),
    };
    return table;
}

}  // namespace window_jobs
